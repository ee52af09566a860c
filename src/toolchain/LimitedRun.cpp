// The limited runner: resource limits and a process group set in the child before it becomes the
// program, a wall clock in the event loop, and output read as it comes, up to its cap.
#include "toolchain/LimitedRun.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QUuid>
#include <QtEndian>
#include <csignal>
#include <sys/resource.h>
#include <unistd.h>

namespace {

constexpr qint64 kErrorOutputKept = 64 * 1024;

// How many tasks the user already has: the process limit counts them all, so a fork bomb may
// add only a few dozen to what is there. 0 for root, for whom the limit does not hold.
rlim_t taskLimitForUser()
{
    const uid_t uid = ::getuid();
    if (uid == 0)
        return 0;
    rlim_t tasks = 0;
    QDirIterator it(QStringLiteral("/proc"), QDir::Dirs | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        QFile status(it.next() + QStringLiteral("/status"));
        if (!status.open(QIODevice::ReadOnly))
            continue;
        bool mine = false;
        for (const QByteArray &line : status.readAll().split('\n')) {
            if (line.startsWith("Uid:"))
                mine = line.simplified().split(' ').value(1).toUInt() == uid;
            else if (mine && line.startsWith("Threads:"))
                tasks += line.simplified().split(' ').value(1).toUInt();
        }
    }
    return tasks + 64;
}

// Kills every process whose environment holds the mark: those that left the group on purpose.
void killMarked(const QByteArray &mark)
{
    if (mark.isEmpty())
        return;
    QDirIterator it(QStringLiteral("/proc"), QDir::Dirs | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        bool isPid = false;
        const pid_t pid = pid_t(it.next().section(QLatin1Char('/'), -1).toInt(&isPid));
        if (!isPid || pid <= 1)
            continue;
        QFile environ(it.filePath() + QStringLiteral("/environ"));
        if (!environ.open(QIODevice::ReadOnly))
            continue;
        if (environ.readAll().split('\0').contains(mark))
            ::kill(pid, SIGKILL);
    }
}

template <typename T> T field(const QByteArray &head, qsizetype offset, bool little)
{
    if (offset < 0 || offset + qsizetype(sizeof(T)) > head.size())
        return 0;
    const auto *p = reinterpret_cast<const uchar *>(head.constData() + offset);
    return little ? qFromLittleEndian<T>(p) : qFromBigEndian<T>(p);
}

} // namespace

LimitedRun::LimitedRun(const QString &program, const QString &inputPath, const Limits &limits,
                       QObject *parent)
    : QObject(parent), m_program(program), m_inputPath(inputPath), m_limits(limits)
{
    m_clock.setSingleShot(true);
    connect(&m_clock, &QTimer::timeout, this, [this] {
        m_timedOut = true;
        killGroup();
    });
    connect(&m_process, &QProcess::readyReadStandardOutput, this, &LimitedRun::readOutput);
    connect(&m_process, &QProcess::readyReadStandardError, this, &LimitedRun::readErrors);
    connect(&m_process, &QProcess::finished, this, &LimitedRun::processEnded);
    connect(&m_process, &QProcess::errorOccurred, this, &LimitedRun::processFailed);
}

LimitedRun::~LimitedRun()
{
    m_process.disconnect(this);
    if (m_process.state() != QProcess::NotRunning)
        killGroup();
    m_process.waitForFinished(1000);
}

qint64 LimitedRun::imageSize(const QByteArray &head)
{
    if (!head.startsWith("\x7F"
                         "ELF") ||
        head.size() < 52)
        return 0;
    const bool wide = head[4] == 2;
    const bool little = head[5] == 1;
    const qint64 headers = wide ? field<quint64>(head, 0x20, little) : field<quint32>(head, 0x1C, little);
    const int entrySize = field<quint16>(head, wide ? 0x36 : 0x2A, little);
    const int count = field<quint16>(head, wide ? 0x38 : 0x2C, little);
    qint64 total = 0;
    for (int i = 0; i < count; ++i) {
        const qint64 at = headers + qint64(i) * entrySize;
        if (field<quint32>(head, at, little) != 1) // PT_LOAD
            continue;
        total +=
            wide ? qint64(field<quint64>(head, at + 0x28, little)) : field<quint32>(head, at + 0x14, little);
    }
    return total;
}

