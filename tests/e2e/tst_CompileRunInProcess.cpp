// Compile, run and the scripts end to end on an X server with the real xterm, gcc and g++, the
// editor's windows built inside this test process (tst_CompileRunRealTavo starts build/tavo).
#include "common/SharedState.h"
#include "editor/SynDiagnosticMarks.h"
#include "editor/SynEdit.h"
#include "editor/SynEditLines.h"
#include "support/TestSupport.h"
#include "support/X11Session.h"
#include "toolchain/ProcessRunner.h"
#include "ui/CompilerMessages.h"
#include "ui/Unit1.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <Qsci/qsciscintillabase.h>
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


bool isProgram(const QString &path)
{
    return TestFiles::readIfThere(path).startsWith("\x7F"
                                   "ELF");
}

int xdotool(const QStringList &arguments)
{
    return QProcess::execute(QStringLiteral("xdotool"), arguments);
}

} // namespace

class TestCompileRunInProcess : public QObject
{
    Q_OBJECT

    std::unique_ptr<TavoFixture> m_f;
    QTemporaryDir m_pinned; // x-terminal-emulator there is xterm, whatever the system's alternative is
    QByteArray m_path;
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
        const QString window = X11Session::output(QStringLiteral("xdotool"),
                                                  {"search", "--sync", "--onlyvisible", "--pid", pid}, 30000)
                                   .section('\n', 0, 0);
        QVERIFY(!window.isEmpty());
        QCOMPARE(xdotool({"windowfocus", "--sync", window}), 0);
        QCOMPARE(xdotool({"type", "--delay", "20", text}), 0);
        QCOMPARE(xdotool({"key", "Return"}), 0);
    }

    // A helper that waits for an xterm window to show and presses Enter in it.
    static void pressEnterInTerminalSoon(QProcess &helper)
    {
        helper.start(QStringLiteral("sh"),
                     {"-c", "for i in $(seq 240); do"
                            "  w=$(xdotool search --onlyvisible --class XTerm | head -n 1);"
                            "  if [ -n \"$w\" ]; then sleep 1; xdotool windowfocus --sync \"$w\" key Return;"
                            "  exit 0; fi; sleep 0.25; done; exit 1"});
        QVERIFY(helper.waitForStarted());
    }

    // Presses Enter in the last window, which waits for it, and checks how its command ended.
    void closeHeldWindow(int code)
    {
        typeIntoLastWindow(QString());
        QVERIFY(m_f->form()->ProcessUTF8_1->waitForExit());
        QCOMPARE(m_f->form()->ProcessUTF8_1->exitCode(), code);
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(qEnvironmentVariableIsSet("DISPLAY"), "needs an X server");
        qunsetenv("DESKTOP_SESSION");
        QVERIFY(QFile::link(QStringLiteral("/usr/bin/xterm"), m_pinned.filePath("x-terminal-emulator")));
        m_path = qgetenv("PATH");
        qputenv("PATH", QFile::encodeName(m_pinned.path()) + ':' + m_path);
    }
    void cleanupTestCase() { qputenv("PATH", m_path); }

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
        QCOMPARE(m_f->form()->statusText(), QStringLiteral("Ошибок нет"));
        QVERIFY(m_f->form()->compilerMessages()->isHidden());
        QVERIFY(isProgram(dir + "/double"));

        click("SpeedButton2");
        QCOMPARE(m_f->form()->statusText(), "\"" + dir + "\"/double");
        typeIntoLastWindow(QStringLiteral("21"));
        QTRY_COMPARE_WITH_TIMEOUT(TestFiles::readIfThere(dir + "/out.txt"), QByteArray("42\n"), 30000);
    }

    // compile_run.sh compiles and runs; run.sh runs again. Both wait for Enter at the end.
    void scriptsCompileAndRun()
    {
        const QString dir = m_f->workDir() + "/scripts";
        open(dir + "/hello.c", TestPrograms::kWriter, SourceKind::C);
        click("SpeedButton8");
        QCOMPARE(m_f->form()->statusText(), "\"" + dir + "\"/compile_run.sh");
        QTRY_COMPARE_WITH_TIMEOUT(TestFiles::readIfThere(dir + "/out.txt"), QByteArray("ran\n"), 60000);
        QVERIFY(isProgram(dir + "/hello"));
        typeIntoLastWindow(QString()); // answers the script's last read
        m_f->form()->ProcessUTF8_1->waitForExit();

        QVERIFY(QFile::remove(dir + "/out.txt"));
        click("SpeedButton11");
        QCOMPARE(m_f->form()->statusText(), "\"" + dir + "\"/run.sh");
        QTRY_COMPARE_WITH_TIMEOUT(TestFiles::readIfThere(dir + "/out.txt"), QByteArray("ran\n"), 30000);
    }

    // Names that a shell would read as commands are only names, in every command and in any
    // order: run before any compile, a program that cannot be executed, compile, run, both
    // scripts, and the run script of a header when there is none.
    void hostileNamesRunNothing_data()
    {
        QTest::addColumn<QString>("name");
        const char *const names[] = {"x;touch PWNED;",
                                     "$(touch PWNED)",
                                     "`touch PWNED`",
                                     "it's \"q\" ;touch PWNED",
                                     "a b  c",
                                     "new\nline",
                                     "-x"};
        for (const char *name : names)
            QTest::newRow(name) << QString::fromUtf8(name);
    }
    void hostileNamesRunNothing()
    {
        QFETCH(QString, name);
        const QString dir = m_f->workDir() + "/" + name;
        const QString program = dir + "/" + name;
        open(program + ".cpp", TestPrograms::kWriter, SourceKind::Cpp);
        m_f->form()->findChild<QCheckBox *>("CheckBox1")->setChecked(true);

        // Nothing to run yet: the window says so and waits for Enter.
        click("SpeedButton2");
        closeHeldWindow(127);
        TestFiles::write(program, "#!/bin/sh\ntouch PWNED\n"); // not executable
        click("SpeedButton2");
        closeHeldWindow(126);
        QVERIFY(QFile::remove(program));

        click("SpeedButton1");
        m_f->form()->ProcessUTF8_1->waitForExit();
        QVERIFY(isProgram(program));
        click("SpeedButton2");
        QTRY_COMPARE_WITH_TIMEOUT(TestFiles::readIfThere(dir + "/out.txt"), QByteArray("ran\n"), 30000);

        QVERIFY(QFile::remove(dir + "/out.txt"));
        QVERIFY(QFile::remove(program));
        click("SpeedButton8");
        QTRY_COMPARE_WITH_TIMEOUT(TestFiles::readIfThere(dir + "/out.txt"), QByteArray("ran\n"), 60000);
        QVERIFY(isProgram(program));
        closeHeldWindow(0); // the script's last line waits for Enter

        QVERIFY(QFile::remove(dir + "/out.txt"));
        click("SpeedButton11");
        QTRY_COMPARE_WITH_TIMEOUT(TestFiles::readIfThere(dir + "/out.txt"), QByteArray("ran\n"), 30000);
        closeHeldWindow(0);

        QVERIFY(QFile::remove(dir + "/run.sh"));
        m_f->form()->setSourceKind(SourceKind::Header);
        click("SpeedButton11");
        closeHeldWindow(127);

        for (const QString &where : {dir, m_f->workDir(), QDir::currentPath(), m_f->programDir()})
            QVERIFY2(!QFile::exists(where + "/PWNED"), qPrintable(where));
    }

    // A failed compile keeps its one window, with the compiler's messages, until Enter is pressed:
    // the compile command returns only after a helper has found the window and pressed it.
    void failedCompileWaitsForEnter()
    {
        const QString dir = m_f->workDir() + "/broken";
        QByteArray text = "int main(void) { return }\n";
        for (int i = 0; i < 200; ++i)
            text += "/* line " + QByteArray::number(i) + " */\n";
        open(dir + "/bad.c", text, SourceKind::C);
        m_f->form()->findChild<QCheckBox *>("CheckBox1")->setChecked(true);
        m_f->form()->findChild<QCheckBox *>("CheckBox2")->setChecked(true);
        // Below the terminal window, which opens in the top left corner with a large face.
        m_f->form()->setGeometry(0, 500, 800, 500);
        m_f->form()->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_f->form()));
        // While the compiler's window waits, the editor takes the mouse wheel and repaints; the
        // document can only be read.
        bool readOnly = false;
        long firstLine = 0;
        QTimer::singleShot(400, m_f->form(), [&] {
            readOnly = m_f->editor()->isReadOnly();
            // Low and to the right, clear of the terminal window.
            const QRect area = m_f->editor()->rect();
            const QPoint centre =
                m_f->editor()->mapToGlobal(QPoint(area.width() * 3 / 4, area.height() * 3 / 4));
            QProcess::startDetached("xdotool", {"mousemove", QString::number(centre.x()),
                                                QString::number(centre.y()), "click", "--repeat", "5", "5"});
        });
        QTimer::singleShot(1800, m_f->form(), [&] {
            firstLine = m_f->editor()->SendScintilla(QsciScintillaBase::SCI_GETFIRSTVISIBLELINE);
        });
        const QString marker = dir + "/enter-pressed";
        QProcess helper;
        helper.start(
            QStringLiteral("sh"),
            {"-c",
             "for i in $(seq 240); do"
             "  w=$(xdotool search --onlyvisible --class XTerm | head -n 1);"
             "  if [ -n \"$w\" ]; then sleep 3; : > \"$1\"; xdotool windowfocus --sync \"$w\" key Return;"
             "  exit 0; fi; sleep 0.25; done; exit 1",
             "helper", marker});
        QVERIFY(helper.waitForStarted());
        click("SpeedButton1");
        QVERIFY(QFile::exists(marker));
        QVERIFY(readOnly);
        QVERIFY2(firstLine > 0, "the editor did not scroll during the wait");
        QVERIFY(!m_f->editor()->isReadOnly());
        QCOMPARE(m_f->form()->ProcessUTF8_1->exitCode(), 1);
        QVERIFY(!QFile::exists(dir + "/bad"));
        QVERIFY(helper.waitForFinished(30000));
        // One window only: no strip or compression window follows the failed compile.
        QTest::qWait(1500);
        QVERIFY(xdotool({"search", "--onlyvisible", "--class", "XTerm"}) != 0);
    }

    // The pupil's loop: an error on line 5, its row in the panel, one Enter to reach it.
    void errorLeadsToItsLine()
    {
        const QString dir = m_f->workDir() + "/errors";
        const QByteArray text = "#include <iostream>\n"
                                "using namespace std;\n"
                                "int main()\n"
                                "{\n"
                                "  cout << x << endl;\n"
                                "  int unused = 0;\n"
                                "  return 0;\n"
                                "}\n";
        open(dir + "/five.cpp", text, SourceKind::Cpp);
        m_f->form()->resize(900, 700);
        m_f->form()->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_f->form()));
        QProcess helper;
        pressEnterInTerminalSoon(helper);
        click("SpeedButton1");
        QVERIFY(helper.waitForFinished(30000));
        QCOMPARE(m_f->form()->ProcessUTF8_1->exitCode(), 1);

        CompilerMessages *panel = m_f->form()->compilerMessages();
        QVERIFY(panel->isVisible());
        QCOMPARE(panel->accessibleName(), QStringLiteral("Сообщения компилятора"));
        QVERIFY(panel->height() > 20 && m_f->editor()->height() > panel->height());
        QCOMPARE(panel->topLevelItemCount(), 1);
        const QString row = panel->topLevelItem(0)->text(0);
        // Russian when gcc's catalog and the locale are installed, as scripts/deps.sh makes them.
        QVERIFY2(row.startsWith(QStringLiteral("ошибка, строка 5, столбец 11: ")), qPrintable(row));
        QVERIFY2(row.contains(QStringLiteral("«x»")), qPrintable(row));
        QCOMPARE(panel->topLevelItem(0)->data(0, Qt::AccessibleTextRole).toString(), row);
        QCOMPARE(m_f->form()->statusText(), QStringLiteral("Ошибок: 1, предупреждений: 0"));
        // Line 5 carries the red mark in the gutter and nothing else does.
        const auto markers = [this](long line) {
            return m_f->editor()->SendScintilla(QsciScintillaBase::SCI_MARKERGET, line) &
                   ((1L << SynDiagnosticMarks::kErrorMarker) | (1L << SynDiagnosticMarks::kWarningMarker));
        };
        QCOMPARE(markers(4), 1L << SynDiagnosticMarks::kErrorMarker);
        for (long line : {0L, 3L, 5L})
            QCOMPARE(markers(line), 0L);
        if (const QString shot = qEnvironmentVariable("TAVO_SCREENSHOT"); !shot.isEmpty())
            m_f->form()->grab().save(shot + ".panel.png");

        // The terminal had the keyboard; the pupil comes back to the editor's window.
        QCOMPARE(xdotool({"windowfocus", "--sync", QString::number(m_f->form()->winId())}), 0);
        QVERIFY(QTest::qWaitForWindowActive(m_f->form()));
        panel->setFocus();
        QTRY_VERIFY(panel->hasFocus());
        panel->setCurrentItem(panel->topLevelItem(0));
        QTest::keyClick(panel, Qt::Key_Return);
        int line = -1, index = -1;
        m_f->editor()->getCursorPosition(&line, &index);
        QCOMPARE(line + 1, 5);
        QCOMPARE(index + 1, 11);
        QTRY_VERIFY(m_f->editor()->hasFocus());

        // Fixed and compiled again: the panel empties and hides.
        m_f->editor()->lines().setText(QByteArray(text).replace("cout << x", "cout << 1"));
        click("SpeedButton1");
        m_f->form()->ProcessUTF8_1->waitForExit();
        QVERIFY(panel->isHidden());
        QCOMPARE(m_f->form()->statusText(), QStringLiteral("Ошибок нет"));
        QCOMPARE(markers(4), 0L);
    }

    // The run window stays after the program and tells how it ended, as the real xterm shows it
    // (read from xterm's own log); the run command itself returns at once.
    void runWindowTellsHowTheProgramEnded_data()
    {
        QTest::addColumn<QByteArray>("program");
        QTest::addColumn<QString>("line");
        QTest::newRow("ordinary") << QByteArray(
                                         "#include <cstdio>\nint main() { std::puts(\"hi\"); return 0; }\n")
                                  << "Программа завершилась с кодом 0 за ";
        QTest::newRow("division by zero")
            << QByteArray(
                   "#include <cstdio>\nint main() { volatile int z = 0; std::printf(\"%d\", 5 / z); }\n")
            << "Программа аварийно остановлена: деление на ноль (SIGFPE)";
        QTest::newRow("null pointer")
            << QByteArray(
                   "#include <cstdio>\nint main() { int *volatile p = nullptr; std::printf(\"%d\", *p); }\n")
            << "Программа аварийно остановлена: обращение к чужой памяти (SIGSEGV)";
    }
    void runWindowTellsHowTheProgramEnded()
    {
        QFETCH(QByteArray, program);
        QFETCH(QString, line);
        QTemporaryDir logged;
        const QString log = logged.filePath("xterm.log");
        TestFiles::write(
            logged.filePath("x-terminal-emulator"),
            QStringLiteral("#!/bin/sh\nexec /usr/bin/xterm -l -lf '%1' \"$@\"\n").arg(log).toUtf8());
        QFile::setPermissions(logged.filePath("x-terminal-emulator"),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        const QByteArray savedPath = qgetenv("PATH");
        qputenv("PATH", QFile::encodeName(logged.path()) + ':' + m_path);
        const auto restore = qScopeGuard([&] { qputenv("PATH", savedPath); });

        const QString dir = m_f->workDir() + "/ends";
        open(dir + "/prog.cpp", program, SourceKind::Cpp);
        m_f->form()->findChild<QCheckBox *>("CheckBox1")->setChecked(false);
        click("SpeedButton1");
        m_f->form()->ProcessUTF8_1->waitForExit();
        QVERIFY(isProgram(dir + "/prog"));
        QFile::remove(log);
        QElapsedTimer clock;
        clock.start();
        click("SpeedButton2");
        QVERIFY(clock.elapsed() < 5000);
        QTRY_VERIFY_WITH_TIMEOUT(QString::fromUtf8(TestFiles::readIfThere(log)).contains(QStringLiteral("Нажмите Enter")),
                                 30000);
        const QString shown = QString::fromUtf8(TestFiles::readIfThere(log));
        QVERIFY2(shown.contains(line), qPrintable(shown));
        // The window waits for Enter; then it closes.
        closeHeldWindow(line.contains(QStringLiteral("SIGFPE"))    ? 128 + SIGFPE
                        : line.contains(QStringLiteral("SIGSEGV")) ? 128 + SIGSEGV
                                                                   : 0);
    }

    // A program that prints Russian, run in the real xterm under the C locale: xterm gets the
    // editor's scalable face at a readable size and UTF-8 mode. TAVO_SCREENSHOT names a file for
    // a picture of the window, to be looked at by hand.
    void russianOutputInRealXterm()
    {
        const QByteArray savedLang = qgetenv("LANG"), savedAll = qgetenv("LC_ALL");
        qputenv("LANG", "C");
        qputenv("LC_ALL", "C");
        const auto restore = qScopeGuard([&] {
            qputenv("LANG", savedLang);
            qputenv("LC_ALL", savedAll);
        });
        const QString dir = m_f->workDir() + "/name";
        open(dir + "/name.cpp",
             "#include <iostream>\n#include <string>\nint main() {\n  std::string n;\n"
             "  std::cout << \"Как тебя зовут? \";\n  std::cin >> n;\n}\n",
             SourceKind::Cpp);
        m_f->form()->findChild<QCheckBox *>("CheckBox1")->setChecked(false);
        click("SpeedButton1");
        m_f->form()->ProcessUTF8_1->waitForExit();
        QVERIFY(isProgram(dir + "/name"));
        click("SpeedButton2");
        const qint64 pid = m_f->form()->ProcessUTF8_1->processId();
        // The start is seen when the exec closes the child's start pipe; the kernel fills in the
        // new argument list a moment later, and until then the list reads empty.
        QByteArray words;
        QTRY_VERIFY_WITH_TIMEOUT(!(words = TestFiles::readIfThere(QStringLiteral("/proc/%1/cmdline").arg(pid))).isEmpty(),
                                 5000);
        const QList<QByteArray> arguments = words.split('\0');
        const QByteArray face = m_f->editor()->fontFamily().toUtf8();
        QVERIFY(!face.isEmpty());
        QCOMPARE(arguments.mid(1, 7), (QList<QByteArray>{"-fa", face, "-fs", "14", "+lc", "-u8", "-e"}));
        if (const QString shot = qEnvironmentVariable("TAVO_SCREENSHOT"); !shot.isEmpty()) {
            QTest::qWait(2500);
            QProcess::execute(
                "sh", {"-c", "xwd -root -silent | convert xwd:- -crop 700x120+0+0 \"$1\"", "sh", shot});
        }
        typeIntoLastWindow(QStringLiteral("Petya")); // then the window tells the end and waits
    }

    // gnome-terminal hands its window to a server; reached as Debian's alternative links it, it
    // is started so that the compile's wait still lasts until the compiler has finished, and
    // strip only starts after that. The compiler here takes its time and says when it is done.
    void clientServerTerminalWaitsForTheCompiler()
    {
        QVERIFY2(QFile::exists("/usr/bin/gnome-terminal") && QFile::exists("/usr/bin/dbus-daemon"),
                 "scripts/deps.sh installs gnome-terminal and dbus-daemon");
        QProcess bus;
        bus.start(QStringLiteral("dbus-daemon"), {"--session", "--nofork", "--print-address=1"});
        QVERIFY(bus.waitForStarted() && bus.waitForReadyRead(10000));
        const QByteArray address = bus.readLine().trimmed();
        const QByteArray savedBus = qgetenv("DBUS_SESSION_BUS_ADDRESS");
        qputenv("DBUS_SESSION_BUS_ADDRESS", address);

        QTemporaryDir tools;
        const QString log = tools.filePath("passes.log");
        const QString slowCompiler = QStringLiteral("#!/bin/sh\n"
                                                    "echo compiler-start >> '%1'\n"
                                                    "sleep 3\n"
                                                    "/usr/bin/g++ \"$@\"\n"
                                                    "status=$?\n"
                                                    "echo compiler-end >> '%1'\n"
                                                    "exit $status\n")
                                         .arg(log);
        TestFiles::write(tools.filePath("g++"), slowCompiler.toUtf8());
        TestFiles::write(
            tools.filePath("strip"),
            QStringLiteral("#!/bin/sh\necho strip >> '%1'\nexec /usr/bin/strip \"$@\"\n").arg(log).toUtf8());
        for (const char *tool : {"g++", "strip"})
            QFile::setPermissions(tools.filePath(tool),
                                  QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QVERIFY(QFile::link("/usr/bin/gnome-terminal.wrapper", tools.filePath("x-terminal-emulator")));
        const QByteArray savedPath = qgetenv("PATH");
        qputenv("PATH", QFile::encodeName(tools.path()) + ':' + m_path);

        const QString dir = m_f->workDir() + "/gnome";
        open(dir + "/slow.cpp", TestPrograms::kWriter, SourceKind::Cpp);
        m_f->form()->findChild<QCheckBox *>("CheckBox1")->setChecked(true);
        QElapsedTimer clock;
        clock.start();
        m_f->trigger("SpeedButton1");
        const qint64 waited = clock.elapsed();
        const QByteArray passes = TestFiles::readIfThere(log);
        m_f->form()->ProcessUTF8_1->waitForExit();

        qputenv("PATH", savedPath);
        qputenv("DBUS_SESSION_BUS_ADDRESS", savedBus);
        bus.terminate();
        bus.waitForFinished();
        QCOMPARE(QFileInfo(m_f->form()->ProcessUTF8_1->terminal()).fileName(),
                 QStringLiteral("gnome-terminal"));
        QVERIFY2(waited >= 3000, qPrintable(QString::number(waited)));
        QVERIFY2(passes.startsWith("compiler-start\ncompiler-end\n"), passes.constData());
        QCOMPARE(TestFiles::readIfThere(log), QByteArray("compiler-start\ncompiler-end\nstrip\n"));
        QVERIFY(isProgram(dir + "/slow"));
    }
};

QTEST_MAIN(TestCompileRunInProcess)
#include "tst_CompileRunInProcess.moc"
