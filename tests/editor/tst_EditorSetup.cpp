// The editor as set up: change bar, gutter, token looks, options, font size, editing commands.
#include "editor/SynBracketHighlight.h"
#include "editor/SynChangeBar.h"
#include "editor/SynCppSyn.h"
#include "support/EditorProbe.h"
#include "support/TestSupport.h"
#include "ui/Unit1.h"

#include <Qsci/qscicommandset.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFontInfo>
#include <QWheelEvent>

using S = QsciScintillaBase;

// Most tests build a bare SynEdit. The ones that use menu actions, the form or its buttons build a
// TavoFixture.
class TestEditorSetup : public QObject
{
    Q_OBJECT

    static QList<int> marks(SynEdit *e)
    {
        // One entry per line, with the marker number the change bar keeps for it, or 0 for none.
        QList<int> result;
        for (int line = 0; line < e->lines().count(); ++line)
            result << e->changeBar().markOf(line);
        return result;
    }
    // The colour drawn in the middle of the change bar beside a line.
    static QColor barPixel(SynEdit *e, int line)
    {
        // Pending paints are processed first, so the grab shows the marks set just before.
        QCoreApplication::processEvents();
        // The x position skips margin 0 and the line-number margin and lands 2 pixels into margin
        // 2, the 4-pixel change bar that gutter() checks.
        const int x =
            int(e->SendScintilla(S::SCI_GETMARGINWIDTHN, 0L) + e->SendScintilla(S::SCI_GETMARGINWIDTHN, 1L)) +
            2;
        const int h = int(e->SendScintilla(S::SCI_TEXTHEIGHT, 0L));
        const QImage image = e->viewport()->grab().toImage();
        return image.pixelColor(x, line * h + h / 2);
    }

    // One editor kept across bracketLooks rows, so that a row's looks follow on from the row
    // before.
    std::unique_ptr<SynEdit> m_bracketEditor;

private slots:
    // Typing marks lines yellow, a save turns them green, a load clears them all.
    void changeBar()
    {
        TavoFixture app;
        const QString name = app.workDir() + QStringLiteral("/p.cpp");
        TestFiles::write(name, "int a;\nint b;\nint c;\n");
        // The fixture's open dialog answers with this path, so MenuItem22 loads p.cpp without user
        // input.
        app.dialogs().openAnswers.push_back(name);
        app.trigger("MenuItem22");
        SynEdit *e = app.editor();
        app.form()->show();
        QVERIFY(QTest::qWaitForWindowExposed(app.form()));
        const int none = 0, yellow = SynChangeBar::kModifiedMarker, green = SynChangeBar::kSavedMarker;
        QCOMPARE(marks(e), (QList<int>{none, none, none}));

        // Setting the text through the probe leaves no marks. Only the edits that follow count.
        EditorProbe::set(e, "int a;\nint b|;\nint c;");
        QCOMPARE(marks(e), (QList<int>{none, none, none}));
        QTest::keyClick(e, 'x');
        // Typing "x" and deleting it restores the line's text, yet the line stays marked as
        // modified.
        QTest::keyClick(e, Qt::Key_Backspace);
        QCOMPARE(marks(e), (QList<int>{none, yellow, none}));
        QCOMPARE(barPixel(e, 1), QColor(0xFC, 0xE9, 0x00));

        // MenuItem23 saves the file. An empty reports list shows the save raised no error.
        app.trigger("MenuItem23");
        QVERIFY(app.reports.isEmpty());
        QCOMPARE(marks(e), (QList<int>{none, green, none}));
        QCOMPARE(barPixel(e, 1), QColor(0x00, 0x80, 0x00));

        // A line break marks both halves; an edited saved line turns yellow again.
        QTest::keyClick(e, Qt::Key_Return);
        QCOMPARE(marks(e), (QList<int>{none, yellow, yellow, none}));
        app.trigger("MenuItem23");
        QCOMPARE(marks(e), (QList<int>{none, green, green, none}));

        // Loading the same file again clears every mark, and the bar goes back to the palette's
        // button colour.
        app.dialogs().openAnswers.push_back(name);
        app.trigger("MenuItem22");
        QCOMPARE(marks(e), (QList<int>{none, none, none, none}));
        QCOMPARE(barPixel(e, 1), QApplication::palette().color(QPalette::Button));
    }

