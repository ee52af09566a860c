// The main window's command map as data: every button and menu item, the handler it runs, its guard.
#include "app/ErrorReport.h"
#include "editor/SynEdit.h"
#include "editor/SynEditLines.h"
#include "support/TestSupport.h"
#include "ui/Unit1.h"

#include <QAbstractButton>
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QSet>
#include <QTest>

using ErrorReport::Guard;

namespace {

// The handlers by name, so that a row reads as the window's handler table does.
const QHash<QString, TForm1::Handler> &handlers()
{
    // The table is built once on first use. Handlers are stored as member-function pointers, so a
    // row's name can be compared with the pointer a command holds.
    static const QHash<QString, TForm1::Handler> byName = {
        {"SpeedButton10Click", &TForm1::SpeedButton10Click},
        {"SpeedButton5Click", &TForm1::SpeedButton5Click},
        {"SpeedButton6Click", &TForm1::SpeedButton6Click},
        {"SpeedButton4Click", &TForm1::SpeedButton4Click},
        {"SpeedButton3Click", &TForm1::SpeedButton3Click},
        {"MenuItem25Click", &TForm1::MenuItem25Click},
        {"MenuItem1Click", &TForm1::MenuItem1Click},
        {"MenuItem2Click", &TForm1::MenuItem2Click},
        {"MenuItem3Click", &TForm1::MenuItem3Click},
        {"MenuItem4Click", &TForm1::MenuItem4Click},
        {"MenuItem5Click", &TForm1::MenuItem5Click},
        {"MenuItem34Click", &TForm1::MenuItem34Click},
        {"MenuItem6Click", &TForm1::MenuItem6Click},
        {"MenuItem48Click", &TForm1::MenuItem48Click},
        {"MenuItem49Click", &TForm1::MenuItem49Click},
        {"MenuItem50Click", &TForm1::MenuItem50Click},
        {"MenuItem51Click", &TForm1::MenuItem51Click},
        {"MenuItem52Click", &TForm1::MenuItem52Click},
        {"MenuItem53Click", &TForm1::MenuItem53Click},
        {"MenuItem54Click", &TForm1::MenuItem54Click},
        {"MenuItem55Click", &TForm1::MenuItem55Click},
        {"MenuItem56Click", &TForm1::MenuItem56Click},
        {"MenuItem57Click", &TForm1::MenuItem57Click},
        {"MenuItem12Click", &TForm1::MenuItem12Click},
        {"SpeedButton1Click", &TForm1::SpeedButton1Click},
        {"SpeedButton2Click", &TForm1::SpeedButton2Click},
        {"SpeedButton8Click", &TForm1::SpeedButton8Click},
        {"SpeedButton11Click", &TForm1::SpeedButton11Click},
        {"MenuItemCheckTestsClick", &TForm1::MenuItemCheckTestsClick},
        {"SpeedButton9Click", &TForm1::SpeedButton9Click},
        {"MenuItem45Click", &TForm1::MenuItem45Click},
        {"MenuItem58Click", &TForm1::MenuItem58Click},
        {"Button4Click", &TForm1::Button4Click},
        {"Button1Click", &TForm1::Button1Click},
        {"MenuItem44Click", &TForm1::MenuItem44Click},
        {"Button2Click", &TForm1::Button2Click},
        {"Button3Click", &TForm1::Button3Click},
        {"MenuItem46Click", &TForm1::MenuItem46Click},
        {"MenuItem47Click", &TForm1::MenuItem47Click},
    };
    return byName;
}

// A row pairs a control's object name with the name of the handler it must run and the guard it
// must run under. Several controls share one handler, and unlisted guards default to Report.
struct Row
{
    const char *trigger;
    const char *handler;
    Guard guard = Guard::Report;
};

// Toolbar, main menu and pop-up menu, in the order of the window's tables.
const Row kRows[] = {
    // Toolbar
    {"SpeedButton10", "SpeedButton10Click"},
    {"SpeedButton5", "SpeedButton5Click"},
    {"SpeedButton6", "SpeedButton6Click"},
    {"SpeedButton4", "SpeedButton4Click"},
    {"SpeedButton3", "SpeedButton3Click"},
    {"SpeedButton9", "SpeedButton9Click"},
    {"SpeedButton1", "SpeedButton1Click", Guard::Silent},
    {"SpeedButton8", "SpeedButton8Click"},
    {"SpeedButton2", "SpeedButton2Click", Guard::Silent},
    {"SpeedButton11", "SpeedButton11Click"},
    {"Button2", "Button2Click"},
    {"Button3", "Button3Click"},
    {"Button4", "Button4Click"},
    {"Button1", "Button1Click"},
    // "Файл"
    {"MenuItem14", "SpeedButton10Click"},
    {"MenuItem21", "SpeedButton5Click"},
    {"MenuItem22", "SpeedButton6Click"},
    {"MenuItem23", "SpeedButton4Click"},
    {"MenuItem24", "SpeedButton3Click"},
    {"MenuItem25", "MenuItem25Click"},
    // "Правка"
    {"MenuItem38", "MenuItem1Click"},
    {"MenuItem39", "MenuItem2Click"},
    {"MenuItem35", "MenuItem3Click"},
    {"MenuItem36", "MenuItem4Click"},
    {"MenuItem37", "MenuItem5Click"},
    {"MenuItem40", "MenuItem34Click"},
    {"MenuItem41", "MenuItem6Click"},
    // "Вставить"
    {"MenuItem48", "MenuItem48Click"},
    {"MenuItem49", "MenuItem49Click"},
    {"MenuItem50", "MenuItem50Click"},
    {"MenuItem51", "MenuItem51Click"},
    {"MenuItem52", "MenuItem52Click"},
    {"MenuItem53", "MenuItem53Click"},
    {"MenuItem54", "MenuItem54Click"},
    {"MenuItem55", "MenuItem55Click"},
    {"MenuItem56", "MenuItem56Click"},
    {"MenuItem57", "MenuItem57Click"},
    // "Запуск"
    {"MenuItem28", "SpeedButton1Click", Guard::Silent},
    {"MenuItem29", "SpeedButton8Click"},
    {"MenuItem30", "SpeedButton2Click", Guard::Silent},
    {"MenuItem31", "SpeedButton11Click"},
    {"MenuItemCheckTests", "MenuItemCheckTestsClick"},
    // "Сервис"
    {"MenuItem20", "SpeedButton9Click"},
    {"MenuItem45", "MenuItem45Click"},
    {"MenuItem58", "MenuItem58Click"},
    {"MenuItem26", "Button4Click"},
    {"MenuItem27", "Button1Click"},
    {"MenuItem44", "MenuItem44Click", Guard::OwnMessage},
    {"MenuItem42", "Button2Click"},
    {"MenuItem43", "Button3Click"},
    // "Справка"
    {"MenuItem46", "MenuItem46Click"},
    {"MenuItem47", "MenuItem47Click"},
    // Pop-up menu
    {"MenuItem3", "MenuItem3Click"},
    {"MenuItem4", "MenuItem4Click"},
    {"MenuItem5", "MenuItem5Click"},
    {"MenuItem34", "MenuItem34Click"},
    {"MenuItem6", "MenuItem6Click"},
    {"MenuItem32", "SpeedButton1Click", Guard::Silent},
    {"MenuItem9", "SpeedButton8Click"},
    {"MenuItem11", "SpeedButton2Click", Guard::Silent},
    {"MenuItem33", "SpeedButton11Click"},
    {"MenuItem1", "MenuItem1Click"},
    {"MenuItem2", "MenuItem2Click"},
    {"MenuItem12", "MenuItem12Click"},
    {"MenuItemCheckTestsPopup", "MenuItemCheckTestsClick"},
};

} // namespace

