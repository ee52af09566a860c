// The snippet commands of the "Вставить" menu and the keep-window-open command, in the running editor.
#include "editor/SynEdit.h"
#include "editor/SynEditLines.h"
#include "support/TestSupport.h"
#include "ui/Unit1.h"

#include <QTest>

// Registers SourceKind with Qt's metatype system, so it can be a QTest data column and be read
// back with QFETCH.
Q_DECLARE_METATYPE(SourceKind)

namespace {

// The shared starting text. Expected results are built by splicing a block into it with mid(), so
// the indexes passed to mid() match the zero-based caret rows given to setCursorPosition.
const QByteArrayList kFiveLines = {"line 1", "line 2", "line 3", "line 4", "line 5"};

// Reads the document back one entry per line. After load(), the final newline adds no extra entry:
// oneUndoStep compares the undone document equal to kFiveLines. So any trailing "" in an expected
// list is a line the command really added.
QByteArrayList documentLines(TavoFixture &app)
{
    SynEditLines &lines = app.editor()->lines();
    QByteArrayList out;
    for (int i = 0; i < lines.count(); ++i)
        out << lines.line(i);
    return out;
}

void load(TavoFixture &app, const QByteArrayList &lines)
{
    app.editor()->lines().setText(lines.isEmpty() ? QByteArray() : lines.join('\n') + '\n');
}

// Caret as a zero-based (line, index) pair, so QCOMPARE can check it against qMakePair.
QPair<int, int> caret(TavoFixture &app)
{
    int line = 0, index = 0;
    app.editor()->getCursorPosition(&line, &index);
    return {line, index};
}

} // namespace

class TestSnippets : public QObject
{
    Q_OBJECT
private slots:
    // Caret inside line 3 of five: the block comes below line 3, the rest follows, one empty
    // line is added at the end, and the caret does not move.
    void insertsBlockBelowCaretLine_data()
    {
        // Each row gives the object name of the menu action to trigger, the source kind set before
        // triggering, and the exact lines expected to appear.
        QTest::addColumn<QByteArray>("action");
        QTest::addColumn<SourceKind>("kind");
        QTest::addColumn<QByteArrayList>("block");
        const auto row = [](const char *name, const char *action, SourceKind kind,
                            const QByteArrayList &block) {
            QTest::newRow(name) << QByteArray(action) << kind << block;
        };
        row("#include <iostream>", "MenuItem48", SourceKind::Cpp, {"#include <iostream>"});
        row("#include <stdio.h>", "MenuItem49", SourceKind::C, {"#include <stdio.h>"});
        row("using namespace std;", "MenuItem50", SourceKind::Cpp, {"using namespace std;"});
        row("Main()", "MenuItem51", SourceKind::C, {"int main()", "  {", "  ", "  }"});
        row("IF, C++", "MenuItem52", SourceKind::Cpp,
            {"  int a;", "  if(a == 8)", "  {", "    cout << \"a == 8\";", "  }"});
        row("IF, C", "MenuItem52", SourceKind::C,
            {"  int a;", "  if(a == 8)", "  {", "    printf(\"a == 8\");", "  }"});
        row("IF, header takes C++", "MenuItem52", SourceKind::Header,
            {"  int a;", "  if(a == 8)", "  {", "    cout << \"a == 8\";", "  }"});
        row("IF ELSE, C++", "MenuItem53", SourceKind::Cpp,
            {"  int a;", "  if(a == 8)", "  {", "    cout << \"a == 8\";", "  }", "  else", "  {",
             "    cout << \"a == 21\";", "  }"});
        row("IF ELSE, C", "MenuItem53", SourceKind::C,
            {"  int a;", "  if(a == 8)", "  {", "    printf(\"a == 8\");", "  }", "  else", "  {",
             "    printf(\"a == 21\");", "  }"});
        row("FOR, C++", "MenuItem54", SourceKind::Cpp,
            {"  for (int i = 0; i < 15; i++)", "  {", "    cout << i;", "  }"});
        row("FOR, C", "MenuItem54", SourceKind::C,
            {"  for (int i = 0; i < 15; i++)", "  {", "    printf(\"%d\", i);", "  }"});
        row("WHILE, C++", "MenuItem55", SourceKind::Cpp,
            {"  int i = 1;", "  while(i < 10)", "  {", "    cout << i;", "    i++;", "  }"});
        row("WHILE, C", "MenuItem55", SourceKind::C,
            {"  int i = 1;", "  while(i < 10)", "  {", "    printf(\"%d\", i);", "    i++;", "  }"});
        row("DO WHILE, C++", "MenuItem56", SourceKind::Cpp,
            {"  int i = 1;", "  do", "  {", "    cout << i;", "    i++;", "  } while(i < 10);"});
        row("DO WHILE, C", "MenuItem56", SourceKind::C,
            {"  int i = 1;", "  do", "  {", "    printf(\"%d\", i);", "    i++;", "  } while(i < 10);"});
        // The trailing space inside the array block is part of the expected text and must be
        // inserted byte for byte.
        row("array", "MenuItem57", SourceKind::Header, {"  int numbers[4] {1, 2, 3, 4}; "});
    }
    void insertsBlockBelowCaretLine()
    {
        QFETCH(QByteArray, action);
        QFETCH(SourceKind, kind);
        QFETCH(QByteArrayList, block);
        TavoFixture app;
        app.form()->setSourceKind(kind);
        load(app, kFiveLines);
        app.editor()->setCursorPosition(2, 4);
        app.trigger(action.constData());
        QCOMPARE(documentLines(app), kFiveLines.mid(0, 3) + block + kFiveLines.mid(3) + QByteArrayList{""});
        QCOMPARE(caret(app), qMakePair(2, 4));
        // reports holds the messages the fixture shows to the user; empty means the command
        // reported nothing.
        QVERIFY(app.reports.isEmpty());
    }