    // Which lines a change marks, from a freshly loaded text (Y: changed since the load).
    void changeMarks_data()
    {
        // Each character of the marks string stands for one line: "." for no mark, "Y" for
        // modified, "G" for any other mark.
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("marks");
        QTest::newRow("typing") << QByteArray("a\nb|\nc") << "'x'"
                                << ".Y.";
        QTest::newRow("line break") << QByteArray("a\nb|\nc") << "Return"
                                    << ".YY.";
        QTest::newRow("paste of three lines") << QByteArray("^x\ny\nz|\nq") << "Ctrl+C Down End Return Ctrl+V"
                                              << "...YYYY";
        // Backspace at the start of "c" joins it onto "b". The single joined line is marked.
        QTest::newRow("joining lines") << QByteArray("a\nb\n|c\nd") << "Backspace"
                                       << ".Y.";
        // Ctrl+Y removes line "b", and the line that moves into its place is marked.
        QTest::newRow("deleting a line") << QByteArray("a\nb|\nc\nd") << "Ctrl+Y"
                                         << ".Y.";
        QTest::newRow("undo marks too") << QByteArray("a\nb\nc|") << "Up 'x' Down Ctrl+Z"
                                        << ".Y.";
        QTest::newRow("caret moves mark nothing") << QByteArray("a|\nb") << "Down End Ctrl+Home"
                                                  << "..";
    }
    void changeMarks()
    {
        QFETCH(QByteArray, before);
        QFETCH(QString, keys);
        QFETCH(QString, marks);
        SynEdit e;
        EditorProbe::set(&e, before);
        EditorProbe::play(&e, keys);
        QString shown;
        for (const int mark : TestEditorSetup::marks(&e))
            shown += mark == SynChangeBar::kModifiedMarker ? QLatin1Char('Y')
                     : mark                                ? QLatin1Char('G')
                                                           : QLatin1Char('.');
        QCOMPARE(shown, marks);
    }

    void gutter()
    {
        SynEdit e;
        // Scintilla has six margins here. The line-number margin's width (-1) is skipped in the
        // loop because it depends on the line count, which the end of this test checks.
        QCOMPARE(e.SendScintilla(S::SCI_GETMARGINS), 6L);
        const long widths[] = {24, -1, 4, 1, 1, 10};
        for (int m = 0; m < 6; ++m)
            if (widths[m] >= 0)
                QCOMPARE(e.SendScintilla(S::SCI_GETMARGINWIDTHN, m), widths[m]);
        QCOMPARE(e.SendScintilla(S::SCI_GETMARGINTYPEN, 1L), long(S::SC_MARGIN_NUMBER));
        QCOMPARE(e.SendScintilla(S::SCI_GETMARGINTYPEN, 3L), long(S::SC_MARGIN_COLOUR));
        QCOMPARE(e.SendScintilla(S::SCI_GETMARGINTYPEN, 4L), long(S::SC_MARGIN_COLOUR));
        // Two digits at least, and wider once a third is needed.
        e.lines().setText("a\n");
        const long twoDigits = e.SendScintilla(S::SCI_GETMARGINWIDTHN, 1L);
        // The width holds two digits even for a one-line text, and grows once 120 lines need
        // three.
        QVERIFY(twoDigits > e.SendScintilla(S::SCI_TEXTWIDTH, S::STYLE_LINENUMBER, "99"));
        QVERIFY(twoDigits < e.SendScintilla(S::SCI_TEXTWIDTH, S::STYLE_LINENUMBER, "999"));
        e.lines().setText(QByteArray("x\n").repeated(120));
        QVERIFY(e.SendScintilla(S::SCI_GETMARGINWIDTHN, 1L) > twoDigits);
    }

