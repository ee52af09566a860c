// Process runner over QProcess: inherited working directory, environment and standard channels.
#include "toolchain/ProcessRunner.h"

#include "common/TavoError.h"
#include "toolchain/ExecutableLookup.h"
#include "toolchain/TerminalLookup.h"
#include "toolchain/WordSplitter.h"

#include <QProcess>

namespace {

// Runs its arguments as they are ("$@" is never read as shell text); on failure it shows the
// exit code and waits for Enter, so that the compiler's messages stay on the screen.
const QString kHoldScript = QStringLiteral(
    "\"$@\"\n"
    "status=$?\n"
    "if [ \"$status\" -ne 0 ]; then\n"
    "  echo\n"
    "  echo \"Команда завершилась с ошибкой (код $status). Нажмите Enter, чтобы закрыть окно.\"\n"
    "  read answer\n"
    "fi\n"
    "exit \"$status\"\n");

} // namespace

ProcessRunner::ProcessRunner(Console console, QObject *parent) : QObject(parent), m_console(console) {}

// Children still running are left to themselves: each one deletes its QProcess, and so is
// reaped, when it ends; at the editor's exit they go on in their windows.
ProcessRunner::~ProcessRunner() = default;

void ProcessRunner::clearParameters()
{
    m_parameters.clear();
}

void ProcessRunner::setCommandLine(const QString &commandLine)
{
    m_commandLine = commandLine;
}

QStringList ProcessRunner::holdingOnFailure(const QStringList &words)
{
    return QStringList{QStringLiteral("/bin/sh"), QStringLiteral("-c"), kHoldScript, QStringLiteral("tavo")} +
           words;
}

QString ProcessRunner::terminalProgram()
{
    if (m_terminal.isEmpty())
        m_terminal = TerminalLookup::find(QString::fromLocal8Bit(qgetenv("DESKTOP_SESSION")),
                                          ExecutableLookup::currentPath());
    if (m_terminal.isEmpty())
        throw TavoError(QStringLiteral("Could not detect X-Terminal program"));
    return m_terminal;
}

std::pair<QString, QStringList> ProcessRunner::programAndArguments(Hold hold)
{
    if (m_console == Console::None) {
        const QStringList words = WordSplitter::split(m_commandLine);
        return {words.value(0), words.mid(1)};
    }
    // A terminal gets the words as separate arguments, so no shell ever reads a file name.
    QStringList words = WordSplitter::arguments(m_commandLine);
    if (words.isEmpty())
        throw TavoError(QStringLiteral("Executable not found: \"\""));
    if (hold == Hold::OnFailure)
        words = holdingOnFailure(words);
    const QString terminal = terminalProgram();
    return {terminal, TerminalLookup::arguments(terminal, words)};
}

void ProcessRunner::start(Hold hold)
{
    const auto [program, arguments] = programAndArguments(hold);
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
    m_last = process;
    m_pid = process->processId();
    m_exitCode.reset();
}

void ProcessRunner::waitForExit()
{
    if (!m_last || m_exitCode)
        return;
    if (m_last->state() != QProcess::NotRunning)
        m_last->waitForFinished(-1);
    m_exitCode = m_last->exitStatus() == QProcess::NormalExit ? m_last->exitCode() : -1;
}
