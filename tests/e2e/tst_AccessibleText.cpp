// The editor's accessible text on a real X server: offsets in characters, line by line, its edits and events.
#include "documents/Utf8.h"
#include "editor/SynEditAccessible.h"
#include "support/AtspiSession.h"
#include "support/EditorProbe.h"
#include "support/X11Session.h"

#include <QAccessible>
#include <QApplication>
#include <QTest>
#include <QWindow>

namespace {

// The events a screen reader would get, as kind and offset, with the text where there is one.
QStringList g_events;

// Update handler installed in initTestCase. Each text event becomes one string, such as "insert 14
// м" or "caret 16". Every other event type is dropped, so the tests pick entries out by prefix
// with filter().
void recordEvent(QAccessibleEvent *event)
{
    switch (event->type()) {
    case QAccessible::TextInserted: {
        // The event's type() selects the cast. Qt delivers TextInserted as a
        // QAccessibleTextInsertEvent and TextRemoved as a QAccessibleTextRemoveEvent.
        auto *e = static_cast<QAccessibleTextInsertEvent *>(event);
        g_events << QStringLiteral("insert %1 %2").arg(e->changePosition()).arg(e->textInserted());
        break;
    }
    case QAccessible::TextRemoved: {
        auto *e = static_cast<QAccessibleTextRemoveEvent *>(event);
        g_events << QStringLiteral("remove %1 %2").arg(e->changePosition()).arg(e->textRemoved());
        break;
    }
    case QAccessible::TextCaretMoved:
        g_events << QStringLiteral("caret %1")
                        .arg(static_cast<QAccessibleTextCursorEvent *>(event)->cursorPosition());
        break;
    default:
        break;
    }
}

// Sends a press and a release with Key_unknown, so the character reaches the editor only through
// the event's text, not through a key code.
void typeChar(QWidget *w, const QString &ch)
{
    QTest::sendKeyEvent(QTest::Press, w, Qt::Key_unknown, ch, Qt::NoModifier);
    QTest::sendKeyEvent(QTest::Release, w, Qt::Key_unknown, ch, Qt::NoModifier);
}

} // namespace

class TestAccessibleText : public QObject
{
    Q_OBJECT
    std::unique_ptr<SynEdit> m_editor;

