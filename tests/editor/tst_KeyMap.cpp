// The key map through the real widget: what each key does to text and caret; nothing else is bound.
#include "support/EditorProbe.h"
#include "editor/SynEditCommands.h"
#include "editor/SynKeyMap.h"

#include <QApplication>
#include <QClipboard>

// All tests share one shown editor. Each test or data row first replaces its text and selection
// through EditorProbe::set, so no row depends on the text an earlier one left behind.
class TestKeyMap : public QObject
{
    Q_OBJECT
    SynEdit *m_editor = nullptr;

private slots:
    void initTestCase()
    {
        // The editor is released from its owning pointer here and deleted by hand in
        // cleanupTestCase, so it lives across every test.
        m_editor = EditorProbe::shownEditor().release();
        // Keys are only sent once the window is exposed. A failure in initTestCase skips every
        // test.
        QVERIFY(QTest::qWaitForWindowExposed(m_editor));
    }
    void cleanupTestCase() { delete m_editor; }

    // Each row: the text with caret "|" (and anchor "^"), the keys, the text and caret after.
    void keys_data()
    {
        // Before and after are bytes in EditorProbe's notation. Keys is a script for
        // EditorProbe::play: key names separated by spaces, and text to type in quotes.
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QByteArray>("after");
        // Caret movement and selection
        QTest::newRow("Left") << QByteArray("ab|c") << "Left" << QByteArray("a|bc");
        // The caret moves left to offset 1 while the anchor stays at 2, so "b" is selected and the
        // anchor mark comes after the caret mark.
        QTest::newRow("Shift+Left") << QByteArray("ab|c") << "Shift+Left" << QByteArray("a|b^c");
        QTest::newRow("Ctrl+Left") << QByteArray("foo bar|") << "Ctrl+Left" << QByteArray("foo |bar");
        // The word move stops at the start of the next word, past the space, so the selection
        // covers "foo ".
        QTest::newRow("Ctrl+Shift+Right")
            << QByteArray("|foo bar") << "Ctrl+Shift+Right" << QByteArray("^foo |bar");
        // The caret keeps column 1 when it moves from "def" up to "abc".
        QTest::newRow("Up keeps column") << QByteArray("abc\nd|ef") << "Up" << QByteArray("a|bc\ndef");
        QTest::newRow("Shift+Down") << QByteArray("a|bc\ndef") << "Shift+Down" << QByteArray("a^bc\nd|ef");
        // Only the view scrolls here, so text and caret are unchanged; scrollAndPageEdges checks
        // the scrolling itself.
        QTest::newRow("Ctrl+Up scrolls, caret stays")
            << QByteArray("abc\nd|ef") << "Ctrl+Up" << QByteArray("abc\nd|ef");
        // From column 4 the caret lands before the blanks, not on the "a" after them.
        QTest::newRow("Home goes to column 1") << QByteArray("  ab|c") << "Home" << QByteArray("|  abc");
        QTest::newRow("End") << QByteArray("a|bc\nd") << "End" << QByteArray("abc|\nd");
        QTest::newRow("Ctrl+Home") << QByteArray("abc\nd|ef") << "Ctrl+Home" << QByteArray("|abc\ndef");
        QTest::newRow("Ctrl+Shift+End")
            << QByteArray("a|bc\ndef") << "Ctrl+Shift+End" << QByteArray("a^bc\ndef|");
        QTest::newRow("Ctrl+PageUp: top of the page")
            << QByteArray("ab\ncd\ne|f") << "Ctrl+PgUp" << QByteArray("a|b\ncd\nef");
        QTest::newRow("Ctrl+PageDown: bottom of the page")
            << QByteArray("a|b\ncd\nef") << "Ctrl+PgDown" << QByteArray("ab\ncd\ne|f");
        QTest::newRow("Alt+Shift column block")
            << QByteArray("|abc\nabc") << "Alt+Shift+Down Alt+Shift+Right Del" << QByteArray("^bc\n|bc");
        // Ctrl+Shift+C makes plain Shift moves build the same column block. Each mode row ends
        // with Ctrl+Shift+N, the key that leaves the mode, so the shared editor is back in normal
        // selection for the next row.
        QTest::newRow("column mode") << QByteArray("|abc\nabc")
                                     << "Ctrl+Shift+C Shift+Down Shift+Right Del Ctrl+Shift+N"
                                     << QByteArray("^bc\n|bc");
        QTest::newRow("line mode") << QByteArray("a|b\ncd\nef") << "Ctrl+Shift+L Shift+Down Del Ctrl+Shift+N"
                                   << QByteArray("|ef");
        QTest::newRow("line mode, Ctrl+Shift+PgUp")
            << QByteArray("ab\ncd\ne|f") << "Ctrl+Shift+L Ctrl+Shift+PgUp Del Ctrl+Shift+N" << QByteArray("|");
        QTest::newRow("column mode, Ctrl+Shift+PgUp")
            << QByteArray("abc\na|bc") << "Ctrl+Shift+C Shift+Right Ctrl+Shift+PgUp Del Ctrl+Shift+N"
            << QByteArray("a|c\na^c");
        QTest::newRow("column mode, Ctrl+Shift+Home")
            << QByteArray("abc\na|bc") << "Ctrl+Shift+C Shift+Right Ctrl+Shift+Home Del Ctrl+Shift+N"
            << QByteArray("a|c\na^c");
        // From before "(", the caret jumps to before its matching ")" at offset 5. The inner "[1]"
        // pair is passed over.
        QTest::newRow("match bracket, caret before")
            << QByteArray("|(a[1])") << "Ctrl+Shift+B" << QByteArray("(a[1]|)");
        // From just after ")", the caret goes to just after "(", so it keeps the same side of the
        // bracket.
        QTest::newRow("match bracket, caret after")
            << QByteArray("(a[1])|") << "Ctrl+Shift+B" << QByteArray("(|a[1])");
        // Two presses from before "[" end where they started.
        QTest::newRow("match bracket, and back")
            << QByteArray("(a|[1])") << "Ctrl+Shift+B Ctrl+Shift+B" << QByteArray("(a|[1])");
        // With no bracket next to the caret, nothing moves.
        QTest::newRow("match bracket, none") << QByteArray("a|b") << "Ctrl+Shift+B" << QByteArray("a|b");
        // Editing
        QTest::newRow("Delete") << QByteArray("a|bc") << "Del" << QByteArray("a|c");
        QTest::newRow("Backspace") << QByteArray("ab|c") << "Backspace" << QByteArray("a|c");
        // Shift+Backspace acts as plain Backspace.
        QTest::newRow("Shift+Backspace") << QByteArray("ab|c") << "Shift+Backspace" << QByteArray("a|c");
        // Deletes back to the start of the word and keeps the space before it.
        QTest::newRow("Ctrl+Backspace") << QByteArray("foo bar|") << "Ctrl+Backspace" << QByteArray("foo |");
        // Deletes forward from the caret through the word and the blank after it: "bar " goes and
        // the caret stays at offset 4.
        QTest::newRow("Ctrl+T deletes a word")
            << QByteArray("foo |bar baz") << "Ctrl+T" << QByteArray("foo |baz");
        QTest::newRow("Ctrl+Y deletes the line")
            << QByteArray("a\nb|c\nd") << "Ctrl+Y" << QByteArray("a\n|d");
        QTest::newRow("Ctrl+Shift+Y deletes to line end")
            << QByteArray("ab|cd\ne") << "Ctrl+Shift+Y" << QByteArray("ab|\ne");
        // The two typed characters undo as one step, so a single Ctrl+Z restores "abc".
        QTest::newRow("Ctrl+Z") << QByteArray("ab|c") << "'xy' Ctrl+Z" << QByteArray("ab|c");
        QTest::newRow("Alt+Backspace") << QByteArray("ab|c") << "'x' Alt+Backspace" << QByteArray("ab|c");
        // Redo after undo brings back the typed "x" and puts the caret after it.
        QTest::newRow("Ctrl+Shift+Z")
            << QByteArray("ab|c") << "'x' Ctrl+Z Ctrl+Shift+Z" << QByteArray("abx|c");
        QTest::newRow("Alt+Shift+Backspace")
            << QByteArray("ab|c") << "'x' Ctrl+Z Alt+Shift+Backspace" << QByteArray("abx|c");
        // The new line copies the two blanks of the line that was split.
        QTest::newRow("Enter keeps indentation")
            << QByteArray("  ab|c") << "Return" << QByteArray("  ab\n  |c");
        QTest::newRow("Ctrl+M") << QByteArray("ab|c") << "Ctrl+M" << QByteArray("ab\n|c");
        // Unlike Ctrl+M, the break goes in but the caret stays at the end of the first part.
        QTest::newRow("Ctrl+N: line break after the caret")
            << QByteArray("ab|c") << "Ctrl+N" << QByteArray("ab|\nc");
        // Ctrl+A puts the caret at the start and the anchor at the end of the text.
        QTest::newRow("Ctrl+A") << QByteArray("a|b\nc") << "Ctrl+A" << QByteArray("|ab\nc^");
        // Without a block, only the caret's line gains two blanks, and the caret moves with its
        // text.
        QTest::newRow("Ctrl+Shift+I") << QByteArray("a|b\ncd") << "Ctrl+Shift+I" << QByteArray("  a|b\ncd");
        // With a block, each of its lines gains two blanks and the block grows to keep covering
        // them.
        QTest::newRow("Ctrl+Shift+I on a block")
            << QByteArray("^ab\ncd|") << "Ctrl+Shift+I" << QByteArray("^  ab\n  cd|");
        // Inside the indentation, two of the four blanks go, taking the caret from column 4 to 2.
        QTest::newRow("Shift+Tab in the indentation")
            << QByteArray("    |x") << "Shift+Tab" << QByteArray("  |x");
        // After text nothing is deleted: the caret only goes back from column 10 to column 8.
        QTest::newRow("Shift+Tab after text")
            << QByteArray("abcdefghij|") << "Shift+Tab" << QByteArray("abcdefgh|ij");
        // Takes two blanks off the caret's line without a block. The "without block" row below
        // shows nothing happens when there are none to take.
        QTest::newRow("Ctrl+Shift+U") << QByteArray("    a|b") << "Ctrl+Shift+U" << QByteArray("  a|b");
        // The first Insert turns on overwrite, so "X" replaces "b". The second turns it off, so
        // "Y" goes in before "c" and the editor is left in insert mode.
        QTest::newRow("Insert: overwrite")
            << QByteArray("a|bc") << "Insert 'X' Insert 'Y'" << QByteArray("aXY|c");
        // "ab" is copied, End goes past "c", and the paste adds "ab" there.
        QTest::newRow("copy, paste") << QByteArray("^ab|c") << "Ctrl+C End Ctrl+V" << QByteArray("abcab|");
        QTest::newRow("Ctrl+Insert, Shift+Insert")
            << QByteArray("^ab|c") << "Ctrl+Ins End Shift+Ins" << QByteArray("abcab|");
        // Cutting removes "ab" and leaves "c"; the paste puts "ab" back at the end.
        QTest::newRow("Ctrl+X") << QByteArray("^ab|c") << "Ctrl+X End Ctrl+V" << QByteArray("cab|");
        QTest::newRow("Shift+Delete")
            << QByteArray("^ab|c") << "Shift+Del End Shift+Ins" << QByteArray("cab|");
        QTest::newRow("bookmark set and reached")
            << QByteArray("a|bc\ndef") << "Ctrl+Shift+3 Down Right Ctrl+3" << QByteArray("a|bc\ndef");
        // No row sets bookmark 7, so the caret stays put.
        QTest::newRow("unset bookmark goes nowhere")
            << QByteArray("a|bc\ndef") << "Ctrl+7" << QByteArray("a|bc\ndef");
        // QScintilla's own bindings are gone, and unbound Ctrl or Alt keys type nothing.
        QTest::newRow("Ctrl+D") << QByteArray("ab|c") << "Ctrl+D" << QByteArray("ab|c");
        QTest::newRow("Ctrl+L") << QByteArray("ab|c") << "Ctrl+L" << QByteArray("ab|c");
        // Even the selection is kept: an unbound key neither types nor clears the block.
        QTest::newRow("Ctrl+U") << QByteArray("^ab|c") << "Ctrl+U" << QByteArray("^ab|c");
        QTest::newRow("Ctrl+Shift+U without block")
            << QByteArray("ab|c") << "Ctrl+Shift+U" << QByteArray("ab|c");
        QTest::newRow("Alt+X") << QByteArray("ab|c") << "Alt+X" << QByteArray("ab|c");
        QTest::newRow("Ctrl+Right Alt") << QByteArray("ab|c") << "Ctrl+Alt+Right" << QByteArray("ab|c");
        QTest::newRow("Ctrl+/") << QByteArray("ab|c") << "Ctrl+/" << QByteArray("ab|c");
    }
    void keys()
    {
        QFETCH(QByteArray, before);
        QFETCH(QString, keys);
        QFETCH(QByteArray, after);
        // Set replaces text and selection; play then sends each key as a separate click to the
        // widget.
        EditorProbe::set(m_editor, before);
        EditorProbe::play(m_editor, keys);
        QCOMPARE(EditorProbe::get(m_editor), after);
    }

