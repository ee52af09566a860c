// Small programs built with the real g++ and run on one test inside the limits: each gets its
// verdict, and nothing that a program started is left running afterwards.
#include "toolchain/LimitedRun.h"
#include "toolchain/TestCheck.h"

#include "support/TestSupport.h"

#include <QDir>
#include <QDirIterator>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>

using Verdicts::RunOutcome;
using Verdicts::Verdict;

// Registering Verdict lets it be a QTest data column.
Q_DECLARE_METATYPE(Verdicts::Verdict)

namespace {

// Put before every program body; unistd.h supplies sleep, fork, setsid and getpid for the programs
// that use them.
const char *const kHeader = "#include <cstdio>\n#include <cstdlib>\n#include <cstring>\n#include <unistd.h>\n"
                            "#include <vector>\n";

// name, program body; every program gets "3 4\n" as its input, and the answer is "7".
const std::pair<const char *, const char *> kPrograms[] = {
    {"correct", "int main() { int a, b; std::scanf(\"%d %d\", &a, &b); std::printf(\"%d\\n\", a + b); }"},
    {"wrong", "int main() { int a, b; std::scanf(\"%d %d\", &a, &b); std::printf(\"%d\\n\", a - b); }"},
    {"loop", "int main() { volatile unsigned long x = 0; for (;;) ++x; }"},
    {"sleeps", "int main() { sleep(100); }"},
    {"allocates", "int main() { std::vector<char> v(1u << 30, 1); std::printf(\"%d\\n\", v[7]); }"},
    {"huge_array",
     "static char a[1u << 30]; int main(int n, char **) { a[n << 20] = 7; std::printf(\"%d\\n\", "
     "a[n << 20]); }"},
    {"segfault", "int main() { volatile int *p = nullptr; *p = 7; }"},
    {"exit_code", "int main() { std::printf(\"7\\n\"); return 3; }"},
    {"forks", "int main() { if (fork() == 0) { sleep(100); return 0; } std::printf(\"7\\n\"); }"},
    {"escapes", "int main() { if (fork() == 0) { setsid(); std::fprintf(stderr, \"%d\\n\", getpid());"
                " std::fclose(stderr); sleep(100); return 0; } sleep(1); std::printf(\"7\\n\"); }"},
    {"floods", "int main() { static char line[1 << 20]; std::memset(line, 'x', sizeof line);"
               " for (int i = 0; i < 100; ++i) std::fwrite(line, 1, sizeof line, stdout); }"},
    {"floods_file", "int main() { FILE *f = std::fopen(\"output.txt\", \"w\"); static char line[1 << 20];"
                    " std::memset(line, 'x', sizeof line);"
                    " for (int i = 0; i < 100; ++i) std::fwrite(line, 1, sizeof line, f); std::fclose(f); }"},
    {"files", "int main() { FILE *in = std::fopen(\"input.txt\", \"r\"); int a, b;"
              " if (std::fscanf(in, \"%d %d\", &a, &b) != 2) return 1;"
              " FILE *out = std::fopen(\"output.txt\", \"w\"); std::fprintf(out, \"%d\\n\", a + b);"
              " std::fclose(out); std::printf(\"not the answer\\n\"); }"},
};

// Live processes (zombies aside) of a process group.
QStringList aliveInGroup(qint64 group)
{
    // Scans every /proc entry. Entries with no readable stat file are skipped.
    QStringList alive;
    QDirIterator it(QStringLiteral("/proc"), QDir::Dirs | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        QFile stat(it.next() + QStringLiteral("/stat"));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray text = stat.readAll();
        // pid (comm) state ppid pgrp ...: the fields after the last ")".
        const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
        // Zombies are left out: a killed process stays as a zombie until its parent reaps it, and
        // it no longer runs.
        if (fields.size() > 2 && fields[2].toLongLong() == group && fields[0] != "Z")
            alive << QString::fromLatin1(text.left(text.indexOf(')') + 1));
    }
    return alive;
}

// initTestCase points the temporary folder at m_tmp, so this counts only the run folders of this
// test. verdicts compares the count before and after each run.
int runFolders()
{
    // Run folders are named "tavo-test-*" in the temporary folder.
    return int(QDir(QDir::tempPath()).entryList({QStringLiteral("tavo-test-*")}, QDir::Dirs).size());
}

} // namespace

class TestLimitedRun : public QObject
{
    Q_OBJECT
    QTemporaryDir m_tmp; // the runs' folders go here, apart from those of other tests running meanwhile
    // Holds the program sources, the compiled programs and sum.in. It is created before TMPDIR
    // changes, so it lies outside m_tmp.
    QTemporaryDir m_dir;
    // Path of the input file every program reads: "3 4\n", whose expected answer is "7\n".
    QString m_input;

