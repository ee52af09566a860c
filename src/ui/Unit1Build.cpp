// The main window's compile and run commands and the build scripts.
#include "ui/Unit1.h"
#include "ui_Unit1.h"

#include "common/SharedState.h"
#include "common/TavoError.h"
#include "toolchain/BuildScripts.h"
#include "toolchain/CommandLines.h"
#include "toolchain/OutputGuard.h"
#include "toolchain/ProcessRunner.h"
#include "toolchain/SourceNames.h"
#include "documents/FileIO.h"
#include "editor/SynEdit.h"
#include "editor/SynEditLines.h"

#include <QDir>
#include <QStatusBar>

namespace {

void enterSourceDirectory()
{
    CurrentFile = SharedState::withFolderMadeAbsolute(CurrentFile);
    const QString dir = SourceNames::sourceDirectory(CurrentFile);
    if (!dir.isEmpty())
        FileIO::changeDirectory(dir);
}

// The compile and its optional strip and compression passes, each in its own window.
void compile(TForm1 &form, Language language, bool strip, bool compress)
{
    // A name the pupil has not confirmed is asked for before anything uses it.
    if (!form.confirmDocumentName())
        return;
    enterSourceDirectory();
    const QString source = SourceNames::sourceName(CurrentFile);
    SaveCurrentFile();
    const QString base = SourceNames::baseName(source, language);
    const QString refusal = OutputGuard::refusal(source, base, OutputGuard::probe(base));
    if (!refusal.isEmpty()) {
        form.setStatusText(refusal);
        return;
    }

    const QString line = CommandLines::compile(language, source, base);
    form.setStatusText(line);
    // The wait below holds the event loop; the pupil still sees what is being compiled.
    if (auto *bar = form.findChild<QStatusBar *>(QStringLiteral("StatusBar1")))
        bar->repaint();
    form.ProcessUTF8_1->setCommandLine(line);
    form.ProcessUTF8_1->start(ProcessRunner::Hold::OnFailure);
    form.ProcessUTF8_1->waitForExit();
    // Each pass rewrites the program the one before left, so it waits for that one to end.
    if (strip) {
        form.ProcessUTF8_1->waitForExit();
        form.ProcessUTF8_1->setCommandLine(CommandLines::strip(base));
        form.ProcessUTF8_1->start(ProcessRunner::Hold::OnFailure);
    }
    if (compress) {
        form.ProcessUTF8_1->waitForExit();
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
    form.ProcessUTF8_1->start();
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
    BuildScripts::BuildSettings settings;
    settings.language = language;
    settings.sourceName = source;
    settings.baseName = base;
    settings.gtkFlags = GtkFlags;
    settings.programDir = ProgramDir;
    settings.strip = strip;
    settings.compress = compress;
    FileIO::writeFile(ScriptName, BuildScripts::compileRun(settings));
}

void writeRunScript(Language language)
{
    enterSourceDirectory();
    const QString source = SourceNames::sourceName(CurrentFile);
    SaveCurrentFile();
    FileIO::writeFile(QStringLiteral("run.sh"), BuildScripts::run(SourceNames::baseName(source, language)));
}

} // namespace

void TForm1::SpeedButton1Click()
{
    // A compile that cannot go on simply stops; the pupil sees its terminal window or nothing.
    ErrorReport::guarded(ErrorReport::Guard::Silent, [this] {
        if (sourceKind() == SourceKind::C)
            CompileC();
        if (sourceKind() == SourceKind::Cpp)
            CompileCpp();
    });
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
    ErrorReport::guarded(ErrorReport::Guard::Silent, [this] { RunProgram(); });
}

void TForm1::RunProgram()
{
    // A header has no program of its own to run.
    if (sourceKind() == SourceKind::Header)
        return;
    ProcessUTF8_1->clearParameters();
    ProcessUTF8_1->setCommandLine(QString());
    enterSourceDirectory();
    const Language language = sourceKind() == SourceKind::C ? Language::C : Language::Cpp;
    const QString base = SourceNames::baseName(SourceNames::sourceName(CurrentFile), language);
    const QString line = CommandLines::run(QDir::currentPath(), base);
    setStatusText(line);
    ProcessUTF8_1->setCommandLine(line);
    ProcessUTF8_1->start();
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
