// The real tavo on a real X server: its main window, its title and its program folder.
#include "support/TestSupport.h"
#include "support/X11Session.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTest>
#include <sys/stat.h>

class TestMainWindowX11 : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        if (!X11Session::available())
            QFAIL("these tests need an X server in DISPLAY (scripts/test.sh starts Xvfb)");
    }

    // Started with a file, the window shows the name given as its title and opens maximized.
    void opensFileInMaximizedWindow_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("absolute");
        QTest::newRow("Cyrillic and a space, full path") << QStringLiteral("привет мир.cpp") << true;
        // Qt's own option words are file names here like any other.
        QTest::newRow("leading dash, Qt's option word") << QStringLiteral("-reverse") << false;
    }
    void opensFileInMaximizedWindow()
    {
        QFETCH(QString, name);
        QFETCH(bool, absolute);
        QTemporaryDir dir;
        TestFiles::write(dir.path() + QLatin1Char('/') + name, "int main() { return 0; }\n");
        const QString argument = absolute ? dir.path() + QLatin1Char('/') + name : name;
        auto tavo = X11Session::start(QStringLiteral(TAVO_EXE), {argument}, dir.path());
        const QString id = X11Session::waitForWindow(QLatin1Char('^') + QRegularExpression::escape(argument) + QLatin1Char('$'));
        QVERIFY2(!id.isEmpty(), "no window titled with the file's path");
        const QString state = X11Session::output(QStringLiteral("xprop"), {QStringLiteral("-id"), id, QStringLiteral("_NET_WM_STATE")});
        QVERIFY2(state.contains(QStringLiteral("_NET_WM_STATE_MAXIMIZED_HORZ")), qPrintable(state));
        X11Session::stop(*tavo);
    }

    // Through a symbolic link, the word list and settings are looked up beside the link's target:
    // a word list there that cannot be read brings up the error report.
    void programFolderFollowsLinks()
    {
        QTemporaryDir target, elsewhere;
        const QString exe = target.path() + QStringLiteral("/tavo");
        QVERIFY(QFile::copy(QStringLiteral(TAVO_EXE), exe));
        QVERIFY(QFile::setPermissions(exe, QFile::ReadOwner | QFile::ExeOwner | QFile::WriteOwner));
        QVERIFY(QFile::link(QStringLiteral("/proc/self/mem"), target.path() + QStringLiteral("/key_ccpp.ini")));
        const QString link = elsewhere.path() + QStringLiteral("/tavo");
        QVERIFY(QFile::link(exe, link));
        auto tavo = X11Session::start(link, {}, elsewhere.path());
        const QString report = X11Session::waitForWindow(QStringLiteral("^Ошибка$"));
        QVERIFY2(!report.isEmpty(), "the unreadable word list beside the target was not reported");
        X11Session::stop(*tavo);
    }

    // A pipe named on the command line is refused with the error report, as the open dialog
    // refuses it; the window comes up and nothing waits for a writer that never comes.
    void pipeOnCommandLineIsReported()
    {
        QTemporaryDir dir;
        const QString pipe = dir.path() + QStringLiteral("/f.cpp");
        QVERIFY(::mkfifo(QFile::encodeName(pipe).constData(), 0600) == 0);
        auto tavo = X11Session::start(QStringLiteral(TAVO_EXE), {pipe}, dir.path());
        QVERIFY2(!X11Session::waitForWindow(QStringLiteral("^Ошибка$")).isEmpty(), "the pipe was not reported");
        QVERIFY(!X11Session::waitForWindow(QStringLiteral("^Школьный редактор")).isEmpty());
        X11Session::stop(*tavo);
    }
};

QTEST_GUILESS_MAIN(TestMainWindowX11)
#include "tst_MainWindowX11.moc"
