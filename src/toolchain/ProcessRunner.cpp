// Process runner over QProcess: inherited working directory, environment and standard channels.
#include "toolchain/ProcessRunner.h"

#include "common/TavoError.h"
#include "toolchain/ExecutableLookup.h"
#include "toolchain/TerminalLookup.h"
#include "toolchain/WordSplitter.h"

#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace {

// Runs its arguments as they are ("$@" is never read as shell text).
const QString kAsGivenScript = QStringLiteral("\"$@\"");

// The same, then records the exit code in the file named first; on failure it shows the code
// and waits for Enter, so that the compiler's messages stay on the screen.
const QString kHoldScript = QStringLiteral(
    "status_file=$1\n"
    "shift\n"
    "\"$@\"\n"
    "status=$?\n"
    "printf '%s\\n' \"$status\" > \"$status_file\"\n"
    "if [ \"$status\" -ne 0 ]; then\n"
    "  echo\n"
    "  echo \"Команда завершилась с ошибкой (код $status). Нажмите Enter, чтобы закрыть окно.\"\n"
    "  read answer\n"
    "fi\n"
    "exit \"$status\"\n");

const QString kShellName = QStringLiteral("tavo");

} // namespace

ProcessRunner::ProcessRunner(Console console, QObject *parent) : QObject(parent), m_console(console) {}

// Children still running are left to themselves: each one deletes its QProcess, and so is
// reaped, when it ends; at the editor's exit they go on in their windows.
ProcessRunner::~ProcessRunner()
{
    stopWaiting();
}

void ProcessRunner::clearParameters()
{
    m_parameters.clear();
}

void ProcessRunner::setCommandLine(const QString &commandLine)
{
    m_commandLine = commandLine;
}

QStringList ProcessRunner::runningAsGiven(const QStringList &words)
{
    return QStringList{QStringLiteral("/bin/sh"), QStringLiteral("-c"), kAsGivenScript, kShellName} + words;
}

QStringList ProcessRunner::holdingOnFailure(const QStringList &words, const QString &statusFile)
{
    return QStringList{QStringLiteral("/bin/sh"), QStringLiteral("-c"), kHoldScript, kShellName, statusFile} +
           words;
}

QString ProcessRunner::terminalProgram()
{
    if (!hasTerminal())
        throw TavoError(QStringLiteral("Could not detect X-Terminal program"));
    return m_terminal;
}

bool ProcessRunner::hasTerminal()
{
    if (m_terminal.isEmpty()) {
        const QString path = ExecutableLookup::currentPath();
        const QString name = TerminalLookup::find(QString::fromLocal8Bit(qgetenv("DESKTOP_SESSION")), path);
        if (!name.isEmpty())
            m_terminal = TerminalLookup::realProgram(ExecutableLookup::inPath(name, path));
    }
    return !m_terminal.isEmpty();
}

QString ProcessRunner::nextStatusFile()
{
    if (!m_statusDir)
        m_statusDir = std::make_unique<QTemporaryDir>();
    // One file per start: a window still open from an earlier start may write its own late.
    return m_statusDir->filePath(QStringLiteral("status-%1").arg(++m_starts));
}

std::pair<QString, QStringList> ProcessRunner::programAndArguments(Hold hold, const QString &statusFile)
{
    if (m_console == Console::None) {
        const QStringList words = WordSplitter::split(m_commandLine);
        return {words.value(0), words.mid(1)};
    }
    // A terminal gets the words as separate arguments behind a fixed program, so that no shell
    // ever reads a file name, not even the one xterm falls back to for a single word.
    const QStringList words = WordSplitter::arguments(m_commandLine);
    if (words.isEmpty())
        throw TavoError(QStringLiteral("Executable not found: \"\""));
    const QString terminal = terminalProgram();
    return {terminal,
            TerminalLookup::arguments(terminal, hold == Hold::OnFailure ? holdingOnFailure(words, statusFile)
                                                                        : runningAsGiven(words))};
}

void ProcessRunner::start(Hold hold)
{
    const QString statusFile =
        m_console == Console::NewTerminal && hold == Hold::OnFailure ? nextStatusFile() : QString();
    const auto [program, arguments] = programAndArguments(hold, statusFile);
    const QString executable = ExecutableLookup::find(program, ExecutableLookup::currentPath());
    if (executable.isEmpty())
        throw TavoError(QStringLiteral("Executable not found: \"%1\"").arg(program));

    auto *process = new QProcess;
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    process->setInputChannelMode(QProcess::ForwardedInputChannel);
    process->setProgram(executable);
    process->setArguments(arguments);
    process->start();
    if (!process->waitForStarted(-1)) {
        delete process;
        throw TavoError(QStringLiteral("Failed to Fork process"));
    }
    // Parentless, so that neither this runner nor the editor's exit kills a running child.
    connect(process, &QProcess::finished, process, &QObject::deleteLater);
    connect(process, &QProcess::finished, this, [this, process](int code, QProcess::ExitStatus status) {
        if (process != m_last)
            return;
        m_lastEnded = true;
        m_lastCode = status == QProcess::NormalExit ? code : -1;
        emit lastFinished();
    });
    m_last = process;
    m_pid = process->processId();
    m_lastEnded = false;
    m_lastCode = -1;
    m_statusFile = statusFile;
    m_exitCode.reset();
}

bool ProcessRunner::waitForExit()
{
    if (m_pid == 0 || m_exitCode)
        return true;
    if (!m_lastEnded && m_console == Console::None && m_last) {
        // A child without a window (chmod) ends at once; no other command may run meanwhile.
        m_last->waitForFinished(-1);
    }
    if (!m_lastEnded) {
        // A local loop, not a blocking call: the editor repaints and scrolls meanwhile. It ends
        // when the child does, when stopWaiting is called, or when the application quits.
        QEventLoop loop;
        m_waitLoop = &loop;
        const auto ended = connect(this, &ProcessRunner::lastFinished, &loop, &QEventLoop::quit);
        loop.exec();
        disconnect(ended);
        m_waitLoop = nullptr;
        if (!m_lastEnded)
            return false;
    }
    m_exitCode = m_lastCode;
    if (!m_statusFile.isEmpty()) {
        // The terminal's own exit code says nothing about the command's; the wrapper's file does.
        QFile file(m_statusFile);
        bool ok = false;
        const int code = file.open(QIODevice::ReadOnly) ? file.readAll().trimmed().toInt(&ok) : -1;
        m_exitCode = ok ? code : -1;
        file.remove();
    }
    return true;
}

void ProcessRunner::stopWaiting()
{
    if (m_waitLoop)
        m_waitLoop->quit();
}
