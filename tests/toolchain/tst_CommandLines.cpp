// Command lines of the build and run commands, and how names survive the runner's splitting.
#include "toolchain/CommandLines.h"
#include "toolchain/WordSplitter.h"

#include <QTest>

class TestCommandLines : public QObject
{
    Q_OBJECT
private slots:
    void lines_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("expected");
        using namespace CommandLines;
        // These direct commands differ from the script lines: one space after the compiler, no
        // trailing space, and "-w" only for C.
        QTest::newRow("C compile") << compile(Language::C, "prog.c", "prog") << "gcc -w prog.c -o prog";
        QTest::newRow("C++ compile") << compile(Language::Cpp, "prog.cpp", "prog") << "g++ prog.cpp -o prog";
        QTest::newRow("C++ on test.c") << compile(Language::Cpp, "test.c", "te") << "g++ test.c -o te";
        QTest::newRow("strip") << strip("prog") << "strip prog";
        // For C, upx comes from PATH and the folder argument is ignored. For C++, the folder is
        // joined with "upx", which is double-quoted here because of the space.
        QTest::newRow("C compress: upx from PATH")
            << compress(Language::C, "prog", "/opt/tavo/") << "upx prog";
        QTest::newRow("C++ compress: upx beside the editor")
            << compress(Language::Cpp, "prog", "/opt/my tavo/") << "\"/opt/my tavo/upx\" prog";
        // The folder of the run command is always in double quotes, even "/", and "/prog" follows
        // the closing quote.
        QTest::newRow("run") << run("/home/u/work", "prog") << "\"/home/u/work\"/prog";
        QTest::newRow("run in the root") << run("/", "prog") << "\"/\"/prog";
        QTest::newRow("chmod") << chmod("compile_run.sh") << "chmod 755 compile_run.sh";
        QTest::newRow("script start")
            << startScript("/home/u/my work", "compile_run.sh") << "\"/home/u/my work\"/compile_run.sh";
        // Names with white space or quotes are quoted so that the compiler gets one file.
        QTest::newRow("space in names")
            << compile(Language::Cpp, "my prog.cpp", "my prog") << "g++ \"my prog.cpp\" -o \"my prog\"";
        // The kind of quote depends on the content. A double quote inside leads to single quotes,
        // while a single quote or white space leads to double quotes.
        QTest::newRow("double quote in a name") << strip("say\"hi\"") << "strip 'say\"hi\"'";
        QTest::newRow("single quote in a name") << strip("it's") << "strip \"it's\"";
        // Only the space in the name triggers quoting here; "$(...)" alone is left bare, as the
        // semicolon row shows.
        QTest::newRow("shell characters need no quotes here")
            << compile(Language::C, "a$(touch PWNED).c", "a$(touch PWNED)")
            << "gcc -w \"a$(touch PWNED).c\" -o \"a$(touch PWNED)\"";
        QTest::newRow("semicolon name") << strip("a;rm") << "strip a;rm";
        // A name that starts with "-" would be read as an option: "./" before it, and only there.
        QTest::newRow("leading dash, compile")
            << compile(Language::Cpp, "-x.cpp", "-x") << "g++ ./-x.cpp -o ./-x";
        QTest::newRow("leading dash, C compile")
            << compile(Language::C, "-o.c", "-o") << "gcc -w ./-o.c -o ./-o";
        QTest::newRow("leading dash, strip") << strip("-x") << "strip ./-x";
        QTest::newRow("leading dash, compress") << compress(Language::C, "-x", "/opt/") << "upx ./-x";
        // "./" is added before quoting, so it ends up inside the quotes together with the name.
        QTest::newRow("leading dash with a space") << strip("-a b") << "strip \"./-a b\"";
        QTest::newRow("dash inside a name stays") << strip("a-x") << "strip a-x";
        // A double quote in the folder switches the folder to single quotes, as it does for names.
        QTest::newRow("quote in the folder") << run("/home/u/\"x\"", "prog") << "'/home/u/\"x\"'/prog";
    }
    void lines()
    {
        QFETCH(QString, line);
        QFETCH(QString, expected);
        QCOMPARE(line, expected);
    }

    // Whatever the pupil called the file or the folder, the terminal gets exactly those names.
    void namesSurvive_data()
    {
        QTest::addColumn<QString>("dir");
        QTest::addColumn<QString>("name");
        const char *const names[] = {
            "prog", "my prog",   "a$(touch PWNED)", "it's",      "say \"hi\"", "a'b\"c d", "\"",
            "'",    "x \"'\" y", "tab\there",       "new\nline", "; ls",       "`id`",     "привет мир"};
        // Each name also serves as a folder under /home/u, so the folder part is tested with the
        // same characters.
        for (const char *n : names)
            QTest::newRow(n) << QString::fromUtf8("/home/u/") + QString::fromUtf8(n) << QString::fromUtf8(n);
    }
    void namesSurvive()
    {
        QFETCH(QString, dir);
        QFETCH(QString, name);
        using namespace CommandLines;
        // The joined command must split back into exactly the original words. None of these names
        // starts with a dash, so no "./" is expected.
        QCOMPARE(WordSplitter::arguments(compile(Language::Cpp, name + ".cpp", name)),
                 (QStringList{"g++", name + ".cpp", "-o", name}));
        QCOMPARE(WordSplitter::arguments(strip(name)), (QStringList{"strip", name}));
        // With dir plus "/" as the program folder, the upx path is the single argument dir +
        // "/upx", even when the folder holds spaces or quotes.
        QCOMPARE(WordSplitter::arguments(compress(Language::Cpp, name, dir + "/")),
                 (QStringList{dir + "/upx", name}));
        QCOMPARE(WordSplitter::arguments(run(dir, name)), QStringList{dir + "/" + name});
        QCOMPARE(WordSplitter::arguments(startScript(dir, "run.sh")), QStringList{dir + "/run.sh"});
        // The runner's own splitting keeps each quoted name one word as well.
        QCOMPARE(WordSplitter::split(strip(name)).size(), 2);
        // The run command stays one word because the quoted folder and "/name" join with nothing
        // between them.
        QCOMPARE(WordSplitter::split(run(dir, name)).size(), 1);
    }
};

QTEST_GUILESS_MAIN(TestCommandLines)
#include "tst_CommandLines.moc"
