// The main window: its set-up, the command map, start-up, files and the other windows' commands.
#include "ui/Unit1.h"
#include "ui_Unit1.h"

#include "common/SharedState.h"
#include "config/GccIni.h"
#include "config/UserFiles.h"
#include "config/WordListFile.h"
#include "documents/FileIO.h"
#include "editor/SynCompletion.h"
#include "editor/SynDiagnosticMarks.h"
#include "editor/SynEdit.h"
#include "editor/SynEditLines.h"
#include "toolchain/CompilerDiagnostics.h"
#include "toolchain/ProcessRunner.h"
#include "toolchain/SourceNames.h"
#include "ui/CompilerMessages.h"
#include "ui/FileDialogs.h"
#include "ui/KeypadShortcuts.h"
#include "ui/Unit2.h"
#include "ui/Unit4.h"
#include "ui/Unit5.h"
#include "ui/Unit6.h"

#include "common/TavoError.h"

#include <QScopeGuard>
#include <QShortcut>
#include <QTimer>
#include <initializer_list>

using ErrorReport::Guard;

// The size of the text in terminal windows that take one (xterm).
constexpr int kTerminalPoints = 14;

// The pictures live in the core library, whose resources are not registered by themselves.
static void registerPictures()
{
    static const bool once = [] {
        Q_INIT_RESOURCE(resources);
        return true;
    }();
    (void)once;
}

TForm1::TForm1(const QStringList &arguments, const QString &exePath, QWidget *parent)
    : QMainWindow(parent), ui(std::make_unique<Ui::TForm1>())
{
    Form1 = this;
    registerPictures();
    ui->setupUi(this);
    nameSeparators();
    // The toolbar keeps its height when the window grows; the user drags it with Splitter1.
    ui->Splitter1->setStretchFactor(0, 0);
    ui->Splitter1->setStretchFactor(1, 1);
    ui->Splitter1->setSizes({51, 100000});
    ui->SynEdit1->setPopupMenu(ui->PopupMenu1);
    ProcessUTF8_1 = new ProcessRunner(ProcessRunner::Console::NewTerminal, this);
    ProcessUTF8_1->setObjectName(QStringLiteral("ProcessUTF8_1"));
    // The editor's face in the terminal windows too, large enough to read from a pupil's chair.
    ProcessUTF8_1->setTerminalFont({ui->SynEdit1->fontFamily(), kTerminalPoints});
    ProcessUTF8_2 = new ProcessRunner(ProcessRunner::Console::None, this);
    ProcessUTF8_2->setObjectName(QStringLiteral("ProcessUTF8_2"));
    m_dialogs = FileDialogs::create(this);
    // The editor keeps all the height it can; the messages panel takes what the pupil drags.
    ui->EditorSplitter->setStretchFactor(0, 1);
    ui->EditorSplitter->setStretchFactor(1, 0);
    m_marks = new SynDiagnosticMarks(ui->SynEdit1);
    connect(ui->CompilerMessages1, &CompilerMessages::lineChosen, m_marks, &SynDiagnosticMarks::goTo);
    updateResultsArea();
    connectCommands();
    FormCreate(arguments, exePath);
    // A pupil types at once: the text, not the first toolbar button, has the keyboard.
    ui->SynEdit1->setFocus();
    // F10 opens the main menu, as on the Linux desktops, for those who work without a mouse.
    auto *menuKey = new QShortcut(QKeySequence(Qt::Key_F10), this);
    connect(menuKey, &QShortcut::activated, this,
            [this] { ui->MainMenu1->setActiveAction(ui->MainMenu1->actions().value(0)); });
    // The font size follows Ctrl with the keypad's plus and minus, not the main block's.
    new KeypadShortcuts({ui->MenuItem42, ui->MenuItem43}, this);
}

TForm1::~TForm1()
{
    // The other four windows are children of this one and go with it.
    if (Form1 == this) {
        Form1 = nullptr;
        Form2 = nullptr;
        Form4 = nullptr;
        Form5 = nullptr;
        Form6 = nullptr;
    }
}

