// Terminal lookup by desktop session and fallback list, and each terminal's form of a command.
#include "toolchain/ExecutableLookup.h"
#include "toolchain/TerminalLookup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

class TestTerminalLookup : public QObject
{
    Q_OBJECT

    static void makeProgram(const QString &dir, const QString &name, bool executable = true)
    {
        QFile f(dir + QLatin1Char('/') + name);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\n");
        f.close();
        // Without ExeOwner the file exists but cannot be run, and the lookup must pass over it.
        f.setPermissions(executable ? QFile::ReadOwner | QFile::ExeOwner : QFile::ReadOwner);
    }

private slots:
    void find_data()
    {
        QTest::addColumn<QString>("session");
        QTest::addColumn<QStringList>("inA"); // programs in the first PATH directory
        QTest::addColumn<QStringList>("inB"); // and in the second
        QTest::addColumn<QString>("found");
        // rxvt in the first folder loses to xterm in the second: the fallback list's order
        // decides, not PATH order, and xterm comes before aterm.
        QTest::newRow("no session: fallback order")
            << "" << QStringList{"rxvt"} << QStringList{"xterm", "aterm"} << "xterm";
        // x-terminal-emulator comes ahead of xterm in the fallback order, even from the later PATH
        // folder.
        QTest::newRow("x-terminal-emulator first")
            << "" << QStringList{"xterm"} << QStringList{"x-terminal-emulator"} << "x-terminal-emulator";
        // KDE is matched without regard to case, anywhere in the session name.
        QTest::newRow("KDE in any case, anywhere in the name")
            << "Plasma-KDE" << QStringList{"xterm"} << QStringList{"konsole"} << "konsole";
        // When the session's own terminal is missing, the fallback list is used.
        QTest::newRow("kde without konsole falls back")
            << "kde" << QStringList{"xterm"} << QStringList{} << "xterm";
        QTest::newRow("GNOME") << "GNOME" << QStringList{"xterm"} << QStringList{"gnome-terminal"}
                               << "gnome-terminal";
        // For GNOME the whole session name must match, ignoring case; gnome-classic does not
        // count.
        QTest::newRow("gnome must be the whole name")
            << "gnome-classic" << QStringList{"xterm"} << QStringList{"gnome-terminal"} << "xterm";
        // Window Maker prefers aterm to wterm, and both to xterm, whichever folder each lies in.
        QTest::newRow("Window Maker: aterm before wterm")
            << "WindowMaker" << QStringList{"wterm", "xterm"} << QStringList{"aterm"} << "aterm";
        QTest::newRow("Window Maker: wterm")
            << "windowmaker" << QStringList{"wterm", "xterm"} << QStringList{} << "wterm";
        QTest::newRow("XFCE") << "xfce" << QStringList{"xterm"} << QStringList{"xfce4-terminal"}
                              << "xfce4-terminal";
        // xfce4-terminal is found from the fallback list when no terminal that comes before it
        // exists.
        QTest::newRow("last of the list")
            << "" << QStringList{} << QStringList{"xfce4-terminal"} << "xfce4-terminal";
        // urxvt is on PATH but is never chosen, so with nothing usable the result is an empty
        // string.
        QTest::newRow("nothing") << "kde" << QStringList{"urxvt"} << QStringList{} << "";
    }
    void find()
    {
        QFETCH(QString, session);
        QFETCH(QStringList, inA);
        QFETCH(QStringList, inB);
        QFETCH(QString, found);
        QTemporaryDir a, b;
        for (const QString &name : inA)
            makeProgram(a.path(), name);
        for (const QString &name : inB)
            makeProgram(b.path(), name);
        // PATH is built from the two folders joined by a colon, and the result is the terminal's
        // bare name, not its path.
        QCOMPARE(TerminalLookup::find(session, a.path() + ":" + b.path()), found);
    }

    void lookupSkipsWhatCannotRun()
    {
        QTemporaryDir a, b;
        makeProgram(a.path(), "xterm", false);
        QDir(a.path()).mkdir("x-terminal-emulator");
        makeProgram(b.path(), "xterm");
        // The two empty entries at the front give no match. The xterm in a that cannot run is
        // skipped, and the full path of b's copy is returned.
        QCOMPARE(ExecutableLookup::inPath("xterm", "::" + a.path() + ":" + b.path()), b.path() + "/xterm");
        // A folder that bears the program's name is no match.
        QCOMPARE(ExecutableLookup::inPath("x-terminal-emulator", a.path()), QString());
    }

    // A bare name comes from PATH only, never from the working directory; a path is a file.
    void bareNamesComeFromPath()
    {
        QTemporaryDir here, onPath;
        makeProgram(here.path(), "tool");
        makeProgram(here.path(), "mine");
        makeProgram(onPath.path(), "tool");
        const QString saved = QDir::currentPath();
        QDir::setCurrent(here.path());
        QCOMPARE(ExecutableLookup::find("tool", onPath.path()), QDir(onPath.path()).filePath("tool"));
        // mine exists only in the working folder, so as a bare name it is not found.
        QCOMPARE(ExecutableLookup::find("mine", onPath.path()), QString());
        // A name with a slash is a path and is resolved against the working folder, not PATH.
        QCOMPARE(ExecutableLookup::find("./mine", onPath.path()), QDir(here.path()).filePath("mine"));
        QCOMPARE(ExecutableLookup::find("./none", onPath.path()), QString());
        QDir::setCurrent(saved);
        // An absolute path is found even with an empty PATH.
        QCOMPARE(ExecutableLookup::find(here.path() + "/mine", ""), QDir(here.path()).filePath("mine"));
    }