    // Sets only the time limit and leaves the other limits at their defaults. It waits up to 30 s
    // for finished and returns a default RunOutcome if no outcome came.
    RunOutcome run(const QString &program, int seconds)
    {
        LimitedRun::Limits limits;
        limits.timeMs = seconds * 1000;
        LimitedRun run(m_dir.filePath(program), m_input, limits);
        QSignalSpy done(&run, &LimitedRun::finished);
        std::optional<RunOutcome> outcome;
        connect(&run, &LimitedRun::finished, this, [&](const RunOutcome &o) { outcome = o; });
        run.start();
        // QTRY_VERIFY_WITH_TIMEOUT returns from the enclosing function on failure. The lambda
        // gives it a void function to leave, so run() can still return a value.
        [&] { QTRY_VERIFY_WITH_TIMEOUT(outcome.has_value(), 30000); }();
        return outcome.value_or(RunOutcome{});
    }

private slots:
    // TMPDIR has to be set before any run so that the runs put their folders inside m_tmp. The
    // QCOMPARE checks that QDir::tempPath took the new value.
    void initTestCase()
    {
        qputenv("TMPDIR", QFile::encodeName(m_tmp.path()));
        QCOMPARE(QDir::tempPath(), m_tmp.path());
        m_input = m_dir.filePath("sum.in");
        TestFiles::write(m_input, "3 4\n");
        // All programs are compiled at once, each by its own g++.
        std::vector<std::unique_ptr<QProcess>> compilers;
        // Every g++ is started without waiting, so the programs compile side by side.
        // ForwardedChannels sends their messages to the test log.
        for (const auto &[name, body] : kPrograms) {
            TestFiles::write(m_dir.filePath(QString(name) + ".cpp"), QByteArray(kHeader) + body + "\n");
            auto &gpp = compilers.emplace_back(std::make_unique<QProcess>());
            gpp->setProcessChannelMode(QProcess::ForwardedChannels);
            gpp->start("g++", {m_dir.filePath(QString(name) + ".cpp"), "-o", m_dir.filePath(name)});
        }
        // Each compiler gets up to 120 s. Any failed compile stops the test case, because every
        // verdict row needs its program.
        for (auto &gpp : compilers) {
            QVERIFY(gpp->waitForFinished(120000));
            QCOMPARE(gpp->exitCode(), 0);
        }
    }

    // Each row's tag is also the name of the compiled program that verdicts runs.
    void verdicts_data()
    {
        QTest::addColumn<Verdict>("verdict");
        QTest::addColumn<int>("signal");  // that ended the program, 0 for none, -1 for either
        QTest::addColumn<int>("seconds"); // the time limit
        QTest::newRow("correct") << Verdict::Accepted << 0 << 2;
        QTest::newRow("wrong") << Verdict::WrongAnswer << 0 << 2;
        // The CPU limit and the wall clock run out together: either may end it.
        QTest::newRow("loop") << Verdict::TimeLimit << -1 << 2;
        QTest::newRow("sleeps") << Verdict::TimeLimit << 0 << 2;
        // The 1 GiB vector exceeds the memory limit; the row expects the program to end by
        // SIGABRT.
        QTest::newRow("allocates") << Verdict::MemoryLimit << SIGABRT << 2;
        // A 1 GiB static array. This may give the End::TooBigToLoad outcome, so no signal is
        // expected.
        QTest::newRow("huge_array") << Verdict::MemoryLimit << 0 << 2;
        QTest::newRow("segfault") << Verdict::RuntimeError << SIGSEGV << 2;
        // The output is right, but exit code 3 still makes it a runtime error.
        QTest::newRow("exit_code") << Verdict::RuntimeError << 0 << 2;
        // The child sleeps in the same process group and must be killed once the parent ends,
        // which verdicts checks through aliveInGroup.
        QTest::newRow("forks") << Verdict::Accepted << 0 << 2;
        // The child leaves the group through setsid and prints its pid on stderr for the last
        // check in verdicts. The 4 s limit leaves room for the parent's one-second sleep.
        QTest::newRow("escapes") << Verdict::Accepted << 0 << 4;
        QTest::newRow("floods") << Verdict::OutputLimit << 0 << 20;
        // Writing 100 MiB to a file runs into the file-size limit, which ends the program by
        // SIGXFSZ. The flood on standard output above ends with no signal.
        QTest::newRow("floods_file") << Verdict::OutputLimit << SIGXFSZ << 20;
        // Accepted although standard output says "not the answer". The program reads input.txt and
        // writes its answer to output.txt, so the run supplies input.txt and judges output.txt.
        QTest::newRow("files") << Verdict::Accepted << 0 << 2;
    }
    void verdicts()
    {
        QFETCH(Verdict, verdict);
        QFETCH(int, signal);
        QFETCH(int, seconds);
        const int foldersBefore = runFolders();
        // The floods get time enough to reach the output limit on a busy machine.
        const RunOutcome outcome = run(QString::fromLatin1(QTest::currentDataTag()), seconds);
        const Verdicts::Judgement j = Verdicts::judge(outcome, QByteArray("7\n"));
        // On a mismatch, the message shows the judgement's description and any start error.
        QVERIFY2(j.verdict == verdict,
                 qPrintable(Verdicts::describe(j, outcome) + " / " + outcome.startError));
        // -1 means either ending is accepted, so the signal is not checked.
        if (signal >= 0)
            QCOMPARE(outcome.signal, signal);
        // A program too big to load never ran, so there is no process group to check.
        if (outcome.end != RunOutcome::End::TooBigToLoad) {
            // processId serves as the group id, so the started program leads its own group.
            QVERIFY(outcome.processId > 0);
            // SIGKILL is sent at the end of the run; the kernel finishes the processes a moment later.
            QTRY_COMPARE_WITH_TIMEOUT(aliveInGroup(outcome.processId), QStringList(), 5000);
        }
        // Each run must remove the folder it made.
        QCOMPARE(runFolders(), foldersBefore);
        // A child that left the group for a session of its own goes too.
        if (const int child = outcome.errorOutput.trimmed().toInt())
            QTRY_VERIFY_WITH_TIMEOUT(
                !QFile::exists(QString("/proc/%1/status").arg(child)) ||
                    TestFiles::read(QString("/proc/%1/status").arg(child)).contains("zombie"),
                5000);
    }

