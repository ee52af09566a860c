// Which files of a folder make the tests of a program, and in which order.
#include "toolchain/TestDiscovery.h"

#include "support/TestSupport.h"

#include <QTemporaryDir>
#include <QTest>

using TestDiscovery::TestCase;

class TestTestDiscovery : public QObject
{
    Q_OBJECT
private slots:
    // Each row: the source, the two folders' names, and the tests as "name:input:answer".
    void fromListing_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QStringList>("beside");
        QTest::addColumn<QStringList>("inTests");
        QTest::addColumn<QStringList>("expected");
        // A built program beside the source is neither an input nor an answer.
        QTest::newRow("no tests") << "prog.cpp" << QStringList{"prog.cpp", "prog"} << QStringList{}
                                  << QStringList{};
        QTest::newRow("one pair") << "prog.cpp" << QStringList{"prog.cpp", "prog.out", "prog.in"}
                                  << QStringList{} << QStringList{"prog:prog.in:prog.out"};
        QTest::newRow("C source") << "prog.c" << QStringList{"prog.c", "prog.in", "prog.out"} << QStringList{}
                                  << QStringList{"prog:prog.in:prog.out"};
        // The test without a number comes first, then the numbered ones by value: 1, 2, 10 rather
        // than the text order 1, 10, 2.
        QTest::newRow("numbers in numeric order")
            << "prog.cpp" << QStringList{"prog.10.in", "prog.10.out", "prog.2.in", "prog.2.out",
                                         "prog.in",    "prog.out",    "prog.1.in", "prog.1.out"}
            << QStringList{}
            << QStringList{"prog:prog.in:prog.out", "prog.1:prog.1.in:prog.1.out",
                           "prog.2:prog.2.in:prog.2.out", "prog.10:prog.10.in:prog.10.out"};
        // An input without a .out still makes a test, with an empty answer path.
        QTest::newRow("input without answer is still a test")
            << "prog.cpp" << QStringList{"prog.1.in", "prog.2.in", "prog.2.out"} << QStringList{}
            << QStringList{"prog.1:prog.1.in:", "prog.2:prog.2.in:prog.2.out"};
        QTest::newRow("answer without input is not")
            << "prog.cpp" << QStringList{"prog.out", "prog.3.out"} << QStringList{} << QStringList{};
        // The number must be digits only, so x, 1a, an empty part, -1 and a trailing .bak are all
        // rejected, as are names that merely end in prog.
        QTest::newRow("other programs' and odd names are not")
            << "prog.cpp" << QStringList{"other.in", "other.out",     "prog.x.in", "prog.1a.in",
                                         "prog..in", "prog.1.in.bak", "myprog.in", "prog.-1.in"}
            << QStringList{} << QStringList{};
        // Inside prog.tests the files are N.in and N.out, named prog.tests/N and listed after all
        // the pairs beside the source. a.in is not numeric, 3.out has no input, and 4.in is kept
        // with an empty answer.
        QTest::newRow("tests folder after the pairs beside")
            << "prog.cpp" << QStringList{"prog.in", "prog.out"}
            << QStringList{"10.in", "10.out", "2.in", "2.out", "a.in", "a.out", "3.out", "4.in"}
            << QStringList{
                   "prog:prog.in:prog.out", "prog.tests/2:prog.tests/2.in:prog.tests/2.out",
                   "prog.tests/4:prog.tests/4.in:", "prog.tests/10:prog.tests/10.in:prog.tests/10.out"};
        // Leading zeros are kept in the name but sorted by value: 01 is 1, then 9, then 010, which
        // is 10.
        QTest::newRow("leading zeros count by value")
            << "prog.cpp" << QStringList{} << QStringList{"010.in", "9.in", "01.in"}
            << QStringList{"prog.tests/01:prog.tests/01.in:", "prog.tests/9:prog.tests/9.in:",
                           "prog.tests/010:prog.tests/010.in:"};
        // The stem drops only the last extension, giving my.prog, so my.in belongs to another
        // program.
        QTest::newRow("dots in the program's name")
            << "my.prog.cpp" << QStringList{"my.prog.in", "my.prog.out", "my.in", "my.out"} << QStringList{}
            << QStringList{"my.prog:my.prog.in:my.prog.out"};
    }
    void fromListing()
    {
        QFETCH(QString, source);
        QFETCH(QStringList, beside);
        QFETCH(QStringList, inTests);
        QFETCH(QStringList, expected);
        QStringList found;
        // The folder "/w" makes every path start with "/w/", and mid(3) cuts that prefix so rows
        // compare relative names; an empty answer path stays empty after the cut.
        for (const TestCase &t : TestDiscovery::fromListing("/w", source, beside, inTests))
            found << t.name + ":" + t.inputPath.mid(3) + ":" + t.answerPath.mid(3);
        QCOMPARE(found, expected);
    }

    // The folders are read as they are on disk; folders named like tests are not tests.
    void discoverReadsTheFolders()
    {
        QTemporaryDir dir;
        for (const char *name : {"prog.cpp", "prog.in", "prog.out", "prog.1.in", "prog.tests/1.in",
                                 "prog.tests/1.out", "other.tests/1.in"})
            TestFiles::write(dir.filePath(name), "1\n");
        // A folder named like an input is not a test, so prog.2 is missing from the result.
        QVERIFY(QDir(dir.path()).mkpath("prog.2.in"));
        QStringList names;
        for (const TestCase &t : TestDiscovery::discover(dir.path(), "prog.cpp"))
            names << t.name;
        // The order is the unnumbered test, then numbered tests beside the source, then the tests
        // folder; other.tests belongs to another program.
        QCOMPARE(names, (QStringList{"prog", "prog.1", "prog.tests/1"}));
        // Paths from discover are full paths under the given folder.
        QCOMPARE(TestDiscovery::discover(dir.path(), "prog.cpp").at(2).answerPath,
                 dir.filePath("prog.tests/1.out"));
    }
};

QTEST_GUILESS_MAIN(TestTestDiscovery)
#include "tst_TestDiscovery.moc"
