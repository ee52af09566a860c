// On a real X server, the pupil opens "Запуск", chooses "Проверить на тестах" and reads the verdicts.
#include "support/TestSupport.h"
#include "support/X11Session.h"
#include "ui/Unit1.h"

#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QTreeWidget>

namespace {

// Doubles its number; zero is divided by.
const QByteArray kDoubler = "#include <iostream>\n"
                            "int main() {\n"
                            "    int n = 0;\n"
                            "    std::cin >> n;\n"
                            "    volatile int zero = 0;\n"
                            "    if (n == 0) return 10 / zero;\n"
                            "    std::cout << n * 2 << std::endl;\n"
                            "}\n";

} // namespace

// One case drives the real main window. m_config lives as long as the test object, so every
// setting read during the run comes from this fresh directory.
class TestCheckTestsX11 : public QObject
{
    Q_OBJECT
    QTemporaryDir m_config;

private slots:
    void initTestCase()
    {
        // Missing X stops the whole run with a failure, not a skip.
        if (!X11Session::available())
            QFAIL("these tests need an X server in DISPLAY (scripts/test.sh starts Xvfb)");
        // The time limit is the default one, whatever the user running the tests has chosen.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_config.path()));
    }

    // Each test pair checks kDoubler differently. prog gives 2 and expects 4, which matches.
    // prog.1 gives 3 and expects 7, but the program prints 6, so the answer is wrong. prog.tests/1
    // gives 0, which makes the program divide by zero. So exactly 1 of 3 passes.
    void menuItemRunsThreeTests()
    {
        TavoFixture app;
        const QString dir = app.workDir() + "/lesson";
        app.openDocument(dir + "/prog.cpp", kDoubler);
        TestFiles::write(dir + "/prog.in", "2\n");
        TestFiles::write(dir + "/prog.out", "4\n");
        TestFiles::write(dir + "/prog.1.in", "3\n");
        TestFiles::write(dir + "/prog.1.out", "7\n");
        TestFiles::write(dir + "/prog.tests/1.in", "0\n");
        TestFiles::write(dir + "/prog.tests/1.out", "0\n");
        TForm1 *form = app.form();
        form->show();
        form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form));

        // The last item of the open "Запуск" menu, chosen with the keyboard.
        auto *bar = form->findChild<QMenuBar *>("MainMenu1");
        auto *menu = form->findChild<QMenu *>("MenuItem17");
        // Making the menu's action active on the bar is what opens the "Запуск" menu, so keyboard
        // events then reach it.
        bar->setActiveAction(menu->menuAction());
        QTRY_VERIFY(menu->isVisible());
        // The check item must stay last in the menu, or this comparison fails before anything is
        // clicked.
        QAction *check = menu->actions().constLast();
        QCOMPARE(check->text(), QStringLiteral("Проверить на тестах"));
        menu->setActiveAction(check);
        QTest::keyClick(menu, Qt::Key_Return);

        auto *list = form->findChild<QTreeWidget *>("CheckTestsResults");
        QVERIFY(list);
        QVERIFY(list->isVisible());
        auto *progress = form->findChild<QLabel *>("CheckTestsProgress");
        // Verdicts arrive asynchronously, so the label is polled for up to 60 seconds instead of
        // being read once.
        QTRY_COMPARE_WITH_TIMEOUT(progress->text(), QStringLiteral("Пройдено тестов: 1 из 3"), 60000);
        QStringList rows;
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            rows << list->topLevelItem(i)->text(0) + " | " + list->topLevelItem(i)->text(1);
        // Rows are expected in the order prog, prog.1, prog.tests/1, with the test name in column
        // 0 and the verdict in column 1.
        QCOMPARE(rows, (QStringList{"prog | Верно", "prog.1 | Неверный ответ",
                                    "prog.tests/1 | Ошибка выполнения: деление на ноль"}));
        // The status bar must show the same summary as the progress label.
        QCOMPARE(form->statusText(), QStringLiteral("Пройдено тестов: 1 из 3"));
        QVERIFY(app.reports.isEmpty());
    }
};

QTEST_MAIN(TestCheckTestsX11)
#include "tst_CheckTestsX11.moc"
