// The scanner's checkpoints: after any edits, the state they give is the state a scan from the top finds.
#include "documents/CppLexer.h"
#include "documents/LexCheckpoints.h"

#include <QRandomGenerator>
#include <QTest>

namespace {

const QByteArray kBlock = "#include <stdio.h>\n"
                          "/* a comment\n   over lines */\n"
                          "#define TWO(x) \\\n  ((x) * 2) // doubled\n"
                          "int main() {\n"
                          "  const char *s = \"a /* b */ \\\" c\";\n"
                          "  auto r = R\"x(raw ) \" \n still)x\";\n"
                          "  // a comment \\\n   carried on\n"
                          "  return 1'000 + 'q';\n"
                          "}\n";

CppLexer::State scanned(const QByteArray &text, qsizetype pos)
{
    return CppLexer::lex(QByteArrayView(text).first(pos), {}, nullptr, nullptr);
}

// Line starts of text, the document's start included.
QList<qsizetype> lineStarts(const QByteArray &text)
{
    QList<qsizetype> starts{0};
    for (qsizetype i = 0; i < text.size(); ++i)
        if (text[i] == '\n')
            starts.append(i + 1);
    return starts;
}

} // namespace

class TestLexCheckpoints : public QObject
{
    Q_OBJECT

private slots:
    // Random insertions and deletions of the pieces that change a scanner's state; after each,
    // the state at a few line starts is compared with a scan from the top.
    void statesMatchAScanFromTheTop_data()
    {
        QTest::addColumn<quint32>("seed");
        for (quint32 seed : {1u, 7u, 42u, 2024u})
            QTest::newRow(qPrintable(QString::number(seed))) << seed;
    }
    void statesMatchAScanFromTheTop()
    {
        QFETCH(quint32, seed);
        QRandomGenerator random(seed);
        const QList<QByteArray> pieces{"/*", "*/", "\"", "'", "\n", "{", "}", "R\"(", ")\"", "#if X\n",
                                       "#endif\n", "// c\\\n", "\\\n", "x", "  ", "R\"d(", ")d\""};
        QByteArray text = kBlock.repeated(200);
        LexCheckpoints points(1024);
        const auto view = [&text](qsizetype a, qsizetype b) { return QByteArrayView(text).sliced(a, b - a); };
        for (int round = 0; round < 300; ++round) {
            const qsizetype at = random.bounded(int(text.size() + 1));
            if (random.bounded(2) == 0) {
                const QByteArray piece = pieces[random.bounded(int(pieces.size()))];
                points.edited(at, piece.size(), 0);
                text.insert(at, piece);
            } else {
                const qsizetype n = std::min<qsizetype>(random.bounded(40), text.size() - at);
                points.edited(at, 0, n);
                text.remove(at, n);
            }
            const QList<qsizetype> starts = lineStarts(text);
            for (int probe = 0; probe < 3; ++probe) {
                const qsizetype pos = starts[random.bounded(int(starts.size()))];
                QVERIFY2(points.stateAt(pos, text.size(), view) == scanned(text, pos),
                         qPrintable(QStringLiteral("round %1, line start %2").arg(round).arg(pos)));
            }
        }
    }

    // An edit that leaves the state as it was is scanned over only to the next checkpoint; one
    // that opens a comment is followed until the comment closes, and no further.
    void anEditIsRescannedOnlyWhileItMatters_data()
    {
        QTest::addColumn<QByteArray>("inserted");
        QTest::addColumn<qsizetype>("atMost");
        QTest::newRow("a letter") << QByteArray("x") << qsizetype(2 * 1024);
        QTest::newRow("a new line") << QByteArray("\n") << qsizetype(2 * 1024);
        QTest::newRow("a comment opened before one") << QByteArray("/*") << qsizetype(2 * 1024);
    }
    void anEditIsRescannedOnlyWhileItMatters()
    {
        QFETCH(QByteArray, inserted);
        QFETCH(qsizetype, atMost);
        QByteArray text = kBlock.repeated(2000);
        LexCheckpoints points(1024);
        const auto view = [&text](qsizetype a, qsizetype b) { return QByteArrayView(text).sliced(a, b - a); };
        QCOMPARE(points.stateAt(text.size(), text.size(), view), scanned(text, text.size()));
        QVERIFY(points.count() > 100);
        // Inserted at the start of the block's first comment line.
        const qsizetype at = kBlock.indexOf("/*");
        points.edited(at, inserted.size(), 0);
        text.insert(at, inserted);
        QCOMPARE(points.stateAt(text.size(), text.size(), view), scanned(text, text.size()));
        QVERIFY2(points.lastScanned() <= atMost, qPrintable(QString::number(points.lastScanned())));
        // A brace shifts every fold level below it: everything is scanned again.
        points.edited(at, 1, 0);
        text.insert(at, '{');
        QCOMPARE(points.stateAt(text.size(), text.size(), view), scanned(text, text.size()));
        QVERIFY(points.lastScanned() > text.size() / 2);
    }
};

QTEST_GUILESS_MAIN(TestLexCheckpoints)
#include "tst_LexCheckpoints.moc"
