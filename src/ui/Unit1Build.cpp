// The main window's compile and run commands and the build scripts.
#include "ui/Unit1.h"
#include "ui_Unit1.h"

#include "common/SharedState.h"
#include "common/TavoError.h"
#include "documents/FileIO.h"
#include "editor/SynEdit.h"
#include "editor/SynEditLines.h"
#include "toolchain/BuildScripts.h"
#include "toolchain/CommandLines.h"
#include "toolchain/OutputGuard.h"
#include "toolchain/ProcessRunner.h"
#include "toolchain/SourceNames.h"
#include "ui/CommandLock.h"
#include "ui/CompilerMessages.h"

#include <QDir>
#include <QScopeGuard>

namespace {

const QString kNoTerminal =
    QStringLiteral("Не найдена программа терминала, в окне которой идёт компиляция и работает программа. "
                   "Установите xterm (sudo apt install xterm) и повторите.");

// Shows why a command cannot go on; true when there is such a reason.
bool refused(TForm1 &form, const QString &refusal)
{
    if (refusal.isEmpty())
        return false;
    form.setStatusText(refusal);
    return true;
}

// While a pass runs in its window the editor can still be read, scrolled and copied from, but
// nothing that would start, save or change the document can be chosen; the status line says so.
// Closing the main window ends the wait: the pass goes on in its own window and nothing follows.
class PassWait
{
public:
    PassWait(TForm1 &form, const QString &commandLine)
        : m_form(form),
          m_lock(form,
                 commandLine + QStringLiteral("   — идёт в окне терминала; пока оно не закроется, "
                                              "компиляция, запуск, сохранение и правка недоступны"),
                 commandLine, [&form] { form.ProcessUTF8_1->stopWaiting(); })
    {}

    // Waits for the runner's last child; true when it succeeded and the main window stayed open.
    bool succeeded()
    {
        return m_form.ProcessUTF8_1->waitForExit() && !m_lock.closed() &&
               m_form.ProcessUTF8_1->exitCode() == 0;
    }
    bool closed() const { return m_lock.closed(); }

private:
    TForm1 &m_form;
    CommandLock m_lock;
};

// The compile and its optional strip and compression passes, each in its own window. A pass
// that failed ends the command: its window, held open with the messages, is the only one.
void compile(TForm1 &form, Language language, bool strip, bool compress)
{
    // A name the pupil has not confirmed is asked for before anything uses it.
    if (!form.confirmDocumentName())
        return;
    if (refused(form, SourceNames::refusal(CurrentFile)))
        return;
    if (!form.ProcessUTF8_1->hasTerminal()) {
        form.setStatusText(kNoTerminal);
        return;
    }
    enterSourceDirectory();
    const QString source = SourceNames::sourceName(CurrentFile);
    SaveCurrentFile();
    const QString base = SourceNames::baseName(source, language);
    if (refused(form, OutputGuard::refusal(source, base, OutputGuard::probe(base))))
        return;

    const QString line = CommandLines::compile(language, source, base);
    form.clearCompilerMessages();
    form.setStatusText(line);
    form.ProcessUTF8_1->setCommandLine(line);
    // The compiler's words show in its window and are kept, for the messages panel, as well.
    form.ProcessUTF8_1->start(ProcessRunner::Hold::OnFailure, ProcessRunner::Capture::Output);
    bool compiled = false;
    bool closed = false;
    {
        PassWait wait(form, line);
        compiled = wait.succeeded();
        closed = wait.closed();
    }
    if (closed)
        return;
    // The summary replaces the command line once the compile has ended, and stays after the
    // strip and compression passes, whose waits show the command line meanwhile.
    const QString summary = form.showCompilerOutput(source);
    const auto showSummary = qScopeGuard([&form, summary] { form.setStatusText(summary); });
    if (!compiled)
        return;
    // Each pass rewrites the program the one before left, so it waits for that one to end.
    if (strip) {
        form.ProcessUTF8_1->setCommandLine(CommandLines::strip(base));
        form.ProcessUTF8_1->start(ProcessRunner::Hold::OnFailure);
    }
    if (compress) {
        if (strip && !PassWait(form, line).succeeded())
            return;
        form.ProcessUTF8_1->setCommandLine(CommandLines::compress(language, base, ProgramDir));
        form.ProcessUTF8_1->start(ProcessRunner::Hold::OnFailure);
    }
}

using Writer = void (TForm1::*)();

// Writes a script by the source kind, makes it runnable and starts it in a terminal window.
void startScript(TForm1 &form, Writer writeC, Writer writeCpp, const QString &scriptName)
{
    if (form.editor()->lines().isEmpty())
        return;
    if (!form.confirmDocumentName())
        return;
    if (refused(form, SourceNames::refusal(CurrentFile)))
        return;
    for (ProcessRunner *runner : {form.ProcessUTF8_1, form.ProcessUTF8_2}) {
        runner->clearParameters();
        runner->setCommandLine(QString());
    }
    CurrentFile = SharedState::withFolderMadeAbsolute(CurrentFile);
    SaveCurrentFile();
    enterSourceDirectory();
    if (form.sourceKind() == SourceKind::C)
        (form.*writeC)();
    if (form.sourceKind() == SourceKind::Cpp)
        (form.*writeCpp)();

    form.ProcessUTF8_2->setCommandLine(CommandLines::chmod(scriptName));
    form.ProcessUTF8_2->start();
    form.ProcessUTF8_2->waitForExit();

    const QString line = CommandLines::startScript(QDir::currentPath(), scriptName);
    form.setStatusText(line);
    form.ProcessUTF8_1->setCommandLine(line);
    // A missing script (the header kind with none written before) shows why in a held window.
    form.ProcessUTF8_1->start(ProcessRunner::Hold::OnFailure);
}

void writeBuildScript(Language language, bool strip, bool compress)
{
    enterSourceDirectory();
    const QString source = SourceNames::sourceName(CurrentFile);
    SaveCurrentFile();
    const QString base = SourceNames::baseName(source, language);
    // The script's compiler would overwrite the same files as the compile command's.
    const QString refusal = OutputGuard::refusal(source, base, OutputGuard::probe(base));
    if (!refusal.isEmpty())
        throw TavoError(refusal);
    FileIO::writeFile(ScriptName, BuildScripts::compileRun({.language = language,
                                                            .sourceName = source,
                                                            .baseName = base,
                                                            .gtkFlags = GtkFlags,
                                                            .programDir = ProgramDir,
                                                            .strip = strip,
                                                            .compress = compress}));
}

void writeRunScript(Language language)
{
    enterSourceDirectory();
    const QString source = SourceNames::sourceName(CurrentFile);
    SaveCurrentFile();
    FileIO::writeFile(QStringLiteral("run.sh"), BuildScripts::run(SourceNames::baseName(source, language)));
}

} // namespace

