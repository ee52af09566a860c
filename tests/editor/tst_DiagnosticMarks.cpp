// Marked lines: the gutter mark, the wavy underline over the token, the tooltip, and when they go.
#include "editor/SynDiagnosticMarks.h"
#include "editor/SynEdit.h"
#include "editor/SynEditLines.h"
#include "support/EditorProbe.h"

#include <QTest>
#include <QToolTip>

using S = QsciScintillaBase;
using CompilerDiagnostics::Diagnostic;
using CompilerDiagnostics::Kind;

namespace {

const QByteArray kText = "int main()\n"
                         "{\n"
                         "\tint unused;\n"
                         "  cout << value << endl;\n"
                         "  return 0\n"
                         "}\n";

// Only kind, line, column and message are varied. The file name is fixed, since the marks do not
// use it here.
Diagnostic message(Kind kind, int line, int column, const QString &text)
{
    Diagnostic d;
    d.kind = kind;
    d.file = QStringLiteral("prog.cpp");
    d.line = line;
    d.column = column;
    d.message = text;
    return d;
}

bool marked(SynEdit *e, long line, int marker)
{
    // SCI_MARKERGET returns a bit mask of the markers on a line. The marker number is used as a
    // bit index into it.
    return e->SendScintilla(S::SCI_MARKERGET, line) & (1L << marker);
}

// The text under an indicator, from the first position it covers to the last.
QByteArray underlined(SynEdit *e, int indicator)
{
    // Every position of the document is checked, and the result spans from the first covered
    // position to just past the last. Any gap between separate runs would be included in it.
    const long length = e->SendScintilla(S::SCI_GETLENGTH);
    long from = -1, to = -1;
    for (long p = 0; p < length; ++p)
        if (e->SendScintilla(S::SCI_INDICATORVALUEAT, indicator, p)) {
            if (from < 0)
                from = p;
            to = p + 1;
        }
    // An empty result means the indicator covers no position at all.
    return from < 0 ? QByteArray() : e->bytesBetween(from, to);
}

} // namespace

// Each test gets a new shown editor holding kText and a fresh SynDiagnosticMarks on it, so marks
// never carry over between tests.
class TestDiagnosticMarks : public QObject
{
    Q_OBJECT

    std::unique_ptr<SynEdit> m_editor;
    SynDiagnosticMarks *m_marks = nullptr;

private slots:
    void init()
    {
        m_editor = EditorProbe::shownEditor();
        QVERIFY(QTest::qWaitForWindowExposed(m_editor.get()));
        // The text is in place before the marks object is made, so its later show() calls mark
        // existing lines.
        m_editor->lines().setText(kText);
        m_marks = new SynDiagnosticMarks(m_editor.get());
    }
    void cleanup() { m_editor.reset(); }

