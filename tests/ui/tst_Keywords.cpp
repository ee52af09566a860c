// The keyword window: reload on activation, sort, add, delete, search, save and exit.
#include "app/ErrorReport.h"
#include "common/SharedState.h"
#include "editor/SynCompletion.h"
#include "editor/SynEdit.h"
#include "support/TestSupport.h"
#include "ui/Unit1.h"
#include "ui/Unit4.h"

#include <QDir>
#include <QEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>
#include <QTimer>
#include <sys/stat.h>

namespace {
using Files = QList<std::pair<QString, QByteArray>>;

QListWidget *list()
{
    return Form4->findChild<QListWidget *>(QStringLiteral("ListBox1"));
}
QLineEdit *edit()
{
    return Form4->findChild<QLineEdit *>(QStringLiteral("Edit1"));
}

QStringList entries()
{
    QStringList words;
    for (int i = 0; i < list()->count(); ++i)
        words << list()->item(i)->text();
    return words;
}

// The selected entry's row, or -1.
int selectedRow()
{
    const QList<QListWidgetItem *> selected = list()->selectedItems();
    return selected.isEmpty() ? -1 : list()->row(selected.first());
}

void activate()
{
    QEvent event(QEvent::WindowActivate);
    QCoreApplication::sendEvent(Form4, &event);
}

// Presses a button of the keyword window, which runs its handler under the window's guard.
void press(const char *button)
{
    Form4->findChild<QPushButton *>(QString::fromLatin1(button))->click();
}

void add(const QString &word)
{
    edit()->setText(word);
    press("Button3");
}
} // namespace

class TestKeywords : public QObject
{
    Q_OBJECT
private slots:
    void loadedAtStartAndActivation()
    {
        TavoFixture app({}, Files{{"key_ccpp.ini", "int\n\nfor\n"}});
        QCOMPARE(app.editor()->completion().ItemList, (QStringList{"int", "", "for"}));
        activate();
        QCOMPARE(entries(), (QStringList{"int", "", "for"}));
    }

    // Returning to the window reads the file again only while the list holds no unsaved edits:
    // words added, deleted or sorted stay until they are saved.
    void activationKeepsUnsavedEdits_data()
    {
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QStringList>("edited");
        QTest::newRow("added") << "Button3" << QStringList{"int", "while"};
        QTest::newRow("deleted") << "Button4" << QStringList{"while"};
        QTest::newRow("sorted") << "Button1" << QStringList{"int", "while"};
    }
    void activationKeepsUnsavedEdits()
    {
        QFETCH(QString, edit);
        QFETCH(QStringList, edited);
        TavoFixture app({}, Files{{"key_ccpp.ini", "int\n"}});
        activate();
        // Unedited, the list follows the file.
        TestFiles::write(app.programDir() + "key_ccpp.ini", "int\nwhile\n");
        activate();
        QCOMPARE(entries(), (QStringList{"int", "while"}));
        if (edit == QLatin1String("Button3")) {
            TestFiles::write(app.programDir() + "key_ccpp.ini", "int\n");
            activate();
            add("while");
        } else {
            Form4->findChild<QListWidget *>("ListBox1")->setCurrentRow(0);
            press(qPrintable(edit));
        }
        TestFiles::write(app.programDir() + "key_ccpp.ini", "other\n");
        activate();
        QCOMPARE(entries(), edited);
        // Saved, the list is the file again, and follows it once more.
        press("Button2");
        TestFiles::write(app.programDir() + "key_ccpp.ini", "other\n");
        activate();
        QCOMPARE(entries(), QStringList{"other"});
    }

