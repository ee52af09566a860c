// Comparing answers by lines, and the verdicts and Russian texts of the ways a run can end.
#include "toolchain/AnswerComparison.h"
#include "toolchain/Verdicts.h"

#include <QTest>
#include <csignal>

using Verdicts::RunOutcome;
using Verdicts::Verdict;

// Registering Verdict as a metatype is what lets it be a data column in judge_data and be read
// back with QFETCH in judge.
Q_DECLARE_METATYPE(Verdicts::Verdict)

class TestVerdicts : public QObject
{
    Q_OBJECT
private slots:
    void compare_data()
    {
        QTest::addColumn<QByteArray>("expected");
        QTest::addColumn<QByteArray>("actual");
        QTest::addColumn<qsizetype>("firstDifference"); // -1: equal
        QTest::newRow("equal") << QByteArray("3\n1 2\n") << QByteArray("3\n1 2\n") << qsizetype(-1);
        // Spaces and tabs at the end of a line are ignored, so "1 2\t " matches "1 2".
        QTest::newRow("trailing spaces and tabs")
            << QByteArray("3\n1 2\n") << QByteArray("3  \n1 2\t \n") << qsizetype(-1);
        QTest::newRow("CR LF") << QByteArray("3\n1 2\n") << QByteArray("3\r\n1 2\r\n") << qsizetype(-1);
        // A lone CR also ends a line, so "3\r1 2\r" splits into "3" and "1 2" and matches "3\r\n1
        // 2".
        QTest::newRow("lone CR") << QByteArray("3\r\n1 2") << QByteArray("3\r1 2\r") << qsizetype(-1);
        // A final line end is optional on either side: here the output lacks it, and in the next
        // row the answer file lacks it.
        QTest::newRow("missing last line end")
            << QByteArray("3\n1 2\n") << QByteArray("3\n1 2") << qsizetype(-1);
        QTest::newRow("answer file without last line end")
            << QByteArray("42") << QByteArray("42\n") << qsizetype(-1);
        QTest::newRow("leading space counts")
            << QByteArray("3\n1 2\n") << QByteArray("3\n 1 2\n") << qsizetype(1);
        QTest::newRow("space inside counts") << QByteArray("1 2\n") << QByteArray("1  2\n") << qsizetype(0);
        QTest::newRow("different number")
            << QByteArray("1\n2\n3\n") << QByteArray("1\n5\n3\n") << qsizetype(1);
        QTest::newRow("extra line") << QByteArray("1\n2\n") << QByteArray("1\n2\n3\n") << qsizetype(2);
        // A blank line after the final line end is a real line, so it counts as a difference at
        // index 2, just as a line with text would.
        QTest::newRow("extra empty line") << QByteArray("1\n2\n") << QByteArray("1\n2\n\n") << qsizetype(2);
        QTest::newRow("missing line") << QByteArray("1\n2\n") << QByteArray("1\n") << qsizetype(1);
        // Empty output has no lines, so the first missing line, index 0, is the difference.
        QTest::newRow("empty output") << QByteArray("5\n") << QByteArray() << qsizetype(0);
        QTest::newRow("empty output, empty answer") << QByteArray() << QByteArray() << qsizetype(-1);
        // A single line end with nothing before it compares equal to no output at all.
        QTest::newRow("empty output, one empty line") << QByteArray("\n") << QByteArray() << qsizetype(-1);
        QTest::newRow("case counts") << QByteArray("YES\n") << QByteArray("yes\n") << qsizetype(0);
        // The explicit lengths are needed because the literals contain a NUL byte, which would
        // otherwise end them. The row shows the comparison works on raw bytes, including 0xff and
        // NUL.
        QTest::newRow("bytes, not text")
            << QByteArray("\xff\x00z", 3) << QByteArray("\xff\x00z\n", 4) << qsizetype(-1);
    }
    void compare()
    {
        QFETCH(QByteArray, expected);
        QFETCH(QByteArray, actual);
        QFETCH(qsizetype, firstDifference);
        const AnswerComparison::Comparison c = AnswerComparison::compare(expected, actual);
        // The equal flag must agree with the index: it is true exactly when the index is -1.
        QCOMPARE(c.equal, firstDifference < 0);
        QCOMPARE(c.firstDifference, firstDifference);
    }