    // gcc's columns count a tab to the next multiple of 8; the underline covers the token there.
    void marksTheTokenAtTheColumn_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("line");
        QTest::addColumn<int>("column");
        QTest::addColumn<QByteArray>("token");
        // In "  cout << value << endl;", column 11 falls on "v" and column 8 on the first "<". For
        // a sign only that one character is underlined.
        QTest::newRow("error on a name") << int(Kind::Error) << 4 << 11 << QByteArray("value");
        QTest::newRow("warning after a tab") << int(Kind::Warning) << 3 << 13 << QByteArray("unused");
        QTest::newRow("error on a sign") << int(Kind::Error) << 4 << 8 << QByteArray("<");
        // Column 0 underlines the line's text without its leading indentation. Column 11 lies past
        // the 10-character line, so it falls back to the last character, "0".
        QTest::newRow("no column: the line's text") << int(Kind::Error) << 5 << 0 << QByteArray("return 0");
        QTest::newRow("past the end: the last character") << int(Kind::Error) << 5 << 11 << QByteArray("0");
    }
    void marksTheTokenAtTheColumn()
    {
        QFETCH(int, kind);
        QFETCH(int, line);
        QFETCH(int, column);
        QFETCH(QByteArray, token);
        const bool error = Kind(kind) == Kind::Error;
        m_marks->show({message(Kind(kind), line, column, "m")});
        const int marker = error ? SynDiagnosticMarks::kErrorMarker : SynDiagnosticMarks::kWarningMarker;
        const int other = error ? SynDiagnosticMarks::kWarningMarker : SynDiagnosticMarks::kErrorMarker;
        // Diagnostics count lines from 1 and Scintilla from 0, hence line - 1.
        QVERIFY(marked(m_editor.get(), line - 1, marker));
        QVERIFY(!marked(m_editor.get(), line - 1, other));
        QCOMPARE(underlined(m_editor.get(), error ? SynDiagnosticMarks::kErrorIndicator
                                                  : SynDiagnosticMarks::kWarningIndicator),
                 token);
        // The marks show in the bookmark gutter.
        QVERIFY(m_editor->SendScintilla(S::SCI_GETMARGINMASKN, 0L) & (1L << marker));
    }

    // A mark goes when its line is edited; the others stay, moving with their lines.
    void editingALineTakesItsMark()
    {
        m_marks->show({message(Kind::Warning, 3, 13, "unused"), message(Kind::Error, 4, 11, "no value"),
                       message(Kind::Note, 1, 1, "a note marks nothing")});
        QVERIFY(!marked(m_editor.get(), 0, SynDiagnosticMarks::kErrorMarker));
        // messagesAt takes a 0-based line. The text keeps gcc's 1-based line and column even after
        // lines move.
        QCOMPARE(m_marks->messagesAt(3), QStringLiteral("ошибка, строка 4, столбец 11: no value"));
        // Inserting a line above shifts both marks down by one. The message text still says
        // "строка 4", the line as compiled.
        m_editor->lines().insert(0, "#include <iostream>");
        QVERIFY(marked(m_editor.get(), 3, SynDiagnosticMarks::kWarningMarker));
        QVERIFY(marked(m_editor.get(), 4, SynDiagnosticMarks::kErrorMarker));
        QCOMPARE(m_marks->messagesAt(4), QStringLiteral("ошибка, строка 4, столбец 11: no value"));

        // The caret goes to the end of the marked line (0-based 4) and a real key press edits it,
        // which removes the mark.
        m_editor->SendScintilla(S::SCI_GOTOPOS, m_editor->SendScintilla(S::SCI_GETLINEENDPOSITION, 4L));
        QTest::keyClick(m_editor.get(), ';');
        QCOMPARE(m_editor->lines().line(4), QByteArray("  cout << value << endl;;"));
        QVERIFY(!marked(m_editor.get(), 4, SynDiagnosticMarks::kErrorMarker));
        QCOMPARE(underlined(m_editor.get(), SynDiagnosticMarks::kErrorIndicator), QByteArray());
        QVERIFY(m_marks->messagesAt(4).isEmpty());
        // The warning on the line above is untouched by an edit elsewhere and keeps both its
        // marker and its underline.
        QVERIFY(marked(m_editor.get(), 3, SynDiagnosticMarks::kWarningMarker));
        QCOMPARE(underlined(m_editor.get(), SynDiagnosticMarks::kWarningIndicator), QByteArray("unused"));

        m_marks->clear();
        QVERIFY(!marked(m_editor.get(), 3, SynDiagnosticMarks::kWarningMarker));
        QCOMPARE(underlined(m_editor.get(), SynDiagnosticMarks::kWarningIndicator), QByteArray());
    }

    // Resting the pointer on a marked line shows its message.
    void hoverShowsTheMessage()
    {
        m_marks->show({message(Kind::Error, 4, 11, "нет «value»")});
        // The position lies a few characters into the marked line, well before "value". The
        // tooltip depends on the line, not on the exact token.
        const long position = m_editor->SendScintilla(S::SCI_POSITIONFROMLINE, 3L) + 4;
        const int x = int(m_editor->SendScintilla(S::SCI_POINTXFROMPOSITION, 0L, position));
        const int y = int(m_editor->SendScintilla(S::SCI_POINTYFROMPOSITION, 0L, position));
        // The dwell signal is emitted directly, so no real mouse rest or dwell delay is needed.
        emit m_editor->SCN_DWELLSTART(int(position), x, y);
        QTRY_COMPARE(QToolTip::text(), QStringLiteral("ошибка, строка 4, столбец 11: нет «value»"));
        QToolTip::hideText();
        QTRY_VERIFY(QToolTip::text().isEmpty());
        const long plain = m_editor->SendScintilla(S::SCI_POSITIONFROMLINE, 1L);
        emit m_editor->SCN_DWELLSTART(int(plain), 5,
                                      int(m_editor->SendScintilla(S::SCI_POINTYFROMPOSITION, 0L, plain)));
        QTest::qWait(50);
        QVERIFY(QToolTip::text().isEmpty());
    }

    // Leading to a message's place: gcc's column after a tab, and the editor gets the keyboard.
    void goToPutsTheCaretThere()
    {
        m_marks->goTo(3, 13);
        int line = -1, index = -1;
        m_editor->getCursorPosition(&line, &index);
        QCOMPARE(line, 2);
        QCOMPARE(m_editor->bytesBetween(m_editor->SendScintilla(S::SCI_GETCURRENTPOS),
                                        m_editor->SendScintilla(S::SCI_GETCURRENTPOS) + 6),
                 QByteArray("unused"));
    }
};

QTEST_MAIN(TestDiagnosticMarks)
#include "tst_DiagnosticMarks.moc"
