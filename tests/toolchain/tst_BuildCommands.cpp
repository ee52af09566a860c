// The main window's compile, run and script commands, seen through a recording stand-in terminal.
#include "common/SharedState.h"
#include "editor/SynEdit.h"
#include "editor/SynEditLines.h"
#include "support/TestSupport.h"
#include "toolchain/BuildScripts.h"
#include "toolchain/CompilerLanguage.h"
#include "toolchain/ProcessRunner.h"
#include "ui/Unit1.h"

#include "StandInTerminal.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <sys/stat.h>

namespace {

// A saved document gains "// changed\n", so comparing the file's bytes with kProgram tells whether
// a save took place.
const QByteArray kProgram = "int main() { return 0; }\n";

// Opens path as the document (written first with kProgram) and changes it, so a save shows.
void openDocument(TavoFixture &f, const QString &path)
{
    f.openDocument(path, kProgram);
    // The buffer now differs from the file, so after a save the file reads kProgram + "//
    // changed\n".
    f.editor()->lines().append("// changed");
}

void setChecks(TavoFixture &f, bool strip, bool compress)
{
    // CheckBox1 turns on the strip pass and CheckBox2 turns on compression.
    f.form()->findChild<QCheckBox *>("CheckBox1")->setChecked(strip);
    f.form()->findChild<QCheckBox *>("CheckBox2")->setChecked(compress);
}

// Lets the last window's stand-in end before its folder goes.
void settle(TavoFixture &f)
{
    // Waits on both runners in turn.
    f.form()->ProcessUTF8_1->waitForExit();
    f.form()->ProcessUTF8_2->waitForExit();
}

// What a terminal is given for words held open on failure, the status file named STATUS.
QStringList holding(const QStringList &words)
{
    return QStringList{"-e"} + ProcessRunner::holdingOnFailure(words, "STATUS");
}

// The same for a compile pass, whose output is also copied to the file named OUTPUT.
QStringList compiling(const QStringList &words)
{
    // capturing wraps first and holding wraps its result, the same nesting as the first recorded
    // call of a compile.
    return holding(ProcessRunner::capturing(words, "OUTPUT", CompilerLanguage::messagesLocale()));
}

// The arguments of a recorded call, its status file named STATUS.
QStringList argumentsOf(const TerminalCall &call)
{
    return StandInTerminal::withoutStatusFile(call.arguments);
}

// Every text the status line shows from now on, in order.
struct StatusTexts
{
    // The spy connects here, so texts shown before construction are not recorded.
    explicit StatusTexts(TavoFixture &f)
        : spy(f.form()->findChild<QStatusBar *>(QStringLiteral("StatusBar1")), &QStatusBar::messageChanged)
    {}
    QStringList all() const
    {
        QStringList texts;
        for (const QList<QVariant> &call : spy)
            texts << call.value(0).toString();
        return texts;
    }
    QSignalSpy spy;
};

int modeOf(const QString &path)
{
    struct stat st;
    // Masking with 07777 keeps the permission and special bits and drops the file type, e.g. 0755
    // for rwxr-xr-x; -1 when stat fails.
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
}

} // namespace

