// CP866 and CP1251 to UTF-8: both tables against the system's iconv, and the conversion commands.
#include "common/SharedState.h"
#include "documents/CodePages.h"
#include "editor/SynChangeBar.h"
#include "editor/SynEdit.h"
#include "editor/SynEditLines.h"
#include "support/TestSupport.h"
#include "ui/Unit1.h"

#include <QDir>
#include <QFile>
#include <QStringDecoder>
#include <QTest>
#include <iconv.h>
#include <sys/stat.h>

using CodePages::CodePage;
// Lets CodePage be a QTest column and be read back with QFETCH.
Q_DECLARE_METATYPE(CodePage)

namespace {

// glibc's conversion of one byte; empty when it has no character for it.
QByteArray iconvUtf8(const char *page, unsigned char byte)
{
    // A converter is opened for each byte. A page name iconv does not know gives iconv_t(-1) and
    // so an empty result, which the caller fails on.
    iconv_t cd = iconv_open("UTF-8", page);
    if (cd == iconv_t(-1))
        return {};
    char in[1] = {char(byte)};
    // Eight bytes is more than UTF-8 needs for one character, which takes at most four.
    char out[8];
    char *inp = in, *outp = out;
    size_t inLeft = 1, outLeft = sizeof out;
    // Success needs iconv to return no error and to have used up the single input byte; a byte the
    // page has no character for makes iconv fail.
    const bool ok = iconv(cd, &inp, &inLeft, &outp, &outLeft) != size_t(-1) && inLeft == 0;
    iconv_close(cd);
    // outp has moved past the bytes written, so the difference is their count.
    return ok ? QByteArray(out, outp - out) : QByteArray();
}

bool isValidUtf8(const QByteArray &bytes)
{
    // Stateless makes a sequence cut off at the end an error at once, instead of keeping state for
    // further input.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    (void)QString(decoder(bytes));
    return !decoder.hasError();
}

} // namespace

class TestCodePages : public QObject
{
    Q_OBJECT
private slots:
    void upperHalfMatchesIconv_data()
    {
        QTest::addColumn<CodePage>("page");
        QTest::addColumn<QByteArray>("iconvName");
        QTest::newRow("CP866") << CodePage::Cp866 << QByteArray("CP866");
        QTest::newRow("CP1251") << CodePage::Cp1251 << QByteArray("CP1251");
    }
    void upperHalfMatchesIconv()
    {
        QFETCH(CodePage, page);
        QFETCH(QByteArray, iconvName);
        QByteArray all;
        // Bytes 0x80 to 0xFF are compared one at a time, so a mismatch names its byte; the lower
        // half is not checked here.
        for (int b = 0x80; b <= 0xFF; ++b) {
            const QByteArray ours = CodePages::toUtf8(QByteArray(1, char(b)), page);
            // CP1251 leaves 0x98 unassigned; we keep it as U+0098 rather than lose it.
            const QByteArray expected = page == CodePage::Cp1251 && b == 0x98
                                            ? QByteArray("\xC2\x98")
                                            : iconvUtf8(iconvName.constData(), uchar(b));
            // An empty expected value means iconv found no character, and the row fails there
            // rather than comparing with nothing.
            QVERIFY2(!expected.isEmpty(), qPrintable(QStringLiteral("iconv has no 0x%1").arg(b, 0, 16)));
            QVERIFY2(ours == expected, qPrintable(QStringLiteral("byte 0x%1: %2, iconv %3")
                                                      .arg(b, 0, 16)
                                                      .arg(QString::fromLatin1(ours.toHex()),
                                                           QString::fromLatin1(expected.toHex()))));
            all += char(b);
        }
        // The 128 bytes converted as one run must also give well-formed UTF-8, not only each byte
        // on its own.
        QVERIFY(isValidUtf8(CodePages::toUtf8(all, page)));
    }

    void convert_data()
    {
        QTest::addColumn<CodePage>("page");
        QTest::addColumn<QByteArray>("in");
        QTest::addColumn<QByteArray>("out");
        const QByteArray privet = "\xCF\xF0\xE8\xE2\xE5\xF2";
        QTest::newRow("Привет from CP1251") << CodePage::Cp1251 << privet << QByteArray("Привет");
        // The same six bytes read as CP866 give different characters, so the result depends on the
        // page passed, not on the bytes alone.
        QTest::newRow("the same bytes as CP866") << CodePage::Cp866 << privet << QByteArray("╧Ёштх\xD0\x84");
        // NUL, LF and CR pass through unchanged; the length 6 keeps the NUL inside the literals.
        QTest::newRow("ASCII, NUL and line ends kept")
            << CodePage::Cp866 << QByteArray("a\0b\nc\r", 6) << QByteArray("a\0b\nc\r", 6);
        QTest::newRow("empty") << CodePage::Cp1251 << QByteArray() << QByteArray();
        // Input that is already UTF-8 is not recognised: each of its two bytes is converted as a
        // CP1251 byte of its own.
        QTest::newRow("UTF-8 is read byte by byte")
            << CodePage::Cp1251 << QByteArray("Ж") << QByteArray("\xD0\xA0\xE2\x80\x93");
        QTest::newRow("DOS letters") << CodePage::Cp866 << QByteArray("\x8F\xE0\xA8\xA2\xA5\xE2 \xF0\xFC")
                                     << QByteArray("Привет Ё№");
    }
    void convert()
    {
        QFETCH(CodePage, page);
        QFETCH(QByteArray, in);
        QFETCH(QByteArray, out);
        QCOMPARE(CodePages::toUtf8(in, page), out);
    }