// The command map: every trigger, the handler it runs, and how that handler's errors are met.
void TForm1::connectCommands()
{
    struct Entry
    {
        std::initializer_list<QObject *> triggers;
        Handler handler;
        Guard guard;
        QString ownMessage = {};
    };
    const QString kExportFailed = QStringLiteral("Ошибка при сохранении файла");
    const Entry map[] = {
        {{ui->SpeedButton10, ui->MenuItem14}, &TForm1::SpeedButton10Click, Guard::Report},
        {{ui->SpeedButton5, ui->MenuItem21}, &TForm1::SpeedButton5Click, Guard::Report},
        {{ui->SpeedButton6, ui->MenuItem22}, &TForm1::SpeedButton6Click, Guard::Report},
        {{ui->SpeedButton4, ui->MenuItem23}, &TForm1::SpeedButton4Click, Guard::Report},
        {{ui->SpeedButton3, ui->MenuItem24}, &TForm1::SpeedButton3Click, Guard::Report},
        {{ui->MenuItem25}, &TForm1::MenuItem25Click, Guard::Report},
        {{ui->MenuItem38, ui->MenuItem1}, &TForm1::MenuItem1Click, Guard::Report},
        {{ui->MenuItem39, ui->MenuItem2}, &TForm1::MenuItem2Click, Guard::Report},
        {{ui->MenuItem35, ui->MenuItem3}, &TForm1::MenuItem3Click, Guard::Report},
        {{ui->MenuItem36, ui->MenuItem4}, &TForm1::MenuItem4Click, Guard::Report},
        {{ui->MenuItem37, ui->MenuItem5}, &TForm1::MenuItem5Click, Guard::Report},
        {{ui->MenuItem40, ui->MenuItem34}, &TForm1::MenuItem34Click, Guard::Report},
        {{ui->MenuItem41, ui->MenuItem6}, &TForm1::MenuItem6Click, Guard::Report},
        {{ui->MenuItem48}, &TForm1::MenuItem48Click, Guard::Report},
        {{ui->MenuItem49}, &TForm1::MenuItem49Click, Guard::Report},
        {{ui->MenuItem50}, &TForm1::MenuItem50Click, Guard::Report},
        {{ui->MenuItem51}, &TForm1::MenuItem51Click, Guard::Report},
        {{ui->MenuItem52}, &TForm1::MenuItem52Click, Guard::Report},
        {{ui->MenuItem53}, &TForm1::MenuItem53Click, Guard::Report},
        {{ui->MenuItem54}, &TForm1::MenuItem54Click, Guard::Report},
        {{ui->MenuItem55}, &TForm1::MenuItem55Click, Guard::Report},
        {{ui->MenuItem56}, &TForm1::MenuItem56Click, Guard::Report},
        {{ui->MenuItem57}, &TForm1::MenuItem57Click, Guard::Report},
        {{ui->MenuItem12}, &TForm1::MenuItem12Click, Guard::Report},
        // Compile and run drop their failures; the scripts report theirs.
        {{ui->SpeedButton1, ui->MenuItem28, ui->MenuItem32}, &TForm1::SpeedButton1Click, Guard::Silent},
        {{ui->SpeedButton8, ui->MenuItem29, ui->MenuItem9}, &TForm1::SpeedButton8Click, Guard::Report},
        {{ui->SpeedButton2, ui->MenuItem30, ui->MenuItem11}, &TForm1::SpeedButton2Click, Guard::Silent},
        {{ui->SpeedButton11, ui->MenuItem31, ui->MenuItem33}, &TForm1::SpeedButton11Click, Guard::Report},
        // The check tells the pupil itself why it could not go on: what it can foresee in its
        // panel and the status line, an error it cannot (a failed save) in the standard report.
        {{ui->MenuItemCheckTests, ui->MenuItemCheckTestsPopup},
         &TForm1::MenuItemCheckTestsClick,
         Guard::Report},
        {{ui->SpeedButton9, ui->MenuItem20}, &TForm1::SpeedButton9Click, Guard::Report},
        {{ui->MenuItem45}, &TForm1::MenuItem45Click, Guard::Report},
        {{ui->MenuItem58}, &TForm1::MenuItem58Click, Guard::Report},
        {{ui->Button4, ui->MenuItem26}, &TForm1::Button4Click, Guard::Report},
        {{ui->Button1, ui->MenuItem27}, &TForm1::Button1Click, Guard::Report},
        {{ui->MenuItem44}, &TForm1::MenuItem44Click, Guard::OwnMessage, kExportFailed},
        {{ui->Button2, ui->MenuItem42}, &TForm1::Button2Click, Guard::Report},
        {{ui->Button3, ui->MenuItem43}, &TForm1::Button3Click, Guard::Report},
        {{ui->MenuItem46}, &TForm1::MenuItem46Click, Guard::Report},
        {{ui->MenuItem47}, &TForm1::MenuItem47Click, Guard::Report},
    };
    for (const Entry &entry : map)
        for (QObject *trigger : entry.triggers)
            bind(trigger, {entry.handler, entry.guard, entry.ownMessage});
}

