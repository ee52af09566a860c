// The highlighter: token classes as the editor always drew them, fold levels, and styles that stay
// right however the view jumps and the text changes.
#include "documents/CppLexer.h"
#include "editor/SynCppSyn.h"
#include "editor/SynEdit.h"
#include "editor/SynEditLines.h"

#include <Qsci/qscilexercpp.h>

#include <QScrollBar>
#include <QTest>

using S = QsciScintillaBase;

namespace {

// One letter per byte: "." plain, "c" comment, "p" preprocessor, "k" reserved word, "n" number, "s" string.
QByteArray classesOf(const QByteArray &styles)
{
    static const char kLetters[] = ".cpkns";
    QByteArray out(styles.size(), '.');
    for (qsizetype i = 0; i < styles.size(); ++i)
        out[i] = uchar(styles[i]) < sizeof kLetters - 1 ? kLetters[uchar(styles[i])] : '?';
    return out;
}

// Styles as they stand in the editor, read without asking for any.
QByteArray stylesIn(QsciScintilla &e)
{
    const long length = e.SendScintilla(S::SCI_GETLENGTH);
    QByteArray cells(2 * length + 2, '\0');
    e.SendScintilla(S::SCI_GETSTYLEDTEXT, 0L, length, cells.data());
    QByteArray styles(length, '\0');
    for (long i = 0; i < length; ++i)
        styles[qsizetype(i)] = cells[qsizetype(2 * i + 1)];
    return styles;
}

QByteArray textOf(QsciScintilla &e)
{
    const long length = e.SendScintilla(S::SCI_GETLENGTH);
    return QByteArray(reinterpret_cast<const char *>(e.SendScintilla(S::SCI_GETCHARACTERPOINTER)), length);
}

// The classes the editor drew before it had a highlighter of its own: Scintilla's C++ lexer, read
// through the same five classes. Kept here as the reference the new one is held to.
QByteArray referenceClasses(const QByteArray &text)
{
    QsciScintilla e;
    e.setUtf8(true);
    auto *lexer = new QsciLexerCPP(&e);
    e.setLexer(lexer);
    e.SendScintilla(S::SCI_SETPROPERTY, "lexer.cpp.track.preprocessor", "0");
    e.SendScintilla(S::SCI_APPENDTEXT, text.size(), text.constData());
    e.SendScintilla(S::SCI_COLOURISE, 0L, -1L);
    const QByteArray styles = stylesIn(e);
    QByteArray out(styles.size(), '.');
    for (qsizetype i = 0; i < styles.size(); ++i) {
        switch (styles[i] & 0x3F) {
        case 1: case 2: case 3: case 15: case 17: case 18: case 23: case 24:
            out[i] = 'c';
            break;
        case 9:
            out[i] = 'p';
            break;
        case 5:
            out[i] = 'k';
            break;
        case 4:
            out[i] = 'n';
            break;
        case 6: case 7: case 12: case 13: case 20:
            out[i] = 's';
            break;
        }
    }
    return out;
}

QByteArray editorClasses(const QByteArray &text)
{
    SynEdit e;
    e.SendScintilla(S::SCI_APPENDTEXT, text.size(), text.constData());
    QByteArray styles;
    e.styledText(&styles);
    return classesOf(styles);
}

// The first byte where two class strings differ, with its line, for a readable failure.
QByteArray firstDifference(const QByteArray &text, const QByteArray &want, const QByteArray &got)
{
    for (qsizetype i = 0; i < std::min(want.size(), got.size()); ++i) {
        if (want[i] == got[i])
            continue;
        const qsizetype start = text.lastIndexOf('\n', i - 1) + 1;
        qsizetype end = text.indexOf('\n', i);
        end = end < 0 ? text.size() : end + 1;
        return "at byte " + QByteArray::number(i) + "\n  line " + text.mid(start, end - start) + "\n  want " +
               want.mid(start, end - start) + "\n  got  " + got.mid(start, end - start);
    }
    return want.size() == got.size() ? QByteArray() : QByteArray("lengths differ");
}

// A source with every kind of construct that carries a state over lines, about size bytes long.
QByteArray bigSource(qsizetype size)
{
    const QByteArray block = "#include <stdio.h>\n"
                             "/* Функция: a comment\n   over two lines */\n"
                             "#define TWICE(x) \\\n  ((x) * 2) // doubled\n"
                             "#ifdef DEBUG\nstatic int debug = 1;\n#endif\n"
                             "int f(int n) {\n"
                             "  const char *s = \"a /* b */ \\\" c\"; // \"quoted\"\n"
                             "  auto r = R\"x(raw ) \" \n still)x\";\n"
                             "  if (n > 0x1F) {\n    return 1'000 + 'q' + 3.5e-2;\n  }\n"
                             "  // a comment \\\n   carried on\n"
                             "  return n;\n}\n\n";
    return block.repeated(size / block.size() + 1);
}

} // namespace

