// Line-end rules between file bytes and the editor buffer.
#include "documents/DocumentText.h"

#include <QTest>

class TestDocumentText : public QObject
{
    Q_OBJECT
private slots:
    // Each row gives the file's bytes, the buffer fromFile must make, whether the buffer counts as
    // having no lines, and the bytes toFile writes back. The buffer holds lines joined by LF with
    // no final line end, and toFile adds one.
    void roundTrip_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QByteArray>("buffer");
        QTest::addColumn<bool>("noLines");
        QTest::addColumn<QByteArray>("saved");
        // Both files give an empty buffer; noLines alone tells an empty file from a single line
        // end, so each saves back to its own bytes.
        QTest::newRow("empty file: no lines") << QByteArray() << QByteArray() << true << QByteArray();
        QTest::newRow("one empty line") << QByteArray("\n") << QByteArray() << false << QByteArray("\n");
        QTest::newRow("LF") << QByteArray("a\nb\n") << QByteArray("a\nb") << false << QByteArray("a\nb\n");
        QTest::newRow("no final line end") << QByteArray("a\nb") << QByteArray("a\nb") << false
                                           << QByteArray("a\nb\n");
        QTest::newRow("CR LF") << QByteArray("a\r\nb\r\n") << QByteArray("a\nb") << false << QByteArray("a\nb\n");
        QTest::newRow("lone CR") << QByteArray("a\rb\r") << QByteArray("a\nb") << false << QByteArray("a\nb\n");
        // Traced: CR LF, lone CR, LF and LF are four line ends around a, an empty line, b and
        // another empty line. The last end is dropped in the buffer and restored on save.
        QTest::newRow("mixed, empty lines kept") << QByteArray("a\r\n\rb\n\n") << QByteArray("a\n\nb\n") << false
                                                 << QByteArray("a\n\nb\n\n");
        QTest::newRow("CR CR LF is two line ends") << QByteArray("a\r\r\nb") << QByteArray("a\n\nb") << false
                                                   << QByteArray("a\n\nb\n");
        // Only line ends are touched: a UTF-8 mark, bytes that are not UTF-8 and a NUL all pass
        // through, with the explicit lengths keeping the NUL in the literals.
        QTest::newRow("BOM, CP1251, NUL kept") << QByteArray("\xEF\xBB\xBFx\xCF\xF0\0y\n", 9)
                                               << QByteArray("\xEF\xBB\xBFx\xCF\xF0\0y", 8) << false
                                               << QByteArray("\xEF\xBB\xBFx\xCF\xF0\0y\n", 9);
    }
    void roundTrip()
    {
        QFETCH(QByteArray, file);
        QFETCH(QByteArray, buffer);
        QFETCH(bool, noLines);
        QFETCH(QByteArray, saved);
        const DocumentText::Buffer b = DocumentText::fromFile(file);
        QCOMPARE(b.bytes, buffer);
        QCOMPARE(b.noLines, noLines);
        QCOMPARE(DocumentText::toFile(b), saved);
    }

    // The part of a buffer that a replacement must touch: whole lines, only those that differ.
    void changedLines_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QByteArray>("after");
        QTest::addColumn<QList<qsizetype>>("change"); // from, old end, new end
        using L = QList<qsizetype>;
        QTest::newRow("equal") << QByteArray("a\nb") << QByteArray("a\nb") << L{0, 0, 0};
        QTest::newRow("middle line") << QByteArray("a\nb\nc") << QByteArray("a\nX\nc") << L{2, 3, 3};
        // Traced: the bytes first differ at 4, but the change starts at 3, where that line starts.
        // It ends before the shared "\nef", at 5 in the old text and at 7 in the new.
        QTest::newRow("longer middle line") << QByteArray("ab\ncd\nef") << QByteArray("ab\ncXXd\nef") << L{3, 5, 7};
        QTest::newRow("two lines become one") << QByteArray("a\nx\nb\nc") << QByteArray("a\nY\nc") << L{2, 5, 3};
        QTest::newRow("last line") << QByteArray("a\nb") << QByteArray("a\nc") << L{2, 3, 3};
        QTest::newRow("first line") << QByteArray("a\nb") << QByteArray("c\nb") << L{0, 1, 1};
        QTest::newRow("from nothing") << QByteArray() << QByteArray("a\nb") << L{0, 0, 3};
        QTest::newRow("to nothing") << QByteArray("a\nb") << QByteArray() << L{0, 3, 0};
        // The common start and end may not overlap. Once "x\n" is taken as common at the front,
        // the rest of after, "x", replaces all of "x\nx".
        QTest::newRow("same ends, repeated lines") << QByteArray("x\nx\nx") << QByteArray("x\nx") << L{2, 5, 3};
    }
    void changedLines()
    {
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, after);
        QFETCH(QList<qsizetype>, change);
        const DocumentText::LineChange c = DocumentText::changedLines(before, after);
        QCOMPARE((QList<qsizetype>{c.from, c.oldTo, c.newTo}), change);
        // The change must begin at a line start: offset 0 or just after an LF.
        QVERIFY(c.from == 0 || before[c.from - 1] == '\n');
        // Splicing the new range into the old text must rebuild the new text exactly.
        QCOMPARE(before.left(c.from) + after.mid(c.from, c.newTo - c.from) + before.mid(c.oldTo), after);
    }

    // Only the lines that differ are replaced, and never half of a character.
    void replacedWholeLines_data()
    {
        QTest::addColumn<QByteArray>("oldText");
        QTest::addColumn<QByteArray>("newText");
        QTest::addColumn<QByteArray>("replaced");
        QTest::addColumn<QByteArray>("by");
        QTest::newRow("same") << QByteArray("a\nb") << QByteArray("a\nb") << QByteArray() << QByteArray();
        QTest::newRow("one line in the middle")
            << QByteArray("a\nbb\nc") << QByteArray("a\nbxb\nc") << QByteArray("bb") << QByteArray("bxb");
        QTest::newRow("from nothing")
            << QByteArray() << QByteArray("x\ny") << QByteArray() << QByteArray("x\ny");
        // The old last line has no line end, so that whole line is replaced rather than "\nb"
        // being appended after it.
        QTest::newRow("line added at the end")
            << QByteArray("a") << QByteArray("a\nb") << QByteArray("a") << QByteArray("a\nb");
        // The two words differ only in the second byte of their last letter, yet the whole line is
        // replaced, so no character is split.
        QTest::newRow("Cyrillic letters sharing a first byte")
            << QByteArray("x\nпа\ny") << QByteArray("x\nпб\ny") << QByteArray("па") << QByteArray("пб");
    }
    void replacedWholeLines()
    {
        QFETCH(QByteArray, oldText);
        QFETCH(QByteArray, newText);
        QFETCH(QByteArray, replaced);
        QFETCH(QByteArray, by);
        const DocumentText::LineChange d = DocumentText::changedLines(oldText, newText);
        QCOMPARE(oldText.mid(d.from, d.oldTo - d.from), replaced);
        QCOMPARE(newText.mid(d.from, d.newTo - d.from), by);
        QCOMPARE(oldText.left(d.from) + by + oldText.mid(d.oldTo), newText);
    }
};

QTEST_GUILESS_MAIN(TestDocumentText)
#include "tst_DocumentText.moc"