    // Each token class in the colour and style the editor draws it with.
    void highlighter_data()
    {
        QTest::addColumn<QByteArray>("token");
        QTest::addColumn<QColor>("colour");
        QTest::addColumn<bool>("bold");
        QTest::addColumn<bool>("italic");
        // Comments wear the desktop's grey-text colour.
        const QColor grey = QApplication::palette().color(QPalette::Disabled, QPalette::Text);
        QTest::newRow("line comment") << QByteArray("// note") << grey << false << true;
        QTest::newRow("block comment") << QByteArray("/* c */") << grey << false << true;
        QTest::newRow("include line")
            << QByteArray("#include <stdio.h>") << QColor(0x00, 0x80, 0x00) << true << false;
        QTest::newRow("reserved word") << QByteArray("while") << QColor(0x00, 0x00, 0xFF) << true << false;
        QTest::newRow("number") << QByteArray("42") << QColor(0xFF, 0x00, 0x00) << false << false;
        QTest::newRow("string") << QByteArray("\"s\"") << QColor(0x00, 0x80, 0x00) << false << false;
        QTest::newRow("character") << QByteArray("'c'") << QColor(0x00, 0x80, 0x00) << false << false;
        QTest::newRow("identifier") << QByteArray("value") << QColor(Qt::black) << false << false;
        QTest::newRow("symbol") << QByteArray("+") << QColor(Qt::black) << false << false;
        // Code inside "#if 0" is not greyed: "int" there has the reserved-word looks.
        QTest::newRow("inside #if 0")
            << QByteArray("#if 0\nint") << QColor(0x00, 0x00, 0xFF) << true << false;
    }
    void highlighter()
    {
        QFETCH(QByteArray, token);
        QFETCH(QColor, colour);
        QFETCH(bool, bold);
        QFETCH(bool, italic);
        SynEdit e;
        // A line is placed before the token so that it does not start the document, and the style
        // is read at the last position of the text.
        e.lines().setText("x;\n" + token + "\n");
        e.SendScintilla(S::SCI_COLOURISE, 0L, -1L);
        const long at = e.SendScintilla(S::SCI_GETLENGTH) - 1;
        const int style = int(e.SendScintilla(S::SCI_GETSTYLEAT, at));
        // Scintilla returns colours with red in the low byte (BGR), which the next line unpacks.
        const long bgr = e.SendScintilla(S::SCI_STYLEGETFORE, style);
        QCOMPARE(QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF), colour);
        // QScintilla hands Qt's weight to Scintilla as a negative number.
        QCOMPARE(std::abs(e.SendScintilla(S::SCI_STYLEGETWEIGHT, style)) >= 600, bold);
        QCOMPARE(bool(e.SendScintilla(S::SCI_STYLEGETITALIC, style)), italic);
        // The export takes the same looks.
        const HtmlExport::Look look = SynCppSyn::lookOf(style);
        QCOMPARE(look.colour, colour);
        QCOMPARE(look.bold, bold);
        QCOMPARE(look.italic, italic);
    }

    void options()
    {
        SynEdit e;
        QCOMPARE(e.objectName(), QStringLiteral("SynEdit1"));
        // The default font's family must resolve to a fixed-pitch font.
        QVERIFY(QFontInfo(QFont(e.highlighter().defaultFont(0).family())).fixedPitch());
        // Indenting uses spaces, 2 per step. Tabs still display 8 columns wide, the width the
        // diagnostic columns above assume.
        QCOMPARE(e.SendScintilla(S::SCI_GETUSETABS), 0L);
        QCOMPARE(e.SendScintilla(S::SCI_GETTABWIDTH), 8L);
        QCOMPARE(e.SendScintilla(S::SCI_GETINDENT), 2L);
        QCOMPARE(e.SendScintilla(S::SCI_GETEOLMODE), long(S::SC_EOL_LF));
        QCOMPARE(e.SendScintilla(S::SCI_GETVIRTUALSPACEOPTIONS),
                 long(S::SCVS_USERACCESSIBLE | S::SCVS_RECTANGULARSELECTION));
        QCOMPARE(e.SendScintilla(S::SCI_GETCARETLINEVISIBLE), 0L);
        QCOMPARE(e.SendScintilla(S::SCI_GETEDGEMODE), long(S::EDGE_NONE));
        QCOMPARE(e.SendScintilla(S::SCI_GETVIEWWS), long(S::SCWS_INVISIBLE));
        QCOMPARE(e.SendScintilla(S::SCI_STYLEGETBOLD, S::STYLE_BRACELIGHT), 1L);
        QVERIFY(e.autoIndent());
        // Text changes reach us only as "before" reports: QScintilla turns the others into
        // accessibility events that count characters from the start of the document.
        QCOMPARE(e.SendScintilla(S::SCI_GETMODEVENTMASK) & (S::SC_MOD_INSERTTEXT | S::SC_MOD_DELETETEXT), 0L);
        // QScintilla's key bindings are all gone; the editor's table holds the keys.
        for (QsciCommand *command : e.standardCommands()->commands()) {
            QCOMPARE(command->key(), 0);
            QCOMPARE(command->alternateKey(), 0);
        }
    }

    // The bracket on either side of the caret and its match, skipping brackets in strings and comments.
    void brackets_data()
    {
        // The two numbers are byte offsets of the bracket chosen and its match, counted without
        // the "|" marker, or -1 for both when there is no pair.
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<long>("first");
        QTest::addColumn<long>("second");
        QTest::newRow("caret after the opening one") << QByteArray("f(|a[1])") << 1L << 6L;
        QTest::newRow("caret before the opening one") << QByteArray("f|(a[1])") << 1L << 6L;
        // With "]" at 5 just left of the caret and ")" at 6 just right of it, the left one wins,
        // and its match "[" is at 3.
        QTest::newRow("left one first") << QByteArray("f(a[1]|)") << 5L << 3L;
        QTest::newRow("closing one at the end") << QByteArray("f(a[1])|") << 6L << 1L;
        QTest::newRow("braces over lines") << QByteArray("{|\n  x;\n}") << 0L << 7L;
        // The ")" inside the string at offset 2 is skipped, so the match is the ")" at 4. Likewise
        // the ")" at 3 in the comment row is skipped.
        QTest::newRow("bracket in a string skipped") << QByteArray("(|\")\")") << 0L << 4L;
        QTest::newRow("bracket in a comment skipped") << QByteArray("(|/*)*/)") << 0L << 6L;
        QTest::newRow("unmatched") << QByteArray("(|a") << -1L << -1L;
        QTest::newRow("no bracket") << QByteArray("a|b") << -1L << -1L;
    }
    void brackets()
    {
        QFETCH(QByteArray, text);
        QFETCH(long, first);
        QFETCH(long, second);
        SynEdit e;
        EditorProbe::set(&e, text);
        e.brackets().update();
        // update() must run after the text is set. pair() only reports what the last update found.
        QCOMPARE(e.brackets().pair(), std::make_pair(first, second));
    }

    // The pair turns bold in the colours and slant of its own token.
    void bracketLooks_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QColor>("colour");
        QTest::addColumn<bool>("italic");
        QTest::newRow("code") << QByteArray("f(|a)") << QColor(Qt::black) << false;
        QTest::newRow("string") << QByteArray("s = \"(|a)\";") << QColor(0x00, 0x80, 0x00) << false;
        QTest::newRow("comment") << QByteArray("// f(|a)") << SynCppSyn::commentColour() << true;
        QTest::newRow("directive") << QByteArray("#define F(|a) a") << QColor(0x00, 0x80, 0x00) << false;
        QTest::newRow("code again") << QByteArray("{|}") << QColor(Qt::black) << false;
    }
    void bracketLooks()
    {
        QFETCH(QByteArray, text);
        QFETCH(QColor, colour);
        QFETCH(bool, italic);
        // One editor for all rows, so that a pair in code after one in a comment is checked too.
        if (!m_bracketEditor)
            m_bracketEditor = std::make_unique<SynEdit>();
        SynEdit &e = *m_bracketEditor;
        EditorProbe::set(&e, text);
        e.SendScintilla(S::SCI_COLOURISE, 0L, -1L);
        e.brackets().update();
        QVERIFY(e.brackets().pair().first >= 0);
        // Packed with red in the low byte to compare with Scintilla's colour value directly.
        const long rgb = colour.red() | colour.green() << 8 | colour.blue() << 16;
        QCOMPARE(e.SendScintilla(S::SCI_STYLEGETFORE, S::STYLE_BRACELIGHT), rgb);
        QCOMPARE(e.SendScintilla(S::SCI_STYLEGETITALIC, S::STYLE_BRACELIGHT), long(italic));
        QCOMPARE(e.SendScintilla(S::SCI_STYLEGETBOLD, S::STYLE_BRACELIGHT), 1L);
        // The brace highlight keeps a white background, so only colour, slant and boldness mark
        // the pair.
        QCOMPARE(e.SendScintilla(S::SCI_STYLEGETBACK, S::STYLE_BRACELIGHT), 0xFFFFFFL);
    }
    void cleanupTestCase() { m_bracketEditor.reset(); }

    // A folded block is marked by a grey line under its first line; the text keeps its colours.
    void foldedBlockMarker()
    {
        // Grabbing pixels needs a shown and exposed editor.
        const std::unique_ptr<SynEdit> shown = EditorProbe::shownEditor();
        SynEdit &e = *shown;
        QVERIFY(QTest::qWaitForWindowExposed(&e));
        EditorProbe::set(&e, "int f() {\n  x;\n}|\nint y;");
        e.SendScintilla(S::SCI_COLOURISE, 0L, -1L);
        e.SendScintilla(S::SCI_FOLDLINE, 0L, long(S::SC_FOLDACTION_CONTRACT));
        QCoreApplication::processEvents();
        const QImage image = e.viewport()->grab().toImage();
        const int h = int(e.SendScintilla(S::SCI_TEXTHEIGHT, 0L));
        QList<int> marked;
        // The scan runs down a column at half the viewport's width over two text lines. Only the
        // fold line's one pixel row may differ from white there.
        for (int y = 0; y < 2 * h; ++y)
            if (image.pixelColor(image.width() / 2, y) != QColor(Qt::white))
                marked << y;
        QCOMPARE(marked.size(), 1);
        QCOMPARE(image.pixelColor(image.width() / 2, marked[0]), QColor(0x80, 0x80, 0x80));
        // Style 0 keeps a black foreground after the fold.
        QCOMPARE(e.SendScintilla(S::SCI_STYLEGETFORE, 0L), 0L);
    }

    // A bracket with no match in a long file leaves the highlight off, looking no further than its reach.
    void bracketReach()
    {
        SynEdit e;
        // The closing bracket lies 10 bytes beyond the reach, so it is never found, even though it
        // exists.
        EditorProbe::set(&e, "(|" + QByteArray(SynBracketHighlight::kReach + 10, 'x') + ")");
        e.brackets().update();
        QCOMPARE(e.brackets().pair(), std::make_pair(-1L, -1L));
    }

    void overwriteCaret()
    {
        SynEdit e;
        // Insert toggles overwrite mode, shown by a block caret, and pressing it again goes back
        // to the line caret.
        QTest::keyClick(&e, Qt::Key_Insert);
        QCOMPARE(e.SendScintilla(S::SCI_GETCARETSTYLE), long(S::CARETSTYLE_BLOCK));
        QTest::keyClick(&e, Qt::Key_Insert);
        QCOMPARE(e.SendScintilla(S::SCI_GETCARETSTYLE), long(S::CARETSTYLE_LINE));
    }

    // F+ and F- by one point from the size shown (Ctrl+wheel included), with no bound; the
    // editor still draws at zero and below.
    void fontSize()
    {
        TavoFixture app;
        SynEdit *e = app.editor();
        e->lines().setText("int main() { return 0; }\n");
        // The start size is 12. One Ctrl+wheel notch (120) raises it by one point.
        QCOMPARE(e->fontSize(), 12);
        const QPointF at(50, 20);
        QWheelEvent wheel(at, e->viewport()->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton,
                          Qt::ControlModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(e->viewport(), &wheel);
        QCOMPARE(e->fontSize(), 13);
        for (int i = 0; i < 3; ++i)
            app.trigger("MenuItem42");
        QCOMPARE(e->fontSize(), 16);
        // Zoom equals font size minus 12: 16 gives 4, and later -4 gives -16.
        QCOMPARE(e->SendScintilla(S::SCI_GETZOOM), 4L);
        QAbstractButton *minus = app.form()->findChild<QAbstractButton *>(QStringLiteral("Button3"));
        QVERIFY(minus);
        for (int i = 0; i < 20; ++i) {
            minus->click();
            // Each grab forces a paint at the new size, so drawing at sizes of zero and below is
            // exercised, not only the stored number.
            e->grab();
        }
        QCOMPARE(e->fontSize(), -4);
        QCOMPARE(e->SendScintilla(S::SCI_GETZOOM), -16L);
        // No error was reported at any of those sizes.
        QVERIFY(app.reports.isEmpty());
    }

    // The seven editing commands of the menus, and their "nothing to do" cases.
    void editingCommands_data()
    {
        // The clipboard starts as "old", so a row expecting "old" shows the actions left it
        // untouched.
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QStringList>("actions");
        QTest::addColumn<QByteArray>("after");
        QTest::addColumn<QString>("clipboard");
        QTest::newRow("cut") << QByteArray("a^bc|d") << QStringList{"MenuItem3"} << QByteArray("a|d") << "bc";
        QTest::newRow("cut, nothing selected")
            << QByteArray("ab|cd") << QStringList{"MenuItem35"} << QByteArray("ab|cd") << "old";
        QTest::newRow("copy") << QByteArray("a^bc|d") << QStringList{"MenuItem36"} << QByteArray("a^bc|d")
                              << "bc";
        QTest::newRow("copy, nothing selected")
            << QByteArray("ab|cd") << QStringList{"MenuItem4"} << QByteArray("ab|cd") << "old";
        QTest::newRow("paste") << QByteArray("ab|cd") << QStringList{"MenuItem5"} << QByteArray("abold|cd")
                               << "old";
        QTest::newRow("delete") << QByteArray("a^bc|d") << QStringList{"MenuItem34"} << QByteArray("a|d")
                                << "old";
        QTest::newRow("delete, nothing selected")
            << QByteArray("ab|cd") << QStringList{"MenuItem40"} << QByteArray("ab|cd") << "old";
        // Select all leaves the caret at the start and the anchor at the end of the text.
        QTest::newRow("select all") << QByteArray("a|b\ncd") << QStringList{"MenuItem6"}
                                    << QByteArray("|ab\ncd^") << "old";
        QTest::newRow("select all, delete, undo")
            << QByteArray("a|b\ncd") << QStringList{"MenuItem41", "MenuItem40"} << QByteArray("|") << "old";
        QTest::newRow("undo restores")
            << QByteArray("a|b\ncd") << QStringList{"MenuItem41", "MenuItem40", "MenuItem38"}
            << QByteArray("ab\ncd|") << "old";
        QTest::newRow("redo") << QByteArray("ab|")
                              << QStringList{"MenuItem41", "MenuItem40", "MenuItem1", "MenuItem2"}
                              << QByteArray("|") << "old";
        QTest::newRow("undo, nothing to undo")
            << QByteArray("ab|") << QStringList{"MenuItem1", "MenuItem39"} << QByteArray("ab|") << "old";
    }
    void editingCommands()
    {
        QFETCH(QByteArray, before);
        QFETCH(QStringList, actions);
        QFETCH(QByteArray, after);
        QFETCH(QString, clipboard);
        TavoFixture app;
        // Set before the actions run, as the value the unchanged rows expect.
        QApplication::clipboard()->setText(QStringLiteral("old"));
        EditorProbe::set(app.editor(), before);
        // trigger takes a C string, hence qPrintable for each object name.
        for (const QString &action : actions)
            app.trigger(qPrintable(action));
        QCOMPARE(EditorProbe::get(app.editor()), after);
        QCOMPARE(QApplication::clipboard()->text(), clipboard);
    }
};

QTEST_MAIN(TestEditorSetup)
#include "tst_EditorSetup.moc"
