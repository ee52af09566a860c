// The real tavo on a real X server: work typed and never saved comes back after SIGKILL and after
// closing the window, and a pupil who saved is asked nothing.
#include "documents/RecoveryStore.h"
#include "support/TestSupport.h"
#include "support/X11Session.h"

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>

namespace {

const QString kMainTitle = QStringLiteral("^Школьный редактор");
const QString kDialogTitle = QStringLiteral("^Восстановление$");

QString xdotool(const QStringList &arguments)
{
    return X11Session::output(QStringLiteral("xdotool"), arguments);
}

void focus(const QString &window)
{
    xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), window});
    QTest::qWait(200);
}

void keys(const QStringList &names)
{
    xdotool(QStringList{QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("80")} + names);
    QTest::qWait(300);
}

// Types text as a keyboard would; "\n" is the Enter key (xdotool's type sends no Return for it).
// Latin text is typed as it stands; Russian letters key by key with the Russian layout active, as
// a pupil types them (letters that the active layout lacks may be lost by xdotool's own mapping).
// Slowly: for a letter that the layout lacks, xdotool changes the key map first, and a letter
// typed before the program has seen the change is lost.
void typeText(const QString &text)
{
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i > 0)
            keys({QStringLiteral("Return")});
        const QString &line = lines[i];
        for (qsizetype from = 0; from < line.size();) {
            const bool russian = !X11Session::cyrillicKeysym(line[from]).isEmpty();
            qsizetype to = from;
            while (to < line.size() && !X11Session::cyrillicKeysym(line[to]).isEmpty() == russian)
                ++to;
            if (russian) {
                X11Session::RussianLayout layout;
                QStringList names;
                for (qsizetype k = from; k < to; ++k)
                    names << X11Session::cyrillicKeysym(line[k]);
                xdotool(QStringList{QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("100")} + names);
            } else {
                xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("100"), line.mid(from, to - from)});
            }
            from = to;
        }
    }
    QTest::qWait(300);
}

// An item of the menu "Файл" from the keyboard: F10 and Down open it on its first item, "first.cpp";
// each further Down goes one item on, over the separators.
void fileMenu(int item)
{
    // One key at a time: keys that come before the menu is up are lost.
    const auto key = [](const char *name) {
        xdotool({QStringLiteral("key"), QString::fromLatin1(name)});
        QTest::qWait(150);
    };
    key("F10");
    for (int i = 0; i <= item; ++i)
        key("Down");
    key("Return");
    QTest::qWait(300);
}

// "Сохранить"
void saveThroughMenu()
{
    fileMenu(3);
}

// "Закрыть"
void closeThroughMenu()
{
    fileMenu(5);
}

// True once the program has ended; the test's own waits may have seen it end already.
bool ended(QProcess &program)
{
    return program.state() == QProcess::NotRunning || program.waitForFinished(10000);
}

} // namespace

class TestProgramRecovery : public QObject
{
    Q_OBJECT
    QTemporaryDir m_state;
    QTemporaryDir m_work;

    QString recoveryDir() const { return m_state.path() + QStringLiteral("/tavo/recovery"); }
    QStringList copies() const
    {
        return QDir(recoveryDir()).entryList({QStringLiteral("*.copy")}, QDir::Files);
    }

    // Starts tavo (with file, when given) and waits until its window has the keyboard.
    std::unique_ptr<QProcess> startTavo(const QString &file, QString *window)
    {
        auto tavo = X11Session::start(QStringLiteral(TAVO_EXE),
                                      file.isEmpty() ? QStringList{} : QStringList{file}, m_work.path());
        *window = X11Session::waitForWindow(file.isEmpty() ? kMainTitle : QRegularExpression::escape(file));
        if (!window->isEmpty())
            focus(*window);
        return tavo;
    }

