// Process runner over QProcess: inherited working directory, environment and standard channels.
#include "toolchain/ProcessRunner.h"

#include "common/TavoError.h"
#include "toolchain/CompilerLanguage.h"
#include "toolchain/ExecutableLookup.h"
#include "toolchain/RunReport.h"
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

// Runs its arguments after the output file and the locale, their output and errors going both
// to the terminal and to the file; exits with the command's own code. The locale, when given,
// is set for the command alone (gettext reads LANGUAGE only under a locale that is not C).
const QString kCaptureScript = QStringLiteral("output_file=$1\n"
                                              "messages_locale=$2\n"
                                              "shift 2\n"
                                              "exec 4>&1\n"
                                              "status=$( { { if [ -n \"$messages_locale\" ]; then\n"
                                              "  LC_ALL=$messages_locale LANGUAGE=ru \"$@\" 3>&- 4>&-\n"
                                              "else\n"
                                              "  \"$@\" 3>&- 4>&-\n"
                                              "fi 2>&1; echo $? >&3; } | tee \"$output_file\" >&4; } 3>&1 )\n"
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

QStringList ProcessRunner::reportingEnd(const QStringList &words, const QString &statusFile)
{
    return QStringList{QStringLiteral("/bin/sh"), QStringLiteral("-c"), RunReport::script(), kShellName,
                       statusFile} +
           words;
}

QStringList ProcessRunner::capturing(const QStringList &words, const QString &outputFile,
                                     const QString &messagesLocale)
{
    return QStringList{QStringLiteral("/bin/sh"),
                       QStringLiteral("-c"),
                       kCaptureScript,
                       kShellName,
                       outputFile,
                       messagesLocale} +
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

// The folder is the user's alone (mode 700) and goes with the runner.
QString ProcessRunner::nextPrivateFile(const QString &kind)
{
    if (!m_statusDir)
        m_statusDir = std::make_unique<QTemporaryDir>();
    // One file per start: a window still open from an earlier start may write its own late.
    return m_statusDir->filePath(QStringLiteral("%1-%2").arg(kind).arg(++m_starts));
}

std::pair<QString, QStringList> ProcessRunner::programAndArguments(Hold hold, const QString &statusFile,
                                                                   const QString &outputFile)
{
    if (m_console == Console::None) {
        const QStringList words = WordSplitter::split(m_commandLine);
        return {words.value(0), words.mid(1)};
    }
    // A terminal gets the words as separate arguments behind a fixed program, so that no shell
    // ever reads a file name, not even the one xterm falls back to for a single word.
    QStringList words = WordSplitter::arguments(m_commandLine);
    if (words.isEmpty())
        throw TavoError(QStringLiteral("Executable not found: \"\""));
    if (!outputFile.isEmpty())
        words = capturing(words, outputFile, CompilerLanguage::messagesLocale());
    const QString terminal = terminalProgram();
    const QStringList wrapped = hold == Hold::OnFailure   ? holdingOnFailure(words, statusFile)
                                : hold == Hold::ReportEnd ? reportingEnd(words, statusFile)
                                                          : runningAsGiven(words);
    return {terminal, TerminalLookup::arguments(terminal, wrapped, m_font)};
}

void ProcessRunner::start(Hold hold, Capture capture)
{
    const bool inTerminal = m_console == Console::NewTerminal;
    const QString statusFile =
        inTerminal && hold != Hold::Never ? nextPrivateFile(QStringLiteral("status")) : QString();
    const QString outputFile =
        inTerminal && capture == Capture::Output ? nextPrivateFile(QStringLiteral("output")) : QString();
    const auto [program, arguments] = programAndArguments(hold, statusFile, outputFile);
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
    m_outputFile = outputFile;
    m_output.clear();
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
    if (!m_outputFile.isEmpty()) {
        QFile file(m_outputFile);
        m_output = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        file.remove();
    }
    return true;
}

void ProcessRunner::stopWaiting()
{
    if (m_waitLoop)
        m_waitLoop->quit();
}