    void keepWindowOpen_data()
    {
        QTest::addColumn<SourceKind>("kind");
        QTest::addColumn<QByteArrayList>("block");
        // Both blocks use a four-space indent. The header row expects an empty block, so the
        // document must stay exactly as loaded.
        QTest::newRow("C++") << SourceKind::Cpp
                             << QByteArrayList{"    //остановка закрытия окна", "    char ch;",
                                               "    cin >> ch;"};
        QTest::newRow("C") << SourceKind::C
                           << QByteArrayList{"    //остановка закрытия окна", "    char ch;",
                                             "    scanf(\"%s\",&ch);"};
        QTest::newRow("header: nothing") << SourceKind::Header << QByteArrayList{};
    }
    // No empty line is appended: the document grows by the three lines alone.
    void keepWindowOpen()
    {
        QFETCH(SourceKind, kind);
        QFETCH(QByteArrayList, block);
        TavoFixture app;
        app.form()->setSourceKind(kind);
        load(app, kFiveLines);
        app.editor()->setCursorPosition(1, 2);
        app.trigger("MenuItem12");
        QCOMPARE(documentLines(app), kFiveLines.mid(0, 2) + block + kFiveLines.mid(2));
        QCOMPARE(caret(app), qMakePair(1, 2));
    }

    // On the last line, the block follows it and the new empty line comes after the block.
    void caretOnLastLine()
    {
        TavoFixture app;
        load(app, {"a", "b"});
        app.editor()->setCursorPosition(1, 1);
        app.trigger("MenuItem50");
        QCOMPARE(documentLines(app), (QByteArrayList{"a", "b", "using namespace std;", ""}));
        QCOMPARE(caret(app), qMakePair(1, 1));
    }

    // With no lines at all the snippet leaves line 1 empty; Stop puts its lines at the start.
    void documentWithNoLines()
    {
        TavoFixture app;
        // With zero lines there is no caret line to insert below. The snippet yields a leading
        // empty line and then its four lines, 1 + 4 = 5 in all.
        app.editor()->lines().clear();
        app.trigger("MenuItem51");
        QCOMPARE(documentLines(app), (QByteArrayList{"", "int main()", "  {", "  ", "  }"}));

        // Unlike the snippet, the keep-open command adds no leading empty line here: the result is
        // exactly its three lines.
        app.editor()->lines().clear();
        app.trigger("MenuItem12");
        QCOMPARE(documentLines(app),
                 (QByteArrayList{"    //остановка закрытия окна", "    char ch;", "    cin >> ch;"}));
        QVERIFY(app.reports.isEmpty());
    }

    // The second block lands directly below the caret line, above the first.
    void twiceInARow()
    {
        TavoFixture app;
        load(app, {"x", "y"});
        // No caret is set, and the expected result shows both blocks going below "x". Each
        // insertion appends its own empty line, hence the two "" at the end.
        app.trigger("MenuItem49");
        app.trigger("MenuItem48");
        QCOMPARE(documentLines(app),
                 (QByteArrayList{"x", "#include <iostream>", "#include <stdio.h>", "y", "", ""}));
    }

    // One undo takes the whole insertion back, appended empty line included.
    void oneUndoStep()
    {
        TavoFixture app;
        load(app, kFiveLines);
        app.editor()->setCursorPosition(2, 0);
        // The IF ELSE block has 9 lines, so after redo the document has 5 + 9 + 1 = 15 lines.
        app.trigger("MenuItem53");
        app.editor()->undo();
        QCOMPARE(documentLines(app), kFiveLines);
        app.editor()->redo();
        QCOMPARE(documentLines(app).size(), 5 + 9 + 1);
        // The keep-open command followed by one undo returns to 15 lines, so its insertion is also
        // a single undo step.
        app.trigger("MenuItem12");
        app.editor()->undo();
        QCOMPARE(documentLines(app).size(), 5 + 9 + 1);
    }

    // A selection is neither needed nor replaced.
    void selectionStays()
    {
        TavoFixture app;
        load(app, {"abc", "def"});
        app.editor()->setSelection(0, 0, 0, 2);
        app.trigger("MenuItem57");
        QCOMPARE(documentLines(app), (QByteArrayList{"abc", "  int numbers[4] {1, 2, 3, 4}; ", "def", ""}));
        int fromLine = -1, fromIndex = -1, toLine = -1, toIndex = -1;
        app.editor()->getSelection(&fromLine, &fromIndex, &toLine, &toIndex);
        QCOMPARE(QList<int>({fromLine, fromIndex, toLine, toIndex}), QList<int>({0, 0, 0, 2}));
    }
};

// QTEST_MAIN rather than the GUI-less variant, because the fixture builds the editor window.
QTEST_MAIN(TestSnippets)
#include "tst_Snippets.moc"