// Connects one trigger and records what it runs, so that the map can be read back as data.
void TForm1::bind(QObject *trigger, const Command &command)
{
    const auto run = [this, command] {
        ErrorReport::guarded(
            command.guard, [this, &command] { (this->*command.handler)(); }, command.ownMessage);
    };
    if (auto *button = qobject_cast<QAbstractButton *>(trigger))
        connect(button, &QAbstractButton::clicked, this, run);
    else if (auto *action = qobject_cast<QAction *>(trigger))
        connect(action, &QAction::triggered, this, run);
    else
        return;
    m_commands.insert(trigger, command);
}

std::optional<TForm1::Command> TForm1::commandOf(const QObject *trigger) const
{
    const auto found = m_commands.constFind(trigger);
    if (found == m_commands.constEnd())
        return std::nullopt;
    return *found;
}

// The layout gives separators no names; they get theirs here, menu by menu, top to bottom.
void TForm1::nameSeparators()
{
    const std::pair<QMenu *, QStringList> menus[] = {
        {ui->MenuItem13, {"Separator1", "Separator2"}},
        {ui->MenuItem15, {"Separator7", "Separator8"}},
        {ui->MenuItem16, {"Separator11", "Separator12", "Separator13", "Separator14", "Separator15"}},
        {ui->MenuItem17, {"Separator4"}},
        {ui->MenuItem18, {"Separator3", "Separator10", "Separator9"}},
        {ui->PopupMenu1, {"Separator6", "MenuItem10", "Separator5", "MenuItem7", "MenuItem8"}},
    };
    for (const auto &[menu, names] : menus) {
        qsizetype next = 0;
        for (QAction *action : menu->actions())
            if (action->isSeparator() && next < names.size())
                action->setObjectName(names[next++]);
    }
}

// Start-up work of the main window, before it is shown.
void TForm1::FormCreate(const QStringList &arguments, const QString &exePath)
{
    GtkFlags.clear();
    GtkIndex = 0;
    ScriptName = SharedState::kScriptName;

    // A missing file named on the command line leaves an empty editor, silently: it is a new
    // program of that name. One that is there but cannot be read is reported (openNamedFile).
    ErrorReport::guarded(Guard::Silent, [&] {
        ExePath = exePath;
        // Made absolute now: OpenFile enters the file's folder, where a relative name would fail.
        CurrentFile = SharedState::withFolderMadeAbsolute(arguments.value(0));
        FileExt = SharedState::extensionOf(CurrentFile);
        ProgramDir = ExePath.left(ExePath.lastIndexOf(QLatin1Char('/')) + 1);
        if (ProgramDir.isEmpty())
            ProgramDir = QStringLiteral("/");
        openNamedFile();
    });

    // The remaining steps stop at their first error, which is reported once the window is up:
    // a box shown now would stand before a window that is not there yet, so this is the one
    // place that catches for itself instead of running under a guard.
    try {
        loadStartupSettings();
    } catch (const TavoError &e) {
        reportLater(e.message());
    }
}

void TForm1::reportLater(const QString &message)
{
    QTimer::singleShot(0, this, [message] { ErrorReport::report(message); });
}