void enterSourceDirectory()
{
    CurrentFile = SharedState::withFolderMadeAbsolute(CurrentFile);
    const QString dir = SourceNames::sourceDirectory(CurrentFile);
    if (!dir.isEmpty())
        FileIO::changeDirectory(dir);
}

void TForm1::SpeedButton1Click()
{
    if (sourceKind() == SourceKind::C)
        CompileC();
    if (sourceKind() == SourceKind::Cpp)
        CompileCpp();
}

void TForm1::CompileC()
{
    compile(*this, Language::C, ui->CheckBox1->isChecked(), ui->CheckBox2->isChecked());
}

void TForm1::CompileCpp()
{
    compile(*this, Language::Cpp, ui->CheckBox1->isChecked(), ui->CheckBox2->isChecked());
}

void TForm1::SpeedButton2Click()
{
    RunProgram();
}

void TForm1::RunProgram()
{
    // A header has no program of its own to run.
    if (sourceKind() == SourceKind::Header)
        return;
    if (refused(*this, SourceNames::refusal(CurrentFile)))
        return;
    if (!ProcessUTF8_1->hasTerminal()) {
        setStatusText(kNoTerminal);
        return;
    }
    ProcessUTF8_1->clearParameters();
    ProcessUTF8_1->setCommandLine(QString());
    enterSourceDirectory();
    const Language language = sourceKind() == SourceKind::C ? Language::C : Language::Cpp;
    const QString base = SourceNames::baseName(SourceNames::sourceName(CurrentFile), language);
    const QString line = CommandLines::run(QDir::currentPath(), base);
    setStatusText(line);
    ProcessUTF8_1->setCommandLine(line);
    // The window stays after the program, telling how it ended (its code and time, or the crash
    // in words), until Enter; the command returns at once all the same.
    ProcessUTF8_1->start(ProcessRunner::Hold::ReportEnd);
}

void TForm1::SpeedButton8Click()
{
    startScript(*this, &TForm1::WriteCBuildScript, &TForm1::WriteCppBuildScript, ScriptName);
}

void TForm1::SpeedButton11Click()
{
    startScript(*this, &TForm1::WriteCRunScript, &TForm1::WriteCppRunScript, QStringLiteral("run.sh"));
}

void TForm1::WriteCBuildScript()
{
    writeBuildScript(Language::C, ui->CheckBox1->isChecked(), ui->CheckBox2->isChecked());
}

void TForm1::WriteCppBuildScript()
{
    writeBuildScript(Language::Cpp, ui->CheckBox1->isChecked(), ui->CheckBox2->isChecked());
}

void TForm1::WriteCRunScript()
{
    writeRunScript(Language::C);
}

void TForm1::WriteCppRunScript()
{
    writeRunScript(Language::Cpp);
}