class TestHighlighter : public QObject
{
    Q_OBJECT

    // Styles and fold levels of the whole editor, as Scintilla holds them now, against one scan
    // of its text from the top.
    static void expectStylesOfAFreshScan(SynEdit &e)
    {
        const QByteArray text = textOf(e);
        QByteArray styles(text.size(), '\0');
        QList<int> levels(CppLexer::lineCount(text, true));
        CppLexer::lex(text, {}, styles.data(), levels.data(), true);
        QCOMPARE(e.SendScintilla(S::SCI_GETENDSTYLED), long(text.size()));
        const QByteArray held = stylesIn(e);
        const QByteArray difference = firstDifference(text, classesOf(styles), classesOf(held));
        QVERIFY2(difference.isEmpty(), difference.constData());
        for (qsizetype line = 0; line < levels.size(); ++line)
            QVERIFY2(e.SendScintilla(S::SCI_GETFOLDLEVEL, long(line)) == levels[line],
                     qPrintable(QStringLiteral("fold level of line %1").arg(line + 1)));
    }

private slots:
    // Tricky C and C++: each row is styled as the editor's earlier highlighter styled it.
    void sameClassesAsBefore_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("directives and their comments")
            << QByteArray("#include <iostream> // c\n  #  define X \"a // b\" /* c\n still */ int\n"
                          "#include <a//b> // c\n#include \"a//b\" // c\n#define A <b // c>\n"
                          "#error don't // c\n#pragma /* a\nb */ c\nd\n  \t#\tpragma once\n#\nx\n");
        QTest::newRow("line continuations")
            << QByteArray("#define Y 1 \\\n  + 2 // d \\\n  more\nx\n#define H 1 /* a\nb */ c \\\nd\ne\n"
                          "// line \\\ncontinued\nint a; // x \\\n\nz\n\"cont \\\nnext\" w\n\"a\\\n\nx\n");
        QTest::newRow("numbers")
            << QByteArray("int x = 1'000'000 + 0x1F + 1.5e-3 + .5f + 1e+5 + 07 + 0b1010u;\n"
                          "x = 1'a + 0x1'F' + 1.e5 + a.5 + x1.5 + 1..2 + .5.5 + 0x1e+5 + 1' ;\n"
                          "x = 1_000 + 1.5_f + 1х + 2;\n");
        QTest::newRow("characters and strings")
            << QByteArray("char c = 'a', d = '\\'', e = u8'x', f = L'y', g = U'z', h = u'w';\n"
                          "auto s = u8\"утф\" L\"w\" u\"x\" U\"y\" fooR\"(x)\" uu\"x\" Lx\"y\";\n"
                          "const char *t = \"esc \\\" // not /* comment \";\n'a\\\\' x \"esc at end\\\\\nnext\" w\n"
                          "\"unterminated\n'c\n");
        QTest::newRow("raw strings")
            << QByteArray("R x; uR\"(a)\" UR\"(b)\" R\"ab(x)a\" )ab\" y\nu8R\"d(ra)w)d\" LR\"(z)\"\n"
                          "R\"(multi\nline)\" z\nR\"(a\n\n)\" y\nR\"a\\b(x)a\\b\" z\n");
        QTest::newRow("comment markers in strings and comments")
            << QByteArray("\"/*\" x \"*/\" y /**/ z /***/ w /*/ v */ u\n// /* not opened\nx /* // */ y\n"
                          "  /* x\n\ny */  \n");
        QTest::newRow("names, words and # inside a line")
            << QByteArray("int переменная = 3; intх = 4; int$ = $1 + _1 + 1$;\nx = a # b;\n"
                          "/* a \"string\" */ # not\na = b ## c; d = #x\nif(1)else{}\n"
                          "nullptr NULL true override final constexpr wchar_t xor_eq\n");
        QTest::newRow("the export's sample")
            << QByteArray("#include <iostream>\n// a line comment\n/* a block\n   comment */\nint main() {\n"
                          "    double x = 3.5e2 + 0x1F;\n"
                          "    if (x < 10 && x > 2) std::cout << \"<&>\" << 'c';\n"
                          "    return 0;\t// tab before this comment\n}\n");
    }
    void sameClassesAsBefore()
    {
        QFETCH(QByteArray, text);
        const QByteArray difference = firstDifference(text, referenceClasses(text), editorClasses(text));
        QVERIFY2(difference.isEmpty(), difference.constData());
    }

    // Where the earlier highlighter was wrong: strings in directives end at their own quote, a
    // "/" is never the start of a script's regular expression, and "#" followed by a backslash
    // starts a directive on the next line.
    void mendedClasses_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("classes");
        QTest::newRow("escaped quote in a directive")
            << QByteArray("#define Z \"a\\\"//b\"\n") << QByteArray("ppppppppppppppppppp");
        QTest::newRow("slash after an operator")
            << QByteArray("/* /* */ */ x // /* y\nint\n") << QByteArray("cccccccc......cccccccckkk.");
        QTest::newRow("directive joined to the next line")
            << QByteArray("#\\\ndefine Q 1\n") << QByteArray("pppppppppppppp");
    }
    void mendedClasses()
    {
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, classes);
        QCOMPARE(editorClasses(text), classes);
    }

    // Fold levels: braces and block comments over lines open and close folds, as do #if and
    // #endif; blank lines are marked; a closing brace too many never takes a level below the base.
    void foldLevels_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QList<int>>("levels");
        constexpr int B = CppLexer::kLevelBase, H = CppLexer::kLevelHeader, W = CppLexer::kLevelWhite;
        const auto word = [](int level, int next) { return level | (next << 16); };
        QTest::newRow("braces")
            << QByteArray("int f()\n{\n  if (x) {\n\n    y;\n  }\n}\n")
            << QList<int>{word(B, B), word(B, B + 1) | H, word(B + 1, B + 2) | H, word(B + 2, B + 2) | W,
                          word(B + 2, B + 2), word(B + 2, B + 1), word(B + 1, B), word(B, B) | W};
        QTest::newRow("block comment")
            << QByteArray("/* a\n b */ x;\n/* one line */\n")
            << QList<int>{word(B, B + 1) | H, word(B + 1, B), word(B, B), word(B, B) | W};
        QTest::newRow("directives")
            << QByteArray("#ifdef A\n{\n#else\n}\n#endif\n#define B {\n")
            << QList<int>{word(B, B + 1) | H, word(B + 1, B + 2) | H, word(B + 2, B + 2), word(B + 2, B + 1),
                          word(B + 1, B), word(B, B), word(B, B) | W};
        QTest::newRow("braces in strings and comments")
            << QByteArray("x = \"{\"; // {\n'}';\n") << QList<int>{word(B, B), word(B, B), word(B, B) | W};
        QTest::newRow("a brace too many") << QByteArray("}\nx\n") << QList<int>{word(B, B), word(B, B), word(B, B) | W};
    }
    void foldLevels()
    {
        QFETCH(QByteArray, text);
        QFETCH(QList<int>, levels);
        SynEdit e;
        e.SendScintilla(S::SCI_APPENDTEXT, text.size(), text.constData());
        e.highlighter().ensureStyled(0, e.SendScintilla(S::SCI_GETLENGTH));
        QList<int> held;
        for (long line = 0; line < e.SendScintilla(S::SCI_GETLINECOUNT); ++line)
            held.append(int(e.SendScintilla(S::SCI_GETFOLDLEVEL, line)));
        QCOMPARE(held, levels);
    }

    // However the view jumps and the text changes, what the editor shows ends up styled exactly
    // as one scan from the top styles it, once the idle styling of passed-over text is done.
    void stylesStayRight_data()
    {
        QTest::addColumn<QString>("steps");
        QTest::newRow("end") << QStringLiteral("end");
        QTest::newRow("end, home, comment opened at the top") << QStringLiteral("end home /* end");
        QTest::newRow("end, comment opened at the top at once") << QStringLiteral("end /*now end");
        QTest::newRow("middle, then end") << QStringLiteral("middle end");
        QTest::newRow("end, a brace at the top, end") << QStringLiteral("end home { end");
        QTest::newRow("end, raw string opened in the middle, end") << QStringLiteral("end middle R\"( end");
        QTest::newRow("end, lines deleted at the top, end") << QStringLiteral("end home delete end");
        QTest::newRow("comment opened then undone") << QStringLiteral("end home /* undo end");
    }
    void stylesStayRight()
    {
        QFETCH(QString, steps);
        SynEdit e;
        e.resize(600, 400);
        e.show();
        QVERIFY(QTest::qWaitForWindowExposed(&e));
        const QByteArray text = bigSource(2 * 1024 * 1024);
        e.lines().setText(text);
        QCoreApplication::processEvents();
        for (const QString &step : steps.split(' ')) {
            if (step == QLatin1String("end")) {
                QTest::keyClick(&e, Qt::Key_End, Qt::ControlModifier);
            } else if (step == QLatin1String("home")) {
                QTest::keyClick(&e, Qt::Key_Home, Qt::ControlModifier);
            } else if (step == QLatin1String("middle")) {
                e.verticalScrollBar()->setValue(e.verticalScrollBar()->maximum() / 2);
                e.SendScintilla(S::SCI_GOTOLINE, e.SendScintilla(S::SCI_GETFIRSTVISIBLELINE) + 3);
            } else if (step == QLatin1String("delete")) {
                e.SendScintilla(S::SCI_DELETERANGE, 20L, 300L);
            } else if (step == QLatin1String("undo")) {
                e.undo();
                e.undo();
            } else if (step == QLatin1String("/*now")) {
                e.SendScintilla(S::SCI_INSERTTEXT, 0UL, "/*");
            } else {
                QTest::keyClicks(&e, step);
            }
            e.repaint();
            if (step == QLatin1String("end"))
                QVERIFY2(e.highlighter().unstyledBytes() > 0, "a far jump styles only what it shows");
        }
        QTRY_COMPARE_WITH_TIMEOUT(e.highlighter().unstyledBytes(), 0, 20000);
        expectStylesOfAFreshScan(e);
    }

    // Text that a jump passed over is styled before it is painted, without waiting for idle time.
    void passedOverTextIsStyledWhenShown()
    {
        SynEdit e;
        e.resize(600, 400);
        e.show();
        QVERIFY(QTest::qWaitForWindowExposed(&e));
        e.lines().setText(bigSource(2 * 1024 * 1024));
        QTest::keyClick(&e, Qt::Key_End, Qt::ControlModifier);
        e.repaint();
        QVERIFY(e.highlighter().unstyledBytes() > 0);
        e.verticalScrollBar()->setValue(e.verticalScrollBar()->maximum() / 2);
        e.repaint();
        const long first = e.SendScintilla(S::SCI_POSITIONFROMLINE, e.SendScintilla(S::SCI_GETFIRSTVISIBLELINE));
        const long last = e.SendScintilla(S::SCI_GETLINEENDPOSITION,
                                          e.SendScintilla(S::SCI_GETFIRSTVISIBLELINE) + e.SendScintilla(S::SCI_LINESONSCREEN));
        const QByteArray text = textOf(e);
        QByteArray styles(text.size(), '\0');
        CppLexer::lex(text, {}, styles.data(), nullptr);
        QCOMPARE(classesOf(stylesIn(e).mid(first, last - first)), classesOf(styles.mid(first, last - first)));
    }
};

QTEST_MAIN(TestHighlighter)
#include "tst_Highlighter.moc"