// One fixture serves every test here, so state carries over between tests. That is why the export
// test clears messages and reports first.
class TestCommandMap : public QObject
{
    Q_OBJECT
    std::unique_ptr<TavoFixture> m_app;

private slots:
    void initTestCase() { m_app = std::make_unique<TavoFixture>(); }
    void cleanupTestCase() { m_app.reset(); }

    // Each trigger runs its handler under its guard; a miswired, unwired or wrongly guarded row fails.
    void eachTrigger_data()
    {
        QTest::addColumn<QString>("handler");
        QTest::addColumn<int>("guard");
        // The data tag is the control's name, which eachTrigger reads back to find the control.
        for (const Row &row : kRows)
            QTest::newRow(row.trigger) << QString::fromLatin1(row.handler) << int(row.guard);
    }
    void eachTrigger()
    {
        QFETCH(QString, handler);
        QFETCH(int, guard);
        // The control is looked up by the data tag, so a name in the table that matches no control
        // fails here.
        const QObject *trigger = m_app->control(QString::fromLatin1(QTest::currentDataTag()));
        QVERIFY2(trigger, "no such control");
        // An empty result means the control is wired to no command at all.
        const std::optional<TForm1::Command> command = m_app->form()->commandOf(trigger);
        QVERIFY2(command, "runs no command");
        // The name is checked first, so that a misspelt handler name fails with that name shown.
        // Otherwise value would return a null pointer and the comparison would fail with no hint.
        QVERIFY2(handlers().contains(handler), qPrintable(handler));
        QVERIFY2(command->handler == handlers().value(handler), "runs another handler");
        QCOMPARE(int(command->guard), guard);
        // A command under OwnMessage must carry the exact message it shows in place of the
        // standard report.
        if (command->guard == Guard::OwnMessage)
            QCOMPARE(command->ownMessage, QStringLiteral("Ошибка при сохранении файла"));
    }

    // No other control of the window runs a command: separators, menus, the kind and the check boxes.
    void nothingElse()
    {
        QSet<QString> listed;
        for (const Row &row : kRows)
            listed << QString::fromLatin1(row.trigger);
        // Every action and button the window owns is collected, whether or not the table lists it.
        QList<QObject *> controls;
        for (QAction *a : m_app->form()->findChildren<QAction *>())
            controls << a;
        for (QAbstractButton *b : m_app->form()->findChildren<QAbstractButton *>())
            controls << b;
        // Requiring more controls than rows makes sure the search found something, so the loop
        // below cannot pass by checking nothing.
        QVERIFY(controls.size() > qsizetype(std::size(kRows)));
        for (const QObject *c : controls)
            if (!listed.contains(c->objectName()))
                QVERIFY2(!m_app->form()->commandOf(c), qPrintable(c->objectName()));
    }

    // The export's own message reaches the pupil through its guard when the page cannot be written.
    void exportFailureSpeaksForItself()
    {
        m_app->editor()->lines().setText("int x;\n");
        // The path the fixture's dialogs hand back is /dev/full, on which writes fail for lack of
        // space, so saving the page must fail.
        m_app->dialogs().htmlAnswers.push_back(QStringLiteral("/dev/full"));
        m_app->messages.clear();
        m_app->reports.clear();
        m_app->trigger("MenuItem44");
        // The guard shows only the command's own message and sends nothing to the standard report.
        QCOMPARE(m_app->messages, QStringList{QStringLiteral("Ошибка при сохранении файла")});
        QVERIFY(m_app->reports.isEmpty());
    }
};

// The window's tests need a full GUI application, unlike the toolchain suites.
QTEST_MAIN(TestCommandMap)
#include "tst_CommandMap.moc"
