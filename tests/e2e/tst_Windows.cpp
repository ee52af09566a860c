// The auxiliary windows on a real X server, with the real error report box and real activation.
#include "app/ErrorReport.h"
#include "common/SharedState.h"
#include "support/TestSupport.h"
#include "support/X11Session.h"
#include "ui/Unit1.h"
#include "ui/Unit2.h"
#include "ui/Unit4.h"

#include <QApplication>
#include <QCheckBox>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

class TestWindows : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        if (!X11Session::available())
            QFAIL("these tests need an X server in DISPLAY");
    }

    // Closing the report box makes the keyword window active again; the missing file is not
    // reported a second time, and the window stays usable until the user closes it.
    void missingWordListReportedOnce()
    {
        TavoFixture app;
        ErrorReport::setReportSink({}); // the real box
        int boxes = 0;
        int quietTicks = 0;
        QStringList texts;
        QTimer watcher;
        QObject::connect(&watcher, &QTimer::timeout, [&] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                ++boxes;
                quietTicks = 0;
                texts << box->text();
                box->escapeButton()->click(); // "Продолжить работу"
                if (boxes > 3)
                    Form4->reject(); // reported again and again: give up
            } else if (QApplication::activeModalWidget() == Form4 && !Form4->isActiveWindow()) {
                Form4->activateWindow(); // as a window manager gives the focus back; Xvfb has none
            } else if (QApplication::activeModalWidget() == Form4 && ++quietTicks > 15) {
                Form4->reject();
            }
        });
        watcher.start(100);
        app.trigger("MenuItem45");
        watcher.stop();
        QCOMPARE(boxes, 1);
        QVERIFY2(texts.first().contains(QStringLiteral("key_ccpp.ini")), qPrintable(texts.first()));
    }

    // Shown modally from the main window, the settings window reads GtkIndex as it becomes
    // active, and its two clicks end in gcc.ini as the user saw them.
    void settingsSavedAfterClicks()
    {
        TavoFixture app({}, {{"gcc.ini", "[System]\ngtk_index=2\n\n[Other]\nkey=1\n"}});
        QCOMPARE(GtkIndex, 2);
        bool checkedAtShow = false;
        QTimer::singleShot(0, Form2, [&] {
            QTRY_VERIFY(Form2->isActiveWindow());
            auto *box1 = Form2->findChild<QCheckBox *>(QStringLiteral("CheckBox1"));
            checkedAtShow = Form2->findChild<QCheckBox *>(QStringLiteral("CheckBox2"))->isChecked();
            QTest::mouseClick(box1, Qt::LeftButton, {}, QPoint(8, box1->height() / 2));
            QTest::mouseClick(Form2->findChild<QPushButton *>(QStringLiteral("Button3")), Qt::LeftButton);
        });
        QTimer::singleShot(10000, Form2, [] { Form2->reject(); });
        app.trigger("SpeedButton9");
        QVERIFY(checkedAtShow);
        QCOMPARE(GtkIndex, 1);
        QCOMPARE(TestFiles::read(app.programDir() + "gcc.ini"),
                 QByteArray("[System]\ngtk_index=1\n\n[Other]\nkey=1\n"));
    }
};

QTEST_MAIN(TestWindows)
#include "tst_Windows.moc"
