// The HTML export: the page built from styled runs, and the command that writes it where the user says.
#include "documents/HtmlExport.h"
#include "editor/SynEdit.h"
#include "editor/SynEditLines.h"
#include "support/TestSupport.h"
#include "ui/Unit1.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTest>

namespace {
const QString kData = QStringLiteral(TAVO_SOURCE_DIR "/tests/documents/data/");
}

class TestHtmlExport : public QObject
{
    Q_OBJECT

    static void exportHtml(TavoFixture &app) { app.trigger("MenuItem44"); }
    // The golden page holds @BASE@ where the colour of the desktop's text areas goes, and
    // @GREYTEXT@ where its grey-text colour goes.
    static QByteArray golden()
    {
        const auto name = [](const QColor &c) { return c.name().toUpper().toLatin1(); };
        const QPalette palette = QApplication::palette();
        return TestFiles::read(kData + QStringLiteral("html_export.html"))
            .replace("@BASE@", name(palette.color(QPalette::Base)))
            .replace("@GREYTEXT@", name(palette.color(QPalette::Disabled, QPalette::Text)));
    }

private slots:
    void escaped_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("html");
        QTest::newRow("plain") << QByteArray("int x;") << QByteArray("int x;");
        QTest::newRow("all three") << QByteArray("a<&>b") << QByteArray("a&lt;&amp;&gt;b");
        QTest::newRow("entity-like text") << QByteArray("&amp;") << QByteArray("&amp;amp;");
        QTest::newRow("quotes, blanks, line feed kept") << QByteArray("\"'  \t\n") << QByteArray("\"'  \t\n");
        QTest::newRow("bytes unchanged")
            << QByteArray("\xD0\xBF\xCF\x00", 4) << QByteArray("\xD0\xBF\xCF\x00", 4);
    }
    void escaped()
    {
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, html);
        QCOMPARE(HtmlExport::escaped(text), html);
    }

    void pageFromRuns()
    {
        const HtmlExport::Look plain;
        const HtmlExport::Look keyword{0x0000FF, true};
        const HtmlExport::Look odd{0x123456, false, true, true, true};
        HtmlExport::Page settings;
        settings.background = 0xEFEFEF;
        const QByteArray html =
            HtmlExport::page({{"in", keyword}, {"t", keyword}, {" a<b;\n", plain}, {"x", odd}}, settings);
        QVERIFY(html.startsWith("<!DOCTYPE html>"));
        QVERIFY(html.contains("charset=UTF-8"));
        QVERIFY(html.contains("<title>File_export_html</title>"));
        QVERIFY(html.contains("bgcolor=\"#EFEFEF\""));
        QVERIFY(html.contains("<font face=\"Courier New\" size=\"3\">"));
        // Runs of one look make one span; plain text stands bare.
        QVERIFY(
            html.contains("<span style=\"color: #0000FF; font-weight: bold;\">int</span> a&lt;b;\n<span"));
        QVERIFY(html.contains(
            "color: #123456; font-style: italic; text-decoration: underline line-through;\">x</span>"));
    }

    // A fixture with every token class, through the menu command, against the golden page.
    void goldenPage()
    {
        TavoFixture app;
        SynEdit *editor = app.editor();
        const QByteArray source = TestFiles::read(kData + QStringLiteral("html_export.cpp"));
        editor->lines().setText(source);
        const QString target = app.workDir() + QStringLiteral("/page.html");
        app.dialogs().htmlAnswers.push_back(target);
        exportHtml(app);
        QCOMPARE(app.dialogs().htmlShown, 1);
        QVERIFY(app.messages.isEmpty());
        const QByteArray page = TestFiles::read(target);
        if (qEnvironmentVariableIsSet("TAVO_WRITE_GOLDEN"))
            TestFiles::write(kData + QStringLiteral("html_export.html"), page);
        QCOMPARE(page, golden());
        // The document is left as it was.
        QCOMPARE(editor->lines().text(), source);
        QVERIFY(!editor->isModified());
        QVERIFY(!editor->isUndoAvailable());
    }

    void nothingToExport()
    {
        TavoFixture app;
        QVERIFY(app.editor()->lines().isEmpty());
        exportHtml(app);
        QCOMPARE(app.dialogs().htmlShown, 0);
        QVERIFY(app.messages.isEmpty());
    }

    void oneEmptyLine()
    {
        TavoFixture app;
        app.editor()->lines().setText("\n");
        const QString target = app.workDir() + QStringLiteral("/File_export_html");
        app.dialogs().htmlAnswers.push_back(target);
        exportHtml(app);
        QCOMPARE(app.dialogs().htmlShown, 1);
        QVERIFY(TestFiles::read(target).contains("size=\"3\">\n</font>"));
    }

    void cancelled()
    {
        TavoFixture app;
        app.editor()->lines().setText("int x;\n");
        exportHtml(app);
        QCOMPARE(app.dialogs().htmlShown, 1);
        QVERIFY(QDir(app.workDir()).isEmpty());
        QVERIFY(app.messages.isEmpty());
        QVERIFY(app.reports.isEmpty());
    }

    // Any failure of the write: the program's own message, and an old file at the target intact.
    void writeFails_data()
    {
        QTest::addColumn<QString>("target");
        QTest::newRow("missing folder") << QStringLiteral("/no/such/folder/page.html");
        QTest::newRow("a folder as target") << QStringLiteral("folder");
    }
    void writeFails()
    {
        QFETCH(QString, target);
        TavoFixture app;
        app.editor()->lines().setText("int x;\n");
        QDir(app.workDir()).mkdir(QStringLiteral("folder"));
        const QString path =
            target.startsWith(QLatin1Char('/')) ? target : app.workDir() + QLatin1Char('/') + target;
        app.dialogs().htmlAnswers.push_back(path);
        exportHtml(app);
        QCOMPARE(app.messages, QStringList{QStringLiteral("Ошибка при сохранении файла")});
        QVERIFY(app.reports.isEmpty());
    }

    void replacesAnExistingFile()
    {
        TavoFixture app;
        app.editor()->lines().setText("int x;\n");
        const QString target = app.workDir() + QStringLiteral("/old.html");
        TestFiles::write(target, QByteArray(100000, 'o'));
        app.dialogs().htmlAnswers.push_back(target);
        exportHtml(app);
        const QByteArray page = TestFiles::read(target);
        QVERIFY(page.startsWith("<!DOCTYPE html>"));
        QVERIFY(!page.contains("ooo"));
    }
};

QTEST_MAIN(TestHtmlExport)
#include "tst_HtmlExport.moc"
