// The command guards and the modal report of an unhandled error.
#include "app/ErrorReport.h"
#include "app/Startup.h"
#include "common/TavoError.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <cerrno>

// Drives the error-report code three ways: through a report sink that captures texts instead of
// showing them, through the real modal box, and by checking that TavoError's reasons and Qt's
// standard buttons read in Russian.
class TestErrorReport : public QObject
{
    Q_OBJECT
private slots:
    void guards_data()
    {
        QTest::addColumn<bool>("report");
        QTest::addColumn<int>("thrown"); // 0 none, 1 TavoError, 2 std::exception, 3 anything else
        QTest::addColumn<QString>("shown");
        // A Silent guard swallows the TavoError and reports nothing; the body still stops at its
        // throw.
        QTest::newRow("silent drops") << false << 1 << QString();
        QTest::newRow("report shows the message") << true << 1 << "Не удалось открыть файл «x»: нет прав доступа.";
        QTest::newRow("report, other exception") << true << 2 << "boom";
        QTest::newRow("report, unknown throw") << true << 3 << "Неизвестная ошибка.";
        // A body that throws nothing runs to its end, and even a Report guard then reports
        // nothing.
        QTest::newRow("no error, no report") << true << 0 << QString();
    }
    void guards()
    {
        QFETCH(bool, report);
        QFETCH(int, thrown);
        QFETCH(QString, shown);
        QStringList reports;
        // Each reported text lands in the local list instead of a modal box, so no dialog has to
        // be answered here.
        ErrorReport::setReportSink([&](const QString &text) { reports << text; });
        bool after = false;
        // after is set only if the body gets past every throw point, showing whether the guard let
        // it finish.
        ErrorReport::guarded(report ? ErrorReport::Guard::Report : ErrorReport::Guard::Silent, [&] {
            if (thrown == 1)
                throw TavoError::forPath(QStringLiteral("Не удалось открыть файл"), QStringLiteral("x"), EACCES);
            if (thrown == 2)
                throw std::runtime_error("boom");
            if (thrown == 3)
                throw 42;
            after = true;
        });
        // The sink captures reports by reference; clearing it ensures nothing later calls into
        // that local list once this test returns.
        ErrorReport::setReportSink({});
        QCOMPARE(after, thrown == 0);
        // A report holds exactly the exception's message: TavoError's full sentence, what() for a
        // std::exception, or a fixed Russian text for any other thrown value.
        QCOMPARE(reports, shown.isEmpty() ? QStringList() : QStringList{shown});
    }

    // Whatever the system's language, the reason the pupil reads is Russian.
    void reasonsSpeakRussian_data()
    {
        QTest::addColumn<int>("error");
        QTest::addColumn<QString>("reason");
        QTest::newRow("name taken") << int(EEXIST) << "уже есть";
        QTest::newRow("name the disk refuses") << int(EINVAL) << "недопустимое имя";
        QTest::newRow("busy") << int(EBUSY) << "заняты";
        // A code with no wording of its own falls back to a generic Russian text that carries the
        // code's number.
        QTest::newRow("anything else") << int(EDOM) << "системная ошибка 33";
    }
    void reasonsSpeakRussian()
    {
        QFETCH(int, error);
        QFETCH(QString, reason);
        // The message is the action, then the path in «», a colon and the reason.
        const QString message = TavoError::forPath(QStringLiteral("Не удалось создать файл"), QStringLiteral("/p/first.cpp"), error).message();
        QVERIFY2(message.startsWith(QStringLiteral("Не удалось создать файл «/p/first.cpp»: ")), qPrintable(message));
        QVERIFY2(message.contains(reason), qPrintable(message));
    }

    // The real box: the error's text, and a choice between going on and ending the program.
    void reportBox()
    {
        QString text;
        QStringList buttons;
        // report blocks in the box's own event loop, so a zero-delay timer, run once that loop
        // starts, inspects the box and closes it.
        QTimer::singleShot(0, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            QVERIFY(box);
            text = box->text();
            for (QAbstractButton *b : box->buttons())
                buttons << b->text();
            // Clicking the escape button ends the modal loop so that report returns to the test.
            box->escapeButton()->click();
        });
        ErrorReport::report(QStringLiteral("Файл «a.c» не найден."));
        QCOMPARE(text, QStringLiteral("Файл «a.c» не найден."));
        // Sorting keeps the check independent of the order in which the box lays out its buttons.
        buttons.sort();
        QCOMPARE(buttons, QStringList({"Завершить программу", "Продолжить работу"}));
    }

    void qtSpeaksRussian()
    {
        // Without the installed translations, Qt's standard buttons would show their English
        // texts.
        Startup::installTranslations();
        QDialogButtonBox box(QDialogButtonBox::Cancel | QDialogButtonBox::Save);
        QCOMPARE(box.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Отмена"));
        QCOMPARE(box.button(QDialogButtonBox::Save)->text(), QStringLiteral("Сохранить"));
    }
};

// A full QApplication is needed because reportBox shows a real widget.
QTEST_MAIN(TestErrorReport)
#include "tst_ErrorReport.moc"
