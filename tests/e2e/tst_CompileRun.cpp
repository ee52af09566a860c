// Compile, run and the scripts end to end on an X server with the real xterm, gcc and g++.
#include "common/SharedState.h"
#include "toolchain/ProcessRunner.h"
#include "editor/SynEdit.h"
#include "editor/SynEditLines.h"
#include "support/TestSupport.h"
#include "ui/Unit1.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QDir>
#include <QProcess>
#include <QTest>
#include <csignal>

namespace {

// Reads a number typed into its window and writes its double.
const QByteArray kDoubler = "#include <cstdio>\n"
                            "int main() {\n"
                            "    int n = 0;\n"
                            "    if (std::scanf(\"%d\", &n) != 1) return 1;\n"
                            "    FILE *f = std::fopen(\"out.txt\", \"w\");\n"
                            "    std::fprintf(f, \"%d\\n\", n * 2);\n"
                            "    std::fclose(f);\n"
                            "    return 0;\n"
                            "}\n";

// Writes a line as soon as it runs.
const QByteArray kWriter = "#include <stdio.h>\n"
                           "int main(void) {\n"
                           "    FILE *f = fopen(\"out.txt\", \"w\");\n"
                           "    fputs(\"ran\\n\", f);\n"
                           "    fclose(f);\n"
                           "    return 0;\n"
                           "}\n";

QByteArray readOr(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool isProgram(const QString &path)
{
    return readOr(path).startsWith("\x7F"
                                   "ELF");
}

int xdotool(const QStringList &arguments)
{
    return QProcess::execute(QStringLiteral("xdotool"), arguments);
}

} // namespace

class TestCompileRun : public QObject
{
    Q_OBJECT

    std::unique_ptr<TavoFixture> m_f;
    QList<qint64> m_terminals; // every terminal window started, stopped at the end of the case

    void click(const char *button)
    {
        m_f->trigger(button);
        if (const qint64 pid = m_f->form()->ProcessUTF8_1->processId(); pid && !m_terminals.contains(pid))
            m_terminals << pid;
    }

    void open(const QString &path, const QByteArray &text, SourceKind kind)
    {
        m_f->openDocument(path, text);
        m_f->form()->setSourceKind(kind);
    }

    // Types into the terminal window of the last run, as the pupil would.
    void typeIntoLastWindow(const QString &text)
    {
        const QString pid = QString::number(m_f->form()->ProcessUTF8_1->processId());
        QProcess search;
        search.start(QStringLiteral("xdotool"), {"search", "--sync", "--onlyvisible", "--pid", pid});
        QVERIFY(search.waitForFinished(30000));
        const QString window = QString::fromLatin1(search.readAllStandardOutput()).split('\n').value(0);
        QVERIFY(!window.isEmpty());
        QCOMPARE(xdotool({"windowfocus", "--sync", window}), 0);
        QCOMPARE(xdotool({"type", "--delay", "20", text}), 0);
        QCOMPARE(xdotool({"key", "Return"}), 0);
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(qEnvironmentVariableIsSet("DISPLAY"), "needs an X server");
        qunsetenv("DESKTOP_SESSION");
    }

    void init() { m_f = std::make_unique<TavoFixture>(); }

    void cleanup()
    {
        for (const qint64 pid : m_terminals)
            ::kill(pid_t(pid), SIGTERM);
        m_terminals.clear();
        // No window of this case may be left for the next one to find.
        QVERIFY(QTest::qWaitFor(
            [] {
                return xdotool({"search", "--onlyvisible", "--class", "XTerm"}) != 0;
            },
            20000));
        m_f.reset();
    }

    // The pupil compiles, runs, and types the input in the program's own window.
    void compileAndRunTakeInput()
    {
        const QString dir = m_f->workDir() + "/work";
        open(dir + "/double.cpp", kDoubler, SourceKind::Cpp);
        m_f->form()->findChild<QCheckBox *>("CheckBox1")->setChecked(true);
        click("SpeedButton1"); // waits for g++, then starts strip
        m_f->form()->ProcessUTF8_1->waitForExit();
        QCOMPARE(m_f->form()->statusText(), QStringLiteral("g++ double.cpp -o double"));
        QVERIFY(isProgram(dir + "/double"));

        click("SpeedButton2");
        QCOMPARE(m_f->form()->statusText(), "\"" + dir + "\"/double");
        typeIntoLastWindow(QStringLiteral("21"));
        QTRY_COMPARE_WITH_TIMEOUT(readOr(dir + "/out.txt"), QByteArray("42\n"), 30000);
    }