    void forms_data()
    {
        QTest::addColumn<QString>("terminal");
        QTest::addColumn<QStringList>("options");
        // These terminals take only -e before the command.
        for (const char *name :
             {"x-terminal-emulator", "aterm", "wterm", "rxvt", "urxvt", "alacritty", "qterminal"})
            QTest::newRow(name) << name << QStringList{"-e"};
        // xterm and its two launchers in UTF-8 mode, with no face given.
        for (const char *name : {"xterm", "uxterm", "lxterm"})
            QTest::newRow(name) << name << QStringList{"+lc", "-u8", "-e"};
        // Each of these gets one flag of its own before its command option; kitty, two rows below,
        // takes the command with no options at all.
        QTest::newRow("gnome-terminal") << "gnome-terminal" << QStringList{"--wait", "--"};
        QTest::newRow("mate-terminal") << "mate-terminal" << QStringList{"--disable-factory", "-x"};
        QTest::newRow("xfce4-terminal") << "xfce4-terminal" << QStringList{"--disable-server", "-x"};
        QTest::newRow("konsole") << "konsole" << QStringList{"--nofork", "-e"};
        QTest::newRow("terminator") << "terminator" << QStringList{"--no-dbus", "-x"};
        QTest::newRow("tilix") << "tilix" << QStringList{"--new-process", "-e"};
        QTest::newRow("kitty") << "kitty" << QStringList{};
        // A terminal given by path gets its form from the file name.
        QTest::newRow("by path") << "/usr/bin/gnome-terminal" << QStringList{"--wait", "--"};
    }
    void forms()
    {
        QFETCH(QString, terminal);
        QFETCH(QStringList, options);
        // A word that contains spaces stays a single list item, so the expected list is the
        // options followed by the words unchanged.
        const QStringList words{"/home/u/my work/prog", "a b"};
        QCOMPARE(TerminalLookup::arguments(terminal, words), options + words);
    }

    // A face reaches xterm and its launchers as -fa/-fs before -u8; other terminals keep their own.
    void fonts_data()
    {
        QTest::addColumn<QString>("terminal");
        QTest::addColumn<QStringList>("options");
        // The face and size come first, followed by the same UTF-8 options used when no font is
        // given.
        const QStringList xterm{"-fa", "Liberation Mono", "-fs", "14", "+lc", "-u8", "-e"};
        QTest::newRow("xterm") << "/usr/bin/xterm" << xterm;
        QTest::newRow("uxterm") << "uxterm" << xterm;
        QTest::newRow("lxterm") << "lxterm" << xterm;
        // koi8rxterm is not treated as an xterm launcher and gets only -e, with no font.
        QTest::newRow("koi8rxterm keeps its own") << "koi8rxterm" << QStringList{"-e"};
        QTest::newRow("gnome-terminal") << "gnome-terminal" << QStringList{"--wait", "--"};
        QTest::newRow("konsole") << "konsole" << QStringList{"--nofork", "-e"};
        QTest::newRow("rxvt") << "rxvt" << QStringList{"-e"};
    }
    void fonts()
    {
        QFETCH(QString, terminal);
        QFETCH(QStringList, options);
        const QStringList words{"/home/u/my work/prog"};
        // The font is passed as a face name and a point size.
        QCOMPARE(TerminalLookup::arguments(terminal, words, {"Liberation Mono", 14}), options + words);
    }

    // Links are followed to the real program; a Debian wrapper gives way to the terminal it wraps.
    void realProgram()
    {
        QTemporaryDir dir;
        makeProgram(dir.path(), "gnome-terminal");
        makeProgram(dir.path(), "gnome-terminal.wrapper");
        makeProgram(dir.path(), "tilix.wrapper"); // wraps nothing that is there
        // The links form a chain: x-terminal-emulator points to alternative, which points to
        // gnome-terminal.wrapper.
        QVERIFY(QFile::link(dir.filePath("gnome-terminal.wrapper"), dir.filePath("alternative")));
        QVERIFY(QFile::link(dir.filePath("alternative"), dir.filePath("x-terminal-emulator")));
        const QString real = QFileInfo(dir.filePath("gnome-terminal")).canonicalFilePath();
        // Following both links reaches gnome-terminal.wrapper; because gnome-terminal lies beside
        // it, the wrapper gives way to it, and the canonical path is returned.
        QCOMPARE(TerminalLookup::realProgram(dir.filePath("x-terminal-emulator")), real);
        QCOMPARE(TerminalLookup::realProgram(dir.filePath("gnome-terminal")), real);
        // No tilix lies beside tilix.wrapper, so the wrapper stands for itself.
        QCOMPARE(TerminalLookup::realProgram(dir.filePath("tilix.wrapper")),
                 QFileInfo(dir.filePath("tilix.wrapper")).canonicalFilePath());
        // A missing file gives an empty string.
        QCOMPARE(TerminalLookup::realProgram(dir.filePath("none")), QString());
    }
};

QTEST_GUILESS_MAIN(TestTerminalLookup)
#include "tst_TerminalLookup.moc"
