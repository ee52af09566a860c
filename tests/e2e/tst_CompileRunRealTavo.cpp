// Compile and run through the real executable build/tavo on an X server with the real xterm and
// g++ (tst_CompileRunInProcess builds the windows inside the test instead): a source whose
// folder and name are shell text is compiled and run from the menus, and nothing else runs.
#include "support/RealTavo.h"
#include "support/TestSupport.h"
#include "support/X11Session.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {


} // namespace

class TestCompileRunRealTavo : public QObject
{
    Q_OBJECT

    QTemporaryDir m_pinned; // x-terminal-emulator there is xterm, whatever the system's alternative is
    QByteArray m_path;

private slots:
    void initTestCase()
    {
        if (!X11Session::available())
            QFAIL("these tests need an X server in DISPLAY (scripts/test.sh starts Xvfb)");
        QVERIFY(QFile::link(QStringLiteral("/usr/bin/xterm"), m_pinned.filePath("x-terminal-emulator")));
        m_path = qgetenv("PATH");
        // The started editor inherits these.
        qputenv("PATH", QFile::encodeName(m_pinned.path()) + ':' + m_path);
        qunsetenv("DESKTOP_SESSION");
    }
    void cleanupTestCase() { qputenv("PATH", m_path); }

    // "Запуск" is the fourth menu: Компилировать is its first item, Запустить its third (the
    // second after the separator).
    void compileAndRunFromTheMenus()
    {
        QTemporaryDir work;
        const QString dir = work.path() + "/x;touch PWNED; $(touch PWNED)";
        const QString program = dir + "/`touch PWNED`;it's";
        TestFiles::write(program + ".cpp", TestPrograms::kWriter);
        {
            RealTavo tavo(program + ".cpp");
            QVERIFY(tavo.started());
            // Run before any compile: xterm, given one word it cannot execute, would hand it
            // to a shell. The window says the program is missing and waits for Enter.
            tavo.menu(3, 3);
            const QString held = X11Session::output(
                "xdotool", {"search", "--sync", "--onlyvisible", "--class", "XTerm"}, 30000);
            QVERIFY(!held.isEmpty());
            QTest::qWait(1500);
            QVERIFY2(!QFile::exists(dir + "/PWNED"), "the run before the compile ran shell text");
            QProcess::execute("xdotool",
                              {"windowfocus", "--sync", held.section('\n', 0, 0), "key", "Return"});
            QTRY_VERIFY_WITH_TIMEOUT(
                X11Session::output("xdotool", {"search", "--onlyvisible", "--class", "XTerm"}).isEmpty(),
                20000);

            tavo.menu(3, 1);
            QTRY_VERIFY_WITH_TIMEOUT(TestFiles::readIfThere(program).startsWith("\x7F"
                                                                "ELF"),
                                     60000);
            // The strip pass that follows rewrites the program; the run waits for the menus to
            // come back, which they do when the compile's wait has ended.
            QTest::qWait(2000);
            tavo.menu(3, 3);
            QTRY_COMPARE_WITH_TIMEOUT(TestFiles::readIfThere(dir + "/out.txt"), QByteArray("ran\n"), 30000);
            // The run window stays after the program, telling how it ended, until Enter.
            QTest::qWait(1000);
            const QString ran =
                X11Session::output("xdotool", {"search", "--onlyvisible", "--class", "XTerm"});
            QVERIFY(!ran.isEmpty());
            QProcess::execute("xdotool", {"windowfocus", "--sync", ran.section('\n', 0, 0), "key", "Return"});
            QTRY_VERIFY_WITH_TIMEOUT(
                X11Session::output("xdotool", {"search", "--onlyvisible", "--class", "XTerm"}).isEmpty(),
                20000);
            for (const QString &where : {dir, work.path(), tavo.programDir(), QDir::currentPath()})
                QVERIFY2(!QFile::exists(where + "/PWNED"), qPrintable(where));
        }
    }
};

QTEST_GUILESS_MAIN(TestCompileRunRealTavo)
#include "tst_CompileRunRealTavo.moc"