    // A save that fails is reported, and the activation that follows its report keeps the words.
    void failedSaveKeepsAddedWords()
    {
        TavoFixture app({}, Files{{"key_ccpp.ini", "int\n"}});
        activate();
        add("while");
        // Neither the program folder nor the user's own folder takes the list.
        const QString own = app.userDir() + "/XDG_CONFIG_HOME/tavo";
        QVERIFY(QDir().mkpath(own));
        QVERIFY(::chmod(QFile::encodeName(app.userDir()).constData(), 0755) == 0);
        if (!nobodyCanReach(own))
            QSKIP("the folders above the test's own are closed to other users");
        {
            LockedFolder locked(app.programDir());
            press("Button2");
            activate();
        }
        QCOMPARE(app.reports.size(), 1);
        QVERIFY(app.reports.first().contains("key_ccpp.ini"));
        QCOMPARE(entries(), (QStringList{"int", "while"}));
    }

    void sortThenAddInPlace()
    {
        TavoFixture app({}, Files{{"key_ccpp.ini", "b\nA\nc\n"}});
        activate();
        press("Button1");
        QCOMPARE(entries(), (QStringList{"A", "b", "c"}));
        add("B");
        const int b = int(entries().indexOf("B"));
        QVERIFY2(b == 1 || b == 2, qPrintable(entries().join(',')));
        QCOMPARE(entries().last(), QStringLiteral("c"));
        press("Button1"); // again: nothing changes
        QCOMPARE(entries().size(), 4);
        QCOMPARE(TestFiles::read(app.programDir() + "key_ccpp.ini"), QByteArray("b\nA\nc\n"));
        // The flag stays on: a reload, once the edits are saved, comes sorted.
        press("Button2");
        TestFiles::write(app.programDir() + "key_ccpp.ini", "Zed\napple\n");
        activate();
        QCOMPARE(entries(), (QStringList{"apple", "Zed"}));
    }

    void addWithoutChecks()
    {
        TavoFixture app({}, Files{{"key_ccpp.ini", "int\n"}});
        activate();
        add("");
        add("int");
        QCOMPARE(entries(), (QStringList{"int", "", "int"}));
        QCOMPARE(edit()->text(), QStringLiteral("int"));
    }

    void remove()
    {
        TavoFixture app({}, Files{{"key_ccpp.ini", "a\nb\nc\n"}});
        activate();
        press("Button4"); // nothing selected
        QCOMPARE(entries().size(), 3);
        list()->setCurrentRow(1);
        press("Button4");
        QCOMPARE(entries(), (QStringList{"a", "c"}));
    }

