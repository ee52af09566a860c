// Line-end rules between file bytes and the editor buffer.
#include "documents/DocumentText.h"

#include <QTest>

class TestDocumentText : public QObject
{
    Q_OBJECT
private slots:
    void roundTrip_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QByteArray>("buffer");
        QTest::addColumn<bool>("noLines");
        QTest::addColumn<QByteArray>("saved");
        QTest::newRow("empty file: no lines") << QByteArray() << QByteArray() << true << QByteArray();
        QTest::newRow("one empty line") << QByteArray("\n") << QByteArray() << false << QByteArray("\n");
        QTest::newRow("LF") << QByteArray("a\nb\n") << QByteArray("a\nb") << false << QByteArray("a\nb\n");
        QTest::newRow("no final line end") << QByteArray("a\nb") << QByteArray("a\nb") << false
                                           << QByteArray("a\nb\n");
        QTest::newRow("CR LF") << QByteArray("a\r\nb\r\n") << QByteArray("a\nb") << false << QByteArray("a\nb\n");
        QTest::newRow("lone CR") << QByteArray("a\rb\r") << QByteArray("a\nb") << false << QByteArray("a\nb\n");
        QTest::newRow("mixed, empty lines kept") << QByteArray("a\r\n\rb\n\n") << QByteArray("a\n\nb\n") << false
                                                 << QByteArray("a\n\nb\n\n");
        QTest::newRow("CR CR LF is two line ends") << QByteArray("a\r\r\nb") << QByteArray("a\n\nb") << false
                                                   << QByteArray("a\n\nb\n");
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
};

QTEST_GUILESS_MAIN(TestDocumentText)
#include "tst_DocumentText.moc"