    // The command reloads the file, shows it converted, and leaves the file itself alone;
    // running it again starts from the file once more.
    void commandConvertsFromDisk_data()
    {
        QTest::addColumn<QByteArray>("action");
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QByteArray>("shown");
        // Each row names the menu action to trigger, the bytes on disk, and the text the editor
        // must show. CR LF and lone CR become LF, a final LF is added, and CP1251's 0x98 becomes
        // C2 98 as in upperHalfMatchesIconv.
        QTest::newRow("CP1251") << QByteArray("MenuItem27")
                                << QByteArray("// \xCF\xF0\xE8\xE2\xE5\xF2\r\nx\x98\r\n")
                                << QByteArray("// Привет\nx\xC2\x98\n");
        QTest::newRow("CP866") << QByteArray("MenuItem26")
                               << QByteArray("// \x8F\xE0\xA8\xA2\xA5\xE2\rint a;")
                               << QByteArray("// Привет\nint a;\n");
        QTest::newRow("empty file") << QByteArray("MenuItem27") << QByteArray() << QByteArray();
    }
    void commandConvertsFromDisk()
    {
        QFETCH(QByteArray, action);
        QFETCH(QByteArray, file);
        QFETCH(QByteArray, shown);
        TavoFixture app;
        // The command works on the file CurrentFile names; the editor's own text, set below, is
        // not taken from that file.
        CurrentFile = app.workDir() + QStringLiteral("/dos.c");
        TestFiles::write(CurrentFile, file);
        SynEditLines &lines = app.editor()->lines();
        // This text must be gone afterwards, because the command takes its input from the file,
        // not from the editor.
        lines.setText("unsaved edit\n");
        app.trigger(action.constData());
        QCOMPARE(lines.text(), shown);
        // An empty file must leave the editor with no lines at all, not one empty line.
        QCOMPARE(lines.isEmpty(), file.isEmpty());
        // A second run must show the same text, which it does only by reading the file again
        // rather than converting the already converted text.
        app.trigger(action.constData());
        QCOMPARE(lines.text(), shown);
        QCOMPARE(TestFiles::read(CurrentFile), file);
        QVERIFY(app.reports.isEmpty());
        // A save writes the UTF-8 text over the converted file.
        app.trigger("MenuItem23");
        QCOMPARE(TestFiles::read(CurrentFile), shown);
    }

    // Without a readable file the report names the file, and the editor, its undo history and
    // the document's name stay as they were: the file is read before anything changes.
    void unreadableFileLeavesText_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("no such file") << QStringLiteral("gone.c");
        QTest::newRow("no file open") << QString();
        QTest::newRow("pipe") << QStringLiteral("pipe.c");
        QTest::newRow("folder") << QStringLiteral("folder.c");
    }
    void unreadableFileLeavesText()
    {
        QFETCH(QString, name);
        TavoFixture app;
        CurrentFile = name.isEmpty() ? QString() : app.workDir() + QLatin1Char('/') + name;
        // A named pipe stands in the file's place; opening it for reading would wait for a writer,
        // so the row expects a report instead.
        if (name == QLatin1String("pipe.c"))
            QVERIFY(::mkfifo(QFile::encodeName(CurrentFile).constData(), 0600) == 0);
        if (name == QLatin1String("folder.c"))
            QVERIFY(QDir().mkdir(CurrentFile));
        // Kept to check that the report names this file and that CurrentFile is unchanged
        // afterwards.
        const QString before = CurrentFile;
        SynEditLines &lines = app.editor()->lines();
        lines.setText("text\n");
        // A second edit after setText: one undo then gives "text\n" only if the failed command
        // pushed no undo step of its own.
        lines.append("typed");
        app.trigger("MenuItem26");
        QCOMPARE(app.reports.size(), 1);
        QVERIFY2(app.reports.first().contains(QStringLiteral("«%1»").arg(before)), qPrintable(app.reports.first()));
        QCOMPARE(lines.text(), QByteArray("text\ntyped\n"));
        QCOMPARE(CurrentFile, before);
        app.editor()->undo();
        QCOMPARE(lines.text(), QByteArray("text\n"));
    }

    // The conversion is one edit: only the lines it changes are marked, the document counts as
    // changed, and one undo brings back the text that was there, unsaved edits included.
    void conversionIsOneUndoableEdit()
    {
        TavoFixture app;
        const QByteArray file("int a;\n// \xCF\xF0\xE8\xE2\xE5\xF2\nint b;\n");
        app.openDocument(app.workDir() + QStringLiteral("/win.c"), file);
        SynEdit *editor = app.editor();
        SynEditLines &lines = editor->lines();
        // An unsaved edit made before the command; the later undo must bring it back even though
        // the conversion starts from the file.
        lines.insert(1, "int x;");
        const QByteArray edited = lines.text();
        // Both marks make the document count as unchanged before the command, so the modify flag
        // checked after it comes from the conversion alone.
        editor->markSaved();
        editor->SendScintilla(QsciScintillaBase::SCI_SETSAVEPOINT);
        app.trigger("MenuItem27");
        QCOMPARE(lines.text(), QByteArray("int a;\n// Привет\nint b;\n"));
        QVERIFY(editor->SendScintilla(QsciScintillaBase::SCI_GETMODIFY) != 0);
        editor->changeBar().flush();
        QCOMPARE(editor->changeBar().markOf(0), 0);
        QCOMPARE(editor->changeBar().markOf(1), SynChangeBar::kModifiedMarker);
        QCOMPARE(editor->changeBar().markOf(2), 0);
        // The conversion changes only the editor: the file on disk still holds the CP1251 bytes.
        QCOMPARE(TestFiles::read(CurrentFile), file);
        editor->undo();
        QCOMPARE(lines.text(), edited);
    }
};

QTEST_MAIN(TestCodePages)
#include "tst_CodePages.moc"