// Each test makes its StandInTerminal before its TavoFixture. Locals are destroyed in reverse
// order, so the fixture goes first, and then the terminal waits for open calls and restores PATH.
class TestBuildCommands : public QObject
{
    Q_OBJECT
private slots:
    // Compile, then strip, then compression, each started only after the one before has ended.
    void compilePassesInOrder()
    {
        // Each call lasts 0.3 s, so passes that overlapped would show an interleaved begin/end
        // order.
        StandInTerminal terminal(QStringLiteral("x-terminal-emulator"), 0.3);
        TavoFixture f;
        const QString dir = f.workDir() + "/my work";
        openDocument(f, dir + "/prog.cpp");
        // Strip and compression are both on, so three passes are expected.
        setChecks(f, true, true);
        StatusTexts status(f);
        f.trigger("SpeedButton1");
        settle(f);
        // The command line first, the summary once the compile has ended.
        QCOMPARE(status.all().value(0), QStringLiteral("g++ prog.cpp -o prog"));
        QCOMPARE(f.form()->statusText(), QStringLiteral("Ошибок нет"));
        // The compile leaves the working directory in the document's folder.
        QCOMPARE(QDir::currentPath(), dir);
        QCOMPARE(TestFiles::read(dir + "/prog.cpp"), kProgram + "// changed\n");
        const QList<TerminalCall> calls = terminal.calls();
        QCOMPARE(calls.size(), 3);
        QCOMPARE(argumentsOf(calls[0]), compiling({"g++", "prog.cpp", "-o", "prog"}));
        QCOMPARE(argumentsOf(calls[1]), holding({"strip", "prog"}));
        // upx is taken from the program folder, not from PATH.
        QCOMPARE(argumentsOf(calls[2]), holding({f.programDir() + "upx", "prog"}));
        // Each begin comes after the previous end, so every pass started only when the one before
        // had ended.
        QCOMPARE(terminal.events(),
                 (QStringList{"begin 0", "end 0", "begin 1", "end 1", "begin 2", "end 2"}));
        QVERIFY(f.reports.isEmpty());
    }

