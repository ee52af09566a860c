// The check's steps, each started from the event loop so that the editor never waits for them.
#include "toolchain/TestCheck.h"

#include "toolchain/CommandLines.h"
#include "toolchain/ExecutableLookup.h"
#include "toolchain/WordSplitter.h"

#include <QFile>
#include <algorithm>

namespace {

// Cap on the compiler text kept, 1,048,576 bytes: with 1,048,000 already kept, a chunk of 1,000
// bytes adds only its first 576, and once the cap is reached later chunks add nothing.
constexpr qsizetype kCompilerOutputKept = 1024 * 1024;

// Returns at most the given number of bytes from the start of the file; an empty path or a file
// that cannot be opened gives an empty array, so the shown text is blank.
QByteArray head(const QString &path, qsizetype bytes)
{
    if (path.isEmpty())
        return {};
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.read(bytes) : QByteArray();
}

} // namespace

TestCheck::TestCheck(QObject *parent) : QObject(parent)
{
    // A zero-interval single shot: each start of this timer queues one runNext for the event loop
    // instead of calling it inside the previous run's finished handler.
    m_nextRun.setSingleShot(true);
    m_nextRun.setInterval(0);
    connect(&m_nextRun, &QTimer::timeout, this, &TestCheck::runNext);
}

TestCheck::~TestCheck()
{
    tearDown();
}

// Ends whatever of an earlier check still runs, without a word from it.
void TestCheck::tearDown()
{
    m_nextRun.stop();
    if (m_compiler) {
        // Disconnecting first means the kill below delivers neither compiled nor compilerFailed to
        // this object, so a torn-down check emits nothing; the wait is bounded to one second.
        m_compiler->disconnect(this);
        m_compiler->kill();
        m_compiler->waitForFinished(1000);
        delete m_compiler;
        m_compiler = nullptr;
    }
    // m_run is a QPointer, so the deletion also clears it, and deleting a null one does nothing.
    delete m_run;
}

void TestCheck::start(const Job &job)
{
    tearDown();
    m_job = job;
    m_results.clear();
    // Every test gets its row at once, with the first kShown bytes of its input and answer files,
    // so the list is complete before anything runs; ran stays false until the test is judged.
    for (const TestDiscovery::TestCase &test : job.tests)
        m_results.push_back(
            {test, false, {}, {}, head(test.inputPath, kShown), head(test.answerPath, kShown), false});
    m_compilerOutput.clear();
    m_next = 0;
    m_running = true;
    m_stopped = false;

    const QString line = CommandLines::compile(job.language, job.sourceName, job.baseName);
    const QStringList words = WordSplitter::split(line);
    const QString program = ExecutableLookup::find(words.value(0), ExecutableLookup::currentPath());
    // Announced before the compiler is looked up, so the command line is shown even when the
    // compiler cannot be found.
    emit compileStarted(line);
    if (program.isEmpty())
        return failCompile(QStringLiteral("Не найден компилятор «%1»").arg(words.value(0)));
    m_compiler = new QProcess(this);
    m_compiler->setWorkingDirectory(job.sourceDir);
    m_compiler->setProcessChannelMode(QProcess::MergedChannels);
    // Standard error is merged into this channel, so the kept text holds the compiler's messages
    // in the order they were written.
    connect(m_compiler, &QProcess::readyRead, this, [this] {
        const QByteArray chunk = m_compiler->readAll();
        m_compilerOutput += chunk.left(kCompilerOutputKept - m_compilerOutput.size());
    });
    connect(m_compiler, &QProcess::finished, this, &TestCheck::compiled);
    connect(m_compiler, &QProcess::errorOccurred, this, &TestCheck::compilerFailed);
    m_compiler->start(program, words.mid(1), QIODevice::ReadOnly);
}

void TestCheck::stop()
{
    if (!m_running)
        return;
    m_stopped = true;
    // Killing the compiler leads to compiled, which sees m_stopped and ends quietly; after a
    // stopped run, ran queues runNext, which sees m_stopped and ends.
    if (m_compiler)
        m_compiler->kill();
    else if (m_run)
        m_run->stop();
}

int TestCheck::judged() const
{
    // Counts tests with an answer file whether or not they ran, so tests never reached still count
    // here.
    return int(std::count_if(m_results.begin(), m_results.end(),
                             [](const TestResult &r) { return !r.test.answerPath.isEmpty(); }));
}

int TestCheck::passed() const
{
    return int(std::count_if(m_results.begin(), m_results.end(), [](const TestResult &r) {
        return r.judgement.verdict == Verdicts::Verdict::Accepted;
    }));
}

void TestCheck::compiled(int exitCode, QProcess::ExitStatus status)
{
    // The last output can arrive with the finish rather than through readyRead, so it is read
    // before the process is let go; deleteLater because this runs inside its own signal.
    m_compilerOutput += m_compiler->readAll().left(kCompilerOutputKept - m_compilerOutput.size());
    m_compiler->deleteLater();
    m_compiler = nullptr;
    if (m_stopped)
        return end();
    if (status != QProcess::NormalExit || exitCode != 0)
        return failCompile(QStringLiteral("Ошибка компиляции: программа не собрана, тесты не запускались"));
    // With no tests runNext ends the check at once.
    runNext();
}

void TestCheck::compilerFailed(QProcess::ProcessError error)
{
    // Only a failed start is handled here, since QProcess emits no finished for it; a crash or
    // kill is followed by finished and goes to compiled.
    if (error != QProcess::FailedToStart || !m_compiler)
        return;
    const QString reason = m_compiler->errorString();
    m_compiler->deleteLater();
    m_compiler = nullptr;
    failCompile(QStringLiteral("Компилятор не запустился: %1").arg(reason));
}

void TestCheck::failCompile(const QString &message)
{
    m_running = false;
    emit compileFailed(message);
    emit finished();
}

void TestCheck::runNext()
{
    // m_next counts the tests already judged; reaching the count, or a stop, ends the check.
    if (m_stopped || m_next >= m_results.size())
        return end();
    const int index = m_next;
    emit testStarted(index);
    const QString program = m_job.sourceDir + QLatin1Char('/') + m_job.baseName;
    m_run = new LimitedRun(program, m_results[index].test.inputPath, m_job.limits, this);
    connect(m_run, &LimitedRun::finished, this, &TestCheck::ran);
    m_run->start();
}

void TestCheck::ran(const Verdicts::RunOutcome &outcome)
{
    // m_next is still the index of the run just ended; it moves on only after testFinished, so
    // listeners read the right row.
    TestResult &result = m_results[m_next];
    std::optional<QByteArray> expected;
    if (!result.test.answerPath.isEmpty())
        expected = head(result.test.answerPath, m_job.limits.outputBytes + 1);
    // Only a stop leaves ran false; a failed start or a limit still counts as ran.
    result.ran = outcome.end != Verdicts::RunOutcome::End::Stopped;
    result.judgement = Verdicts::judge(outcome, expected);
    result.outcome = outcome;
    // The verdict was found on the whole answer; it is cut to kShown bytes for display only, and
    // answerCut records that it was cut.
    result.answerCut = outcome.answer.size() > kShown;
    result.outcome.answer.truncate(kShown);
    m_run->deleteLater();
    m_run = nullptr;
    emit testFinished(m_next);
    ++m_next;
    // The next run starts from the event loop, after the pupil's clicks of this moment.
    m_nextRun.start();
}

void TestCheck::end()
{
    // The guard keeps finished to one emission per check.
    if (!m_running)
        return;
    m_running = false;
    emit finished();
}
