// The completion pop-up's rules: prefix, selection, acceptance, keys while open, size and place, undo.
#include "editor/CompletionRules.h"
#include "editor/SynCompletion.h"
#include "support/EditorProbe.h"
#include "support/TestSupport.h"

#include <QListWidget>

// Every test here shares one shown editor, so each test sets its own ItemList and text and relies
// on cleanup() to close any pop-up it left open.
class TestCompletion : public QObject
{
    Q_OBJECT
    SynEdit *m_editor = nullptr;

    // The pop-up belongs to the editor, so every test reads and drives the same SynCompletion
    // instance.
    SynCompletion &completion() { return m_editor->completion(); }
    // Ctrl+Space goes through the editor's key handling, the same way a user opens the pop-up.
    void ctrlSpace() { QTest::keyClick(m_editor, Qt::Key_Space, Qt::ControlModifier); }

private slots:
    void initTestCase()
    {
        // The editor is released from its unique_ptr so that it lives for the whole run;
        // cleanupTestCase deletes it.
        m_editor = EditorProbe::shownEditor().release();
        // Placement and size checks in sizeAndPlace need a mapped window, so the tests wait until
        // it is exposed.
        QVERIFY(QTest::qWaitForWindowExposed(m_editor));
    }
    void cleanupTestCase() { delete m_editor; }
    // Closing after each row keeps an open pop-up from swallowing the keys of the next row.
    void cleanup() { completion().close(); }

