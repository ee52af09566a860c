// Characters of UTF-8 bytes as the editor counts them: what screen readers get as text and offsets.
#include "documents/Utf8.h"

#include <QTest>

class TestUtf8 : public QObject
{
    Q_OBJECT
private slots:
    // Bytes, and the code points they become: one for each character, U+FFFD for each stray byte.
    void decodeCharacters_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QList<uint>>("chars");
        QTest::newRow("ASCII") << QByteArray("a;\n") << QList<uint>{'a', ';', '\n'};
        QTest::newRow("Cyrillic") << QByteArray("\xD0\xBF\xD1\x80") << QList<uint>{0x43F, 0x440};
        QTest::newRow("four bytes") << QByteArray("\xF0\x9F\x98\x80") << QList<uint>{0x1F600};
        QTest::newRow("CP1251 word") << QByteArray("\xEF\xF0\xE8") << QList<uint>{0xFFFD, 0xFFFD, 0xFFFD};
        QTest::newRow("cut sequence") << QByteArray("\xD0") << QList<uint>{0xFFFD};
        QTest::newRow("lone continuation") << QByteArray("\x80x") << QList<uint>{0xFFFD, 'x'};
        QTest::newRow("overlong") << QByteArray("\xC0\xAF\xE0\x80\xAF") << QList<uint>(5, 0xFFFD);
        QTest::newRow("surrogate") << QByteArray("\xED\xA0\x80") << QList<uint>(3, 0xFFFD);
        QTest::newRow("beyond U+10FFFF") << QByteArray("\xF4\x90\x80\x80") << QList<uint>(4, 0xFFFD);
        QTest::newRow("NUL") << QByteArray("\0a", 2) << QList<uint>{0, 'a'};
    }
    void decodeCharacters()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QList<uint>, chars);
        QCOMPARE(Utf8::decodeCharacters(bytes).toUcs4(), chars);
    }
};

QTEST_APPLESS_MAIN(TestUtf8)
#include "tst_Utf8.moc"
