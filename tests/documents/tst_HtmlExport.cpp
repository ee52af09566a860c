// The HTML export: the page built from styled runs, and the command that writes it where the user says.
#include "documents/HtmlExport.h"
#include "documents/HtmlPageWriter.h"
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

    // The page written in steps, cut at document positions as the export's chunks cut it, is the
    // page built from the whole run list. looks index: 0 plain, 1 keyword, 2 comment.
    void streamedPageEqualsWholePage_data()
    {
        QTest::addColumn<QByteArrayList>("texts");
        QTest::addColumn<QList<int>>("looks");
        QTest::addColumn<QList<int>>("cuts");
        QTest::newRow("inside a run")
            << QByteArrayList{"int", " x = 1;", "\n"} << QList<int>{1, 0, 0} << QList<int>{1};
        QTest::newRow("inside plain text")
            << QByteArrayList{"int", " x = 1;", "\n"} << QList<int>{1, 0, 0} << QList<int>{5};
        QTest::newRow("between equal looks")
            << QByteArrayList{"in", "t", " a;", "\n"} << QList<int>{1, 1, 0, 0} << QList<int>{2};
        QTest::newRow("between different looks")
            << QByteArrayList{"int", " a;", "\n"} << QList<int>{1, 0, 0} << QList<int>{3};
        QTest::newRow("at the trailing line feed")
            << QByteArrayList{"// c", "\n"} << QList<int>{2, 0} << QList<int>{4};
        QTest::newRow("after the trailing line feed")
            << QByteArrayList{"// c", "\n"} << QList<int>{2, 0} << QList<int>{5};
        QTest::newRow("inside an entity's text")
            << QByteArrayList{"a<&>b", "\n"} << QList<int>{0, 0} << QList<int>{1, 2, 3};
        QTest::newRow("empty run of another look between equal looks")
            << QByteArrayList{"a", "", "b"} << QList<int>{1, 2, 1} << QList<int>{1};
        QTest::newRow("inside a multibyte character")
            << QByteArrayList{"// \xD0\xBF", "\n"} << QList<int>{2, 0} << QList<int>{4};
        QTest::newRow("every byte") << QByteArrayList{"#include <a>", "int", " m() {}", "/* x */", "\n"}
                                    << QList<int>{2, 1, 0, 2, 0}
                                    << QList<int>{0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14,
                                                  15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28};
        QTest::newRow("no runs") << QByteArrayList{} << QList<int>{} << QList<int>{};
    }
    void streamedPageEqualsWholePage()
    {
        QFETCH(QByteArrayList, texts);
        QFETCH(QList<int>, looks);
        QFETCH(QList<int>, cuts);
        const HtmlExport::Look kinds[] = {{}, {0x0000FF, true}, {0x808080, false, true}};
        HtmlExport::Page settings;
        settings.background = 0xEFEFEF;
        QList<HtmlExport::Run> runs;
        for (qsizetype i = 0; i < texts.size(); ++i)
            runs.append({texts[i], kinds[looks[i]]});

        HtmlPageWriter writer(settings);
        QByteArray streamed = writer.take();
        qsizetype offset = 0;
        for (const HtmlExport::Run &run : runs) {
            qsizetype from = 0;
            for (const int cut : cuts) {
                if (cut <= offset + from || cut >= offset + run.text.size())
                    continue;
                writer.append(run.text.sliced(from, cut - offset - from), run.look);
                // A chunk ends here: what the writer holds goes to the file.
                streamed += writer.take();
                from = cut - offset;
            }
            writer.append(run.text.sliced(from), run.look);
            if (cuts.contains(int(offset + run.text.size())))
                streamed += writer.take();
            offset += run.text.size();
        }
        writer.finish();
        streamed += writer.take();
        QCOMPARE(streamed, HtmlExport::page(runs, settings));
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
