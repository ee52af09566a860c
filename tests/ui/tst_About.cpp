// The About and Author windows: fixed texts, the version line and the participants copy.
#include "common/SharedState.h"
#include "support/TestSupport.h"
#include "ui/Unit1.h"
#include "ui/Unit5.h"
#include "ui/Unit6.h"

#include <QEvent>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

namespace {
// The participant lines after the first three are indented with these 33 spaces.
const QString kSpaces(33, QLatin1Char(' '));

// The control is looked up by object name. The result is null if no such child exists, so a wrong
// name fails the test at the call.
QPlainTextEdit *memo(QWidget *window, const char *name)
{
    return window->findChild<QPlainTextEdit *>(QString::fromLatin1(name));
}
QTabWidget *tabs()
{
    return Form5->findChild<QTabWidget *>();
}

// The activation event is sent synchronously, so the window's reaction to it, such as refilling
// its texts, has finished by the time this returns.
void activate(QWidget *window)
{
    QEvent event(QEvent::WindowActivate);
    QCoreApplication::sendEvent(window, &event);
}

// Both the participants memo of the About window and the Author window's memo must show exactly
// these six lines.
const QStringList participants()
{
    return {QStringLiteral("Координатор проекта - команда TAVO"),
            QStringLiteral("Программирование - команда TAVO"),
            QStringLiteral("Тестирование - команда TAVO"),
            kSpaces + QStringLiteral("команда TAVO"),
            kSpaces + QStringLiteral("пользователи TAVO"),
            kSpaces + QStringLiteral("сообщество TAVO")};
}
} // namespace

class TestAbout : public QObject
{
    Q_OBJECT
private slots:
    void fixedTexts()
    {
        TavoFixture app;
        QCOMPARE(Form5->windowTitle(), QStringLiteral("О проекте ZV"));
        QCOMPARE(Form5->maximumSize(), QSize(467, 315));
        QCOMPARE(memo(Form5, "Memo2")->toPlainText(),
                 QStringLiteral("TAVO\n \nTAVO - простой школьный редактор C/C++ файлов\n"
                                "Программа имеет версии для  ОС Windows, OC Linux"));
        QCOMPARE(memo(Form5, "Memo3")->toPlainText().split('\n'), participants());
        // Each memo must be disabled, so the pupil can read the texts but not change them.
        for (const char *name : {"Memo1", "Memo2", "Memo3"})
            QVERIFY2(!memo(Form5, name)->isEnabled(), name);
        const QStringList captions{tabs()->tabText(0), tabs()->tabText(1), tabs()->tabText(2)};
        QCOMPARE(captions, (QStringList{"Версия", "О проекте", "Участники"}));
        QCOMPARE(Form6->windowTitle(), QStringLiteral("Автор"));
        QVERIFY(!memo(Form6, "Memo1")->isEnabled());
        QVERIFY(memo(Form6, "Memo1")->toPlainText().isEmpty());
    }

    // However often the windows are activated, the version is one line and the list is not repeated.
    void refilledAtEveryActivation()
    {
        TavoFixture app;
        // Three rounds would show duplicated lines if activation appended text instead of
        // replacing it.
        for (int i = 0; i < 3; ++i) {
            activate(Form5);
            activate(Form6);
        }
        // TAVO_VERSION is joined to the surrounding literals at compile time. The line has two
        // spaces on each side.
        QCOMPARE(memo(Form5, "Memo1")->toPlainText(), QStringLiteral("  [Версия " TAVO_VERSION "]  "));
        QCOMPARE(memo(Form6, "Memo1")->toPlainText().split('\n'), participants());
    }

    // The first opening shows "О проекте"; later ones the tab chosen last time.
    void tabRemembered()
    {
        TavoFixture app;
        QList<int> shown;
        // The callback is queued before the menu item is triggered, so it runs once the event loop
        // turns while the window is open. The scope guard rejects the window even when a check
        // inside returns early.
        const auto openAbout = [&](int choose) {
            QTimer::singleShot(0, Form5, [&, choose] {
                const auto close = qScopeGuard([] { Form5->reject(); });
                // The check waits while processing events until the window is really active,
                // because the tab and texts are read from the window as it is shown.
                QTRY_VERIFY(Form5->isActiveWindow());
                shown << tabs()->currentIndex();
                QCOMPARE(memo(Form5, "Memo1")->toPlainText(), VersionText);
                if (choose >= 0)
                    tabs()->setCurrentIndex(choose);
            });
            app.trigger("MenuItem46");
        };
        // The first opening must show tab 1 and then switches to tab 2. The second opening changes
        // nothing, so the two recorded indices are 1 and 2.
        openAbout(2);
        openAbout(-1);
        QCOMPARE(shown, (QList<int>{1, 2}));
    }

    void authorShownFromMainWindow()
    {
        TavoFixture app;
        QStringList seen;
        // The window is opened twice, and each opening overwrites seen. The check therefore
        // applies to the text of the second opening.
        for (int i = 0; i < 2; ++i) {
            QTimer::singleShot(0, Form6, [&] {
                const auto close = qScopeGuard([] { Form6->reject(); });
                QTRY_VERIFY(Form6->isActiveWindow());
                seen = memo(Form6, "Memo1")->toPlainText().split('\n');
            });
            app.trigger("MenuItem47");
        }
        QCOMPARE(seen, participants());
    }
};

QTEST_MAIN(TestAbout)
#include "tst_About.moc"