// The file named on the command line. When it exists but cannot be read (no permission, a
// pipe, a device, a folder, a name whose bytes are not UTF-8), the pupil is told why, and its
// content, which TAVO never saw, is not replaced unless the pupil picks it in the save dialog.
void TForm1::openNamedFile()
{
    selectKindFromExtension(FileExt);
    // A name that is not there is a new program: the editor stays empty.
    if (!FileIO::pathExists(CurrentFile) && !CurrentFile.contains(QChar::ReplacementCharacter))
        return;
    QByteArray bytes;
    try {
        bytes = FileIO::readFile(CurrentFile);
    } catch (const TavoError &e) {
        m_nameUnconfirmed = true;
        reportLater(e.message());
        return;
    }
    showDocument(std::move(bytes));
}

void TForm1::loadStartupSettings()
{
    const QString wordList = UserFiles::readPath(UserFiles::File::WordList);
    if (FileIO::fileExists(wordList))
        editor()->completion().ItemList = WordListFile::parse(FileIO::readFile(wordList)).words;
    VersionText = SharedState::kVersionText;
    ui->Label1->setText(VersionText);
    const QString settings = UserFiles::readPath(UserFiles::File::GccIni);
    if (FileIO::fileExists(settings))
        GtkIndex = GccIni::readInt(FileIO::readFile(settings), QStringLiteral("System"),
                                   QStringLiteral("gtk_index"));
    GtkFlags = SharedState::gtkFlagsFor(GtkIndex);
}

SynEdit *TForm1::editor() const
{
    return ui->SynEdit1;
}

CompilerMessages *TForm1::compilerMessages() const
{
    return ui->CompilerMessages1;
}

// The area below the editor shows while any of its lists has something to show.
void TForm1::updateResultsArea()
{
    bool any = false;
    for (int i = 0; i < ui->ResultsSplitter->count(); ++i)
        any = any || !ui->ResultsSplitter->widget(i)->isHidden();
    ui->ResultsSplitter->setVisible(any);
    if (any && ui->EditorSplitter->sizes().value(1) == 0) {
        const int total = ui->EditorSplitter->height();
        ui->EditorSplitter->setSizes({total - total / 4, total / 4});
    }
}

QString TForm1::showCompilerOutput(const QString &sourceName)
{
    const QList<CompilerDiagnostics::Diagnostic> diagnostics =
        CompilerDiagnostics::parse(ProcessUTF8_1->capturedOutput());
    ui->CompilerMessages1->setDiagnostics(diagnostics, sourceName);
    updateResultsArea();
    QList<CompilerDiagnostics::Diagnostic> own;
    for (const CompilerDiagnostics::Diagnostic &d : diagnostics)
        if (CompilerMessages::isDocument(d.file, sourceName))
            own << d;
    m_marks->show(own);
    return CompilerDiagnostics::summary(diagnostics, ProcessUTF8_1->exitCode().value_or(0));
}

void TForm1::clearCompilerMessages()
{
    ui->CompilerMessages1->clearMessages();
    updateResultsArea();
    m_marks->clear();
}

SourceKind TForm1::sourceKind() const
{
    if (ui->RadioButton1->isChecked())
        return SourceKind::C;
    if (ui->RadioButton3->isChecked())
        return SourceKind::Header;
    return SourceKind::Cpp;
}

void TForm1::setSourceKind(SourceKind kind)
{
    switch (kind) {
    case SourceKind::C:
        ui->RadioButton1->setChecked(true);
        break;
    case SourceKind::Cpp:
        ui->RadioButton2->setChecked(true);
        break;
    case SourceKind::Header:
        ui->RadioButton3->setChecked(true);
        break;
    }
}

QString TForm1::statusText() const
{
    return ui->StatusBar1->currentMessage();
}

void TForm1::setStatusText(const QString &text)
{
    ui->StatusBar1->showMessage(text);
}

void TForm1::setFileDialogs(std::unique_ptr<FileDialogs> dialogs)
{
    m_dialogs = std::move(dialogs);
}

