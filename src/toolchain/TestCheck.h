// Checking a program on its tests: one compile without a window, then one limited run per test.
#pragma once

#include "toolchain/Language.h"
#include "toolchain/LimitedRun.h"
#include "toolchain/TestDiscovery.h"
#include "toolchain/Verdicts.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QProcess>
#include <QTimer>

class TestCheck : public QObject
{
    Q_OBJECT
public:
    // What one check works on; the source is already saved.
    struct Job
    {
        QString sourceDir;
        QString sourceName;
        QString baseName; // the program the compile writes into sourceDir
        Language language = Language::Cpp;
        QList<TestDiscovery::TestCase> tests;
        LimitedRun::Limits limits;
    };

    // One test as the results show it. The texts are the beginnings of the files (kShown bytes),
    // enough to read; the verdict was found on the whole of them.
    struct TestResult
    {
        TestDiscovery::TestCase test;
        bool ran = false;
        Verdicts::RunOutcome outcome; // its answer cut to kShown bytes
        Verdicts::Judgement judgement;
        QByteArray input;
        QByteArray expected;
        bool answerCut = false;
    };
    static constexpr qsizetype kShown = 256 * 1024;

    explicit TestCheck(QObject *parent = nullptr);
    ~TestCheck() override;

    // Compiles and runs the tests one after another, from the event loop.
    void start(const Job &job);
    // Stops the compile or the current run; the tests after it are not run.
    void stop();
    bool isRunning() const { return m_running; }
    bool wasStopped() const { return m_stopped; }

    const Job &job() const { return m_job; }
    const QList<TestResult> &results() const { return m_results; }
    // Tests with an answer file, and those of them that passed.
    int judged() const;
    int passed() const;
    // The compiler's messages of the last compile.
    QByteArray compilerOutput() const { return m_compilerOutput; }

signals:
    void compileStarted(const QString &commandLine);
    void compileFailed(const QString &message);
    void testStarted(int index);
    void testFinished(int index);
    void finished();

private:
    void compiled(int exitCode, QProcess::ExitStatus status);
    void compilerFailed(QProcess::ProcessError error);
    void failCompile(const QString &message);
    void runNext();
    void ran(const Verdicts::RunOutcome &outcome);
    void end();
    void tearDown();

    Job m_job;
    QList<TestResult> m_results;
    QProcess *m_compiler = nullptr;
    QPointer<LimitedRun> m_run;
    QTimer m_nextRun;
    QByteArray m_compilerOutput;
    int m_next = 0;
    bool m_running = false;
    bool m_stopped = false;
};