    void compileLines_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("strip");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QList<QStringList>>("passes");
        // The C kind adds -w, and the output name is the source name without ".c".
        QTest::newRow("C, strip") << "prog.c" << int(SourceKind::C) << true << "gcc -w prog.c -o prog"
                                  << QList<QStringList>{{"gcc", "-w", "prog.c", "-o", "prog"},
                                                        {"strip", "prog"}};
        // With the C++ kind the last four characters are cut whatever the extension: "test.c" (6
        // characters) gives "te".
        QTest::newRow("C++ on test.c cuts 4 bytes")
            << "test.c" << int(SourceKind::Cpp) << false << "g++ test.c -o te"
            << QList<QStringList>{{"g++", "test.c", "-o", "te"}};
        // The status line puts quotes around names with spaces, but in the argument list each name
        // stays one argument.
        QTest::newRow("names with spaces stay one word")
            << "my prog.cpp" << int(SourceKind::Cpp) << true << "g++ \"my prog.cpp\" -o \"my prog\""
            << QList<QStringList>{{"g++", "my prog.cpp", "-o", "my prog"}, {"strip", "my prog"}};
        QTest::newRow("shell text in a name is only a name")
            << "a$(touch PWNED).c" << int(SourceKind::C) << false
            << "gcc -w \"a$(touch PWNED).c\" -o \"a$(touch PWNED)\""
            << QList<QStringList>{{"gcc", "-w", "a$(touch PWNED).c", "-o", "a$(touch PWNED)"}};
    }
    void compileLines()
    {
        QFETCH(QString, file);
        QFETCH(int, kind);
        QFETCH(bool, strip);
        QFETCH(QString, status);
        QFETCH(QList<QStringList>, passes);
        StandInTerminal terminal;
        TavoFixture f;
        openDocument(f, f.workDir() + "/" + file);
        // The kind comes from the row rather than the extension, which the "C++ on test.c" row
        // depends on.
        f.form()->setSourceKind(SourceKind(kind));
        setChecks(f, strip, false);
        StatusTexts shown(f);
        f.trigger("SpeedButton1");
        settle(f);
        QCOMPARE(shown.all().value(0), status);
        QCOMPARE(f.form()->statusText(), QStringLiteral("Ошибок нет"));
        const QList<TerminalCall> calls = terminal.calls();
        QCOMPARE(calls.size(), passes.size());
        for (qsizetype i = 0; i < passes.size(); ++i)
            QCOMPARE(argumentsOf(calls[i]), i == 0 ? compiling(passes[i]) : holding(passes[i]));
        QVERIFY(!QFile::exists(f.workDir() + "/PWNED"));
    }

    // The compiler would write its program over a file that is no program: nothing starts.
    void compileNeverOverwrites_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("other"); // a file already in the folder
        QTest::addColumn<QByteArray>("otherText");
        QTest::addColumn<bool>("starts");
        // The same cutting rule gives the output name: with the C kind "a.cpp" gives "a.c" and
        // "util.hpp" gives "util.h", both existing sources; with the C++ kind "a.c" gives nothing.
        // Only a build named "prog" may be replaced.
        QTest::newRow("C kind on a.cpp would replace a.c")
            << "a.cpp" << int(SourceKind::C) << "a.c" << QByteArray("int x;\n") << false;
        QTest::newRow("C++ kind on a.c leaves no name")
            << "a.c" << int(SourceKind::Cpp) << "" << QByteArray() << false;
        QTest::newRow("C kind on a header's neighbour")
            << "util.hpp" << int(SourceKind::C) << "util.h" << QByteArray("#pragma once\n") << false;
        QTest::newRow("an earlier build is replaced") << "prog.c" << int(SourceKind::C) << "prog"
                                                      << QByteArray("\x7F"
                                                                    "ELF\x02\x01\x01")
                                                      << true;
    }
    void compileNeverOverwrites()
    {
        QFETCH(QString, file);
        QFETCH(int, kind);
        QFETCH(QString, other);
        QFETCH(QByteArray, otherText);
        QFETCH(bool, starts);
        StandInTerminal terminal;
        TavoFixture f;
        // An empty other means no file is written beforehand.
        if (!other.isEmpty())
            TestFiles::write(f.workDir() + "/" + other, otherText);
        openDocument(f, f.workDir() + "/" + file);
        f.form()->setSourceKind(SourceKind(kind));
        setChecks(f, true, true);
        f.trigger("SpeedButton1");
        settle(f);
        QCOMPARE(terminal.calls().isEmpty(), !starts);
        // A refusal shows in the status line, and no terminal call is made.
        QCOMPARE(f.form()->statusText().startsWith(QStringLiteral("Компиляция не начата")), !starts);
        if (!other.isEmpty())
            QCOMPARE(TestFiles::read(f.workDir() + "/" + other), otherText);
        QVERIFY(f.reports.isEmpty());
    }

    void compileDoesNothing_data()
    {
        QTest::addColumn<QString>("situation");
        QTest::newRow("header kind") << "header";
        QTest::newRow("folder gone") << "gone";
        QTest::newRow("no document") << "none";
    }
    // Nothing saved, nothing started, no message, the status line as it was.
    void compileDoesNothing()
    {
        QFETCH(QString, situation);
        StandInTerminal terminal;
        TavoFixture f;
        const QString path = f.workDir() + "/sub/prog.cpp";
        openDocument(f, path);
        if (situation == "header")
            f.form()->setSourceKind(SourceKind::Header);
        // The folder is removed after opening, so the document is open but its folder is gone.
        if (situation == "gone")
            QVERIFY(QDir(f.workDir() + "/sub").removeRecursively());
        // Only the global is cleared, so the buffer still holds text.
        if (situation == "none")
            CurrentFile.clear();
        // A known text, so that any change to the status line shows.
        f.form()->setStatusText("before");
        f.trigger("SpeedButton1");
        // Without a document the run still starts its (empty) program name; the others run nothing.
        if (situation != "none")
            f.trigger("SpeedButton2");
        settle(f);
        if (situation == "header")
            QCOMPARE(TestFiles::read(path), kProgram);
        // Covers the other situations: the file is gone with its folder, or it is still unsaved
        // kProgram.
        QVERIFY(!QFile::exists(path) || TestFiles::read(path) == kProgram);
        QCOMPARE(f.form()->statusText(), QStringLiteral("before"));
        QVERIFY(terminal.calls().isEmpty());
        QVERIFY(f.reports.isEmpty());
    }

    // Without a terminal, compile and run say so instead of failing without a word; nothing is saved.
    void withoutTerminalTheStatusLineSays_data()
    {
        QTest::addColumn<QString>("button");
        QTest::newRow("compile") << "SpeedButton1";
        QTest::newRow("run") << "SpeedButton2";
    }
    void withoutTerminalTheStatusLineSays()
    {
        QFETCH(QString, button);
        StandInTerminal terminal(QStringLiteral("unrelated"), 0, false);
        TavoFixture f;
        openDocument(f, f.workDir() + "/prog.cpp");
        f.trigger(qPrintable(button));
        QVERIFY2(f.form()->statusText().startsWith(QStringLiteral("Не найдена программа терминала")),
                 qPrintable(f.form()->statusText()));
        QVERIFY(f.form()->statusText().contains(QStringLiteral("xterm")));
        // The buffer was changed, but the file still holds kProgram, so nothing was saved.
        QCOMPARE(TestFiles::read(f.workDir() + "/prog.cpp"), kProgram);
        QVERIFY(f.reports.isEmpty());
    }

    // A pass that failed ends the compile: one window, the compiler's, and no strip or compression.
    void failedPassEndsTheCompile_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("windows");
        QTest::addColumn<QString>("summary");
        // Exit code 0 lets strip and compression follow, giving 3 calls; any other code stops
        // after the compile's call.
        QTest::newRow("success goes on") << 0 << 3 << "Ошибок нет";
        // The stand-in prints no messages: the summary still tells that the compile failed.
        QTest::newRow("compiler error")
            << 1 << 1 << "Компиляция не удалась (код 1): причина — в окне терминала";
        QTest::newRow("compiler missing")
            << 127 << 1 << "Компиляция не удалась (код 127): причина — в окне терминала";
    }
    void failedPassEndsTheCompile()
    {
        QFETCH(int, code);
        QFETCH(int, windows);
        QFETCH(QString, summary);
        StandInTerminal terminal;
        // Set before the trigger, so the compile's call already reports it.
        terminal.setExitCode(code);
        TavoFixture f;
        openDocument(f, f.workDir() + "/prog.cpp");
        setChecks(f, true, true);
        f.trigger("SpeedButton1");
        settle(f);
        QCOMPARE(terminal.calls().size(), windows);
        QCOMPARE(f.form()->statusText(), summary);
    }

    // While the compile's window is open the event loop runs: the editor can be read but not
    // changed, the commands that start, save or change anything are off, and the status line
    // says why. Afterwards everything is as before.
    void waitKeepsTheWindowAlive()
    {
        // The compile lasts 1.5 s, so the 500 ms timer fires while it is still running.
        StandInTerminal terminal(QStringLiteral("x-terminal-emulator"), 1.5);
        TavoFixture f;
        openDocument(f, f.workDir() + "/prog.cpp");
        setChecks(f, false, false);
        const QStringList off{"SpeedButton1",  "MenuItem28", "SpeedButton2", "SpeedButton8",
                              "SpeedButton11", "MenuItem23", "MenuItem22",   "MenuItem21",
                              "MenuItem37",    "MenuItem48", "RadioButton1"};
        const QStringList on{"MenuItem36", "MenuItem41", "MenuItem42", "MenuItem43"};
        // Reads the "enabled" property, which works for actions and widgets alike.
        const auto enabled = [&f](const QString &name) {
            return f.form()->findChild<QObject *>(name)->property("enabled").toBool();
        };
        bool looked = false;
        QTimer::singleShot(500, f.form(), [&] {
            looked = true;
            for (const QString &name : off)
                QVERIFY2(!enabled(name), qPrintable(name));
            for (const QString &name : on)
                QVERIFY2(enabled(name), qPrintable(name));
            QVERIFY(f.editor()->isReadOnly());
            QVERIFY(f.form()->statusText().startsWith(QStringLiteral("g++ prog.cpp -o prog")));
            QVERIFY(f.form()->statusText().contains(QStringLiteral("недоступны")));
            // A second press while waiting starts nothing.
            f.trigger("SpeedButton1");
            f.trigger("SpeedButton2");
        });
        // Returns only when the compile's wait has ended, so the checks after it see the end
        // state.
        f.trigger("SpeedButton1");
        QVERIFY(looked);
        QCOMPARE(terminal.calls().size(), 1);
        QCOMPARE(terminal.events(), (QStringList{"begin 0", "end 0"}));
        for (const QString &name : off + on)
            QVERIFY2(enabled(name), qPrintable(name));
        QVERIFY(!f.editor()->isReadOnly());
        QCOMPARE(f.form()->statusText(), QStringLiteral("Ошибок нет"));
    }

    // Closing the main window ends the wait; the pass goes on in its window and nothing follows.
    void closingDuringTheWaitEndsIt()
    {
        StandInTerminal terminal(QStringLiteral("x-terminal-emulator"), 2);
        TavoFixture f;
        openDocument(f, f.workDir() + "/prog.cpp");
        setChecks(f, true, true);
        // The window is shown, as a real one would be, before the close at 300 ms.
        f.form()->show();
        QTimer::singleShot(300, f.form(), [&f] { f.form()->close(); });
        QElapsedTimer clock;
        clock.start();
        f.trigger("SpeedButton1");
        // The call lasts 2 s, so returning within 1.5 s shows that closing ended the wait.
        QVERIFY(clock.elapsed() < 1500);
        QCOMPARE(terminal.events(), QStringList{"begin 0"});
        QTRY_COMPARE_WITH_TIMEOUT(terminal.events(), (QStringList{"begin 0", "end 0"}), 10000);
        // A further 300 ms after the end shows that no strip or compression call follows.
        QTest::qWait(300);
        QCOMPARE(terminal.calls().size(), 1);
    }

    // Names that the tools would misread: refused with a Russian line, or written so that they
    // cannot be taken for options.
    void namesTheCommandsMisread_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QStringList>("firstCall"); // empty: nothing may start
        // A backslash is refused by compile, run and both script commands alike, so each of these
        // rows expects nothing to start.
        for (const char *button : {"SpeedButton1", "SpeedButton2", "SpeedButton8", "SpeedButton11"})
            QTest::addRow("backslash, %s", button) << "p\\q.cpp" << button << QStringList{};
        QTest::newRow("leading dash, compile")
            << "-x.cpp"
            << "SpeedButton1" << compiling({"g++", "./-x.cpp", "-o", "./-x"});
    }
    void namesTheCommandsMisread()
    {
        QFETCH(QString, file);
        QFETCH(QString, button);
        QFETCH(QStringList, firstCall);
        StandInTerminal terminal;
        terminal.link("chmod", "/bin/chmod");
        TavoFixture f;
        // The folder that a backslash would be taken for, with a source of its own.
        TestFiles::write(f.workDir() + "/p/q.cpp", kProgram);
        openDocument(f, f.workDir() + "/" + file);
        setChecks(f, true, false);
        f.form()->setStatusText("before");
        f.trigger(qPrintable(button));
        settle(f);
        QVERIFY(f.reports.isEmpty());
        if (firstCall.isEmpty()) {
            QVERIFY(terminal.calls().isEmpty());
            QVERIFY2(f.form()->statusText().startsWith(QStringLiteral("Имя файла «p\\q.cpp»")),
                     qPrintable(f.form()->statusText()));
            // No build and no script may appear in p.
            QVERIFY(!QFile::exists(f.workDir() + "/p/q"));
            QVERIFY(!QFile::exists(f.workDir() + "/p/compile_run.sh") &&
                    !QFile::exists(f.workDir() + "/p/run.sh"));
            QCOMPARE(TestFiles::read(f.workDir() + "/p/q.cpp"), kProgram);
        } else {
            QCOMPARE(argumentsOf(terminal.calls().value(0)), firstCall);
            // Strip is on, so the second call strips the same "./-x".
            QCOMPARE(argumentsOf(terminal.calls().value(1)), holding({"strip", "./-x"}));
        }
    }

    void run_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("base");
        QTest::newRow("C") << "work"
                           << "prog.c" << int(SourceKind::C) << "prog";
        QTest::newRow("C++") << "work"
                             << "prog.cpp" << int(SourceKind::Cpp) << "prog";
        // A folder with a semicolon and $( ), and one with both kinds of quotes, test quoting in
        // the path.
        QTest::newRow("folder with spaces and shell text") << "my work; $(touch PWNED)"
                                                           << "prog.cpp" << int(SourceKind::Cpp) << "prog";
        QTest::newRow("folder with quotes") << "say \"hi\" it's"
                                            << "prog.c" << int(SourceKind::C) << "prog";
        QTest::newRow("name with a space") << "work"
                                           << "my prog.c" << int(SourceKind::C) << "my prog";
    }
    // The terminal gets the program's full path as one argument, whatever the names hold.
    void run()
    {
        QFETCH(QString, folder);
        QFETCH(QString, file);
        QFETCH(int, kind);
        QFETCH(QString, base);
        StandInTerminal terminal;
        TavoFixture f;
        const QString dir = f.workDir() + "/" + folder;
        openDocument(f, dir + "/" + file);
        f.form()->setSourceKind(SourceKind(kind));
        f.trigger("SpeedButton2");
        // Each press starts its own call, so two are recorded; the second is compared.
        f.trigger("SpeedButton2");
        settle(f);
        // Only compared for plain names; the form is "\"dir\"/base", e.g. "\"/t/work\"/prog".
        if (!folder.contains('"') && !base.contains(' '))
            QCOMPARE(f.form()->statusText(), "\"" + dir + "\"/" + base);
        QCOMPARE(terminal.calls().size(), 2);
        QCOMPARE(argumentsOf(terminal.calls()[1]),
                 QStringList{"-e"} + ProcessRunner::reportingEnd({dir + "/" + base}, "STATUS"));
        // The buffer was changed, but the file still holds kProgram.
        QCOMPARE(TestFiles::read(dir + "/" + file), kProgram); // the run saves nothing
        QVERIFY(!QFile::exists(f.workDir() + "/PWNED") && !QFile::exists(dir + "/PWNED"));
    }

    void scripts_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("script");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("lines");
        // compile_run.sh should have 25 lines and run.sh 10.
        QTest::newRow("compile_run.sh, C") << "SpeedButton8"
                                           << "compile_run.sh" << int(SourceKind::C) << 25;
        QTest::newRow("compile_run.sh, C++") << "SpeedButton8"
                                             << "compile_run.sh" << int(SourceKind::Cpp) << 25;
        QTest::newRow("run.sh, C") << "SpeedButton11"
                                   << "run.sh" << int(SourceKind::C) << 10;
        QTest::newRow("run.sh, C++") << "SpeedButton11"
                                     << "run.sh" << int(SourceKind::Cpp) << 10;
    }
    // Saved, written, made runnable (755) and started from its folder in a terminal window.
    void scripts()
    {
        QFETCH(QString, button);
        QFETCH(QString, script);
        QFETCH(int, kind);
        QFETCH(int, lines);
        StandInTerminal terminal;
        TavoFixture f;
        // Set before the command; the compile_run.sh rows then look for the pkg-config text at
        // 1196.
        GtkFlags = SharedState::gtkFlagsFor(2);
        const QString dir = f.workDir() + "/my work";
        const QString file = kind == int(SourceKind::C) ? "prog.c" : "prog.cpp";
        openDocument(f, dir + "/" + file);
        f.form()->setSourceKind(SourceKind(kind));
        setChecks(f, true, true);
        f.trigger(qPrintable(button));
        settle(f);
        QVERIFY2(f.reports.isEmpty(), qPrintable(f.reports.join('\n')));
        QCOMPARE(TestFiles::read(dir + "/" + file), kProgram + "// changed\n");
        const QByteArray text = TestFiles::read(dir + "/" + script);
        QCOMPARE(text.count('\n'), lines);
        if (script == "run.sh") {
            // run.sh must match BuildScripts::run byte for byte.
            QCOMPARE(text, BuildScripts::run("prog"));
        } else {
            // The upx line uses the program folder's path.
            QVERIFY(text.contains("\n" + f.programDir().toUtf8() + "upx prog\n"));
            QVERIFY(text.contains(" prog `pkg-config --cflags --libs gtk+-3.0`\n"));
        }
        QCOMPARE(modeOf(dir + "/" + script), 0755);
        QCOMPARE(f.form()->statusText(), "\"" + dir + "\"/" + script);
        QCOMPARE(terminal.calls().size(), 1);
        // The terminal is given the script's full path, so it runs wherever the terminal starts.
        QCOMPARE(argumentsOf(terminal.calls()[0]), holding({dir + "/" + script}));
    }

    // A name that the shell would read as a command is only a name in the script.
    void scriptQuotesShellText()
    {
        StandInTerminal terminal;
        TavoFixture f;
        const QString dir = f.workDir() + "/a b";
        // A folder with a space and a document name with shell text.
        openDocument(f, dir + "/x$(touch PWNED).cpp");
        f.trigger("SpeedButton8");
        settle(f);
        // The script runs the program through a single-quoted ./ name, so the shell does not
        // expand $( ).
        QVERIFY(TestFiles::read(dir + "/compile_run.sh").contains("\n./'x$(touch PWNED)'\n"));
        QCOMPARE(argumentsOf(terminal.calls().value(0)), holding({dir + "/compile_run.sh"}));
    }

    // A header writes no script; the script left from before is made runnable and started again.
    void scriptWithHeaderKind()
    {
        StandInTerminal terminal;
        TavoFixture f;
        const QString dir = f.workDir();
        // Written by QFile with no execute bit, so the 0755 checked at 1228 must come from the
        // command.
        TestFiles::write(dir + "/run.sh", "#!/bin/sh\n");
        openDocument(f, dir + "/util.h");
        f.trigger("SpeedButton11");
        settle(f);
        QCOMPARE(TestFiles::read(dir + "/run.sh"), QByteArray("#!/bin/sh\n"));
        QCOMPARE(modeOf(dir + "/run.sh"), 0755);
        QCOMPARE(terminal.calls().size(), 1);
        QVERIFY(f.reports.isEmpty());
    }

    void scriptsWithEmptyBufferDoNothing()
    {
        StandInTerminal terminal;
        TavoFixture f;
        // The file is named, but nothing is opened and the buffer stays empty.
        CurrentFile = f.workDir() + "/prog.cpp";
        f.form()->setStatusText("before");
        f.trigger("SpeedButton8");
        f.trigger("SpeedButton11");
        // Nothing was saved and no script was written.
        QVERIFY(!QFile::exists(CurrentFile));
        QVERIFY(!QFile::exists(f.workDir() + "/compile_run.sh"));
        QCOMPARE(f.form()->statusText(), QStringLiteral("before"));
        QVERIFY(terminal.calls().isEmpty());
    }

    // The script commands report what stopped them.
    void scriptFailuresAreReported_data()
    {
        QTest::addColumn<QString>("situation");
        QTest::addColumn<QString>("message");
        QTest::newRow("no terminal") << "terminal"
                                     << "Could not detect X-Terminal program";
        QTest::newRow("would overwrite a source") << "overwrite"
                                                  << "Компиляция не начата";
        QTest::newRow("no document") << "nofile"
                                     << "Не удалось записать файл";
    }
    void scriptFailuresAreReported()
    {
        QFETCH(QString, situation);
        QFETCH(QString, message);
        StandInTerminal terminal(situation == "terminal" ? QStringLiteral("unrelated")
                                                         : QStringLiteral("xterm"),
                                 0, situation != "terminal");
        terminal.link("chmod", "/bin/chmod");
        TavoFixture f;
        // With the C kind, "a.cpp" would compile to "a.c", which this creates.
        if (situation == "overwrite")
            TestFiles::write(f.workDir() + "/a.c", "int x;\n");
        openDocument(f, f.workDir() + "/a.cpp");
        f.form()->setSourceKind(situation == "overwrite" ? SourceKind::C : SourceKind::Cpp);
        if (situation == "nofile")
            CurrentFile.clear();
        f.trigger("SpeedButton8");
        settle(f);
        // Unlike the compile button, the script command reports through the error report, exactly
        // once.
        QCOMPARE(f.reports.size(), 1);
        QVERIFY2(f.reports[0].startsWith(message), qPrintable(f.reports[0]));
        if (situation == "overwrite") {
            QCOMPARE(TestFiles::read(f.workDir() + "/a.c"), QByteArray("int x;\n"));
            QVERIFY(!QFile::exists(f.workDir() + "/compile_run.sh"));
        }
        QVERIFY(terminal.calls().isEmpty());
    }
};

// Creates the application and runs every private slot, feeding each *_data slot's rows to the test
// of the same name.
QTEST_MAIN(TestBuildCommands)
#include "tst_BuildCommands.moc"