    // The prefix is the run of identifier characters just before the end of the line given. A
    // leading "#" is part of it, while spaces, "::", ".", "(", "[", "=" and "+" end it.
    void prefix_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QByteArray>("prefix");
        QTest::newRow("column 1") << QByteArray("") << QByteArray("");
        QTest::newRow("after a space") << QByteArray("int ") << QByteArray("");
        QTest::newRow("scope operator") << QByteArray("std::cou") << QByteArray("cou");
        QTest::newRow("member dot") << QByteArray("v.pu") << QByteArray("pu");
        QTest::newRow("parenthesis") << QByteArray("f(x") << QByteArray("x");
        QTest::newRow("bracket") << QByteArray("a[i") << QByteArray("i");
        QTest::newRow("operator") << QByteArray("x=y+co") << QByteArray("co");
        QTest::newRow("digits and underscore") << QByteArray(" my_var2") << QByteArray("my_var2");
        QTest::newRow("directive") << QByteArray("#inc") << QByteArray("#inc");
        // These UTF-8 multibyte sequences count as identifier characters. The single high bytes in
        // the CP1251 row do not, so that prefix is empty.
        QTest::newRow("Cyrillic") << QByteArray("x=\xD0\xBF\xD1\x80") << QByteArray("\xD0\xBF\xD1\x80");
        QTest::newRow("CP1251 bytes are no letters") << QByteArray("x \xCF\xF0") << QByteArray("");
        // The line begins with a tab escape, so the prefix is "ab" and not "tab". A tab separates
        // words like a space.
        QTest::newRow("tab") << QByteArray("\tab") << QByteArray("ab");
    }
    void prefix()
    {
        QFETCH(QByteArray, line);
        QFETCH(QByteArray, prefix);
        QCOMPARE(CompletionRules::prefix(line), prefix);
    }

    // Ctrl+Space then Enter or Shift+Enter: the row selected on opening (-1: no pop-up) and the text after.
    void accept_data()
    {
        // In EditorProbe text, "|" stands for the caret, and a "^" in other rows stands for the
        // selection anchor.
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<bool>("shift");
        QTest::addColumn<int>("row");
        QTest::addColumn<QByteArray>("after");
        const QStringList stdWords{"cin", "cout", "endl", "int", "printf"};
        QTest::newRow("std::cou") << QByteArray("std::cou|") << stdWords << false << 1
                                  << QByteArray("std::cout|");
        QTest::newRow("v.pu") << QByteArray("v.pu|") << QStringList{"pop", "push_back"} << false << 1
                              << QByteArray("v.push_back|");
        QTest::newRow("empty prefix: first entry")
            << QByteArray("x = |") << stdWords << false << 0 << QByteArray("x = cin|");
        // "Int" matches nothing because the match is case-sensitive. Row 0 is selected, and Enter
        // replaces the typed "Int" with "cin".
        QTest::newRow("case-sensitive") << QByteArray("Int|") << stdWords << false << 0 << QByteArray("cin|");
        // With the caret inside "pri|ntx", Enter replaces the whole word around the caret, while
        // Shift+Enter replaces only the part before it and keeps "ntx".
        QTest::newRow("Enter: whole word")
            << QByteArray("pri|ntx") << stdWords << false << 4 << QByteArray("printf|");
        QTest::newRow("Shift+Enter: up to the caret")
            << QByteArray("pri|ntx") << stdWords << true << 4 << QByteArray("printf|ntx");
        // A list with one entry inserts it without opening a pop-up, and an empty list leaves the
        // text as it was. Both rows carry row -1.
        QTest::newRow("single entry at once")
            << QByteArray("pr|") << QStringList{"cout"} << false << -1 << QByteArray("cout|");
        QTest::newRow("empty list") << QByteArray("pr|") << QStringList{} << false << -1 << QByteArray("pr|");
        // The entry whose UTF-8 bytes begin with the typed bytes is row 1, and accepting it writes
        // that whole entry's bytes.
        QTest::newRow("Cyrillic") << QByteArray("\xD0\xBF\xD1\x80|") << QStringList{"print", "привет"}
                                  << false << 1
                                  << QByteArray("\xD0\xBF\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82|");
        QTest::newRow("directive") << QByteArray("#inc|") << QStringList{"int", "#include"} << false << 1
                                   << QByteArray("#include|");
        // The prefix comes from the caret's own line. The leading spaces and the ";" after the
        // caret stay where they are.
        QTest::newRow("second line") << QByteArray("a\n  co|;") << stdWords << false << 1
                                     << QByteArray("a\n  cout|;");
    }
    void accept()
    {
        QFETCH(QByteArray, before);
        QFETCH(QStringList, items);
        QFETCH(bool, shift);
        QFETCH(int, row);
        QFETCH(QByteArray, after);
        completion().ItemList = items;
        EditorProbe::set(m_editor, before);
        ctrlSpace();
        // The pop-up stays closed in exactly the rows that give -1. In those rows Ctrl+Space alone
        // has already done all there is to do.
        QCOMPARE(completion().isOpen(), row >= 0);
        if (row >= 0) {
            QCOMPARE(completion().position(), row);
            // The list is not filtered by the prefix. The prefix only chooses which row is
            // selected.
            QCOMPARE(completion().popup()->count(), items.size());
            QTest::keyClick(m_editor, Qt::Key_Return, shift ? Qt::ShiftModifier : Qt::NoModifier);
            QVERIFY(!completion().isOpen());
        }
        QCOMPARE(EditorProbe::get(m_editor), after);
        // The whole replacement is one undo step.
        if (after != before) {
            QTest::keyClick(m_editor, Qt::Key_Z, Qt::ControlModifier);
            QCOMPARE(EditorProbe::get(m_editor).replace('|', ""), QByteArray(before).replace('|', ""));
        }
    }

    // After "#inc" the list holds both forms: the entry chosen decides whether the "#" is replaced.
    void directiveHash_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<Qt::Key>("move");
        QTest::addColumn<QByteArray>("after");
        // Both rows end in "#include|". Up selects "include", which replaces only "inc" after the
        // "#". Down selects "#include", which replaces "#inc" as a whole.
        QTest::newRow("include keeps the #") << QByteArray("#inc|") << Qt::Key_Up << QByteArray("#include|");
        QTest::newRow("#include replaces it")
            << QByteArray("#inc|") << Qt::Key_Down << QByteArray("#include|");
        QTest::newRow("spaced directive") << QByteArray("#  inc|") << Qt::Key_Up << QByteArray("#  include|");
        // Without a "#" in front, the prefix is "inc" alone, so choosing "#include" adds the hash
        // to the text.
        QTest::newRow("no # before") << QByteArray("x inc|") << Qt::Key_Down << QByteArray("x #include|");
    }
    void directiveHash()
    {
        QFETCH(QByteArray, before);
        QFETCH(Qt::Key, move);
        QFETCH(QByteArray, after);
        completion().ItemList = {"include", "#include"};
        EditorProbe::set(m_editor, before);
        ctrlSpace();
        QVERIFY(completion().isOpen());
        QTest::keyClick(m_editor, move);
        QTest::keyClick(m_editor, Qt::Key_Return);
        QCOMPARE(EditorProbe::get(m_editor), after);
    }

    // Keys while the pop-up is open, starting from "x = co|" over a list of 30 words.
    void keysWhileOpen_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<int>("row");
        QTest::addColumn<QByteArray>("text");
        // Thirty items are built below, and "co" first selects row 2 ("const"). Down moves to 3,
        // Up to 1, and Ctrl+Down and End go to the last row, 29.
        QTest::newRow("Down") << "Down" << 3 << QByteArray("x = co|");
        QTest::newRow("Up") << "Up" << 1 << QByteArray("x = co|");
        QTest::newRow("Ctrl+Down") << "Ctrl+Down" << 29 << QByteArray("x = co|");
        QTest::newRow("Ctrl+Up") << "Ctrl+Up" << 0 << QByteArray("x = co|");
        // PgDown moves by the 20 visible rows, 2 + 20 = 22. PgDown and then PgUp return to 2.
        QTest::newRow("PgDown") << "PgDown" << 22 << QByteArray("x = co|");
        QTest::newRow("PgUp") << "PgDown PgUp" << 2 << QByteArray("x = co|");
        QTest::newRow("End") << "End" << 29 << QByteArray("x = co|");
        QTest::newRow("Home") << "Home" << 0 << QByteArray("x = co|");
        // Typing "u" makes the prefix "cou", and the first entry starting with it is "cout", row
        // 4.
        QTest::newRow("typing lengthens the prefix") << "'u'" << 4 << QByteArray("x = cou|");
        // Down moves to row 3, then "q" makes "coq", which matches nothing, so the selection stays
        // on row 3 while the letter is still typed.
        QTest::newRow("no match keeps the row") << "Down 'q'" << 3 << QByteArray("x = coq|");
        // Two Backspaces after "u" shorten the prefix to "c", whose first match is "cin", row 0.
        // The pop-up stays open.
        QTest::newRow("Backspace") << "'u' Backspace Backspace" << 0 << QByteArray("x = c|");
    }
    void keysWhileOpen()
    {
        QFETCH(QString, keys);
        QFETCH(int, row);
        QFETCH(QByteArray, text);
        QStringList items{"cin", "char", "const", "continue", "cout"};
        // The w00..w24 entries pad the list to 30, so paging by 20 rows has room to move.
        for (int i = 0; i < 25; ++i)
            items << QStringLiteral("w%1").arg(i, 2, 10, QLatin1Char('0'));
        completion().ItemList = items;
        EditorProbe::set(m_editor, "x = co|");
        ctrlSpace();
        QCOMPARE(completion().position(), 2);
        EditorProbe::play(m_editor, keys);
        QVERIFY(completion().isOpen());
        QCOMPARE(completion().position(), row);
        QCOMPARE(EditorProbe::get(m_editor), text);
    }

    // Keys that close the pop-up: what is left in the text.
    void closingKeys_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("Escape") << "Escape" << QByteArray("x = co|");
        // Tab closes the pop-up and is not typed into the text.
        QTest::newRow("Tab, a control character") << "Tab" << QByteArray("x = co|");
        QTest::newRow("Ctrl+Q") << "Ctrl+Q" << QByteArray("x = co|");
        // "u" narrows the prefix to "cou", then ";" accepts "cout" and is typed after it.
        QTest::newRow("non-identifier character accepts and is typed") << "'u;'" << QByteArray("x = cout;|");
        QTest::newRow("space accepts") << "' '" << QByteArray("x = cout |");
        // Left closes without accepting and moves the caret one character back into the prefix.
        QTest::newRow("Left closes and moves") << "Left" << QByteArray("x = c|o");
    }
    void closingKeys()
    {
        QFETCH(QString, keys);
        QFETCH(QByteArray, text);
        completion().ItemList = QStringList{"cin", "char", "cout"};
        EditorProbe::set(m_editor, "x = co|");
        ctrlSpace();
        QVERIFY(completion().isOpen());
        EditorProbe::play(m_editor, keys);
        QVERIFY(!completion().isOpen());
        QCOMPARE(EditorProbe::get(m_editor), text);
    }

    // With no match the pop-up opens on the entry selected last time.
    void selectionKeptWithoutMatch()
    {
        completion().ItemList = QStringList{"cin", "cout", "endl"};
        EditorProbe::set(m_editor, "e|");
        ctrlSpace();
        // "e" selects "endl", row 2. After Escape, "zz" matches nothing, and the pop-up opens on
        // that same row 2 instead of row 0.
        QCOMPARE(completion().position(), 2);
        QTest::keyClick(m_editor, Qt::Key_Escape);
        EditorProbe::set(m_editor, "zz|");
        ctrlSpace();
        QVERIFY(completion().isOpen());
        QCOMPARE(completion().position(), 2);
    }

    // A caret beyond the end of the line: empty prefix, and the entry goes where the caret stands.
    void caretBeyondLineEnd()
    {
        completion().ItemList = QStringList{"cin", "cout"};
        EditorProbe::set(m_editor, "abc|");
        // These two calls put both caret and anchor two columns of virtual space past "abc". That
        // needs the virtual-space option the editor sets, which tst_EditorSetup's options test
        // checks.
        m_editor->SendScintilla(QsciScintillaBase::SCI_SETSELECTIONNCARETVIRTUALSPACE, 0L, 2L);
        m_editor->SendScintilla(QsciScintillaBase::SCI_SETSELECTIONNANCHORVIRTUALSPACE, 0L, 2L);
        ctrlSpace();
        // No characters stand before a virtual caret, so the prefix is empty and row 0 is
        // selected.
        QCOMPARE(completion().position(), 0);
        QTest::keyClick(m_editor, Qt::Key_Down);
        QTest::keyClick(m_editor, Qt::Key_Return);
        // The virtual space is filled with two real spaces before "cout" is inserted.
        QCOMPARE(EditorProbe::get(m_editor), QByteArray("abc  cout|"));
    }

    void sizeAndPlace()
    {
        completion().ItemList = QStringList{"cin", "cout"};
        EditorProbe::set(m_editor, "a\n    b|");
        ctrlSpace();
        QListWidget *popup = completion().popup();
        // The width is a fixed number of pixels. The height fits 20 rows plus the frame on both
        // sides, whatever the list's length.
        QCOMPARE(popup->width(), 262);
        QCOMPARE(popup->height(), 20 * popup->sizeHintForRow(0) + 2 * popup->frameWidth());
        using S = QsciScintillaBase;
        const long caret = m_editor->SendScintilla(S::SCI_GETCURRENTPOS);
        const QPoint caretPoint(int(m_editor->SendScintilla(S::SCI_POINTXFROMPOSITION, 0UL, caret)),
                                int(m_editor->SendScintilla(S::SCI_POINTYFROMPOSITION, 0UL, caret)));
        const int lineHeight = int(m_editor->SendScintilla(S::SCI_TEXTHEIGHT, 1L));
        // The pop-up's top left sits one pixel below the caret's line: the caret's x, and its y
        // plus one line height plus 1, mapped to screen coordinates.
        QCOMPARE(popup->pos(), m_editor->viewport()->mapToGlobal(caretPoint + QPoint(0, lineHeight + 1)));
    }

    void doubleClickAccepts()
    {
        completion().ItemList = QStringList{"cin", "cout", "endl"};
        EditorProbe::set(m_editor, "c|");
        ctrlSpace();
        QListWidget *popup = completion().popup();
        const QRect rect = popup->visualItemRect(popup->item(2));
        // A single click only moves the selection to row 2 and leaves the pop-up open. The double
        // click is what accepts.
        QTest::mouseClick(popup->viewport(), Qt::LeftButton, {}, rect.center());
        QCOMPARE(completion().position(), 2);
        QTest::mouseDClick(popup->viewport(), Qt::LeftButton, {}, rect.center());
        QVERIFY(!completion().isOpen());
        QCOMPARE(EditorProbe::get(m_editor), QByteArray("endl|"));
    }

    void readOnlyDoesNothing()
    {
        completion().ItemList = QStringList{"cout"};
        EditorProbe::set(m_editor, "c|");
        // With one entry Ctrl+Space would insert "cout" at once, as the accept rows show. An
        // unchanged "c|" therefore shows the read-only editor did nothing.
        m_editor->setReadOnly(true);
        ctrlSpace();
        m_editor->setReadOnly(false);
        QCOMPARE(EditorProbe::get(m_editor), QByteArray("c|"));
    }

    // Without key_ccpp.ini the list stays empty, so Ctrl+Space cannot delete the word at the caret.
    void startsEmpty()
    {
        // The fixture builds the whole application. Its editor's list is loaded from the word-list
        // file, and that file is absent here.
        TavoFixture app;
        SynEdit *editor = app.editor();
        QVERIFY(editor->completion().ItemList.isEmpty());
        EditorProbe::set(editor, "co|ut");
        QTest::keyClick(editor, Qt::Key_Space, Qt::ControlModifier);
        QCOMPARE(EditorProbe::get(editor), QByteArray("co|ut"));
    }
};

QTEST_MAIN(TestCompletion)
#include "tst_Completion.moc"
