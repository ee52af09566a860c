// compile_run.sh and run.sh compared with golden text, and the quoting of names for the shell.
#include "toolchain/BuildScripts.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The fixed parts of compile_run.sh around the lines that vary.
QByteArray compileRunText(const char *compiler, const QByteArray &compileLine, const QByteArray &strip,
                          const QByteArray &upx, const QByteArray &runLine)
{
    // Builds the expected script byte for byte. Each case passes its compile line whole, so each
    // case spells out its own spacing. The compiler name is used twice, once in the version banner
    // and once in the "--version" call.
    QByteArray text = "#!/bin/bash\n"
                      "\n"
                      "echo \"----------------------Версия компилятора " +
                      QByteArray(compiler) +
                      " -----------\"\n"
                      "echo \" \"\n" +
                      QByteArray(compiler) +
                      " --version \n"
                      "echo \"\" \n"
                      "echo \"-------------------------------------------------------\" \n"
                      "echo \"------------------------Компиляция программы-----------\" \n"
                      "echo \" \"\n" +
                      compileLine +
                      "\n"
                      "echo \" \"\n";
    // An empty strip or upx argument drops that line entirely instead of leaving a blank one. Each
    // of the two therefore adds exactly one newline to the 23 of the bare script.
    if (!strip.isEmpty())
        text += strip + "\n";
    text += "echo \" \"\n";
    if (!upx.isEmpty())
        text += upx + "\n";
    text += "echo \" \"\n"
            "echo \"------------------------Конец компиляции----------------\"\n"
            "echo \" \"\n"
            "echo \" \"\n"
            "echo \"------------------------Запуск программы----------------\"\n"
            "echo \" \"\n" +
            runLine +
            "\n"
            "echo \" \"\n"
            "echo \"------------------------Конец программы-----------------\"\n"
            "echo \" \"\n"
            "read p\n";
    return text;
}

// Designated initialisers must follow the member order of BuildSettings. The program folder
// defaults to "/opt/tavo/", and its trailing slash is why the expected upx path is plain
// "/opt/tavo/upx".
BuildScripts::BuildSettings settings(Language language, const QString &source, const QString &base,
                                     bool strip, bool compress, const QString &gtk = {},
                                     const QString &programDir = "/opt/tavo/")
{
    return {.language = language,
            .sourceName = source,
            .baseName = base,
            .gtkFlags = gtk,
            .programDir = programDir,
            .strip = strip,
            .compress = compress};
}

} // namespace

class TestBuildScripts : public QObject
{
    Q_OBJECT
private slots:
    void compileRun_data()
    {
        QTest::addColumn<QByteArray>("script");
        QTest::addColumn<QByteArray>("expected");
        QTest::addColumn<int>("lines");
        // When there are no GTK flags, every row expects two spaces after the compiler name and a
        // trailing space after the base name, because the flags go after that last space.
        QTest::newRow("C, no strip, no upx")
            << BuildScripts::compileRun(settings(Language::C, "prog.c", "prog", false, false))
            << compileRunText("gcc", "gcc  prog.c -o prog ", "", "", "./prog") << 23;
        QTest::newRow("C++, strip and upx")
            << BuildScripts::compileRun(settings(Language::Cpp, "prog.cpp", "prog", true, true))
            << compileRunText("g++", "g++  prog.cpp -o prog ", "strip prog", "/opt/tavo/upx prog", "./prog")
            << 25;
        QTest::newRow("C++, strip only")
            << BuildScripts::compileRun(settings(Language::Cpp, "prog.cpp", "prog", true, false))
            << compileRunText("g++", "g++  prog.cpp -o prog ", "strip prog", "", "./prog") << 24;
        QTest::newRow("C, upx only")
            << BuildScripts::compileRun(settings(Language::C, "prog.c", "prog", false, true))
            << compileRunText("gcc", "gcc  prog.c -o prog ", "", "/opt/tavo/upx prog", "./prog") << 24;
        QTest::newRow("GTK flags after one space")
            << BuildScripts::compileRun(settings(Language::Cpp, "w.cpp", "w", false, false,
                                                 "`pkg-config --cflags --libs gtk+-3.0`"))
            << compileRunText("g++", "g++  w.cpp -o w `pkg-config --cflags --libs gtk+-3.0`", "", "", "./w")
            << 23;
        // An empty base name is not refused. The output name becomes an empty word, leaving two
        // spaces after "-o", and the run line is just "./".
        QTest::newRow("empty base name")
            << BuildScripts::compileRun(settings(Language::Cpp, "a.c", "", false, false))
            << compileRunText("g++", "g++  a.c -o  ", "", "", "./") << 23;
        // Both the names and the folder with a space are single-quoted. The folder is quoted on
        // its own and "upx" follows the closing quote, so the shell joins them into one word.
        QTest::newRow("shell-special names single-quoted")
            << BuildScripts::compileRun(settings(Language::Cpp, "a$(touch PWNED).cpp", "a$(touch PWNED)",
                                                 true, true, {}, "/opt/my tavo/"))
            << compileRunText("g++", "g++  'a$(touch PWNED).cpp' -o 'a$(touch PWNED)' ",
                              "strip 'a$(touch PWNED)'", "'/opt/my tavo/'upx 'a$(touch PWNED)'",
                              "./'a$(touch PWNED)'")
            << 25;
        // A leading dash gets "./" in front wherever the name is an argument. The run line already
        // starts with "./", so it stays "./-x".
        QTest::newRow("leading dash is no option")
            << BuildScripts::compileRun(settings(Language::Cpp, "-x.cpp", "-x", true, true))
            << compileRunText("g++", "g++  ./-x.cpp -o ./-x ", "strip ./-x", "/opt/tavo/upx ./-x", "./-x")
            << 25;
        QTest::newRow("Cyrillic name stays as it is")
            << BuildScripts::compileRun(settings(Language::C, "привет.c", "привет", false, false))
            << compileRunText("gcc", "gcc  привет.c -o привет ", "", "", "./привет") << 23;
    }
    void compileRun()
    {
        QFETCH(QByteArray, script);
        QFETCH(QByteArray, expected);
        QFETCH(int, lines);
        QCOMPARE(script, expected);
        // The newline count is checked against a number written by hand, so a slip in
        // compileRunText itself also fails. The bare script has 23 newlines, with one more for
        // each of strip and upx.
        QCOMPARE(script.count('\n'), lines);
    }

