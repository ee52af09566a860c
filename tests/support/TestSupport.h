// Shared fixtures of the tests: the five windows over a temporary program folder, stand-in file
// dialogs, and the texts that the error report and message boxes would have shown.
#pragma once

#include "ui/FileDialogs.h"
#include "ui/RecoveryPrompt.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <deque>
#include <memory>
#include <optional>

class QObject;
class TForm1;
class SynEdit;

// Answers the file dialogs from queues; an empty queue answers "cancelled".
class FakeFileDialogs : public FileDialogs
{
public:
    std::deque<std::optional<QString>> openAnswers, saveAnswers, htmlAnswers;
    QStringList openFilters, saveFilters; // the filter of every dialog shown
    QStringList saveProposals;            // the name filled in at every save dialog, or ""
    int htmlShown = 0;

    std::optional<QString> open(const QString &filter) override;
    std::optional<QString> save(const QString &filter, const QString &proposedName) override;
    std::optional<QString> saveHtml() override;
};

// Answers the recovery question from a queue; an empty queue answers "Позже".
class FakeRecoveryPrompt : public RecoveryPrompt
{
public:
    std::deque<Answer> answers;
    QList<QList<Offer>> asked; // the offers of every question shown

    Answer ask(const QList<Offer> &offers) override;
};

// The running editor as start-up leaves it, with its program folder in a temporary directory
// (the executable is taken to be <programDir>/tavo). The working directory is restored afterwards.
class TavoFixture
{
public:
    // files: names in the program folder with their bytes, written before start-up.
    explicit TavoFixture(const QStringList &arguments = {},
                         const QList<std::pair<QString, QByteArray>> &programFiles = {});
    ~TavoFixture();

    TForm1 *form() const { return m_form.get(); }
    SynEdit *editor() const;
    FakeFileDialogs &dialogs() const { return *m_dialogs; }
    FakeRecoveryPrompt &recoveryPrompt() const { return *m_prompt; }
    // The recovery folder, under a temporary XDG_STATE_HOME of this fixture.
    QString recoveryDir() const;
    QString programDir() const { return m_programDir.path() + QLatin1Char('/'); }
    // A scratch folder for the test's documents.
    QString workDir() const { return m_workDir.path(); }
    // The folder that holds the user's XDG_CONFIG_HOME, XDG_DATA_HOME and XDG_STATE_HOME
    // (subfolders named after the variables) for as long as the fixture lives.
    QString userDir() const { return m_userDir.path(); }

    // The main window's action, else button, of that objectName; none when it has neither.
    QObject *control(const QString &objectName) const;
    // Uses a command as the pupil does: triggers the action or clicks the button of that
    // objectName, so the command runs through the window's command map and its guard.
    void trigger(const char *objectName) const;
    // Writes bytes to path and opens it as the document, as a name given for opening would.
    void openDocument(const QString &path, const QByteArray &bytes) const;

    QStringList reports;  // texts of the standard error report
    QStringList messages; // texts of plain message boxes

private:
    QString m_savedCwd;
    // Recovery copies go here, never into the real ~/.local/state.
    QTemporaryDir m_programDir;
    QTemporaryDir m_workDir;
    QTemporaryDir m_userDir;
    std::unique_ptr<TForm1> m_form;
    FakeFileDialogs *m_dialogs = nullptr;
    FakeRecoveryPrompt *m_prompt = nullptr;
};

// The folder refuses new files for as long as this lives; root, who may write anywhere, acts as
// the ordinary user "nobody" meanwhile.
class LockedFolder
{
public:
    explicit LockedFolder(const QString &folder);
    ~LockedFolder();

private:
    QByteArray m_name;
    bool m_root;
};

// Whether the ordinary user "nobody" can pass through every folder down to path. It cannot in a
// chroot whose root folder is closed to other users; the tests that act as nobody skip there.
bool nobodyCanReach(const QString &path);

namespace TestPrograms {
// A C program (also C++) that writes "ran" to out.txt in its working folder as soon as it runs.
inline const QByteArray kWriter = "#include <stdio.h>\n"
                                  "int main(void) {\n"
                                  "    FILE *f = fopen(\"out.txt\", \"w\");\n"
                                  "    fputs(\"ran\\n\", f);\n"
                                  "    fclose(f);\n"
                                  "    return 0;\n"
                                  "}\n";
} // namespace TestPrograms

namespace TestFiles {
QByteArray read(const QString &path);
// The file's bytes, or none when it is not there (yet): for files that a child writes.
QByteArray readIfThere(const QString &path);
void write(const QString &path, const QByteArray &bytes);
} // namespace TestFiles