    // Stopping ends the program at once and says so.
    void stop()
    {
        // Empty limits; "sleeps" would otherwise run for 100 s.
        LimitedRun run(m_dir.filePath("sleeps"), m_input, {});
        std::optional<RunOutcome> outcome;
        connect(&run, &LimitedRun::finished, this, [&](const RunOutcome &o) { outcome = o; });
        run.start();
        // The 100 ms pause lets the program start before it is stopped.
        QTest::qWait(100);
        run.stop();
        QTRY_VERIFY_WITH_TIMEOUT(outcome.has_value(), 5000);
        // Stopped, not TimeLimit: the run ended because stop was called.
        QCOMPARE(outcome->end, RunOutcome::End::Stopped);
        QTRY_COMPARE_WITH_TIMEOUT(aliveInGroup(outcome->processId), QStringList(), 5000);
    }

    // The whole check: one compile without a window, then every test in order.
    void checkCompilesAndRunsEachTest()
    {
        // Three tests are found. prog.in with answer 7 passes. prog.1 expects 3, but 1+1 gives 2,
        // so it is WrongAnswer. prog.2 has no .out file, so it is NoAnswerFile, with the answer 15
        // still kept.
        QTemporaryDir dir;
        TestFiles::write(dir.filePath("prog.cpp"), QByteArray(kHeader) + kPrograms[0].second + "\n");
        TestFiles::write(dir.filePath("prog.in"), "3 4\n");
        TestFiles::write(dir.filePath("prog.out"), "7\n");
        TestFiles::write(dir.filePath("prog.1.in"), "1 1\n");
        TestFiles::write(dir.filePath("prog.1.out"), "3\n");
        TestFiles::write(dir.filePath("prog.2.in"), "10 5\n");
        TestCheck check;
        QSignalSpy started(&check, &TestCheck::testStarted);
        QSignalSpy finished(&check, &TestCheck::finished);
        TestCheck::Job job{dir.path(),
                           "prog.cpp",
                           "prog",
                           Language::Cpp,
                           TestDiscovery::discover(dir.path(), "prog.cpp"),
                           LimitedRun::Limits{}};
        check.start(job);
        // start returns before the compile and the tests finish.
        QVERIFY(check.isRunning());
        QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 60000);
        // testStarted is emitted once for each discovered test.
        QCOMPARE(started.size(), 3);
        QCOMPARE(check.results().size(), 3);
        QCOMPARE(check.results()[0].judgement.verdict, Verdict::Accepted);
        QCOMPARE(check.results()[1].judgement.verdict, Verdict::WrongAnswer);
        QCOMPARE(check.results()[1].outcome.answer, QByteArray("2\n"));
        QCOMPARE(check.results()[2].judgement.verdict, Verdict::NoAnswerFile);
        QCOMPARE(check.results()[2].outcome.answer, QByteArray("15\n"));
        // The test with no answer file counts as neither passed nor judged, so 1 of 2.
        QCOMPARE(check.passed(), 1);
        QCOMPARE(check.judged(), 2);
    }

    // "return }" fails to compile. compileFailed fires once and the compiler output is kept. No
    // test starts although bad.in exists, and the check ends.
    void compileErrorRunsNothing()
    {
        QTemporaryDir dir;
        TestFiles::write(dir.filePath("bad.cpp"), "int main() { return }\n");
        TestFiles::write(dir.filePath("bad.in"), "1\n");
        TestCheck check;
        QSignalSpy failed(&check, &TestCheck::compileFailed);
        QSignalSpy started(&check, &TestCheck::testStarted);
        check.start({dir.path(), "bad.cpp", "bad", Language::Cpp,
                     TestDiscovery::discover(dir.path(), "bad.cpp"), LimitedRun::Limits{}});
        QTRY_COMPARE_WITH_TIMEOUT(failed.size(), 1, 60000);
        QVERIFY(check.compilerOutput().contains("error"));
        QCOMPARE(started.size(), 0);
        QVERIFY(!check.isRunning());
    }
};

// A core application without a GUI supplies the event loop that QProcess, the signals and the QTRY
// macros rely on.
QTEST_GUILESS_MAIN(TestLimitedRun)
#include "tst_LimitedRun.moc"
