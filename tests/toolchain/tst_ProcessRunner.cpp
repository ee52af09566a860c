// The process runners: start, wait, lookup messages, inheritance, reaping, terminal arguments.
#include "common/TavoError.h"
#include "toolchain/CompilerLanguage.h"
#include "toolchain/ProcessRunner.h"

#include "StandInTerminal.h"

#include "support/TestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString failureOf(ProcessRunner &runner, ProcessRunner::Hold hold = ProcessRunner::Hold::Never)
{
    try {
        runner.start(hold);
    } catch (const TavoError &e) {
        return e.message();
    }
    return {};
}

// Children of this test process that the system still keeps, zombies included.
int childCount()
{
    int count = 0;
    const QString self = QString::number(::getpid());
    for (const QString &entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(entry));
        if (!entry.front().isDigit() || !stat.open(QIODevice::ReadOnly))
            continue;
        // Fields after the command name, which is in parentheses: state, then parent id.
        const QByteArray text = stat.readAll();
        const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 1 && fields[1] == self.toLatin1())
            ++count;
    }
    return count;
}

} // namespace

class TestProcessRunner : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_savedCwd;

private slots:
    // Each case runs in a fresh folder of its own.
    void init()
    {
        m_savedCwd = QDir::currentPath();
        m_dir = std::make_unique<QTemporaryDir>();
        QDir::setCurrent(m_dir->path());
    }
    void cleanup()
    {
        QDir::setCurrent(m_savedCwd);
        m_dir.reset();
    }

    void waitRecordsTheLastChild()
    {
        ProcessRunner runner(ProcessRunner::Console::None);
        runner.waitForExit(); // nothing started: returns at once
        QVERIFY(!runner.exitCode());
        runner.setCommandLine("sh -c 'exit 3'");
        runner.start();
        runner.waitForExit();
        QCOMPARE(runner.exitCode(), std::optional<int>(3));
        runner.waitForExit(); // already waited for
        QCOMPARE(runner.exitCode(), std::optional<int>(3));
    }

    // The child blocks on a pipe that only this test opens after start() has returned.
    void startDoesNotWait()
    {
        QVERIFY(::mkfifo("gate", 0600) == 0);
        ProcessRunner runner(ProcessRunner::Console::None);
        runner.setCommandLine("sh -c 'read x < gate; echo \"$x\" > passed'");
        runner.start();
        QVERIFY(runner.processId() > 0);
        QFile gate("gate");
        QVERIFY(gate.open(QIODevice::WriteOnly));
        gate.write("open\n");
        gate.close();
        runner.waitForExit();
        QCOMPARE(runner.exitCode(), std::optional<int>(0));
        QCOMPARE(QFile(QStringLiteral("passed")).exists(), true);
    }

    void childInheritsDirectoryAndEnvironment()
    {
        qputenv("TAVO_PROBE", "inherited value");
        ProcessRunner runner(ProcessRunner::Console::None);
        runner.setCommandLine("sh -c 'pwd > where; printf %s \"$TAVO_PROBE\" > env'");
        runner.start();
        runner.waitForExit();
        QFile where("where"), env("env");
        QVERIFY(where.open(QIODevice::ReadOnly) && env.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromLocal8Bit(where.readAll()).trimmed(), QDir::currentPath());
        QCOMPARE(env.readAll(), QByteArray("inherited value"));
    }

    void lookupMessages()
    {
        ProcessRunner runner(ProcessRunner::Console::None);
        runner.setCommandLine("no-such-program-tavo --flag");
        QCOMPARE(failureOf(runner), QStringLiteral("Executable not found: \"no-such-program-tavo\""));
        // A file that exists but cannot be executed gets as far as the system's refusal.
        QFile plain("plain");
        QVERIFY(plain.open(QIODevice::WriteOnly));
        plain.close();
        runner.setCommandLine("./plain");
        QCOMPARE(failureOf(runner), QStringLiteral("Failed to Fork process"));
    }

    // Children that nobody waits for, and those of a runner that is gone, are reaped all the same.
    void noZombies()
    {
        QVERIFY(::mkfifo("gate", 0600) == 0);
        {
            ProcessRunner runner(ProcessRunner::Console::None);
            for (int i = 0; i < 5; ++i) {
                runner.setCommandLine("true");
                runner.start();
            }
            runner.setCommandLine("sh -c 'read x < gate; touch survived'");
            runner.start();
        }
        QFile gate("gate");
        QVERIFY(gate.open(QIODevice::WriteOnly));
        gate.write("go\n");
        gate.close();
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists("survived"), 20000);
        QTRY_COMPARE_WITH_TIMEOUT(childCount(), 0, 20000);
    }

    void terminalGetsTheWordsAsArguments_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QStringList>("words");
        QTest::newRow("run line") << "\"/home/u/my work\"/prog" << QStringList{"/home/u/my work/prog"};
        QTest::newRow("shell text stays text")
            << "\"/tmp/a;b\"/\"x$(touch PWNED)`id`\"" << QStringList{"/tmp/a;b/x$(touch PWNED)`id`"};
        QTest::newRow("compile line")
            << "g++ \"my prog.cpp\" -o \"my prog\"" << QStringList{"g++", "my prog.cpp", "-o", "my prog"};
        QTest::newRow("quote in a folder") << "'/home/\"q\"'/p" << QStringList{"/home/\"q\"/p"};
    }
    void terminalGetsTheWordsAsArguments()
    {
        QFETCH(QString, line);
        QFETCH(QStringList, words);
        StandInTerminal terminal;
        ProcessRunner runner(ProcessRunner::Console::NewTerminal);
        runner.setCommandLine(line);
        runner.start();
        runner.waitForExit();
        QCOMPARE(terminal.calls().size(), 1);
        // Never one word after "-e": xterm would hand that to a shell.
        QCOMPARE(terminal.calls()[0].arguments, QStringList{"-e"} + ProcessRunner::runningAsGiven(words));
        QCOMPARE(terminal.calls()[0].arguments.mid(1, 3), (QStringList{"/bin/sh", "-c", "\"$@\""}));
        QVERIFY(!QFile::exists("PWNED"));
    }

    // A pupil's program that shares a name with the terminal or chmod is never started for them.
    void programsInTheFolderAreNotTakenForTools()
    {
        StandInTerminal terminal;
        for (const char *name : {"x-terminal-emulator", "chmod"}) {
            QFile fake(name);
            QVERIFY(fake.open(QIODevice::WriteOnly));
            fake.write("#!/bin/sh\ntouch WRONG\n");
            fake.close();
            fake.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        QFile script("run.sh");
        QVERIFY(script.open(QIODevice::WriteOnly));
        script.close();
        ProcessRunner plain(ProcessRunner::Console::None), window(ProcessRunner::Console::NewTerminal);
        plain.setCommandLine("chmod 755 run.sh");
        plain.start();
        plain.waitForExit();
        window.setCommandLine("prog");
        window.start();
        window.waitForExit();
        QCOMPARE(terminal.calls().size(), 1);
        QVERIFY(QFileInfo("run.sh").isExecutable());
        QVERIFY(!QFile::exists("WRONG"));
    }

    void holdingWrapperGetsTheWords()
    {
        StandInTerminal terminal;
        ProcessRunner runner(ProcessRunner::Console::NewTerminal);
        runner.setCommandLine("strip \"my prog\"");
        runner.start(ProcessRunner::Hold::OnFailure);
        runner.waitForExit();
        QCOMPARE(terminal.calls().size(), 1);
        QCOMPARE(StandInTerminal::withoutStatusFile(terminal.calls()[0].arguments),
                 QStringList{"-e"} + ProcessRunner::holdingOnFailure({"strip", "my prog"}, "STATUS"));
        QCOMPARE(runner.exitCode(), 0); // as the stand-in recorded it in the status file
    }

    // By the desktop's name, or behind a link named x-terminal-emulator as Debian's alternatives
    // make it: each known terminal in the form that runs an argument list and waits for it.
    void terminalForms_data()
    {
        QTest::addColumn<QByteArray>("session");
        QTest::addColumn<QString>("name");    // the stand-in's name
        QTest::addColumn<bool>("viaLink");    // reached through x-terminal-emulator
        QTest::addColumn<QString>("program"); // the program started
        QTest::addColumn<QStringList>("options");
        QTest::newRow("gnome") << QByteArray("gnome") << "gnome-terminal" << false << "gnome-terminal"
                               << QStringList{"--wait", "--"};
        QTest::newRow("xfce") << QByteArray("XFCE") << "xfce4-terminal" << false << "xfce4-terminal"
                              << QStringList{"--disable-server", "-x"};
        QTest::newRow("kde") << QByteArray("kde-plasma") << "konsole" << false << "konsole"
                             << QStringList{"--nofork", "-e"};
        const std::pair<const char *, QStringList> linked[] = {
            {"gnome-terminal", {"--wait", "--"}},
            {"mate-terminal", {"--disable-factory", "-x"}},
            {"xfce4-terminal", {"--disable-server", "-x"}},
            {"konsole", {"--nofork", "-e"}},
            {"terminator", {"--no-dbus", "-x"}},
            {"tilix", {"--new-process", "-e"}},
            {"kitty", {}},
            {"alacritty", {"-e"}},
            {"xterm", {"+lc", "-u8", "-e"}},
            {"lxterm", {"+lc", "-u8", "-e"}},
            {"some-new-terminal", {"-e"}},
        };
        for (const auto &[name, options] : linked)
            for (const char *session : {"ubuntu", "mate", "plasma"})
                QTest::addRow("%s as x-terminal-emulator, %s", name, session)
                    << QByteArray(session) << name << true << name << options;
        QTest::newRow("Debian's gnome-terminal.wrapper")
            << QByteArray("ubuntu") << "gnome-terminal.wrapper" << true << "gnome-terminal"
            << QStringList{"--wait", "--"};
        QTest::newRow("Debian's mate-terminal.wrapper")
            << QByteArray("mate") << "mate-terminal.wrapper" << true << "mate-terminal"
            << QStringList{"--disable-factory", "-x"};
    }
    void terminalForms()
    {
        QFETCH(QByteArray, session);
        QFETCH(QString, name);
        QFETCH(bool, viaLink);
        QFETCH(QString, program);
        QFETCH(QStringList, options);
        StandInTerminal terminal(name);
        if (program != name)
            terminal.add(program);
        QTemporaryDir alternatives;
        if (viaLink) {
            // x-terminal-emulator -> alternatives/x-terminal-emulator -> the terminal, as on Debian.
            QVERIFY(QFile::link(terminal.dir() + "/" + name, alternatives.filePath("x-terminal-emulator")));
            terminal.link("x-terminal-emulator", alternatives.filePath("x-terminal-emulator"));
        }
        qputenv("DESKTOP_SESSION", session);
        ProcessRunner runner(ProcessRunner::Console::NewTerminal);
        runner.setCommandLine("\"/a b\"/c");
        runner.start();
        runner.waitForExit();
        QCOMPARE(runner.terminal(), QFileInfo(terminal.dir() + "/" + program).canonicalFilePath());
        QCOMPARE(terminal.calls().value(0).arguments, options + ProcessRunner::runningAsGiven({"/a b/c"}));
    }

    // None found: the start fails and the next one looks again; once found, it stays.
    void terminalIsRememberedOnceFound()
    {
        StandInTerminal terminal(QStringLiteral("unrelated"), 0, false);
        ProcessRunner runner(ProcessRunner::Console::NewTerminal);
        runner.setCommandLine("prog");
        QCOMPARE(failureOf(runner), QStringLiteral("Could not detect X-Terminal program"));
        terminal.add("xterm");
        QCOMPARE(failureOf(runner), QString());
        runner.waitForExit();
        terminal.add("x-terminal-emulator");
        QCOMPARE(failureOf(runner), QString());
        runner.waitForExit();
        QCOMPARE(QFileInfo(runner.terminal()).fileName(), QStringLiteral("xterm"));
        QCOMPARE(terminal.calls().size(), 2);
    }

    // The wrapper runs its words as they are, keeps a failed command's window until Enter, and
    // lets a command that succeeds close at once.
    void holdingWrapperBehaviour_data()
    {
        QTest::addColumn<QStringList>("words");
        QTest::addColumn<int>("code");
        QTest::addColumn<bool>("asksForEnter");
        QTest::newRow("success") << QStringList{"printf", "%s", "a$(touch PWNED)"} << 0 << false;
        QTest::newRow("failure") << QStringList{"sh", "-c", "echo broken >&2; exit 2"} << 2 << true;
        QTest::newRow("missing program") << QStringList{"no-such-upx-tavo", "prog"} << 127 << true;
    }
    void holdingWrapperBehaviour()
    {
        QFETCH(QStringList, words);
        QFETCH(int, code);
        QFETCH(bool, asksForEnter);
        const QStringList all = ProcessRunner::holdingOnFailure(words, "status");
        QProcess shell;
        shell.setProcessChannelMode(QProcess::MergedChannels);
        shell.start(all.first(), all.mid(1));
        QVERIFY(shell.waitForStarted());
        if (asksForEnter) {
            shell.write("\n");
            shell.closeWriteChannel();
        }
        // Without the Enter a failed command would never end; a successful one needs none.
        QVERIFY(shell.waitForFinished() || shell.state() == QProcess::NotRunning);
        QCOMPARE(shell.exitCode(), code);
        QCOMPARE(TestFiles::readIfThere("status"), QByteArray::number(code) + "\n");
        const QString output = QString::fromUtf8(shell.readAll());
        QCOMPARE(output.contains(QStringLiteral("Нажмите Enter")), asksForEnter);
        if (code == 0)
            QCOMPARE(output, QStringLiteral("a$(touch PWNED)"));
        QVERIFY(!QFile::exists("PWNED"));
    }

    // The plain wrapper runs its words as they are, a leading "-" and all.
    void asGivenWrapperBehaviour()
    {
        const QStringList all =
            ProcessRunner::runningAsGiven({"printf", "%s|", "-x", "a$(touch PWNED)`id`", "b c"});
        QProcess shell;
        shell.start(all.first(), all.mid(1));
        QVERIFY(shell.waitForFinished());
        QCOMPARE(shell.readAll(), QByteArray("-x|a$(touch PWNED)`id`|b c|"));
        QVERIFY(!QFile::exists("PWNED"));
    }

    // The compile pass's copy: what the command prints reaches the terminal and the file alike,
    // the command's exit code comes through, and no word is read as shell text.
    void capturingWrapperBehaviour()
    {
        const QStringList all = ProcessRunner::capturing(
            {"sh", "-c", "echo out; echo 'ошибка: e' >&2; printf '%s' \"$1\"; exit 3", "x", "$(touch PWNED)"},
            "output", QString());
        QProcess shell;
        shell.start(all.first(), all.mid(1));
        QVERIFY(shell.waitForFinished());
        QCOMPARE(shell.exitCode(), 3);
        const QByteArray shown = "out\nошибка: e\n$(touch PWNED)";
        QCOMPARE(shell.readAllStandardOutput(), shown);
        QCOMPARE(TestFiles::readIfThere("output"), shown);
        QVERIFY(!QFile::exists("PWNED"));
    }

    // The locale is the command's alone, with LANGUAGE so that gettext's catalog is used.
    void capturingSetsTheMessagesLocale()
    {
        const QStringList all =
            ProcessRunner::capturing({"sh", "-c", "echo \"$LC_ALL $LANGUAGE\""}, "output", "ru_RU.UTF-8");
        QProcess shell;
        shell.start(all.first(), all.mid(1));
        QVERIFY(shell.waitForFinished());
        QCOMPARE(TestFiles::readIfThere("output"), QByteArray("ru_RU.UTF-8 ru\n"));
    }

    // With gcc's Russian catalog and the locale installed (scripts/deps.sh), g++ speaks Russian
    // through the wrapper even when the editor runs under another language.
    void realCompilerSpeaksRussian()
    {
        const QString locale = CompilerLanguage::messagesLocale();
        QVERIFY2(!locale.isEmpty(), "scripts/deps.sh makes the locale ru_RU.UTF-8");
        QVERIFY2(QFile::exists("/usr/share/locale/ru/LC_MESSAGES/gcc-12.mo"),
                 "scripts/deps.sh installs gcc-12-locales");
        QFile source("bad.cpp");
        QVERIFY(source.open(QIODevice::WriteOnly));
        source.write("int main()\n{\n  return x;\n}\n");
        source.close();
        const QByteArray saved = qgetenv("LC_ALL");
        qputenv("LC_ALL", "C");
        const QStringList all = ProcessRunner::capturing({"g++", "bad.cpp", "-o", "bad"}, "output", locale);
        QProcess shell;
        shell.start(all.first(), all.mid(1));
        QVERIFY(shell.waitForFinished(60000));
        qputenv("LC_ALL", saved);
        QCOMPARE(shell.exitCode(), 1);
        const QString text = QString::fromUtf8(TestFiles::readIfThere("output"));
        QVERIFY2(text.contains(QStringLiteral("bad.cpp:3:10: ошибка: ")), qPrintable(text));
    }

    // A start that captures gives the output to the runner and leaves no copy behind.
    void capturedOutputIsReadAndRemoved()
    {
        StandInTerminal terminal;
        ProcessRunner runner(ProcessRunner::Console::NewTerminal);
        runner.setCommandLine("g++ prog.cpp -o prog");
        runner.start(ProcessRunner::Hold::OnFailure, ProcessRunner::Capture::Output);
        QTRY_VERIFY(!terminal.calls().isEmpty()); // the stand-in records its call once it runs
        const QStringList arguments = terminal.calls().value(0).arguments;
        const auto output = std::find_if(arguments.begin(), arguments.end(),
                                         [](const QString &a) { return a.contains("/output-"); });
        QVERIFY(output != arguments.end());
        const QString path = *output;
        // The folder is the user's alone.
        QCOMPARE(QFileInfo(QFileInfo(path).path()).permissions() & 0x0077, QFileDevice::Permissions());
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly)); // what the wrapper would have written
        file.write("prog.cpp:1:1: error: e\n");
        file.close();
        runner.waitForExit();
        QCOMPARE(runner.capturedOutput(), QByteArray("prog.cpp:1:1: error: e\n"));
        QVERIFY(!QFile::exists(path));
    }
};

QTEST_GUILESS_MAIN(TestProcessRunner)
#include "tst_ProcessRunner.moc"