    // Starts tavo again: the question comes up, "Восстановить" is the default button. The restored
    // document is closed at once through the menu, which leaves its copy: the editor's bytes.
    QByteArray restoreAndRead()
    {
        auto tavo = X11Session::start(QStringLiteral(TAVO_EXE), {}, m_work.path());
        const QString dialog = X11Session::waitForWindow(kDialogTitle);
        if (dialog.isEmpty()) {
            X11Session::stop(*tavo);
            QTest::qFail("no recovery question at start-up", __FILE__, __LINE__);
            return {};
        }
        focus(dialog);
        keys({QStringLiteral("Return")});
        const QString window = X11Session::waitForWindow(kMainTitle + QStringLiteral("|") +
                                                         QRegularExpression::escape(m_work.path()));
        focus(window);
        closeThroughMenu();
        if (!ended(*tavo)) {
            X11Session::stop(*tavo);
            QTest::qFail("tavo did not close through the menu", __FILE__, __LINE__);
            return {};
        }
        if (copies().size() != 1) {
            QTest::qFail(qPrintable(QStringLiteral("copies: %1").arg(copies().join(' '))), __FILE__,
                         __LINE__);
            return {};
        }
        const auto copy = RecoveryStore::read(recoveryDir() + QLatin1Char('/') + copies().constFirst());
        return copy ? copy->text : QByteArray("(damaged)");
    }

private slots:
    void initTestCase()
    {
        if (!X11Session::available())
            QFAIL("these tests need an X server in DISPLAY (scripts/test.sh starts Xvfb)");
        // The real program keeps its copies here, never in the real ~/.local/state.
        qputenv("XDG_STATE_HOME", QFile::encodeName(m_state.path()));
    }
    void init() { QDir(recoveryDir()).removeRecursively(); }

    // Typed, then the plug pulled: the next start gives back every byte.
    void killedWhileTyping_data()
    {
        QTest::addColumn<bool>("withFile");
        QTest::newRow("new document") << false;
        QTest::newRow("opened file") << true;
    }
    void killedWhileTyping()
    {
        QFETCH(bool, withFile);
        const QString file = withFile ? m_work.path() + QStringLiteral("/урок 1.cpp") : QString();
        const QByteArray original = withFile ? QByteArray("int main()\nreturn 0;\n") : QByteArray();
        if (withFile)
            TestFiles::write(file, original);
        QString window;
        auto tavo = startTavo(file, &window);
        QVERIFY(!window.isEmpty());
        typeText(QStringLiteral("int x = 42;\n// привет\n"));
        // The copy is written about two seconds after typing stops.
        QTest::qWait(3500);
        ::kill(pid_t(tavo->processId()), SIGKILL);
        tavo->waitForFinished();

        const QByteArray expected = "int x = 42;\n// привет\n" + (withFile ? original : QByteArray("\n"));
        QCOMPARE(restoreAndRead(), expected);
        if (withFile)
            QCOMPARE(TestFiles::read(file), original);
    }

    // Closed without saving, or ended by the session (a logout sends SIGTERM): nothing was asked,
    // and the next start brings the changes back at once, before the quiet time had passed.
    void closedWithChanges_data()
    {
        QTest::addColumn<bool>("byLogout");
        QTest::newRow("window closed through the menu") << false;
        QTest::newRow("SIGTERM, as at logout") << true;
    }
    void closedWithChanges()
    {
        QFETCH(bool, byLogout);
        QString window;
        auto tavo = startTavo({}, &window);
        QVERIFY(!window.isEmpty());
        typeText(QStringLiteral("int y;"));
        if (byLogout)
            tavo->terminate();
        else
            closeThroughMenu();
        QVERIFY2(ended(*tavo), "the program did not end at once");
        QCOMPARE(tavo->exitStatus(), QProcess::NormalExit);
        QCOMPARE(restoreAndRead(), QByteArray("int y;\n"));
    }

    // Typed, saved, closed, started again: no question and no copy left.
    void savedIsNeverAsked()
    {
        const QString file = m_work.path() + QStringLiteral("/saved.cpp");
        TestFiles::write(file, "int a;\n");
        QString window;
        auto tavo = startTavo(file, &window);
        QVERIFY(!window.isEmpty());
        typeText(QStringLiteral("int b;\n"));
        QTest::qWait(3000);
        saveThroughMenu();
        QTRY_COMPARE_WITH_TIMEOUT(TestFiles::read(file), QByteArray("int b;\nint a;\n"), 5000);
        closeThroughMenu();
        QVERIFY(ended(*tavo));
        QVERIFY2(copies().isEmpty(), qPrintable(copies().join(' ')));

        auto again = startTavo({}, &window);
        QVERIFY(!window.isEmpty());
        QVERIFY(X11Session::waitForWindow(kDialogTitle, 2000).isEmpty());
        X11Session::stop(*again);
    }
};

QTEST_GUILESS_MAIN(TestProgramRecovery)
#include "tst_ProgramRecovery.moc"
