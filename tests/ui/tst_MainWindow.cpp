// The main window as laid out: its controls, both menus, their names, texts and initial state.
#include "support/TestSupport.h"
#include "editor/SynEdit.h"
#include "editor/SynEditLines.h"
#include "ui/Unit1.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QRadioButton>
#include <QSplitter>
#include <QStatusBar>
#include <QTest>

// The layout tests share one window created in initTestCase; keyboardReachesEverything builds its
// own fixture for its focus checks.
class TestMainWindow : public QObject
{
    Q_OBJECT
private:
    // Created before the first test slot runs and destroyed after the last, so every layout check
    // sees the same window.
    std::unique_ptr<TavoFixture> m_app;
    // Finds any descendant of the main window by object name and type, returning null when none
    // matches; toolbar checks that result with QVERIFY before using it.
    template <typename T> T *child(const QString &name) const { return m_app->form()->findChild<T *>(name); }

    // Item names of a menu from top to bottom, a separator as "-name".
    static QStringList itemsOf(const QMenu *menu)
    {
        QStringList items;
        // For example, a separator named Separator1 gives "-Separator1", and the open item gives
        // "MenuItem22=Открыть".
        for (const QAction *a : menu->actions())
            items << (a->isSeparator() ? QLatin1Char('-') + a->objectName()
                                       : a->objectName() + QLatin1Char('=') + a->text());
        return items;
    }

private slots:
    void initTestCase() { m_app = std::make_unique<TavoFixture>(); }
    void cleanupTestCase() { m_app.reset(); }

