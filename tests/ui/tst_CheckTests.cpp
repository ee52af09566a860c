// The command "Проверить на тестах" in the window: what it says when it cannot check, the results
// list, a test opened side by side, the time limit dialog, and an editor that stays usable.
#include "common/SharedState.h"
#include "config/CheckSettings.h"
#include "editor/SynEdit.h"
#include "editor/SynEditLines.h"
#include "support/TestSupport.h"
#include "ui/TestResultsPanel.h"
#include "ui/Unit1.h"

#include <QDialog>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

namespace {

const QByteArray kSum =
    "#include <iostream>\n"
    "int main() { long a, b; std::cin >> a >> b; std::cout << a + b << \"\\n\" << a * b << \"\\n\"; }\n";
const QByteArray kSleeper = "#include <unistd.h>\nint main() { sleep(100); }\n";

} // namespace

class TestCheckTests : public QObject
{
    Q_OBJECT
    std::unique_ptr<TavoFixture> m_f;

    TestResultsPanel *panel() const { return m_f->form()->findChild<TestResultsPanel *>(); }
    QTreeWidget *list() const { return m_f->form()->findChild<QTreeWidget *>("CheckTestsResults"); }
    QString progress() const { return m_f->form()->findChild<QLabel *>("CheckTestsProgress")->text(); }
    QString cell(int row, int column) const { return list()->topLevelItem(row)->text(column); }

private slots:
    void init()
    {
        QFile::remove(CheckSettings::filePath());
        m_f = std::make_unique<TavoFixture>();
    }
    void cleanup() { m_f.reset(); }

    // Each way the check cannot start says why, in the status line and in the panel.
    void refusals_data()
    {
        QTest::addColumn<QString>("file"); // empty: the document has no file
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("said");
        QTest::newRow("no file") << "" << int(SourceKind::Cpp)
                                 << "Проверка на тестах: сначала сохраните программу в файл";
        QTest::newRow("header")
            << "prog.h" << int(SourceKind::Header)
            << "Проверка на тестах: заголовочный файл не запускается. Выберите тип файла С или С++.";
        QTest::newRow("no tests") << "prog.cpp" << int(SourceKind::Cpp)
                                  << "Тесты не найдены: положите рядом с «prog.cpp» файлы prog.in и prog.out "
                                     "(и prog.1.in, prog.1.out…) или папку prog.tests с файлами 1.in, 1.out…";
    }
    void refusals()
    {
        QFETCH(QString, file);
        QFETCH(int, kind);
        QFETCH(QString, said);
        if (!file.isEmpty())
            m_f->openDocument(m_f->workDir() + "/" + file, "int main() {}\n");
        m_f->form()->setSourceKind(SourceKind(kind));
        m_f->editor()->lines().append("// changed");
        m_f->trigger("MenuItemCheckTests");
        QCOMPARE(m_f->form()->statusText(), said);
        QCOMPARE(progress(), said);
        QVERIFY(m_f->reports.isEmpty());
        // Saved as the compile command saves: a source is, a header is not.
        if (kind == int(SourceKind::Cpp) && !file.isEmpty())
            QVERIFY(TestFiles::read(m_f->workDir() + "/" + file).contains("// changed"));
        if (kind == int(SourceKind::Header))
            QVERIFY(!TestFiles::read(m_f->workDir() + "/" + file).contains("// changed"));
    }

    // A folder that cannot be entered or written is an error the check cannot foresee: the
    // standard report names it, and nothing is compiled.
    void failedSaveIsReported()
    {
        const QString dir = m_f->workDir() + "/locked";
        m_f->openDocument(dir + "/prog.cpp", "int main() {}\n");
        TestFiles::write(dir + "/prog.in", "1\n");
        {
            LockedFolder locked(dir);
            m_f->trigger("MenuItemCheckTests");
        }
        QCOMPARE(m_f->reports.size(), 1);
        QVERIFY2(m_f->reports[0].contains(dir), qPrintable(m_f->reports[0]));
        QVERIFY(!panel() || !panel()->check().isRunning());
        QVERIFY(!QFile::exists(dir + "/prog"));
    }

    // The compile's failure reaches the status line with the compiler's first error.
    void compileFailure()
    {
        m_f->openDocument(m_f->workDir() + "/bad.cpp", "int main() { return }\n");
        TestFiles::write(m_f->workDir() + "/bad.in", "1\n");
        m_f->trigger("MenuItemCheckTestsPopup");
        QTRY_VERIFY_WITH_TIMEOUT(!panel()->check().isRunning(), 60000);
        QVERIFY2(m_f->form()->statusText().startsWith(
                     "Ошибка компиляции: программа не собрана, тесты не запускались. "
                     "bad.cpp:1:"),
                 qPrintable(m_f->form()->statusText()));
        QVERIFY(m_f->form()->statusText().contains("error"));
    }