    // Queried again on every call, never cached. text() assumes the interface exists; identity()
    // checks that it does.
    QAccessibleInterface *iface() const { return QAccessible::queryAccessibleInterface(m_editor.get()); }
    QAccessibleTextInterface *text() const { return iface()->textInterface(); }

private slots:
    void initTestCase()
    {
        // A missing X server fails the run instead of skipping it, so the suite cannot pass
        // without having tested anything.
        if (!X11Session::available())
            QFAIL("these tests need an X server in DISPLAY");
        // Events reach the recorder instead of the bus; they are sent only while a client could listen.
        QAccessible::installUpdateHandler(recordEvent);
        // Waits until accessibility is active; until then no events are sent, and the event tests
        // would record nothing.
        QTRY_VERIFY(QAccessible::isActive());
        m_editor = std::make_unique<SynEdit>();
        m_editor->setAccessibleName(QStringLiteral("Текст программы"));
        m_editor->resize(600, 400);
        m_editor->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_editor.get()));
        // The --sync window focus gives the window real X focus. identity() relies on it for
        // state().focused, and events() relies on it for key delivery.
        X11Session::output(QStringLiteral("xdotool"),
                           {QStringLiteral("windowfocus"), QStringLiteral("--sync"),
                            QString::number(m_editor->windowHandle()->winId())});
        m_editor->activateWindow();
    }
    void cleanupTestCase() { m_editor.reset(); }
    // Clears the recorder before each test function, so its filters see only that test's events.
    void init() { g_events.clear(); }

    // The interface that answers is the editor's own, with text and editing.
    void identity()
    {
        QAccessibleInterface *i = iface();
        QVERIFY(dynamic_cast<SynEditAccessible *>(i));
        QCOMPARE(i->role(), QAccessible::EditableText);
        QCOMPARE(i->text(QAccessible::Name), QStringLiteral("Текст программы"));
        QVERIFY(i->textInterface());
        QVERIFY(i->editableTextInterface());
        m_editor->setFocus();
        QTRY_VERIFY(m_editor->hasFocus());
        const QAccessible::State s = i->state();
        QVERIFY(s.editable && s.multiLine && s.focusable && s.focused && !s.readOnly);
        // The editor is shared by every test function, so read-only is switched off again before
        // the next one.
        m_editor->setReadOnly(true);
        QVERIFY(i->state().readOnly && !i->state().editable);
        m_editor->setReadOnly(false);
    }

    // Offsets count characters: Cyrillic letters, a character beyond 16 bits and a stray byte
    // are one each, and line ends count.
    void offsets_data()
    {
        QTest::addColumn<QByteArray>("marked");
        QTest::addColumn<int>("caret");
        QTest::addColumn<int>("count");
        // "|" marks the caret and "^" the selection anchor, as selection() shows. Here "int x;\n"
        // is 7 characters and "re" 2 more, giving caret 9; the whole text is 7 + 9 = 16.
        QTest::newRow("ASCII") << QByteArray("int x;\nre|turn 0;") << 9 << 16;
        // "// привет\n" is 10 characters and x = "мир 8 more, giving caret 18; the closing quote
        // and ";" bring the count to 20.
        QTest::newRow("Cyrillic") << QByteArray("// привет\nx = \"мир|\";") << 18 << 20;
        QTest::newRow("beyond 16 bits") << QByteArray("a\xF0\x9F\x98\x80|b") << 2 << 3;
        // Each stray byte counts as one character: three before the caret, then the newline and
        // the cut byte, 3 + 2 = 5.
        QTest::newRow("stray bytes") << QByteArray("\xCF\xF0\xE8|\n\xD0") << 3 << 5;
        QTest::newRow("empty") << QByteArray("|") << 0 << 0;
    }
    void offsets()
    {
        QFETCH(QByteArray, marked);
        QFETCH(int, caret);
        QFETCH(int, count);
        EditorProbe::set(m_editor.get(), marked);
        // The text without markers, decoded by the same function tst_Utf8 checks, gives the
        // expected characters independently of the editor.
        const QByteArray bytes = QByteArray(marked).replace('|', "");
        const QString whole = Utf8::decodeCharacters(bytes);
        QCOMPARE(text()->characterCount(), count);
        QCOMPARE(text()->cursorPosition(), caret);
        QCOMPARE(text()->text(0, count), whole);
        // Every offset leads to the character the decoded text has there.
        const QList<uint> chars = whole.toUcs4();
        // Compared as UCS-4, so a character beyond 16 bits counts as one code point even though a
        // QString holds it in two units.
        for (int i = 0; i < count; ++i)
            QCOMPARE(text()->text(i, i + 1).toUcs4().value(0), chars[i]);
        // Placing the caret by offset and reading it back.
        for (int i = 0; i <= count; ++i) {
            text()->setCursorPosition(i);
            QCOMPARE(text()->cursorPosition(), i);
        }
    }

    void units_data()
    {
        QTest::addColumn<int>("boundary");
        QTest::addColumn<int>("offset");
        QTest::addColumn<QString>("at");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        const int line = QAccessible::LineBoundary, word = QAccessible::WordBoundary,
                  ch = QAccessible::CharBoundary;
        // In "// привет\nx = мир;\nконец" the second line starts at offset 10, so 12 lies inside
        // it. The line after it, "конец", has no newline.
        QTest::newRow("line") << line << 12 << "x = мир;\n"
                              << "// привет\n"
                              << "конец";
        QTest::newRow("first line") << line << 0 << "// привет\n"
                                    << ""
                                    << "x = мир;\n";
        // Offset 15 is "и" ("x" sits at 10, "м" at 14), inside the word "мир". The units before
        // and after are the space and ";".
        QTest::newRow("word") << word << 15 << "мир"
                              << " "
                              << ";";
        // Offsets 0–2 are "// ", so offset 3 is "п", with the space before it and "р" after it.
        QTest::newRow("character") << ch << 3 << "п"
                                   << " "
                                   << "р";
    }
    void units()
    {
        QFETCH(int, boundary);
        QFETCH(int, offset);
        QFETCH(QString, at);
        QFETCH(QString, before);
        QFETCH(QString, after);
        EditorProbe::set(m_editor.get(), "// привет\nx = мир;\n|конец");
        const auto type = QAccessible::TextBoundaryType(boundary);
        int start = -1, end = -1;
        // textAtOffset sets start and end, and reading text(start, end) must return the same
        // string.
        QCOMPARE(text()->textAtOffset(offset, type, &start, &end), at);
        QCOMPARE(text()->text(start, end), at);
        QCOMPARE(text()->textBeforeOffset(offset, type, &start, &end), before);
        QCOMPARE(text()->textAfterOffset(offset, type, &start, &end), after);
    }

    // A character's box on the screen leads back to that character.
    void geometry()
    {
        EditorProbe::set(m_editor.get(), "int x;\n  при|вет;");
        // The second line starts at offset 7 after "int x;\n". Offsets 9 and 11 are "п" and "и",
        // and 15 is the closing ";", so the checks cover ASCII, Cyrillic and the last character.
        for (int offset : {0, 3, 9, 11, 15}) {
            const QRect box = text()->characterRect(offset);
            QVERIFY(box.width() > 0 && box.height() > 0);
            QCOMPARE(text()->offsetAtPoint(box.center()), offset);
        }
    }

    void selection()
    {
        // "^" at 3 and "|" at 6 make one selection covering "нет".
        EditorProbe::set(m_editor.get(), "да ^нет|");
        QCOMPARE(text()->selectionCount(), 1);
        int start = -1, end = -1;
        text()->selection(0, &start, &end);
        QCOMPARE(std::pair(start, end), std::pair(3, 6));
        // Selects "да". EditorProbe::get writes anchor and caret back as markers, showing the
        // caret lands at the end.
        text()->setSelection(0, 0, 2);
        QCOMPARE(EditorProbe::get(m_editor.get()), QByteArray("^да| нет"));
        text()->removeSelection(0);
        QCOMPARE(text()->selectionCount(), 0);
    }

    // Edits through the interface land at the right bytes and undo as one step each.
    void editing()
    {
        EditorProbe::set(m_editor.get(), "при|вет");
        // Offset 3 follows "при". The editor's lines() text gains a final "\n" even though none
        // was set.
        iface()->editableTextInterface()->insertText(3, QStringLiteral("ё"));
        QCOMPARE(m_editor->lines().text(), QByteArray("приёвет\n"));
        iface()->editableTextInterface()->replaceText(0, 3, QStringLiteral("x"));
        QCOMPARE(m_editor->lines().text(), QByteArray("xёвет\n"));
        // Removes the one character at offset 1, the "ё" inserted earlier.
        iface()->editableTextInterface()->deleteText(1, 2);
        QCOMPARE(m_editor->lines().text(), QByteArray("xвет\n"));
        // One undo restores only the deletion, so each interface edit is its own undo step.
        m_editor->undo();
        QCOMPARE(m_editor->lines().text(), QByteArray("xёвет\n"));
    }

    // Typing sends the inserted text and the caret at their character offsets; Backspace the removed one.
    void events()
    {
        // Caret at offset 14: "// привет\n" is 10 characters and "x = " 4 more.
        EditorProbe::set(m_editor.get(), "// привет\nx = |;");
        m_editor->setFocus();
        QCoreApplication::processEvents();
        g_events.clear();
        typeChar(m_editor.get(), QStringLiteral("м"));
        typeChar(m_editor.get(), QStringLiteral("ы"));
        // Two typed characters move the caret from 14 to 16. QTRY waits in case the events arrive
        // after the key events return.
        QTRY_VERIFY(g_events.contains(QStringLiteral("caret 16")));
        QCOMPARE(g_events.filter(QStringLiteral("insert")), QStringList({"insert 14 м", "insert 15 ы"}));
        g_events.clear();
        QTest::keyClick(m_editor.get(), Qt::Key_Backspace);
        QTRY_VERIFY(g_events.contains(QStringLiteral("caret 15")));
        QCOMPARE(g_events.filter(QStringLiteral("remove")), QStringList({"remove 15 ы"}));
    }

    // Far down a large document the offsets still come from the line index, and agree with counting.
    void largeDocument()
    {
        QByteArray bytes;
        const QByteArray line = "    строка номер n; // comment\n";
        for (int i = 0; i < 100000; ++i)
            bytes += line;
        m_editor->lines().setText(bytes);
        // The final newline leaves an empty line at the end, which SCI_GETLINECOUNT counts: 100001
        // lines, so subtracting 2 gives 99999, the last text line.
        const long lastLine = m_editor->SendScintilla(QsciScintillaBase::SCI_GETLINECOUNT) - 2;
        // Byte 8 of that line is past four spaces (4 bytes) and "ст" (4 bytes), which is character
        // 6 of the line.
        m_editor->SendScintilla(QsciScintillaBase::SCI_GOTOPOS,
                                m_editor->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, lastLine) +
                                    8);
        // Characters per line, newline included, from the same decoder, so the expected offsets do
        // not depend on the editor.
        const int perLine = int(Utf8::decodeCharacters(line).size());
        QCOMPARE(text()->cursorPosition(), int(lastLine) * perLine + 6);
        QCOMPARE(text()->characterCount(), 100000 * perLine - 1);
        int start = -1, end = -1;
        QCOMPARE(text()->textAtOffset(text()->cursorPosition(), QAccessible::LineBoundary, &start, &end),
                 QString::fromUtf8(line));
        QCoreApplication::processEvents();
        g_events.clear();
        // The insert event's offset must equal the caret offset computed above, so events far down
        // the document use the same offsets.
        typeChar(m_editor.get(), QStringLiteral("ж"));
        QTRY_COMPARE(g_events.filter(QStringLiteral("insert")),
                     QStringList({QStringLiteral("insert %1 ж").arg(int(lastLine) * perLine + 6)}));
    }
};

// The session bus comes first: Qt's accessibility bridge looks for it as the application starts.
int main(int argc, char **argv)
{
    // Constructed before QApplication, so the bus exists when the bridge looks for it. A non-empty
    // error ends the run with status 1 before any test runs.
    AtspiSession session;
    if (!session.error().isEmpty()) {
        qCritical("%s", qPrintable(session.error()));
        return 1;
    }
    QApplication app(argc, argv);
    TestAccessibleText test;
    // main() is written by hand instead of using a QTEST macro, so the test object is run
    // explicitly with qExec.
    return QTest::qExec(&test, argc, argv);
}
#include "tst_AccessibleText.moc"
