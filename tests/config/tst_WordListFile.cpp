// key_ccpp.ini: entries from any line ends and byte-order marks, written back in the same encoding.
#include "config/WordListFile.h"

#include <QTest>

using WordListFile::Encoding;

// Registers Encoding with Qt's meta-type system, which QTest::addColumn<Encoding> and QFETCH need
// in order to carry the enum through the data table.
Q_DECLARE_METATYPE(WordListFile::Encoding)

namespace {
// Gives the raw UTF-16 code units of a text as bytes, two per unit and with no byte-order mark, so
// each row can prepend whichever mark it tests.
QByteArray utf16le(const char16_t *text)
{
    const QString s = QString::fromUtf16(text);
    return QByteArray(reinterpret_cast<const char *>(s.utf16()), s.size() * 2);
}
// Swaps the two bytes of each unit that utf16le produced, so the pair for 'i', 69 00, becomes 00
// 69.
QByteArray utf16be(const char16_t *text)
{
    QByteArray bytes = utf16le(text);
    for (qsizetype i = 0; i + 1 < bytes.size(); i += 2)
        std::swap(bytes[i], bytes[i + 1]);
    return bytes;
}
} // namespace

class TestWordListFile : public QObject
{
    Q_OBJECT
private slots:
    // Each row holds a file's bytes, the entries and encoding parse must report, and the bytes
    // serialize must write back. Every line end comes back as LF, a final LF is added, and a mark
    // is written again in the encoding it was read in.
    void roundTrip_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QStringList>("words");
        QTest::addColumn<Encoding>("encoding");
        QTest::addColumn<QByteArray>("saved");
        // No bytes and one bare line end are told apart: the first gives an empty list, the second
        // a single empty string, and each serializes back to exactly its input.
        QTest::newRow("zero bytes: no entries")
            << QByteArray() << QStringList() << Encoding::Utf8 << QByteArray();
        QTest::newRow("one line end: one empty entry")
            << QByteArray("\n") << QStringList{""} << Encoding::Utf8 << QByteArray("\n");
        QTest::newRow("empty line is an entry") << QByteArray("int\n\nfor\n") << QStringList{"int", "", "for"}
                                                << Encoding::Utf8 << QByteArray("int\n\nfor\n");
        QTest::newRow("CR LF") << QByteArray("int\r\nfor\r\n") << QStringList{"int", "for"} << Encoding::Utf8
                               << QByteArray("int\nfor\n");
        // Traced: a ends at the lone CR, b at the next lone CR, an empty entry at the CR LF, and c
        // at the end of the file, so CR CR LF counts as two line ends.
        QTest::newRow("lone CR, CR CR LF") << QByteArray("a\rb\r\r\nc") << QStringList{"a", "b", "", "c"}
                                           << Encoding::Utf8 << QByteArray("a\nb\n\nc\n");
        QTest::newRow("no final line end") << QByteArray("int\nfor") << QStringList{"int", "for"}
                                           << Encoding::Utf8 << QByteArray("int\nfor\n");
        QTest::newRow("nothing trimmed, case kept")
            << QByteArray(" Int \t\nFOR\n") << QStringList{" Int \t", "FOR"} << Encoding::Utf8
            << QByteArray(" Int \t\nFOR\n");
        QTest::newRow("zero byte inside an entry")
            << QByteArray("a\0b\n", 4) << QStringList{QString::fromUtf16(u"a\0b", 3)} << Encoding::Utf8
            << QByteArray("a\0b\n", 4);
        QTest::newRow("Cyrillic without a mark") << QByteArray("цикл\nввод\n") << QStringList{"цикл", "ввод"}
                                                 << Encoding::Utf8 << QByteArray("цикл\nввод\n");
        QTest::newRow("UTF-8 mark") << QByteArray("\xEF\xBB\xBFint\r\nцикл") << QStringList{"int", "цикл"}
                                    << Encoding::Utf8Bom << QByteArray("\xEF\xBB\xBFint\nцикл\n");
        QTest::newRow("UTF-8 mark only")
            << QByteArray("\xEF\xBB\xBF") << QStringList() << Encoding::Utf8Bom << QByteArray("\xEF\xBB\xBF");
        // Only the first mark chooses the encoding; the second stays in the text as U+FEFF at the
        // start of the entry and is saved again.
        QTest::newRow("second mark belongs to the entry")
            << QByteArray("\xEF\xBB\xBF\xEF\xBB\xBFx\n") << QStringList{QChar(0xFEFF) + QStringLiteral("x")}
            << Encoding::Utf8Bom << QByteArray("\xEF\xBB\xBF\xEF\xBB\xBFx\n");
        QTest::newRow("UTF-16 LE mark")
            << QByteArray("\xFF\xFE") + utf16le(u"int\r\nцикл") << QStringList{"int", "цикл"}
            << Encoding::Utf16LeBom << QByteArray("\xFF\xFE") + utf16le(u"int\nцикл\n");
        QTest::newRow("UTF-16 BE mark")
            << QByteArray("\xFE\xFF") + utf16be(u"int\rfor\r") << QStringList{"int", "for"}
            << Encoding::Utf16BeBom << QByteArray("\xFE\xFF") + utf16be(u"int\nfor\n");
    }
    void roundTrip()
    {
        QFETCH(QByteArray, file);
        QFETCH(QStringList, words);
        QFETCH(Encoding, encoding);
        QFETCH(QByteArray, saved);
        // serialize gets what parse returned, not the row's words, so each row checks the whole
        // way from the file's bytes to the saved bytes.
        const WordListFile::Contents contents = WordListFile::parse(file);
        QCOMPARE(contents.words, words);
        QCOMPARE(contents.encoding, encoding);
        QCOMPARE(WordListFile::serialize(contents.words, contents.encoding), saved);
    }
};

QTEST_GUILESS_MAIN(TestWordListFile)
#include "tst_WordListFile.moc"