    // A wrong answer opened from the list, with the keyboard: the three texts and the first difference.
    void openedTestShowsTheDifference()
    {
        const QString dir = m_f->workDir();
        m_f->openDocument(dir + "/sum.cpp", kSum);
        TestFiles::write(dir + "/sum.in", "2 3\n");
        TestFiles::write(dir + "/sum.out", "5\n6\n");
        TestFiles::write(dir + "/sum.1.in", "2 2\n");
        TestFiles::write(dir + "/sum.1.out", "4\r\n5\r\n");
        m_f->form()->show();
        m_f->trigger("MenuItemCheckTests");
        QTRY_VERIFY_WITH_TIMEOUT(!panel()->check().isRunning(), 60000);
        QCOMPARE(list()->accessibleName(), QStringLiteral("Результаты тестов"));
        QCOMPARE(cell(0, 0), QStringLiteral("sum"));
        QCOMPARE(cell(0, 1), QStringLiteral("Верно"));
        QCOMPARE(cell(1, 0), QStringLiteral("sum.1"));
        QCOMPARE(cell(1, 1), QStringLiteral("Неверный ответ"));
        QVERIFY(cell(1, 2).endsWith(" с"));
        QCOMPARE(progress(), QStringLiteral("Пройдено тестов: 1 из 2"));
        QCOMPARE(m_f->form()->statusText(), QStringLiteral("Пройдено тестов: 1 из 2"));

        list()->setFocus();
        list()->setCurrentItem(list()->topLevelItem(1));
        QTest::keyClick(list(), Qt::Key_Return);
        auto *dialog = m_f->form()->findChild<QDialog *>("TestDetailsDialog");
        QVERIFY(dialog);
        const auto box = [dialog](const char *name) { return dialog->findChild<QPlainTextEdit *>(name); };
        QCOMPARE(box("TestInput")->toPlainText(), QStringLiteral("2 2\n"));
        QCOMPARE(box("TestExpected")->toPlainText(), QStringLiteral("4\r\n5\r\n").replace("\r\n", "\n"));
        QCOMPARE(box("TestOutput")->toPlainText(), QStringLiteral("4\n4\n"));
        QCOMPARE(dialog->findChild<QLabel *>("TestFirstDifference")->text(),
                 QStringLiteral("Первое различие — в строке 2"));
        QCOMPARE(box("TestOutput")->extraSelections().size(), 1);
        QCOMPARE(box("TestOutput")->extraSelections()[0].cursor.blockNumber(), 1);
        QCOMPARE(box("TestExpected")->textCursor().blockNumber(), 1);
        dialog->close();
    }

    // A program that hangs neither blocks the editor nor outlives "Остановить".
    void editorStaysUsableAndStopStops()
    {
        const QString dir = m_f->workDir();
        m_f->openDocument(dir + "/hang.cpp", kSleeper);
        for (const char *name : {"hang.in", "hang.out", "hang.1.in", "hang.1.out"})
            TestFiles::write(dir + "/" + name, "1\n");
        SynEdit *editor = m_f->editor();
        // Long enough that only the stop can end the first run, however slow the machine.
        QVERIFY(CheckSettings::setTimeLimitMs(60000));
        m_f->trigger("MenuItemCheckTests");
        QTRY_COMPARE_WITH_TIMEOUT(progress(), QStringLiteral("Тест 1 из 2"), 60000);
        editor->setFocus();
        QTest::keyClick(editor, Qt::Key_End);
        QTest::keyClicks(editor, " // typed");
        QVERIFY(panel()->check().isRunning());
        QVERIFY(editor->lines().text().contains("// typed"));
        m_f->form()->findChild<QPushButton *>("CheckTestsStop")->click();
        QTRY_VERIFY_WITH_TIMEOUT(!panel()->check().isRunning(), 5000);
        QCOMPARE(progress(), QStringLiteral("Проверка остановлена. Пройдено тестов: 0 из 2"));
        QCOMPARE(cell(0, 1), QStringLiteral("Не запускался"));
        QCOMPARE(cell(1, 1), QStringLiteral("Не запускался"));
    }

    // The limit is set in the dialog reached from the results, kept per user, and used by the next check.
    void timeLimitIsTheUsers()
    {
        const QString dir = m_f->workDir();
        m_f->openDocument(dir + "/hang.cpp", kSleeper);
        TestFiles::write(dir + "/hang.in", "1\n");
        TestFiles::write(dir + "/hang.out", "1\n");
        m_f->trigger("MenuItemCheckTests");
        QTRY_VERIFY_WITH_TIMEOUT(!panel()->check().isRunning(), 60000);
        QCOMPARE(cell(0, 1), QStringLiteral("Превышено время"));
        QCOMPARE(cell(0, 2), QStringLiteral("> 2,00 с"));

        QTimer::singleShot(0, this, [this] {
            auto *dialog = m_f->form()->findChild<QDialog *>("TimeLimitDialog");
            QVERIFY(dialog);
            auto *seconds = dialog->findChild<QDoubleSpinBox *>("TimeLimitSeconds");
            QCOMPARE(seconds->value(), 2.0);
            seconds->setValue(0.5);
            dialog->accept();
        });
        auto *button = m_f->form()->findChild<QPushButton *>("CheckTestsTimeLimit");
        QCOMPARE(button->text(), QStringLiteral("Лимит времени: 2 с…"));
        button->click();
        QCOMPARE(CheckSettings::timeLimitMs(), 500);
        QCOMPARE(button->text(), QStringLiteral("Лимит времени: 0,50 с…"));
        // The fixture points XDG_CONFIG_HOME into its own user folder.
        QVERIFY(QFile::exists(m_f->userDir() + "/XDG_CONFIG_HOME/tavo/checking.ini"));
        QVERIFY(!QFile::exists(m_f->programDir() + "gcc.ini"));

        m_f->trigger("MenuItemCheckTests");
        QTRY_VERIFY_WITH_TIMEOUT(!panel()->check().isRunning(), 60000);
        QCOMPARE(cell(0, 1), QStringLiteral("Превышено время"));
        QVERIFY2(panel()->check().results()[0].outcome.wallMs < 2000,
                 "the run was stopped at the new limit, not the old one");
    }
};

QTEST_MAIN(TestCheckTests)
#include "tst_CheckTests.moc"