// ".c", ".cpp" and ".h" choose their kind, compared exactly; anything else leaves it.
void TForm1::selectKindFromExtension(const QString &ext)
{
    if (ext == QLatin1String(".c"))
        setSourceKind(SourceKind::C);
    else if (ext == QLatin1String(".cpp"))
        setSourceKind(SourceKind::Cpp);
    else if (ext == QLatin1String(".h"))
        setSourceKind(SourceKind::Header);
}

QString TForm1::openFilter() const
{
    switch (sourceKind()) {
    case SourceKind::C:
        return QStringLiteral("СИ|*.c|Все(*.*)|*.*");
    case SourceKind::Cpp:
        return QStringLiteral("С++|*.cpp|Все(*.*)|*.*");
    case SourceKind::Header:
        break;
    }
    return QStringLiteral("h|*.h|Все(*.*)|*.*");
}

QString TForm1::saveFilter() const
{
    switch (sourceKind()) {
    case SourceKind::C:
        return QStringLiteral("c|*.c");
    case SourceKind::Cpp:
        return QStringLiteral("cpp|*.cpp");
    case SourceKind::Header:
        break;
    }
    return QStringLiteral("h|*.h");
}

void TForm1::OpenFile()
{
    selectKindFromExtension(FileExt);
    showDocument(FileIO::readFile(CurrentFile));
}

// The bytes of CurrentFile, already read, become the document.
void TForm1::showDocument(QByteArray bytes)
{
    clearCompilerMessages();
    SynEditLines &lines = editor()->lines();
    lines.clear();
    lines.setText(std::move(bytes));
    m_nameUnconfirmed = false;
    setWindowTitle(CurrentFile);
    const qsizetype slash = CurrentFile.lastIndexOf(QLatin1Char('/'));
    if (slash >= 0)
        FileIO::changeDirectory(slash == 0 ? QStringLiteral("/") : CurrentFile.left(slash));
    emit documentOpened();
}

bool TForm1::askSaveName(const QString &proposedName)
{
    const std::optional<QString> chosen = m_dialogs->save(saveFilter(), proposedName);
    if (!chosen)
        return false;
    CurrentFile = *chosen;
    m_nameUnconfirmed = false;
    return true;
}

bool TForm1::confirmDocumentName()
{
    return !m_nameUnconfirmed || askSaveName(CurrentFile);
}

void SaveCurrentFile()
{
    // Every command that saves confirms the name first; this holds should one ever forget.
    if (!Form1->documentNameConfirmed())
        throw TavoError(QStringLiteral("Текст не записан в «%1»: это имя ещё не подтверждено. Сохраните "
                                       "программу командой «Сохранить» и выберите имя.")
                            .arg(CurrentFile));
    FileIO::writeFile(CurrentFile, Form1->editor()->lines().text());
    Form1->editor()->markSaved();
}

void TForm1::SpeedButton6Click()
{
    const std::optional<QString> chosen = m_dialogs->open(openFilter());
    // Whatever the dialog's outcome, the kind follows the name last given for opening.
    const auto reselect = qScopeGuard([this] { selectKindFromExtension(FileExt); });
    if (!chosen)
        return;
    // Read before anything changes: a file that cannot be read leaves the editor, its undo
    // history, the document's name and the kind as they were.
    QByteArray bytes = FileIO::readFile(*chosen);
    CurrentFile = *chosen;
    FileExt = SharedState::extensionOf(CurrentFile);
    selectKindFromExtension(FileExt);
    showDocument(std::move(bytes));
}

void TForm1::SpeedButton4Click()
{
    if (editor()->lines().isEmpty())
        return;
    if (CurrentFile.isEmpty() ? !askSaveName(QString()) : !confirmDocumentName())
        return;
    SaveCurrentFile();
}

void TForm1::SpeedButton3Click()
{
    if (editor()->lines().isEmpty())
        return;
    if (!askSaveName(QString()))
        return;
    SaveCurrentFile();
}

void TForm1::MenuItem25Click()
{
    close();
}

void TForm1::SpeedButton9Click()
{
    Form2->exec();
}

void TForm1::MenuItem45Click()
{
    Form4->exec();
}

void TForm1::MenuItem46Click()
{
    Form5->exec();
}

void TForm1::MenuItem47Click()
{
    Form6->exec();
}