    // compile_run.sh compiles and runs; run.sh runs again. Both wait for Enter at the end.
    void scriptsCompileAndRun()
    {
        const QString dir = m_f->workDir() + "/scripts";
        open(dir + "/hello.c", kWriter, SourceKind::C);
        click("SpeedButton8");
        QCOMPARE(m_f->form()->statusText(), "\"" + dir + "\"/compile_run.sh");
        QTRY_COMPARE_WITH_TIMEOUT(readOr(dir + "/out.txt"), QByteArray("ran\n"), 60000);
        QVERIFY(isProgram(dir + "/hello"));
        typeIntoLastWindow(QString()); // answers the script's last read
        m_f->form()->ProcessUTF8_1->waitForExit();

        QVERIFY(QFile::remove(dir + "/out.txt"));
        click("SpeedButton11");
        QCOMPARE(m_f->form()->statusText(), "\"" + dir + "\"/run.sh");
        QTRY_COMPARE_WITH_TIMEOUT(readOr(dir + "/out.txt"), QByteArray("ran\n"), 30000);
    }

    // Names that a shell would read as commands are only names, in every command.
    void hostileNames()
    {
        const QString dir = m_f->workDir() + "/my \"work\" it's; $(touch PWNED)";
        const QString source = dir + "/a$(touch PWNED).cpp";
        const QString program = dir + "/a$(touch PWNED)";
        open(source, kWriter, SourceKind::Cpp);
        m_f->form()->findChild<QCheckBox *>("CheckBox1")->setChecked(true);

        click("SpeedButton1");
        m_f->form()->ProcessUTF8_1->waitForExit();
        QVERIFY(isProgram(program));
        click("SpeedButton2");
        QTRY_COMPARE_WITH_TIMEOUT(readOr(dir + "/out.txt"), QByteArray("ran\n"), 30000);

        QVERIFY(QFile::remove(dir + "/out.txt"));
        QVERIFY(QFile::remove(program));
        click("SpeedButton8");
        QTRY_COMPARE_WITH_TIMEOUT(readOr(dir + "/out.txt"), QByteArray("ran\n"), 60000);
        QVERIFY(isProgram(program));

        QVERIFY(QFile::remove(dir + "/out.txt"));
        click("SpeedButton11");
        QTRY_COMPARE_WITH_TIMEOUT(readOr(dir + "/out.txt"), QByteArray("ran\n"), 30000);

        for (const QString &where : {dir, m_f->workDir(), QDir::currentPath(), m_f->programDir()})
            QVERIFY2(!QFile::exists(where + "/PWNED"), qPrintable(where));
    }

    // A failed compile keeps its window, with the compiler's messages, until Enter is pressed:
    // the compile command returns only after a helper has found the window and pressed it.
    void failedCompileWaitsForEnter()
    {
        const QString dir = m_f->workDir() + "/broken";
        open(dir + "/bad.c", "int main(void) { return }\n", SourceKind::C);
        m_f->form()->findChild<QCheckBox *>("CheckBox1")->setChecked(false);
        const QString marker = dir + "/enter-pressed";
        QProcess helper;
        helper.start(
            QStringLiteral("sh"),
            {"-c",
             "for i in $(seq 240); do"
             "  w=$(xdotool search --onlyvisible --class XTerm | head -n 1);"
             "  if [ -n \"$w\" ]; then sleep 1; : > \"$1\"; xdotool windowfocus --sync \"$w\" key Return;"
             "  exit 0; fi; sleep 0.25; done; exit 1",
             "helper", marker});
        QVERIFY(helper.waitForStarted());
        click("SpeedButton1");
        QVERIFY(QFile::exists(marker));
        QVERIFY(!QFile::exists(dir + "/bad"));
        QVERIFY(helper.waitForFinished(30000));
    }
};

QTEST_MAIN(TestCompileRun)
#include "tst_CompileRun.moc"
