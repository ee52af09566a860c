// The settings window: check boxes from GtkIndex, their chain of effects, saving gcc.ini.
#include "common/SharedState.h"
#include "support/TestSupport.h"
#include "ui/Unit2.h"

#include <QCheckBox>
#include <QDir>
#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// The compiler flags expected in GtkFlags for GtkIndex 1 and 2; the rows below expect an empty
// string for every other index, including 0 and 7.
const QString kGtk2 = QStringLiteral("`pkg-config --cflags --libs gtk+-2.0`");
const QString kGtk3 = QStringLiteral("`pkg-config --cflags --libs gtk+-3.0`");

// Looks up a child of Form2 by object name and stops the whole run with qFatal if it is missing,
// so callers never get a null pointer to dereference.
template <typename T> T *control(const char *name)
{
    T *widget = Form2->findChild<T *>(QString::fromLatin1(name));
    if (!widget)
        qFatal("no control %s", name);
    return widget;
}
QCheckBox *box1()
{
    return control<QCheckBox>("CheckBox1");
}
QCheckBox *box2()
{
    return control<QCheckBox>("CheckBox2");
}

// Sends WindowActivate to Form2 synchronously, so its handler has finished when this returns; the
// tests use this to make the window set its check boxes from GtkIndex.
void activate()
{
    QEvent event(QEvent::WindowActivate);
    QCoreApplication::sendEvent(Form2, &event);
}
} // namespace

class TestSettings : public QObject
{
    Q_OBJECT
private slots:
    // Rows show what is expected when gcc.ini is read: section and key names match in any case
    // ("[system]", "GTK_INDEX"), 7 is kept as the index but checks no box and sets no flags, and a
    // value that is not a number gives index 0.
    void activation_data()
    {
        QTest::addColumn<QByteArray>("gccIni");
        QTest::addColumn<bool>("checked1");
        QTest::addColumn<bool>("checked2");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("flags");
        QTest::newRow("no file") << QByteArray() << false << false << 0 << QString();
        QTest::newRow("GTK+ 2.x") << QByteArray("[System]\ngtk_index=1\n") << true << false << 1 << kGtk2;
        QTest::newRow("GTK+ 3.x") << QByteArray("[system]\nGTK_INDEX=2\n") << false << true << 2 << kGtk3;
        QTest::newRow("unknown 7") << QByteArray("[System]\ngtk_index=7\n") << false << false << 7
                                   << QString();
        QTest::newRow("not a number")
            << QByteArray("[System]\ngtk_index=abc\n") << false << false << 0 << QString();
    }
    void activation()
    {
        QFETCH(QByteArray, gccIni);
        QFETCH(bool, checked1);
        QFETCH(bool, checked2);
        QFETCH(int, index);
        QFETCH(QString, flags);
        // A null row value means no gcc.ini at all, while an empty but non-null one would still
        // create the file, so the null check, not an emptiness check, decides whether the file is
        // given.
        TavoFixture app({}, gccIni.isNull() ? QList<std::pair<QString, QByteArray>>{}
                                            : QList<std::pair<QString, QByteArray>>{{"gcc.ini", gccIni}});
        activate();
        QCOMPARE(box1()->isChecked(), checked1);
        QCOMPARE(box2()->isChecked(), checked2);
        QCOMPARE(GtkIndex, index);
        QCOMPARE(GtkFlags, flags);
        activate(); // a second activation changes nothing
        QCOMPARE(box1()->isChecked(), checked1);
        QCOMPARE(box2()->isChecked(), checked2);
    }