void LimitedRun::start()
{
    m_outcome = {};
    // A program whose arrays alone exceed the memory limit would die while it is being loaded,
    // looking like a crash; it is judged before it runs instead.
    QFile image(m_program);
    if (image.open(QIODevice::ReadOnly) && imageSize(image.read(64 * 1024)) > m_limits.memoryBytes) {
        finish(Verdicts::RunOutcome::End::TooBigToLoad);
        return;
    }
    m_folder = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/tavo-test-XXXXXX"));
    if (!m_folder->isValid() || !QFile::copy(m_inputPath, m_folder->filePath(QStringLiteral("input.txt")))) {
        m_outcome.startError = QStringLiteral("не удалось приготовить папку для запуска");
        finish(Verdicts::RunOutcome::End::FailedToStart);
        return;
    }

    const rlim_t cpuSeconds = rlim_t((m_limits.timeMs + 999) / 1000);
    const rlim_t memory = rlim_t(m_limits.memoryBytes);
    const rlim_t output = rlim_t(m_limits.outputBytes);
    const rlim_t tasks = taskLimitForUser();
    // Runs in the child between fork and exec: only calls that are safe there.
    m_process.setChildProcessModifier([=] {
        ::setpgid(0, 0);
        const rlimit cpu{cpuSeconds, cpuSeconds + 1}, as{memory, memory}, fsize{output, output}, core{0, 0};
        ::setrlimit(RLIMIT_CPU, &cpu);
        ::setrlimit(RLIMIT_AS, &as);
        ::setrlimit(RLIMIT_FSIZE, &fsize);
        ::setrlimit(RLIMIT_CORE, &core);
        if (tasks) {
            const rlimit nproc{tasks, tasks};
            ::setrlimit(RLIMIT_NPROC, &nproc);
        }
        // The editor's own signal settings must not reach the program.
        for (int sig : {SIGPIPE, SIGXCPU, SIGXFSZ, SIGINT, SIGQUIT, SIGTERM})
            ::signal(sig, SIG_DFL);
        sigset_t none;
        sigemptyset(&none);
        ::sigprocmask(SIG_SETMASK, &none, nullptr);
    });
    m_process.setWorkingDirectory(m_folder->path());
    m_process.setStandardInputFile(m_inputPath);
    m_process.setProgram(m_program);
    // A mark that every process of this run inherits, so that one that left the process group
    // (setsid) is still found at the end.
    m_mark = QStringLiteral("TAVO_TEST_RUN=") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(m_mark.section(QLatin1Char('='), 0, 0), m_mark.section(QLatin1Char('='), 1));
    m_process.setProcessEnvironment(environment);
    m_elapsed.start();
    m_clock.start(m_limits.timeMs);
    m_process.start(QIODevice::ReadOnly);
    m_outcome.processId = m_process.processId();
}

void LimitedRun::stop()
{
    if (m_done)
        return;
    m_stopped = true;
    if (m_process.state() == QProcess::NotRunning)
        finish(Verdicts::RunOutcome::End::Stopped);
    else
        killGroup();
}

void LimitedRun::readOutput()
{
    const QByteArray chunk = m_process.readAllStandardOutput();
    if (m_tooMuchOutput)
        return;
    if (m_outcome.answer.size() + chunk.size() > m_limits.outputBytes) {
        m_tooMuchOutput = true;
        killGroup();
        return;
    }
    m_outcome.answer += chunk;
}

void LimitedRun::readErrors()
{
    const QByteArray chunk = m_process.readAllStandardError();
    m_outcome.errorOutput += chunk.left(kErrorOutputKept - m_outcome.errorOutput.size());
}

// Everything the program started goes with it: its process group is killed as a whole, both when
// a limit stops it and right after it has ended by itself, leaving children behind. Never later:
// once the group is empty its number may come to belong to someone else.
void LimitedRun::killGroup()
{
    const pid_t group = pid_t(m_outcome.processId);
    if (group <= 0 || m_groupGone)
        return;
    ::kill(-group, SIGKILL);
    // Before the child has made its own group, only the child itself can be reached.
    if (m_process.state() != QProcess::NotRunning)
        ::kill(group, SIGKILL);
}

void LimitedRun::processEnded(int exitCode, QProcess::ExitStatus status)
{
    using End = Verdicts::RunOutcome::End;
    m_outcome.wallMs = m_elapsed.elapsed();
    m_clock.stop();
    readOutput();
    readErrors();
    killGroup();
    m_groupGone = true;
    killMarked(m_mark.toLatin1());
    if (m_stopped)
        return finish(End::Stopped);
    if (m_timedOut)
        return finish(End::TimedOut);
    if (m_tooMuchOutput)
        return finish(End::OutputTooLarge);
    if (status == QProcess::CrashExit) {
        // For a child that a signal ended, QProcess gives the signal's number as its code.
        m_outcome.signal = exitCode;
        return finish(End::Signalled);
    }
    m_outcome.exitCode = exitCode;
    takeOutputFile();
    finish(m_tooMuchOutput ? End::OutputTooLarge : End::Exited);
}

void LimitedRun::processFailed(QProcess::ProcessError error)
{
    if (error != QProcess::FailedToStart)
        return;
    m_clock.stop();
    m_groupGone = true;
    m_outcome.startError = m_process.errorString();
    finish(m_stopped ? Verdicts::RunOutcome::End::Stopped : Verdicts::RunOutcome::End::FailedToStart);
}

// output.txt is the answer when the program wrote one; only a plain file counts, so that a link
// or a pipe made by the program cannot make the editor read elsewhere or wait.
void LimitedRun::takeOutputFile()
{
    const QString path = m_folder->filePath(QStringLiteral("output.txt"));
    const QFileInfo info(path);
    if (info.isSymLink() || !info.isFile())
        return;
    if (info.size() > m_limits.outputBytes) {
        m_tooMuchOutput = true;
        return;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    m_outcome.answer = file.read(m_limits.outputBytes);
    m_outcome.answerFromFile = true;
}

void LimitedRun::finish(Verdicts::RunOutcome::End end)
{
    if (m_done)
        return;
    m_done = true;
    m_outcome.end = end;
    m_folder.reset();
    // Always from the event loop, so that a receiver may delete this run in its slot.
    QTimer::singleShot(0, this, [this] { emit finished(m_outcome); });
}