    void banners_data()
    {
        QTest::addColumn<QString>("words");
        QTest::addColumn<int>("before");
        QTest::addColumn<int>("after");
        // The version words end in a space because the script writes the compiler name, a space,
        // then eleven hyphens. This banner has 22 hyphens before it, against 24 in the others.
        QTest::newRow("version") << "Версия компилятора g++ " << 22 << 11;
        QTest::newRow("compiling") << "Компиляция программы" << 24 << 11;
        QTest::newRow("compiled") << "Конец компиляции" << 24 << 16;
        QTest::newRow("running") << "Запуск программы" << 24 << 16;
        QTest::newRow("finished") << "Конец программы" << 24 << 17;
    }
    // The hyphen runs are counted here, apart from the golden text above.
    void banners()
    {
        QFETCH(QString, words);
        QFETCH(int, before);
        QFETCH(int, after);
        // The banner is built in UTF-8 so the Cyrillic words match the script bytes. For example,
        // "compiling" expects 24 hyphens, "Компиляция программы", then 11 hyphens.
        const QByteArray banner = QString(before, QLatin1Char('-')).toUtf8() + words.toUtf8() +
                                  QString(after, QLatin1Char('-')).toUtf8();
        QVERIFY(
            BuildScripts::compileRun(settings(Language::Cpp, "p.cpp", "p", false, false)).contains(banner));
        // The plain separator is 55 hyphens in quotes, with a space before the newline that the
        // search must include.
        QVERIFY(BuildScripts::compileRun(settings(Language::Cpp, "p.cpp", "p", false, false))
                    .contains("echo \"" + QByteArray(55, '-') + "\" \n"));
    }

    void runScript()
    {
        QCOMPARE(BuildScripts::run("prog"),
                 QByteArray("#!/bin/bash\n"
                            "\n"
                            "echo \" \"\n"
                            "echo \"------------------------Запуск программы----------------\"\n"
                            "echo \" \"\n"
                            "./prog\n"
                            "echo \" \"\n"
                            "echo \"------------------------Конец программы-----------------\"\n"
                            "echo \" \"\n"
                            "read p\n"));
        // A single quote inside a name closes the quoting, is escaped with a backslash, and the
        // quoting reopens. The semicolon stays inside the quotes.
        QVERIFY(BuildScripts::run("it's; me").contains("\n./'it'\\''s; me'\n"));
    }

    void shellWord_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("word");
        QTest::newRow("plain") << "prog-1_x.y+z"
                               << "prog-1_x.y+z";
        QTest::newRow("Cyrillic") << "привет"
                                  << "привет";
        // An empty name stays empty rather than becoming a pair of quotes, matching the "empty
        // base name" row above.
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("space") << "my prog"
                               << "'my prog'";
        QTest::newRow("single quote") << "it's"
                                      << "'it'\\''s'";
        // Range-for visits the bytes of the QByteArray without a terminating zero. Rows are named
        // by character code because tab and newline make unreadable row names.
        for (const char c : QByteArrayLiteral("$`\\\";&|<>()*?[]#~!{}\t\n"))
            QTest::newRow(qPrintable(QStringLiteral("char %1").arg(int(c))))
                << "a" + QString(QLatin1Char(c)) + "b"
                << "'a" + QString(QLatin1Char(c)) + "b'";
    }
    void shellWord()
    {
        QFETCH(QString, name);
        QFETCH(QString, word);
        QCOMPARE(BuildScripts::shellWord(name), word);
    }

    // bash itself reads the quoted names back as the names, and runs nothing hidden in them.
    void bashReadsNamesBack()
    {
        // bash runs in this temporary directory, so a command in a name that did run would leave a
        // PWNED file here.
        QTemporaryDir dir;
        const QStringList names{
            "a$(touch PWNED)", "it's", "x;touch PWNED", "`touch PWNED`", "a b\tc\nd", "*", "~", "!x",
            "{a,b}",           "#c"};
        for (const QString &name : names) {
            QProcess bash;
            bash.setWorkingDirectory(dir.path());
            // printf '%s' prints its argument with no trailing newline and no escape processing,
            // so the output is the word exactly as bash parsed it.
            bash.start("bash", {"-c", "printf '%s' " + BuildScripts::shellWord(name)});
            QVERIFY(bash.waitForFinished());
            // A match shows that "*", "~", braces and substitutions were not expanded, and that
            // the tab and newline survived.
            QCOMPARE(QString::fromUtf8(bash.readAllStandardOutput()), name);
        }
        // This is checked once after the loop, since any name that ran would leave the same file.
        QVERIFY(!QFile::exists(dir.filePath("PWNED")));
    }
};

QTEST_GUILESS_MAIN(TestBuildScripts)
#include "tst_BuildScripts.moc"