    // Tab inserts spaces up to the next word of the line above, else to the next multiple of 8.
    void tabs_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QByteArray>("after");
        // There is no line above, so Tab goes to the next multiple of 8 after column 0: eight
        // blanks.
        QTest::newRow("empty line") << QByteArray("|") << QByteArray("        |");
        // Words above start at columns 0, 5 and 16. From column 0 the next start is 5, so five
        // blanks go in.
        QTest::newRow("under words") << QByteArray("int  main(void) x\n|")
                                     << QByteArray("int  main(void) x\n     |");
        // From column 5 the next word start above is the "x" at column 16.
        QTest::newRow("second word") << QByteArray("int  main(void) x\n     |")
                                     << QByteArray("int  main(void) x\n                |");
        // No word above starts right of column 17, so Tab falls back to 24, the next multiple of
        // 8.
        QTest::newRow("past the words") << QByteArray("int  main(void) x\n                 |")
                                        << QByteArray("int  main(void) x\n                        |");
        // The empty middle line is passed over, and "cd" at column 3 of the first line sets the
        // stop.
        QTest::newRow("blank lines skipped") << QByteArray("ab cd\n\n|") << QByteArray("ab cd\n\n   |");
        // A tab before "x" above still yields eight blanks, and no tab character is inserted.
        QTest::newRow("tab in the line above") << QByteArray("\tx\n|") << QByteArray("\tx\n        |");
    }
    void tabs()
    {
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, after);
        EditorProbe::set(m_editor, before);
        QTest::keyClick(m_editor, Qt::Key_Tab);
        QCOMPARE(EditorProbe::get(m_editor), after);
        // Tab inserts blanks only: a tab character may appear only where the starting text already
        // had one.
        QVERIFY(!EditorProbe::get(m_editor).contains('\t') || before.contains('\t'));
    }

    // The caret sits two columns of virtual space past "ab", at display column 4. Tab fills that
    // virtual space with real blanks and goes on to column 8: six blanks in all.
    void tabFromVirtualSpace()
    {
        EditorProbe::set(m_editor, "ab|");
        // Caret and anchor of selection 0 get the same virtual space, so the selection stays
        // empty.
        m_editor->SendScintilla(QsciScintillaBase::SCI_SETSELECTIONNCARETVIRTUALSPACE, 0L, 2L);
        m_editor->SendScintilla(QsciScintillaBase::SCI_SETSELECTIONNANCHORVIRTUALSPACE, 0L, 2L);
        QTest::keyClick(m_editor, Qt::Key_Tab);
        QCOMPARE(EditorProbe::get(m_editor), QByteArray("ab      |"));
    }

    // Trailing blanks of a line typed on go when the caret leaves it; a loaded file keeps its own.
    void trimming_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QByteArray>("after");
        // While the caret stays on the line, its trailing blanks are kept.
        QTest::newRow("caret stays: kept") << QByteArray("ab|\ncd") << "'x  '" << QByteArray("abx  |\ncd");
        // Moving Down leaves the typed line, so its two trailing blanks are dropped.
        QTest::newRow("Down: trimmed") << QByteArray("ab|\ncd") << "'x  ' Down" << QByteArray("abx\ncd|");
        // Return also leaves the line, so "abx  " loses its blanks before "y" is typed on the new
        // line.
        QTest::newRow("Enter: trimmed") << QByteArray("ab|") << "'x  ' Return 'y'" << QByteArray("abx\ny|");
        // One Ctrl+Z takes back the break and the trimming together, restoring "abx  " with the
        // caret after the blanks.
        QTest::newRow("Enter and its trimming undo as one")
            << QByteArray("ab|") << "'x  ' Return Ctrl+Z" << QByteArray("abx  |");
        // The second Return leaves a line that held only its copied indent, so that line is
        // emptied while the new third line gets the indent.
        QTest::newRow("indent of an empty line")
            << QByteArray("  ab|") << "Return Return" << QByteArray("  ab\n\n  |");
        // Blanks already present when the text was set are kept, since nothing was typed on that
        // line.
        QTest::newRow("untouched line keeps blanks")
            << QByteArray("ab  |\ncd") << "Down" << QByteArray("ab  \ncd|");
    }
    void trimming()
    {
        QFETCH(QByteArray, before);
        QFETCH(QString, keys);
        QFETCH(QByteArray, after);
        EditorProbe::set(m_editor, before);
        EditorProbe::play(m_editor, keys);
        QCOMPARE(EditorProbe::get(m_editor), after);
    }

    // On a text longer than the window: Ctrl+Down moves the view only, Ctrl+PgDown goes to the
    // last line shown and stays there when pressed again, Ctrl+PgUp to the first line shown.
    void scrollAndPageEdges()
    {
        using S = QsciScintillaBase;
        // Two hundred "line" lines plus "end" make 201 lines, numbered 0 to 200.
        QByteArray text;
        for (int i = 0; i < 200; ++i)
            text += "line\n";
        EditorProbe::set(m_editor, "|" + text + "end");
        const auto caretLine = [this] {
            return m_editor->SendScintilla(S::SCI_LINEFROMPOSITION,
                                           m_editor->SendScintilla(S::SCI_GETCURRENTPOS));
        };
        const long shown = m_editor->SendScintilla(S::SCI_LINESONSCREEN);
        // The view must show more than three and fewer than 150 lines, so the text is longer than
        // the window.
        QVERIFY(shown > 3 && shown < 150);
        QTest::keyClick(m_editor, Qt::Key_Down, Qt::ControlModifier);
        QCOMPARE(m_editor->SendScintilla(S::SCI_GETFIRSTVISIBLELINE), 1L);
        QCOMPARE(caretLine(), 0L);
        QTest::keyClick(m_editor, Qt::Key_Up, Qt::ControlModifier);
        QCOMPARE(m_editor->SendScintilla(S::SCI_GETFIRSTVISIBLELINE), 0L);
        QTest::keyClick(m_editor, Qt::Key_PageDown, Qt::ControlModifier);
        QCOMPARE(caretLine(), shown - 1);
        QTest::keyClick(m_editor, Qt::Key_PageDown, Qt::ControlModifier);
        // A second press does not go on to the next page.
        QCOMPARE(caretLine(), shown - 1);
        QTest::keyClick(m_editor, Qt::Key_PageUp, Qt::ControlModifier);
        QCOMPARE(caretLine(), 0L);
        QTest::keyClick(m_editor, Qt::Key_PageDown);
        QVERIFY(caretLine() >= shown - 1);
        // A column block from the caret's line to the last one.
        const long from = caretLine();
        QTest::keyClick(m_editor, Qt::Key_End, Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier);
        QCOMPARE(m_editor->SendScintilla(S::SCI_GETSELECTIONS), 201L - from);
    }

    void folding()
    {
        EditorProbe::set(m_editor, "int f() {\n  if (x) {\n    y|;\n  }\n}\nint g;");
        QTest::keyClick(m_editor, Qt::Key_Minus, Qt::AltModifier | Qt::ShiftModifier);
        QVERIFY(!m_editor->SendScintilla(QsciScintillaBase::SCI_GETFOLDEXPANDED, 1L));
        QTest::keyClick(m_editor, Qt::Key_Plus, Qt::AltModifier | Qt::ShiftModifier);
        QVERIFY(m_editor->SendScintilla(QsciScintillaBase::SCI_GETFOLDEXPANDED, 1L));
        QTest::keyClick(m_editor, Qt::Key_1, Qt::AltModifier | Qt::ShiftModifier);
        QVERIFY(!m_editor->SendScintilla(QsciScintillaBase::SCI_GETFOLDEXPANDED, 0L));
        QTest::keyClick(m_editor, Qt::Key_2, Qt::AltModifier | Qt::ShiftModifier);
        QVERIFY(m_editor->SendScintilla(QsciScintillaBase::SCI_GETFOLDEXPANDED, 0L));
        QVERIFY(!m_editor->SendScintilla(QsciScintillaBase::SCI_GETFOLDEXPANDED, 1L));
        QTest::keyClick(m_editor, Qt::Key_0, Qt::AltModifier | Qt::ShiftModifier);
        QVERIFY(m_editor->SendScintilla(QsciScintillaBase::SCI_GETFOLDEXPANDED, 1L));
        // Folding changes only the view: all six lines and their five breaks remain.
        QCOMPARE(EditorProbe::get(m_editor).count('\n'), 5);
    }

    void bookmarkInGutter()
    {
        EditorProbe::set(m_editor, "a\nb|\nc");
        QTest::keyClick(m_editor, Qt::Key_5, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(m_editor->SendScintilla(QsciScintillaBase::SCI_MARKERNEXT, 0L, 1L << 5), 1L);
        QVERIFY(m_editor->SendScintilla(QsciScintillaBase::SCI_GETMARGINMASKN, 0L) & (1 << 5));
        // The same key on the same line takes the bookmark away.
        QTest::keyClick(m_editor, Qt::Key_5, Qt::ControlModifier | Qt::ShiftModifier);
        // -1 means no line holds marker 5 any more.
        QCOMPARE(m_editor->SendScintilla(QsciScintillaBase::SCI_MARKERNEXT, 0L, 1L << 5), -1L);
    }

    void markupToggle()
    {
        EditorProbe::set(m_editor, "int ab = ab|;\nab;");
        QTest::keyClick(m_editor, Qt::Key_M, Qt::AltModifier);
        QVERIFY(m_editor->commands().markupOn());
        // Pending events are run before the indicator is read, as the marks may be applied from
        // the event loop.
        QCoreApplication::processEvents();
        m_editor->SendScintilla(QsciScintillaBase::SCI_SETINDICATORCURRENT,
                                SynEditCommands::kMarkupIndicator);
        QCOMPARE(m_editor->SendScintilla(QsciScintillaBase::SCI_INDICATORVALUEAT,
                                         SynEditCommands::kMarkupIndicator, 4L),
                 1L);
        QCOMPARE(m_editor->SendScintilla(QsciScintillaBase::SCI_INDICATORVALUEAT,
                                         SynEditCommands::kMarkupIndicator, 14L),
                 1L);
        // "int" differs from the word at the caret and stays unmarked.
        QCOMPARE(m_editor->SendScintilla(QsciScintillaBase::SCI_INDICATORVALUEAT,
                                         SynEditCommands::kMarkupIndicator, 0L),
                 0L);
        QTest::keyClick(m_editor, Qt::Key_M, Qt::AltModifier);
        // The second Alt+M clears the marks.
        QCOMPARE(m_editor->SendScintilla(QsciScintillaBase::SCI_INDICATORVALUEAT,
                                         SynEditCommands::kMarkupIndicator, 4L),
                 0L);
    }

    // Raw X11 key events become the combinations of the table whatever the keyboard layout.
    void normalise_data()
    {
        // Each row gives the key and modifiers Qt reports, the scan code, and the combination
        // normalise must return.
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<uint>("scanCode");
        QTest::addColumn<QKeySequence>("expected");
        const int ctrl = Qt::ControlModifier, shift = Qt::ShiftModifier, alt = Qt::AltModifier;
        QTest::newRow("keypad Enter")
            << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << 104u << QKeySequence(Qt::Key_Return);
        QTest::newRow("Backtab") << int(Qt::Key_Backtab) << shift << 23u
                                 << QKeySequence(Qt::SHIFT | Qt::Key_Tab);
        // The layout reports the shifted symbol; normalise puts the digit key back, so
        // Ctrl+Shift+0 reaches its binding.
        QTest::newRow("Ctrl+Shift+0 as ')'") << int(Qt::Key_ParenRight) << ctrl + shift << 19u
                                             << QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_0);
        QTest::newRow("Alt+Shift+3 as '№'")
            << 0x2116 << alt + shift << 12u << QKeySequence(Qt::ALT | Qt::SHIFT | Qt::Key_3);
        // With Alt or Ctrl, a letter of a non-Latin layout becomes the Latin key expected in the
        // row.
        QTest::newRow("Alt+M in Russian") << 0x42C << alt << 58u << QKeySequence(Qt::ALT | Qt::Key_M);
        QTest::newRow("Ctrl+C in Russian") << 0x421 << ctrl << 54u << QKeySequence(Qt::CTRL | Qt::Key_C);
        // A Latin key stays as reported, even with the scan code that gave Ctrl+C in the row
        // above.
        QTest::newRow("Latin layout kept")
            << int(Qt::Key_J) << ctrl << 54u << QKeySequence(Qt::CTRL | Qt::Key_J);
        // Without Ctrl or Alt, a letter is text and keeps its own code.
        QTest::newRow("plain Cyrillic letter") << 0x421 << 0 << 54u << QKeySequence(0x421);
        QTest::newRow("keypad minus") << int(Qt::Key_Minus) << alt + shift + int(Qt::KeypadModifier) << 82u
                                      << QKeySequence(Qt::ALT | Qt::SHIFT | Qt::Key_Minus);
        // The keypad flag stays on digits, so Ctrl with keypad 1 is not a bookmark key.
        QTest::newRow("Ctrl+keypad 1 is no bookmark key")
            << int(Qt::Key_1) << ctrl + int(Qt::KeypadModifier) << 87u
            << QKeySequence(QKeyCombination(Qt::ControlModifier | Qt::KeypadModifier, Qt::Key_1));
        // With scan code 0 there is nothing to map from, so the key stays as given.
        QTest::newRow("no scan code") << int(Qt::Key_Exclam) << ctrl + shift << 0u
                                      << QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Exclam);
    }
    void normalise()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(uint, scanCode);
        QFETCH(QKeySequence, expected);
        // normalise yields one combination, compared with the first combination of the expected
        // sequence.
        QCOMPARE(SynKeyMap::normalise(key, Qt::KeyboardModifiers(modifiers), scanCode), expected[0]);
    }
};

QTEST_MAIN(TestKeyMap)
#include "tst_KeyMap.moc"