    // Every keystroke searches: only a whole entry matches, letter case ignored.
    void searchOnTyping_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("row");
        QTest::newRow("FOR finds for") << "FOR" << 1;
        QTest::newRow("fo finds nothing") << "fo" << -1;
        QTest::newRow("first of equal entries") << "int" << 0;
        QTest::newRow("more than an entry") << "fork" << -1;
    }
    void searchOnTyping()
    {
        QFETCH(QString, typed);
        QFETCH(int, row);
        TavoFixture app({}, Files{{"key_ccpp.ini", "int\nfor\nINT\n"}});
        activate();
        list()->setCurrentRow(2); // a selection made before is cleared when nothing matches
        QTest::keyClicks(edit(), typed);
        QCOMPARE(selectedRow(), row);
    }

    void searchButtonAndCyrillic()
    {
        TavoFixture app({}, Files{{"key_ccpp.ini", "int\nЦикл\n"}});
        activate();
        edit()->setText(QStringLiteral("цИКЛ"));
        QCOMPARE(selectedRow(), 1);
        list()->clearSelection();
        press("Button6");
        QCOMPARE(selectedRow(), 1);
    }

    // "Сохранить" writes the window's list with LF only, in the encoding the file was read in.
    void save_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QByteArray>("after");
        QTest::newRow("CR LF, no final end") << QByteArray("int\r\nfor") << QByteArray("int\nfor\nwhile\n");
        QTest::newRow("UTF-8 mark") << QByteArray("\xEF\xBB\xBFint\n")
                                    << QByteArray("\xEF\xBB\xBFint\nwhile\n");
        QTest::newRow("UTF-16 LE mark")
            << QByteArray("\xFF\xFEi\0\n\0", 6) << QByteArray("\xFF\xFEi\0\n\0w\0h\0i\0l\0e\0\n\0", 18);
    }
    void save()
    {
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, after);
        TavoFixture app({}, Files{{"key_ccpp.ini", before}});
        QDir::setCurrent(app.workDir());
        const QStringList completion = app.editor()->completion().ItemList;
        activate();
        add("while");
        press("Button2");
        QCOMPARE(TestFiles::read(app.programDir() + "key_ccpp.ini"), after);
        QCOMPARE(app.editor()->completion().ItemList, completion);
    }

    // "Выход" takes the completion words from the file, not from the window's list.
    void exitReloadsCompletionFromFile()
    {
        TavoFixture app({}, Files{{"key_ccpp.ini", "int\n"}});
        Form4->show();
        activate();
        add("unsaved");
        TestFiles::write(app.programDir() + "key_ccpp.ini", "for\r\nwhile");
        press("Button5");
        QCOMPARE(app.editor()->completion().ItemList, (QStringList{"for", "while"}));
        QVERIFY(!Form4->isVisible());
    }

    // "Выход" that cannot read the file is reported once, not again when its report closes and
    // the window is activated again; the window stays open.
    void exitWithoutFileStaysOpen()
    {
        TavoFixture app({}, Files{{"key_ccpp.ini", "int\n"}});
        Form4->show();
        activate();
        QFile::remove(app.programDir() + "key_ccpp.ini");
        press("Button5");
        activate();
        QCOMPARE(app.reports.size(), 1);
        QVERIFY(app.reports.first().contains("key_ccpp.ini"));
        QCOMPARE(app.editor()->completion().ItemList, QStringList{"int"});
        QVERIFY(Form4->isVisible());
    }

    // A missing file is reported once while the window stays open, not at every return to it.
    void missingFileReportedOnce()
    {
        TavoFixture app({}, Files{{"key_ccpp.ini", "int\n"}});
        Form4->show();
        activate();
        QFile::remove(app.programDir() + "key_ccpp.ini");
        activate();
        activate();
        QCOMPARE(app.reports.size(), 1);
        QVERIFY(app.reports.first().contains("key_ccpp.ini"));
        QCOMPARE(entries(), QStringList{"int"});
        Form4->hide();
        Form4->show();
        activate();
        QCOMPARE(app.reports.size(), 2);
        TestFiles::write(app.programDir() + "key_ccpp.ini", "for\n");
        activate();
        QCOMPARE(entries(), QStringList{"for"});
    }

    void unwritableSaveIsReported()
    {
        TavoFixture app;
        QDir().mkdir(app.programDir() + "key_ccpp.ini");
        activate();
        add("int");
        press("Button2");
        QCOMPARE(app.reports.size(), 2); // the activation's read, then the save
        QVERIFY(app.reports.last().contains("key_ccpp.ini"));
    }

    // Shown modally from the main window, the window loads the file as it becomes active.
    void shownFromMainWindow()
    {
        TavoFixture app({}, Files{{"key_ccpp.ini", "int\nfor\n"}});
        QStringList seen;
        QTimer::singleShot(0, Form4, [&] {
            const auto close = qScopeGuard([] { Form4->reject(); });
            QTRY_VERIFY(Form4->isActiveWindow());
            seen = entries();
        });
        app.trigger("MenuItem45");
        QCOMPARE(seen, (QStringList{"int", "for"}));
    }

    void layout()
    {
        TavoFixture app;
        Form4->show();
        QCOMPARE(Form4->windowTitle(), QStringLiteral("Список ключевых слов"));
        QCOMPARE(Form4->size(), QSize(681, 564));
        QCOMPARE(Form4->maximumSize(), QSize(681, 564));
        QCOMPARE(Form4->font().pixelSize(), 15);
        QCOMPARE(list()->parentWidget()->width(), 467);
        QCOMPARE(list()->selectionMode(), QAbstractItemView::SingleSelection);
        QCOMPARE(Form4->findChild<QWidget *>("Button1")->geometry(), QRect(96, 160, 104, 33));
    }
};

QTEST_MAIN(TestKeywords)
#include "tst_Keywords.moc"
