// How a run window tells the end of the pupil's program: the line, and the real wrapper printing it.
#include "toolchain/ProcessRunner.h"
#include "toolchain/RunReport.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>

class TestRunReport : public QObject
{
    Q_OBJECT
private slots:
    void lines_data()
    {
        // The code is the exit status shown for a normal end; rows with a non-zero signal expect
        // the crash line instead, which carries neither the code nor the time.
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("signal"); // 0: none
        // Time is given in hundredths of a second and printed with a comma and exactly two
        // decimals: 125 gives 1,25, 7 gives 0,07 and 6000 gives 60,00.
        QTest::addColumn<qint64>("centiseconds");
        QTest::addColumn<QString>("line");
        QTest::newRow("ordinary end")
            << 0 << 0 << qint64(125) << "Программа завершилась с кодом 0 за 1,25 с.";
        QTest::newRow("under a tenth") << 3 << 0 << qint64(7) << "Программа завершилась с кодом 3 за 0,07 с.";
        // A program that returns -1 ends with status 255, because an exit status keeps only its
        // low eight bits, so the line shows 255.
        QTest::newRow("return -1") << 255 << 0 << qint64(6000)
                                   << "Программа завершилась с кодом 255 за 60,00 с.";
        QTest::newRow("SIGSEGV") << 0 << SIGSEGV << qint64(0)
                                 << "Программа аварийно остановлена: обращение к чужой памяти (SIGSEGV)";
        QTest::newRow("SIGFPE") << 0 << SIGFPE << qint64(0)
                                << "Программа аварийно остановлена: деление на ноль (SIGFPE)";
        QTest::newRow("SIGABRT") << 0 << SIGABRT << qint64(0)
                                 << "Программа аварийно остановлена: вызвана abort() (SIGABRT)";
        QTest::newRow("SIGINT") << 0 << SIGINT << qint64(0)
                                << "Программа аварийно остановлена: прервана (SIGINT)";
        QTest::newRow("SIGKILL") << 0 << SIGKILL << qint64(0)
                                 << "Программа аварийно остановлена: убита (SIGKILL)";
        // Signal 40 has no wording of its own, so the line falls back to the bare signal number.
        QTest::newRow("another signal")
            << 0 << 40 << qint64(0) << "Программа аварийно остановлена сигналом 40";
    }
    void lines()
    {
        QFETCH(int, code);
        QFETCH(int, signal);
        QFETCH(qint64, centiseconds);
        QFETCH(QString, line);
        // A zero signal in the table becomes an empty optional, which is the form endLine takes
        // for a normal end.
        QCOMPARE(RunReport::endLine(code, signal ? std::optional<int>(signal) : std::nullopt, centiseconds),
                 line);
    }

    // The wrapper itself, run as the terminal would run it, with real programs that end each way;
    // its window waits for Enter after the line, and the status file gets the shell's code.
    void wrapper_data()
    {
        QTest::addColumn<QStringList>("words");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("line");
        // Each command is passed as separate words, and status is what both the wrapper's exit
        // code and the status file must hold.
        QTest::newRow("exit 0") << QStringList{"sh", "-c", "echo привет"} << 0
                                << "Программа завершилась с кодом 0 за ";
        QTest::newRow("exit 3") << QStringList{"sh", "-c", "exit 3"} << 3
                                << "Программа завершилась с кодом 3 за ";
        QTest::newRow("return -1") << QStringList{"sh", "-c", "exit 255"} << 255
                                   << "Программа завершилась с кодом 255 за ";
        // The shell kills itself with the signal, and the wrapper then exits with 128 plus the
        // signal number. The expected line comes from endLine itself, so the whole crash text must
        // match, not just a prefix.
        for (const int signal : {SIGSEGV, SIGFPE, SIGABRT, SIGINT, SIGKILL})
            QTest::addRow("signal %d", signal)
                << QStringList{"sh", "-c", QStringLiteral("kill -%1 $$").arg(signal)} << 128 + signal
                << RunReport::endLine(0, signal, 0);
        // The argument holds shell syntax that printf only prints; the PWNED check at the end
        // shows that the wrapper passed it as one word and did not run the substitution.
        QTest::newRow("shell text is a word")
            << QStringList{"printf", "%s\\n", "$(touch PWNED)"} << 0 << "Программа завершилась с кодом 0 за ";
    }
    void wrapper()
    {
        QFETCH(QStringList, words);
        QFETCH(int, status);
        QFETCH(QString, line);
        QTemporaryDir dir;
        // reportingEnd gives the whole wrapper command line: its first word is the program to
        // start and the rest are its arguments. The status file is placed in the temporary folder.
        const QStringList all = ProcessRunner::reportingEnd(words, dir.filePath("status"));
        QProcess shell;
        // Working in the temporary folder means any stray touch PWNED would leave its file exactly
        // where the last check looks.
        shell.setWorkingDirectory(dir.path());
        // With the channels merged, the program's output and the wrapper's lines arrive in one
        // stream, in order.
        shell.setProcessChannelMode(QProcess::MergedChannels);
        shell.start(all.first(), all.mid(1));
        QVERIFY(shell.waitForStarted());
        // It waits for Enter whatever the end.
        QVERIFY(!shell.waitForFinished(1500));
        // Only this newline lets the wrapper exit; closing the write channel afterwards also ends
        // its input.
        shell.write("\n");
        shell.closeWriteChannel();
        QVERIFY(shell.waitForFinished());
        QCOMPARE(shell.exitCode(), status);
        // Empty lines are dropped, so the end line is second to last and the prompt is last,
        // whatever the program printed before them.
        const QStringList out = QString::fromUtf8(shell.readAll()).split('\n', Qt::SkipEmptyParts);
        QVERIFY(out.size() >= 2);
        QVERIFY2(out[out.size() - 2].startsWith(line), qPrintable(out.join('|')));
        // Only a normal end's expected prefix stops at the time word; crash lines carry no time,
        // so signal rows skip this format check. For example, 1,25 s must appear as "за 1,25 с.".
        if (line.endsWith(QStringLiteral(" за ")))
            QVERIFY2(QRegularExpression(QStringLiteral("за \\d+,\\d\\d с\\.$"))
                         .match(out[out.size() - 2])
                         .hasMatch(),
                     qPrintable(out[out.size() - 2]));
        QCOMPARE(out.last(), QStringLiteral("Нажмите Enter, чтобы закрыть окно."));
        QFile file(dir.filePath("status"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The file holds the decimal code and one newline: for exit 3 that is "3\n".
        QCOMPARE(file.readAll(), QByteArray::number(status) + "\n");
        QVERIFY(!QFile::exists(dir.filePath("PWNED")));
    }
};

QTEST_GUILESS_MAIN(TestRunReport)
#include "tst_RunReport.moc"