    // Limits first, then the way the program ended, then the answer.
    void judge_data()
    {
        QTest::addColumn<int>("end");
        QTest::addColumn<int>("code"); // exit code or signal
        QTest::addColumn<QByteArray>("errors");
        QTest::addColumn<bool>("hasAnswerFile");
        QTest::addColumn<Verdict>("verdict");
        QTest::addColumn<QString>("shown");
        // The End values are stored as plain ints so that rows can be built with <<. judge turns
        // each one back into RunOutcome::End.
        const int exited = int(RunOutcome::End::Exited), signalled = int(RunOutcome::End::Signalled);
        QTest::newRow("right") << exited << 0 << QByteArray() << true << Verdict::Accepted << "Верно";
        QTest::newRow("no answer file") << exited << 0 << QByteArray() << false << Verdict::NoAnswerFile
                                        << "Без проверки: нет файла с ответом";
        // Although the output matches the answer, a non-zero exit code still gives RuntimeError,
        // and the text quotes the code.
        QTest::newRow("exit code") << exited << 3 << QByteArray() << true << Verdict::RuntimeError
                                   << "Ошибка выполнения: программа завершилась с кодом 3, а не 0";
        // A crash is reported even without an answer file, so the way the run ended outranks
        // NoAnswerFile.
        QTest::newRow("crash without answer file")
            << signalled << SIGFPE << QByteArray() << false << Verdict::RuntimeError
            << "Ошибка выполнения: деление на ноль";
        QTest::newRow("segfault") << signalled << SIGSEGV << QByteArray() << true << Verdict::RuntimeError
                                  << "Ошибка выполнения: обращение к чужой памяти: выход за границы массива, "
                                     "неверный указатель или слишком глубокая рекурсия";
        QTest::newRow("unknown signal")
            << signalled << SIGUSR1 << QByteArray() << true << Verdict::RuntimeError
            << QString("Ошибка выполнения: программа остановлена сигналом %1").arg(SIGUSR1);
        // SIGXCPU means the CPU time limit was hit, so it is reported as a time limit, not as a
        // runtime error.
        QTest::newRow("CPU limit") << signalled << SIGXCPU << QByteArray() << true << Verdict::TimeLimit
                                   << "Превышено время";
        QTest::newRow("wall clock") << int(RunOutcome::End::TimedOut) << 0 << QByteArray() << true
                                    << Verdict::TimeLimit << "Превышено время";
        // SIGXFSZ means the file size limit was hit, so it is reported as an output limit.
        QTest::newRow("file size limit") << signalled << SIGXFSZ << QByteArray() << true
                                         << Verdict::OutputLimit << "Слишком большой вывод";
        QTest::newRow("output cap") << int(RunOutcome::End::OutputTooLarge) << 0 << QByteArray() << true
                                    << Verdict::OutputLimit << "Слишком большой вывод";
        // Here and in "abort" the signal is the same SIGABRT. The text on the error stream picks
        // the verdict: bad_alloc gives MemoryLimit, and anything else gives RuntimeError.
        QTest::newRow("failed allocation")
            << signalled << SIGABRT
            << QByteArray("terminate called after throwing an instance of 'std::bad_alloc'\n") << true
            << Verdict::MemoryLimit << "Превышена память";
        QTest::newRow("too big to load") << int(RunOutcome::End::TooBigToLoad) << 0 << QByteArray() << true
                                         << Verdict::MemoryLimit << "Превышена память";
        QTest::newRow("abort") << signalled << SIGABRT << QByteArray("prog: prog.cpp:5: Assertion failed\n")
                               << true << Verdict::RuntimeError
                               << "Ошибка выполнения: программа прервана: не выполнено условие assert или не "
                                  "поймано исключение";
        QTest::newRow("stopped") << int(RunOutcome::End::Stopped) << 0 << QByteArray() << true
                                 << Verdict::NotRun << "Не запускался";
    }
    void judge()
    {
        QFETCH(int, end);
        QFETCH(int, code);
        QFETCH(QByteArray, errors);
        QFETCH(bool, hasAnswerFile);
        QFETCH(Verdict, verdict);
        QFETCH(QString, shown);
        RunOutcome outcome;
        // The code column goes into signal for Signalled runs and into exitCode for every other
        // kind of ending.
        outcome.end = RunOutcome::End(end);
        (outcome.end == RunOutcome::End::Signalled ? outcome.signal : outcome.exitCode) = code;
        outcome.errorOutput = errors;
        // The output "7\n" matches the answer "7", so any verdict other than Accepted in these
        // rows comes from how the run ended or from the missing answer file.
        outcome.answer = "7\n";
        const std::optional<QByteArray> expected =
            hasAnswerFile ? std::optional<QByteArray>("7") : std::optional<QByteArray>();
        // An empty optional stands for a test with no answer file.
        const Verdicts::Judgement j = Verdicts::judge(outcome, expected);
        QCOMPARE(j.verdict, verdict);
        // describe also takes the outcome because some texts quote its exit code or signal number.
        QCOMPARE(Verdicts::describe(j, outcome), shown);
    }

    void wrongAnswerKeepsTheLine()
    {
        RunOutcome outcome;
        outcome.end = RunOutcome::End::Exited;
        outcome.answer = "1\n2\n4\n";
        const Verdicts::Judgement j = Verdicts::judge(outcome, QByteArray("1\n2\n3\n"));
        QCOMPARE(j.verdict, Verdict::WrongAnswer);
        QCOMPARE(j.comparison.firstDifference, qsizetype(2));
        QCOMPARE(Verdicts::describe(j, outcome), QStringLiteral("Неверный ответ"));
    }

    void texts()
    {
        QCOMPARE(Verdicts::summary(7, 10), QStringLiteral("Пройдено тестов: 7 из 10"));
        QCOMPARE(Verdicts::progress(3, 10), QStringLiteral("Тест 3 из 10"));
        // seconds takes milliseconds and prints two decimals with a comma: 250 ms gives "0,25 с".
        QCOMPARE(Verdicts::seconds(250), QStringLiteral("0,25 с"));
        QCOMPARE(Verdicts::seconds(2000), QStringLiteral("2,00 с"));
    }
};

// The suite runs without a GUI application, since only plain functions are tested.
QTEST_GUILESS_MAIN(TestVerdicts)
#include "tst_Verdicts.moc"
