// The main window TForm1: toolbar, editor, status line, both menus and the command map.
#pragma once

#include "app/ErrorReport.h"

#include <QHash>
#include <QMainWindow>
#include <QStringList>
#include <memory>
#include <optional>

namespace Ui {
class TForm1;
}
class FileDialogs;
class CompilerMessages;
class ProcessRunner;
class SynDiagnosticMarks;
class SynEdit;
class QAbstractButton;

// The source kind chosen by the radio buttons C, C++ and header.
enum class SourceKind { C, Cpp, Header };

class TForm1 : public QMainWindow
{
    Q_OBJECT
public:
    // arguments: the command line without the program name; exePath: the running executable.
    TForm1(const QStringList &arguments, const QString &exePath, QWidget *parent = nullptr);
    ~TForm1() override;

    SynEdit *editor() const;
    // The panel below the editor that lists the last compile's messages.
    CompilerMessages *compilerMessages() const;
    // Lists what the last compile pass printed, for the source named sourceName, and marks
    // its lines; returns the status line's summary.
    QString showCompilerOutput(const QString &sourceName);
    // Empties the messages panel and the marks: at a compile, and when another text comes.
    void clearCompilerMessages();
    SourceKind sourceKind() const;
    void setSourceKind(SourceKind kind);
    QString statusText() const;
    void setStatusText(const QString &text);
    // Tests put their own dialogs in place of the real ones.
    void setFileDialogs(std::unique_ptr<FileDialogs> dialogs);

    // Loads CurrentFile into the editor, sets the caption and enters the file's folder. The file
    // is read first: when it cannot be, the editor and its undo history stay as they were.
    void OpenFile();

    // Whether a save may write the editor to CurrentFile without asking. It may not after a
    // starter program replaced the text of a named file, nor when the file named at start-up
    // could not be read: the pupil then confirms the name in the save dialog first.
    bool documentNameConfirmed() const { return !m_nameUnconfirmed; }
    void setDocumentNameConfirmed(bool confirmed) { m_nameUnconfirmed = !confirmed; }
    // Asks for the name in the save dialog, filled in with CurrentFile, when it is not confirmed;
    // false when the pupil cancels. Commands that save call it before anything else.
    bool confirmDocumentName();
    // Inserts the keep-window-open lines below the caret line.
    void Stop();

    // Command handlers, each run through the command map under its guard.
    // Files
    void SpeedButton6Click();
    void SpeedButton4Click();
    void SpeedButton3Click();
    void MenuItem25Click();
    // Starter programs, snippets and code pages
    void SpeedButton5Click();
    void SpeedButton10Click();
    void MenuItem48Click();
    void MenuItem49Click();
    void MenuItem50Click();
    void MenuItem51Click();
    void MenuItem52Click();
    void MenuItem53Click();
    void MenuItem54Click();
    void MenuItem55Click();
    void MenuItem56Click();
    void MenuItem57Click();
    void MenuItem12Click();
    void Button4Click();
    void Button1Click();
    // Editing, font size, HTML export
    void MenuItem1Click();
    void MenuItem2Click();
    void MenuItem3Click();
    void MenuItem4Click();
    void MenuItem5Click();
    void MenuItem34Click();
    void MenuItem6Click();
    void Button2Click();
    void Button3Click();
    void MenuItem44Click();
    // Compile and run
    void SpeedButton1Click();
    void SpeedButton2Click();
    void SpeedButton8Click();
    void SpeedButton11Click();
    // Compiles without a window and runs the program on its tests, with a verdict for each.
    void MenuItemCheckTestsClick();
    // Other windows and the launcher
    void SpeedButton9Click();
    void MenuItem45Click();
    void MenuItem46Click();
    void MenuItem47Click();
    void MenuItem58Click();

    // Routines of the commands above.
    void InsertCTemplate();
    void InsertCppTemplate();
    void CompileC();
    void CompileCpp();
    void RunProgram();
    void WriteCBuildScript();
    void WriteCppBuildScript();
    void WriteCRunScript();
    void WriteCppRunScript();

    ProcessRunner *ProcessUTF8_1;
    ProcessRunner *ProcessUTF8_2;

    // One row of the command map: the handler a trigger runs, the guard it runs under and,
    // for a guard that speaks for the command, the command's own message.
    using Handler = void (TForm1::*)();
    struct Command
    {
        Handler handler = nullptr;
        ErrorReport::Guard guard = ErrorReport::Guard::Report;
        QString ownMessage;
    };
    // The command that a button or action of this window runs, as the map bound it; none for
    // a control that runs no command.
    std::optional<Command> commandOf(const QObject *trigger) const;

signals:
    // OpenFile has loaded CurrentFile into the editor.
    void documentOpened();

private:
    void connectCommands();
    void bind(QObject *trigger, const Command &command);
    void nameSeparators();
    void FormCreate(const QStringList &arguments, const QString &exePath);
    void loadStartupSettings();
    void selectKindFromExtension(const QString &ext);
    void showDocument(QByteArray bytes);
    void openNamedFile();
    void reportLater(const QString &message);
    bool askSaveName(const QString &proposedName);
    QString openFilter() const;
    QString saveFilter() const;

    std::unique_ptr<Ui::TForm1> ui;
    void updateResultsArea();

    std::unique_ptr<FileDialogs> m_dialogs;
    SynDiagnosticMarks *m_marks = nullptr;
    QHash<const QObject *, Command> m_commands;
    bool m_nameUnconfirmed = false;
};

// Writes the lines of Form1's editor to CurrentFile; refuses while that name is not confirmed.
void SaveCurrentFile();

// Makes CurrentFile's folder absolute and enters it, as the compile and check commands do.
void enterSourceDirectory();