    // Checking one box while the other is checked: the other's handler runs inside, the clicked one wins.
    void checkingOneUnchecksTheOther_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("clicked");
        QTest::addColumn<QString>("flags");
        QTest::newRow("2.x checked, click 3.x") << 1 << 2 << kGtk3;
        QTest::newRow("3.x checked, click 2.x") << 2 << 1 << kGtk2;
    }
    // GtkIndex is set before activation so the starting box is already checked when the other one
    // is clicked; the result must hold only the clicked box and its version's flags.
    void checkingOneUnchecksTheOther()
    {
        QFETCH(int, start);
        QFETCH(int, clicked);
        QFETCH(QString, flags);
        TavoFixture app;
        GtkIndex = start;
        activate();
        (clicked == 1 ? box1() : box2())->click();
        QCOMPARE(box1()->isChecked(), clicked == 1);
        QCOMPARE(box2()->isChecked(), clicked == 2);
        QCOMPARE(GtkIndex, clicked);
        QCOMPARE(GtkFlags, flags);
    }

    // Unchecking a box still makes its version current; the next activation checks it again.
    void uncheckingKeepsItsVersion_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("flags");
        QTest::newRow("2.x") << 1 << kGtk2;
        QTest::newRow("3.x") << 2 << kGtk3;
    }
    // The index is preset so activation checks its box; clicking that box again unchecks it,
    // leaving both boxes clear while GtkIndex keeps its value.
    void uncheckingKeepsItsVersion()
    {
        QFETCH(int, index);
        QFETCH(QString, flags);
        TavoFixture app;
        GtkIndex = index;
        activate();
        QCheckBox *box = index == 1 ? box1() : box2();
        QVERIFY(box->isChecked());
        // Clearing the flags first proves the click sets them again, instead of the value left by
        // activation passing the check.
        GtkFlags.clear();
        box->click();
        QVERIFY(!box1()->isChecked() && !box2()->isChecked());
        QCOMPARE(GtkIndex, index);
        QCOMPARE(GtkFlags, flags);
        activate();
        QVERIFY(box->isChecked());
    }

    // Rows show the write keeps everything but the one value: a missing file becomes exactly two
    // lines with index 0, an unknown 7 is written back unchanged, and comments, blank lines and
    // other sections survive byte for byte.
    void saveWritesGccIni_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<int>("click"); // 0: none
        QTest::addColumn<QByteArray>("after");
        QTest::newRow("no file: exactly two lines")
            << QByteArray() << 0 << QByteArray("[System]\ngtk_index=0\n");
        QTest::newRow("7 written back")
            << QByteArray("[System]\ngtk_index=7\n") << 0 << QByteArray("[System]\ngtk_index=7\n");
        QTest::newRow("choice of 3.x, rest kept")
            << QByteArray("; mine\n[A]\nx=1\n\n[System]\ngtk_index=1\n\n[B]\ny=2\n") << 2
            << QByteArray("; mine\n[A]\nx=1\n\n[System]\ngtk_index=2\n\n[B]\ny=2\n");
    }
    void saveWritesGccIni()
    {
        QFETCH(QByteArray, before);
        QFETCH(int, click);
        QFETCH(QByteArray, after);
        TavoFixture app({}, before.isNull() ? QList<std::pair<QString, QByteArray>>{}
                                            : QList<std::pair<QString, QByteArray>>{{"gcc.ini", before}});
        QDir::setCurrent(app.workDir()); // the file goes beside the executable, not into the working folder
        Form2->show();
        activate();
        if (click)
            (click == 1 ? box1() : box2())->click();
        control<QPushButton>("Button3")->click();
        // The name is joined with no separator, so programDir() is taken to end in one.
        QCOMPARE(TestFiles::read(app.programDir() + "gcc.ini"), after);
        QVERIFY(!Form2->isVisible());
        QCOMPARE(Form2->result(), int(QDialog::Accepted));
        // A successful save must raise no report at all.
        QVERIFY(app.reports.isEmpty());
    }

    // A failed save is reported; the window stays open and the choice stays in effect.
    void unwritableSaveIsReported()
    {
        TavoFixture app;
        // A folder named gcc.ini stands where the file goes, so the save cannot write it.
        QDir().mkdir(app.programDir() + "gcc.ini");
        Form2->show();
        activate();
        box2()->click();
        control<QPushButton>("Button3")->click();
        QCOMPARE(app.reports.size(), 1);
        QVERIFY2(app.reports.first().contains("gcc.ini"), qPrintable(app.reports.first()));
        // After the failure the window stays shown, and the choice of 3.x made before the save
        // stays in GtkIndex and GtkFlags.
        QVERIFY(Form2->isVisible());
        QCOMPARE(GtkIndex, 2);
        QCOMPARE(GtkFlags, kGtk3);
    }

    // In a folder that allows no writing, the old gcc.ini stays whole and the failure is reported.
    void lockedFolderKeepsOldFile()
    {
        const QByteArray old("[System]\ngtk_index=1\n\n[Other]\nkey=1\n");
        TavoFixture app({}, {{"gcc.ini", old}});
        const QString path = app.programDir() + "gcc.ini";
        ::chmod(QFile::encodeName(path).constData(), 0444);
        Form2->show();
        activate();
        box2()->click();
        {
            LockedFolder locked(app.programDir());
            control<QPushButton>("Button3")->click();
        }
        QCOMPARE(app.reports.size(), 1);
        QVERIFY2(app.reports.first().contains("нет прав доступа"), qPrintable(app.reports.first()));
        // Compared whole, so a partial or truncated write would also fail the test.
        QCOMPARE(TestFiles::read(path), old);
        QVERIFY(Form2->isVisible());
        QCOMPARE(GtkIndex, 2);
    }

    // "Закрыть" keeps the choice for this run but writes nothing.
    void closeWritesNothing()
    {
        TavoFixture app;
        Form2->show();
        activate();
        box1()->click();
        // Button1 is the close button; the file must not appear, yet the choice of 2.x made by the
        // click remains in effect.
        control<QPushButton>("Button1")->click();
        QVERIFY(!Form2->isVisible());
        QVERIFY(!QFile::exists(app.programDir() + "gcc.ini"));
        QCOMPARE(GtkIndex, 1);
        QCOMPARE(GtkFlags, kGtk2);
    }

    // The window is fixed in size, since its minimum and maximum are equal, and has no minimize or
    // maximize button; the listed labels share one bold 13-pixel blue font.
    void layout()
    {
        TavoFixture app;
        QCOMPARE(Form2->windowTitle(), QStringLiteral("Настройки"));
        QCOMPARE(Form2->minimumSize(), QSize(442, 384));
        QCOMPARE(Form2->maximumSize(), QSize(442, 384));
        QVERIFY(!(Form2->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
        for (const char *name : {"Label1", "Label3", "Label4"}) {
            const QLabel *label = control<QLabel>(name);
            QVERIFY(label->font().bold());
            QCOMPARE(label->font().pixelSize(), 13);
            QCOMPARE(label->font().family(), QStringLiteral("Segoe UI"));
            QCOMPARE(label->palette().color(QPalette::WindowText), QColor(Qt::blue));
        }
        // These controls must be shown but disabled, while the next list must stay enabled.
        for (const char *name : {"RadioButton6", "RadioButton2", "Edit1", "Button2", "Panel1"})
            QVERIFY2(!control<QWidget>(name)->isEnabled(), name);
        QVERIFY(!control<QWidget>("RadioButton5")->isEnabled()); // through its panel
        for (const char *name : {"RadioButton1", "CheckBox1", "CheckBox2", "Edit2", "Button3", "Button1"})
            QVERIFY2(control<QWidget>(name)->isEnabled(), name);
        // Exact geometries pin the placement of two controls, so a layout change that moves them
        // fails here.
        QCOMPARE(control<QWidget>("Button3")->geometry(), QRect(184, 336, 123, 33));
        QCOMPARE(control<QWidget>("RadioButton4")->geometry(), QRect(8, 32, 72, 23));
    }
};

// QTEST_MAIN supplies main, which runs each private slot, once per data row where a _data function
// exists; the moc include is needed because the Q_OBJECT class is declared in this file.
QTEST_MAIN(TestSettings)
#include "tst_Settings.moc"
