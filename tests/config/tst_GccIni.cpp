// gcc.ini: reading the GTK choice and setting it with the rest of the file kept.
#include "config/GccIni.h"

#include <QTest>

namespace {
// Every row reads and writes this one section and key.
const QString kSection = QStringLiteral("System");
const QString kKey = QStringLiteral("gtk_index");
} // namespace

class TestGccIni : public QObject
{
    Q_OBJECT
private slots:
    void read_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("value");
        // An empty file reads as 0, the same as a missing key.
        QTest::newRow("empty file") << QByteArray() << 0;
        QTest::newRow("GTK+ 3.x") << QByteArray("[System]\ngtk_index=2\n") << 2;
        // Section and key names match in any case, and CRLF line ends are accepted.
        QTest::newRow("names in any case") << QByteArray("[SYSTEM]\r\nGtk_Index=1") << 1;
        // Spaces are trimmed around the bracketed section name, the key and the value.
        QTest::newRow("spaces around the parts") << QByteArray("[ System ]\n  gtk_index = 2 \n") << 2;
        // Numbers outside the known choices, negative ones included, are returned as read; only
        // text that is not wholly an integer gives 0, as "2x" does.
        QTest::newRow("unknown number kept") << QByteArray("[System]\ngtk_index=7\n") << 7;
        QTest::newRow("negative number kept") << QByteArray("[System]\ngtk_index=-1\n") << -1;
        QTest::newRow("not a number") << QByteArray("[System]\ngtk_index=abc\n") << 0;
        QTest::newRow("number with trailing text") << QByteArray("[System]\ngtk_index=2x\n") << 0;
        QTest::newRow("key missing") << QByteArray("[System]\nother=1\n") << 0;
        // Only a key inside [System] counts: the same key in another section, or before any
        // section header, is ignored even though [System] follows.
        QTest::newRow("key in another section") << QByteArray("[Other]\ngtk_index=2\n[System]\n") << 0;
        QTest::newRow("key before any section") << QByteArray("gtk_index=2\n[System]\n") << 0;
        // A line starting with ';' is a comment, not a key.
        QTest::newRow("commented out") << QByteArray("[System]\n;gtk_index=2\n") << 0;
        // When the key repeats, the first occurrence wins.
        QTest::newRow("first of two") << QByteArray("[System]\ngtk_index=1\ngtk_index=2\n") << 1;
        // A leading UTF-8 mark does not hide the first section header.
        QTest::newRow("UTF-8 mark") << QByteArray("\xEF\xBB\xBF[System]\ngtk_index=1\n") << 1;
    }
    void read()
    {
        QFETCH(QByteArray, file);
        QFETCH(int, value);
        QCOMPARE(GccIni::readInt(file, kSection, kKey), value);
    }

    void write_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("value");
        QTest::addColumn<QByteArray>("written");
        // writeInt returns the new file's bytes rather than touching the disk; empty input becomes
        // just the section and the key.
        QTest::newRow("new file: exactly two lines")
            << QByteArray() << 0 << QByteArray("[System]\ngtk_index=0\n");
        QTest::newRow("value replaced")
            << QByteArray("[System]\ngtk_index=1\n") << 2 << QByteArray("[System]\ngtk_index=2\n");
        QTest::newRow("unknown value written back")
            << QByteArray("[System]\ngtk_index=7\n") << 7 << QByteArray("[System]\ngtk_index=7\n");
        // An existing key line is rewritten in place, keeping its own spelling and the section's
        // lower case.
        QTest::newRow("key keeps its place and spelling")
            << QByteArray("[system]\nA=1\nGTK_INDEX=0\nB=2\n") << 1
            << QByteArray("[system]\nA=1\nGTK_INDEX=1\nB=2\n");
        QTest::newRow("other sections kept in order")
            << QByteArray("[A]\nx=1\n\n[System]\ngtk_index=0\n\n[B]\ny=2\n") << 2
            << QByteArray("[A]\nx=1\n\n[System]\ngtk_index=2\n\n[B]\ny=2\n");
        // A missing key goes right after the section's last non-empty line, ahead of the blank
        // line before the next section.
        QTest::newRow("missing key at the end of its section")
            << QByteArray("[System]\nother=5\n\n[B]\ny=2\n") << 1
            << QByteArray("[System]\nother=5\ngtk_index=1\n\n[B]\ny=2\n");
        // A missing section is appended at the end, after one empty line.
        QTest::newRow("missing section at the end of the file")
            << QByteArray("[A]\nx=1\n") << 2 << QByteArray("[A]\nx=1\n\n[System]\ngtk_index=2\n");
        QTest::newRow("same key elsewhere is not ours")
            << QByteArray("[Other]\ngtk_index=1\n") << 2
            << QByteArray("[Other]\ngtk_index=1\n\n[System]\ngtk_index=2\n");
        QTest::newRow("comments and empty lines survive")
            << QByteArray("; TAVO\n\n[System]\n# choice\ngtk_index=0\n\n\n[B]\n;y=2\n") << 2
            << QByteArray("; TAVO\n\n[System]\n# choice\ngtk_index=2\n\n\n[B]\n;y=2\n");
        // A commented-out key does not count as present, so a live key is added after it.
        QTest::newRow("commented key stays, key added")
            << QByteArray("[System]\n;gtk_index=1\n") << 2
            << QByteArray("[System]\n;gtk_index=1\ngtk_index=2\n");
        // Lone CR and CRLF both become LF, and a final LF is added; as the expected bytes show, an
        // empty line also ends up between x=1 and [System].
        QTest::newRow("line ends become LF, last one added")
            << QByteArray("[A]\r\nx=1\r[System]\r\ngtk_index=0") << 1
            << QByteArray("[A]\nx=1\n\n[System]\ngtk_index=1\n");
        // The whole file is written back without spaces around brackets, keys and '=', while
        // spaces inside a value stay.
        QTest::newRow("no spaces around the parts")
            << QByteArray("[ System ]\n gtk_index = 0 \n other = a b \n") << 2
            << QByteArray("[System]\ngtk_index=2\nother=a b\n");
        QTest::newRow("comment file gets the section after an empty line")
            << QByteArray("; only a note") << 0 << QByteArray("; only a note\n\n[System]\ngtk_index=0\n");
        QTest::newRow("UTF-8 mark kept") << QByteArray("\xEF\xBB\xBF[System]\ngtk_index=1\n") << 2
                                         << QByteArray("\xEF\xBB\xBF[System]\ngtk_index=2\n");
    }
    // Each written result must read back the value just set, so writer and reader are checked
    // against each other.
    void write()
    {
        QFETCH(QByteArray, file);
        QFETCH(int, value);
        QFETCH(QByteArray, written);
        QCOMPARE(GccIni::writeInt(file, kSection, kKey, value), written);
        QCOMPARE(GccIni::readInt(written, kSection, kKey), value);
    }
};

QTEST_GUILESS_MAIN(TestGccIni)
#include "tst_GccIni.moc"
