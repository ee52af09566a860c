// The runner's word splitter, and the quote removal that a terminal's argument list gets.
#include "toolchain/WordSplitter.h"

#include <QTest>

// split keeps the quote characters inside a word and drops a quote pair only when it wraps the
// whole word. arguments removes every quote character, as a shell would.
class TestWordSplitter : public QObject
{
    Q_OBJECT
private slots:
    void split_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QStringList>("words");
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("plain words") << "g++ prog.cpp -o prog" << QStringList{"g++", "prog.cpp", "-o", "prog"}
                                     << QStringList{"g++", "prog.cpp", "-o", "prog"};
        QTest::newRow("tabs, line ends, runs of white space")
            << " \tstrip\r\n  prog \n"
            << QStringList{"strip", "prog"} << QStringList{"strip", "prog"};
        QTest::newRow("outer double pair removed, space kept")
            << "\"/opt/my tavo/upx\" prog" << QStringList{"/opt/my tavo/upx", "prog"}
            << QStringList{"/opt/my tavo/upx", "prog"};
        QTest::newRow("outer single pair removed")
            << "'a b' c" << QStringList{"a b", "c"} << QStringList{"a b", "c"};
        // The closing quote is followed by "/prog", so the pair does not wrap the whole word.
        // split keeps the quotes, while arguments joins the pieces into one unquoted path.
        QTest::newRow("quoted stretch followed by text keeps its quotes")
            << "\"/home/u/my work\"/prog" << QStringList{"\"/home/u/my work\"/prog"}
            << QStringList{"/home/u/my work/prog"};
        QTest::newRow("quotes inside a word stay")
            << "a\"b c\"d" << QStringList{"a\"b c\"d"} << QStringList{"ab cd"};
        QTest::newRow("outer pair removed, inner quotes stay")
            << "\"a\"b\"c\"" << QStringList{"a\"b\"c"} << QStringList{"abc"};
        // Inside double quotes a single quote is an ordinary character, so it neither opens nor
        // closes anything.
        QTest::newRow("single quote inside double quotes is a character")
            << "\"it's here\" x" << QStringList{"it's here", "x"} << QStringList{"it's here", "x"};
        // The double quote is never closed, so it runs to the end of the line. arguments drops it
        // and keeps the single quote as text.
        QTest::newRow("mixed outer quotes are not a pair")
            << "\"a'" << QStringList{"\"a'"} << QStringList{"a'"};
        QTest::newRow("unclosed quote runs to the end")
            << "a \"b c" << QStringList{"a", "\"b c"} << QStringList{"a", "b c"};
        // Words that become empty once their quotes are removed are left out of both lists.
        QTest::newRow("empty words dropped")
            << "\"\" x '' y" << QStringList{"x", "y"} << QStringList{"x", "y"};
        QTest::newRow("empty line") << " \t " << QStringList{} << QStringList{};
        // Only white space separates words. Shell characters such as $( ; ` | are kept as text and
        // never start a new word.
        QTest::newRow("shell characters are plain text")
            << "a$(touch PWNED);b `x` |c" << QStringList{"a$(touch", "PWNED);b", "`x`", "|c"}
            << QStringList{"a$(touch", "PWNED);b", "`x`", "|c"};
        QTest::newRow("Cyrillic") << "\"/дом/моя папка\"/прог" << QStringList{"\"/дом/моя папка\"/прог"}
                                  << QStringList{"/дом/моя папка/прог"};
    }
    void split()
    {
        QFETCH(QString, line);
        QFETCH(QStringList, words);
        QFETCH(QStringList, arguments);
        // Both functions are checked on the same line, which shows where the two treatments of
        // quotes differ.
        QCOMPARE(WordSplitter::split(line), words);
        QCOMPARE(WordSplitter::arguments(line), arguments);
    }
};

QTEST_GUILESS_MAIN(TestWordSplitter)
#include "tst_WordSplitter.moc"
