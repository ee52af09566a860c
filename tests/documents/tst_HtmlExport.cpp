// The HTML export: the page built from styled runs, and the command that writes it where the user says.
#include "documents/HtmlExport.h"
#include "documents/HtmlPageWriter.h"
#include "editor/SynCppSyn.h"
#include "editor/SynEdit.h"
#include "editor/SynEditLines.h"
#include "support/TestSupport.h"
#include "ui/Unit1.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProgressDialog>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>
#include <QTimer>
#include <sys/mount.h>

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

    // A source of a few megabytes with every token class: an export of many steps.
    static QByteArray bigSource()
    {
        const QByteArray piece = TestFiles::read(kData + QStringLiteral("html_export.cpp")) + '\n';
        QByteArray source;
        while (source.size() < 3 * 1024 * 1024 + 12345)
            source += piece;
        return source;
    }

    // The page of the document styled whole at once and built from one run list, as the export
    // made it before it wrote in steps.
    static QByteArray pageStyledWhole(SynEdit *editor)
    {
        QByteArray styles;
        const QByteArray text = editor->styledText(&styles);
        QList<HtmlExport::Run> runs;
        for (qsizetype i = 0; i < text.size(); ++i) {
            const HtmlExport::Look look = SynCppSyn::lookOf(uchar(styles[i]));
            if (!runs.isEmpty() && runs.last().look == look)
                runs.last().text = QByteArrayView(runs.last().text.data(), runs.last().text.size() + 1);
            else
                runs.append({QByteArrayView(text).sliced(i, 1), look});
        }
        runs.append({QByteArrayView("\n"), HtmlExport::Look{}});
        HtmlExport::Page settings;
        settings.background = QApplication::palette().color(QPalette::Base).rgb() & 0xFFFFFF;
        return HtmlExport::page(runs, settings);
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

    // The export styles and reads the document a step at a time; wherever a step ends (inside a
    // keyword, a comment, a string, a directive), the styles are those of styling it whole.
    void stylesReadInStepsAreTheWholeDocumentsStyles_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QByteArray>("after");
        QTest::newRow("inside a keyword") << QByteArray("int main() {\n    dou") << QByteArray("ble x;\n}\n");
        QTest::newRow("inside a block comment")
            << QByteArray("/* a block\n   com") << QByteArray("ment */ int x;\n");
        QTest::newRow("inside a string") << QByteArray("auto s = \"<&") << QByteArray(">\"; int y;\n");
        QTest::newRow("inside a directive") << QByteArray("#incl") << QByteArray("ude <a>\nint z;\n");
        QTest::newRow("at a line's start") << QByteArray("int a;\n") << QByteArray("return 0;\n");
    }
    void stylesReadInStepsAreTheWholeDocumentsStyles()
    {
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, after);
        TavoFixture app;
        SynEdit *editor = app.editor();
        editor->lines().setText(before + after);
        const long cut = long(before.size());
        const long length = editor->SendScintilla(SynEdit::SCI_GETLENGTH);
        QCOMPARE(editor->SendScintilla(SynEdit::SCI_GETENDSTYLED), 0L);
        QByteArray text, styles, firstText, firstStyles;
        editor->styledRange(0, cut, &firstText, &firstStyles);
        editor->styledRange(cut, length, &text, &styles);
        QByteArray wholeStyles;
        const QByteArray whole = editor->styledText(&wholeStyles);
        QCOMPARE(firstText + text, whole);
        QCOMPARE(firstStyles + styles, wholeStyles);
    }

    // Any failure of the write, before the export or in the middle of it: the program's own
    // message, an old file at the target intact, nothing left beside it, the document unchanged.
    void writeFails_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("bigDocument");
        QTest::newRow("missing folder") << QStringLiteral("/no/such/folder/page.html") << false;
        QTest::newRow("a folder as target") << QStringLiteral("folder") << false;
        QTest::newRow("a disk that fills up midway") << QStringLiteral("small/page.html") << true;
    }
    void writeFails()
    {
        QFETCH(QString, target);
        QFETCH(bool, bigDocument);
        TavoFixture app;
        const QByteArray source = bigDocument ? bigSource() : QByteArray("int x;\n");
        app.editor()->lines().setText(source);
        QDir(app.workDir()).mkdir(QStringLiteral("folder"));
        const QString small = app.workDir() + QStringLiteral("/small");
        QVERIFY(QDir().mkdir(small));
        auto unmount = qScopeGuard([&] {
            if (bigDocument)
                ::umount2(QFile::encodeName(small).constData(), MNT_DETACH);
        });
        if (bigDocument) {
            // Room for the page of the first megabyte of source or so, not for the whole page.
            if (::mount("tmpfs", QFile::encodeName(small).constData(), "tmpfs", 0, "size=6m") != 0)
                QSKIP("a small tmpfs cannot be mounted here");
            TestFiles::write(small + QStringLiteral("/page.html"), "old page\n");
        }
        const QString path =
            target.startsWith(QLatin1Char('/')) ? target : app.workDir() + QLatin1Char('/') + target;
        const QString folder = QFileInfo(path).path();
        const QStringList before = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System);
        app.dialogs().htmlAnswers.push_back(path);
        exportHtml(app);
        QCOMPARE(app.messages, QStringList{QStringLiteral("Ошибка при сохранении файла")});
        QVERIFY(app.reports.isEmpty());
        QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System), before);
        if (bigDocument)
            QCOMPARE(TestFiles::read(path), QByteArray("old page\n"));
        QCOMPARE(app.editor()->lines().text(), source);
        QVERIFY(!app.editor()->isReadOnly());
    }

    // A large export goes on in steps with the event loop running: a timer fires meanwhile, while
    // the document cannot be changed and the export cannot be started again. The page is the one
    // that styling the document whole gives.
    void largeExportKeepsTheWindowRunning()
    {
        TavoFixture app;
        SynEdit *editor = app.editor();
        const QByteArray source = bigSource();
        editor->lines().setText(source);
        const QString target = app.workDir() + QStringLiteral("/big.html");
        app.dialogs().htmlAnswers.push_back(target);
        const QString status = app.form()->statusText();
        QAction *command = app.form()->findChild<QAction *>(QStringLiteral("MenuItem44"));
        int ticks = 0;
        bool lockedMeanwhile = true;
        QTimer timer;
        connect(&timer, &QTimer::timeout, &timer, [&] {
            ++ticks;
            lockedMeanwhile = lockedMeanwhile && editor->isReadOnly() && !command->isEnabled();
            // The pupil types meanwhile.
            QTest::keyClick(editor, Qt::Key_X);
            QTest::keyClick(editor, Qt::Key_Return);
        });
        timer.start(0);
        exportHtml(app);
        timer.stop();
        QVERIFY2(ticks > 1, qPrintable(QString::number(ticks)));
        QVERIFY(lockedMeanwhile);
        QVERIFY(app.messages.isEmpty());
        QCOMPARE(editor->lines().text(), source);
        QVERIFY(!editor->isModified());
        QVERIFY(!editor->isReadOnly());
        QVERIFY(command->isEnabled());
        QCOMPARE(app.form()->statusText(), status);
        const QByteArray page = TestFiles::read(target);
        QVERIFY(page == pageStyledWhole(editor));
    }

    // Right after a far jump, most of the document has not been styled yet: the export styles
    // what it reads, and the page is that of a document styled whole.
    void exportAfterAFarJump()
    {
        TavoFixture app;
        app.form()->show();
        QVERIFY(QTest::qWaitForWindowExposed(app.form()));
        SynEdit *editor = app.editor();
        const QByteArray source = bigSource();
        editor->lines().setText(source);
        editor->setFocus();
        QTest::keyClick(editor, Qt::Key_End, Qt::ControlModifier);
        editor->repaint();
        QVERIFY(editor->highlighter().unstyledBytes() > 0);
        const QString target = app.workDir() + QStringLiteral("/jump.html");
        app.dialogs().htmlAnswers.push_back(target);
        exportHtml(app);
        SynEdit fresh;
        fresh.lines().setText(source);
        QVERIFY(TestFiles::read(target) == pageStyledWhole(&fresh));
    }

    // Cancelled midway, by the progress window's "Отмена" or by closing the main window, the
    // export leaves the old file as it was and says nothing.
    void cancelledExportKeepsTheOldFile_data()
    {
        QTest::addColumn<bool>("closeWindow");
        QTest::newRow("Отмена") << false;
        QTest::newRow("main window closed") << true;
    }
    void cancelledExportKeepsTheOldFile()
    {
        QFETCH(bool, closeWindow);
        TavoFixture app;
        app.editor()->lines().setText(bigSource());
        const QString target = app.workDir() + QStringLiteral("/old.html");
        TestFiles::write(target, "old page\n");
        app.dialogs().htmlAnswers.push_back(target);
        QString accessibleName;
        QTimer::singleShot(0, app.form(), [&] {
            if (closeWindow) {
                app.form()->close();
                return;
            }
            auto *progress = app.form()->findChild<QProgressDialog *>();
            QVERIFY(progress);
            accessibleName = progress->accessibleName();
            auto *cancel = progress->findChild<QPushButton *>();
            QVERIFY(cancel);
            QCOMPARE(cancel->text(), QStringLiteral("Отмена"));
            cancel->click();
        });
        exportHtml(app);
        QCOMPARE(TestFiles::read(target), QByteArray("old page\n"));
        QCOMPARE(QDir(app.workDir())
                     .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System),
                 QStringList{QStringLiteral("old.html")});
        QVERIFY(app.messages.isEmpty());
        QVERIFY(app.reports.isEmpty());
        QVERIFY(!app.editor()->isReadOnly());
        QVERIFY(!app.form()->findChild<QProgressDialog *>());
        if (!closeWindow)
            QCOMPARE(accessibleName, QStringLiteral("Экспорт в html"));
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