    void toolbar_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("left");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("hint");
        // Every field is kept as a string so that one table can hold them all; the left edge is
        // converted with toInt when the row is added.
        const char *rows[][4] = {
            {"SpeedButton10", "8", "", "Шаблон программы"},
            {"SpeedButton5", "40", "", "Шаблон программы"},
            {"SpeedButton6", "80", "", "Открыть"},
            {"SpeedButton4", "112", "", "Сохранить файл"},
            {"SpeedButton3", "144", "", "Сохранить как"},
            {"SpeedButton9", "184", "", "Настройка"},
            {"SpeedButton1", "224", "", "Компилировать"},
            {"SpeedButton8", "256", "", "Компилировать с помощью sh-файла"},
            {"SpeedButton2", "296", "", "Запустить"},
            {"SpeedButton11", "328", "", "Запустить с помощью sh-файла"},
            {"RadioButton1", "365", "С", "Файл СИ"},
            {"RadioButton2", "365", "С++", "Файл С++"},
            {"RadioButton3", "400", ".h", "Заголовочный файл"},
            {"CheckBox1", "450", "Очистить", "Очистить от отладочной информации"},
            {"CheckBox2", "450", "Сжать", "Сжать программу архиватором upx"},
            {"Button2", "536", "F+", "Увеличить шрифт"},
            {"Button3", "536", "F-", "Уменьшить шрифр"},
        };
        // Each row is named by the control it checks, so a failure names that control.
        for (const auto &r : rows)
            QTest::newRow(r[0]) << QString::fromUtf8(r[0]) << QByteArray(r[1]).toInt() << QString::fromUtf8(r[2])
                                << QString::fromUtf8(r[3]);
    }
    void toolbar()
    {
        QFETCH(QString, name);
        QFETCH(int, left);
        QFETCH(QString, text);
        QFETCH(QString, hint);
        // QAbstractButton covers the picture buttons, radio buttons, check boxes and push buttons
        // in the table alike.
        auto *control = child<QAbstractButton>(name);
        QVERIFY(control);
        // x() is measured from the control's parent, not from the window.
        QCOMPARE(control->x(), left);
        QCOMPARE(control->text(), text);
        QCOMPARE(control->toolTip(), hint);
        // Only the SpeedButton rows are picture buttons; the others show text.
        if (name.startsWith(QLatin1String("SpeedButton"))) {
            // Picture buttons: no text, 30 × 30, named for screen readers by their hint.
            QCOMPARE(control->size(), QSize(30, 30));
            QVERIFY(!control->icon().isNull());
            QCOMPARE(control->accessibleName(), hint);
        }
    }

    void initialState()
    {
        TForm1 *form = m_app->form();
        QCOMPARE(form->windowTitle(), QStringLiteral("Школьный редактор файлов (С++,  С, h)"));
        QVERIFY(!form->windowIcon().isNull());
        // A fresh window starts as C++, with CheckBox1 checked and CheckBox2 not.
        QCOMPARE(form->sourceKind(), SourceKind::Cpp);
        QVERIFY(child<QCheckBox>("CheckBox1")->isChecked());
        QVERIFY(!child<QCheckBox>("CheckBox2")->isChecked());
        QCOMPARE(form->statusText(), QString());
        // At start, keyboard focus is in the editor.
        QCOMPARE(form->focusWidget(), static_cast<QWidget *>(form->editor()));
        QVERIFY(child<QStatusBar>("StatusBar1"));
        QVERIFY(child<QSplitter>("Splitter1"));
        QCOMPARE(child<QLabel>("Label1")->toolTip(), QString());
        // The two conversion buttons stay hidden; their menu items remain.
        for (const char *hidden : {"Button4", "Button1"}) {
            QVERIFY(child<QAbstractButton>(hidden));
            QVERIFY(child<QAbstractButton>(hidden)->isHidden());
        }
        // The hidden buttons keep their texts and hints.
        QCOMPARE(child<QAbstractButton>("Button4")->text(), QStringLiteral("Из CP866 в UTF8"));
        QCOMPARE(child<QAbstractButton>("Button1")->toolTip(), QStringLiteral("Из кодировки CP1251 в кодировку UTF8"));
    }

    void mainMenu()
    {
        QMenuBar *bar = child<QMenuBar>("MainMenu1");
        QVERIFY(bar);
        QStringList menus;
        // Each top-level action carries its menu, and the menu's object name, not the action's, is
        // paired with the title.
        for (QAction *a : bar->actions())
            menus << a->menu()->objectName() + QLatin1Char('=') + a->text();
        QCOMPARE(menus, QStringList({"MenuItem13=Файл", "MenuItem15=Правка", "MenuItem16=Вставить",
                                     "MenuItem17=Запуск", "MenuItem18=Сервис", "MenuItem19=Справка"}));
        QCOMPARE(itemsOf(child<QMenu>("MenuItem13")),
                 QStringList({"MenuItem14=first.cpp", "-Separator1", "MenuItem21=Создать", "MenuItem22=Открыть",
                              "MenuItem23=Сохранить", "MenuItem24=Сохранить Как", "-Separator2",
                              "MenuItem25=Закрыть"}));
        QCOMPARE(itemsOf(child<QMenu>("MenuItem15")),
                 QStringList({"MenuItem38=Отменить", "MenuItem39=Повторить", "-Separator7", "MenuItem35=Вырезать",
                              "MenuItem36=Копировать", "MenuItem37=Вставить", "MenuItem40=Удалить", "-Separator8",
                              "MenuItem41=Выделить Все"}));
        QCOMPARE(itemsOf(child<QMenu>("MenuItem16")),
                 QStringList({"MenuItem48=#include <iostream>", "MenuItem49=#include <stdio.h>", "-Separator11",
                              "MenuItem50=using namespace std;", "-Separator12", "MenuItem51=Main()", "-Separator13",
                              "MenuItem52=IF", "MenuItem53=IF ELSE", "-Separator14", "MenuItem54=FOR ",
                              "MenuItem55=WHILE", "MenuItem56=DO WHILE", "-Separator15",
                              "MenuItem57=Одномерный массив"}));
        QCOMPARE(itemsOf(child<QMenu>("MenuItem17")),
                 QStringList({"MenuItem28=Компилировать", "MenuItem29=Компилировать с помощью sh-файла",
                              "-Separator4", "MenuItem30=Запустить", "MenuItem31=Запустить с помощью sh-файла",
                              "MenuItemCheckTests=Проверить на тестах"}));
        QCOMPARE(itemsOf(child<QMenu>("MenuItem18")),
                 QStringList({"MenuItem20=Настройка", "MenuItem45=Список ключевых слов",
                              "MenuItem58=Создать ярлык для запуска", "-Separator3", "MenuItem26=Из CP866 в UTF8",
                              "MenuItem27=Из CP1251 в UTF8", "-Separator10", "MenuItem44=Экспорт в html",
                              "-Separator9", "MenuItem42=Увеличить шрифт", "MenuItem43=Уменьшить шрифр"}));
        QCOMPARE(itemsOf(child<QMenu>("MenuItem19")),
                 QStringList({"MenuItem46=О программе TAVO", "MenuItem47=Автор"}));
        // MenuItem42 and MenuItem43 are the font size items, on Ctrl+Plus and Ctrl+Minus.
        QCOMPARE(child<QAction>("MenuItem42")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Plus));
        QCOMPARE(child<QAction>("MenuItem43")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Minus));
    }

    // Without a mouse: Ctrl+Tab leads out of the text to the toolbar and back, F10 opens the menu.
    void keyboardReachesEverything()
    {
        TavoFixture app;
        TForm1 *form = app.form();
        form->show();
        form->activateWindow();
        // Key clicks change focus only in an active window, so the test waits until the window is
        // active.
        QVERIFY(QTest::qWaitForWindowActive(form));
        QWidget *editor = form->editor();
        editor->setFocus();
        // Ctrl+Tab moves focus out of the editor.
        QTest::keyClick(editor, Qt::Key_Tab, Qt::ControlModifier);
        QWidget *next = QApplication::focusWidget();
        QVERIFY(next && next != editor);
        // Tab through the toolbar comes round to the text again.
        for (int i = 0; i < 40 && QApplication::focusWidget() != editor; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), editor);
        // Ctrl+Shift+Tab arrives as Backtab and must also move focus out of the editor.
        QTest::keyClick(editor, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
        QVERIFY(QApplication::focusWidget() != editor);
        editor->setFocus();
        // None of the Tab keystrokes was typed into the text; the document is still empty.
        QCOMPARE(form->editor()->lines().text(), QByteArray());

        // F10 opens the File menu; QTRY_VERIFY keeps polling because the popup only appears once
        // events are processed.
        QTest::keyClick(editor, Qt::Key_F10);
        QMenu *file = form->findChild<QMenu *>(QStringLiteral("MenuItem13"));
        QTRY_VERIFY(file->isVisible());
        // The menu is closed so that its popup does not outlive this test.
        file->close();
    }

    void popupMenu()
    {
        // The separators named MenuItem10, MenuItem7 and MenuItem8 appear as "-MenuItem…" under
        // itemsOf's rule.
        QCOMPARE(itemsOf(child<QMenu>("PopupMenu1")),
                 QStringList({"MenuItem3=Вырезать", "MenuItem4=Копировать", "MenuItem5=Вставить",
                              "MenuItem34=Удалить", "-Separator6", "MenuItem6=Выделить Всё", "-MenuItem10",
                              "MenuItem32=Компилировать", "MenuItem9=Компилировать с помощью sh-файла",
                              "-Separator5", "MenuItem11=Запустить", "MenuItem33=Запустить с помощью sh-файла",
                              "-MenuItem7", "MenuItem1=Отменить", "MenuItem2=Повторить", "-MenuItem8",
                              "MenuItem12=Остановить программу при закрытии",
                              "MenuItemCheckTestsPopup=Проверить на тестах"}));
        // Every item with a command shows a picture.
        for (QAction *a : child<QMenu>("PopupMenu1")->actions())
            QVERIFY(a->isSeparator() || !a->icon().isNull());
    }
};

// QTEST_MAIN builds the application and runs the slots in declaration order, with initTestCase
// before the first test and cleanupTestCase after the last.
QTEST_MAIN(TestMainWindow)
#include "tst_MainWindow.moc"
