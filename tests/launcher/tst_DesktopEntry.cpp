// The desktop launcher: the entry's exact text, and the command that writes it once.
#include "launcher/DesktopEntry.h"

#include "app/ErrorReport.h"
#include "common/SharedState.h"
#include "support/TestSupport.h"
#include "ui/Unit1.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// Pastes the folder in unescaped and leaves Exec unquoted, so it matches only a folder with no
// reserved character.
QByteArray entryFor(const QByteArray &dir)
{
    return "[Desktop Entry]\nName=TAVO\nName[ru]=TAVO\nType=Application\nNoDisplay=false\n"
           "Exec=" +
           dir + "/tavo\nIcon=" + dir + "/cpp.png\nIcon[ru]=" + dir +
           "/cpp.png\nHidden=false\n"
           "Path=" +
           dir + "/\nTerminal=false\nStartupNotify=false\nCategories=Application;Development\n";
}
} // namespace

class TestDesktopEntry : public QObject
{
    Q_OBJECT
private slots:
    void text_data()
    {
        QTest::addColumn<QString>("dir");
        // Lines six to ten are the only ones that hold the folder; the rest of the entry is the
        // same for every folder.
        QTest::addColumn<QByteArray>("lines6to10");
        QTest::newRow("plain") << "/opt/x"
                               << QByteArray(
                                      "Exec=/opt/x/tavo\nIcon=/opt/x/cpp.png\nIcon[ru]=/opt/x/cpp.png\n"
                                      "Hidden=false\nPath=/opt/x/\n");
        // Spaces make Exec quoted, while Icon and Path keep their spaces and Cyrillic bytes as
        // they are.
        QTest::newRow("spaces and Cyrillic: only Exec quoted")
            << QStringLiteral("/home/ученик/Мои программы")
            << QByteArray(
                   "Exec=\"/home/ученик/Мои программы/tavo\"\nIcon=/home/ученик/Мои программы/cpp.png\n"
                   "Icon[ru]=/home/ученик/Мои программы/cpp.png\nHidden=false\n"
                   "Path=/home/ученик/Мои программы/\n");
        // A backslash would be read as an escape (a "\\s" as a space) in every line: escaped.
        QTest::newRow("backslash in the folder")
            << QStringLiteral("/opt/b\\sl")
            << QByteArray("Exec=\"/opt/b\\\\\\\\sl/tavo\"\nIcon=/opt/b\\\\sl/cpp.png\n"
                          "Icon[ru]=/opt/b\\\\sl/cpp.png\nHidden=false\nPath=/opt/b\\\\sl/\n");
        // An empty folder still gives rooted paths: Exec=/tavo and Path=/.
        QTest::newRow("root folder")
            << "" << QByteArray("Exec=/tavo\nIcon=/cpp.png\nIcon[ru]=/cpp.png\nHidden=false\nPath=/\n");
    }
    // The desktop runs the first word of an unquoted Exec line: a program path that holds a
    // reserved character is quoted, and "\"", "`", "$" and "\\" inside the quotes escaped, then
    // the string escapes of the file format applied; "%" is doubled. Others stay byte for byte.
    void execValue_data()
    {
        QTest::addColumn<QByteArray>("program");
        QTest::addColumn<QByteArray>("value");
        QTest::newRow("plain") << QByteArray("/opt/x/tavo") << QByteArray("/opt/x/tavo");
        QTest::newRow("Cyrillic, no reserved character")
            << QByteArray("/home/ученик/tavo") << QByteArray("/home/ученик/tavo");
        QTest::newRow("space") << QByteArray("/home/u/My Apps/tavo")
                               << QByteArray("\"/home/u/My Apps/tavo\"");
        QTest::newRow("semicolon") << QByteArray("/x;touch PWNED;/tavo")
                                   << QByteArray("\"/x;touch PWNED;/tavo\"");
        // Inside the quotes the quote becomes backslash-quote, and the format escape then doubles
        // that backslash.
        QTest::newRow("double quote") << QByteArray("/a\"b/tavo") << QByteArray("\"/a\\\\\"b/tavo\"");
        QTest::newRow("dollar and backtick")
            << QByteArray("/a$(id)`id`/tavo") << QByteArray("\"/a\\\\$(id)\\\\`id\\\\`/tavo\"");
        QTest::newRow("backslash") << QByteArray("/a\\b/tavo") << QByteArray("\"/a\\\\\\\\b/tavo\"");
        // A percent sign alone is not reserved: it is doubled, but the path stays unquoted.
        QTest::newRow("percent alone") << QByteArray("/a%fb/tavo") << QByteArray("/a%%fb/tavo");
        QTest::newRow("percent and space") << QByteArray("/a %f/tavo") << QByteArray("\"/a %%f/tavo\"");
        // A line break is reserved, so the path is quoted and the break written as backslash and
        // n.
        QTest::newRow("line break") << QByteArray("/a\nb/tavo") << QByteArray("\"/a\\nb/tavo\"");
    }
    void execValue()
    {
        QFETCH(QByteArray, program);
        QFETCH(QByteArray, value);
        QCOMPARE(DesktopEntry::execValue(program), value);
        // A raw break in the value would split the Exec line in the file.
        QVERIFY(!value.contains('\n'));
    }

    void text()
    {
        QFETCH(QString, dir);
        QFETCH(QByteArray, lines6to10);
        const QByteArray entry = DesktopEntry::text(dir);
        QCOMPARE(entry, "[Desktop Entry]\nName=TAVO\nName[ru]=TAVO\nType=Application\nNoDisplay=false\n" +
                            lines6to10 +
                            "Terminal=false\nStartupNotify=false\nCategories=Application;Development\n");
        // Thirteen lines, each ended by a break.
        QCOMPARE(entry.count('\n'), 13);
    }

    // First use writes the entry and enters the program folder; later uses leave any file alone.
    void writtenOnce()
    {
        TavoFixture app;
        const QString path = app.programDir() + "TAVO.desktop";
        // The program folder ends with "/", which is cut so entryFor can add its own separators.
        const QByteArray dir = QFile::encodeName(app.programDir().chopped(1));
        // Starting from the work folder lets the check below see that the command changed the
        // current folder.
        QDir::setCurrent(app.workDir());
        app.trigger("MenuItem58");
        QCOMPARE(TestFiles::read(path), entryFor(dir));
        QCOMPARE(QDir::currentPath() + '/', app.programDir());
        struct stat st;
        QCOMPARE(::stat(QFile::encodeName(path).constData(), &st), 0);
        // No execute bit is set for owner, group or others.
        QCOMPARE(st.st_mode & 0111, 0u);

        // An existing file, even a damaged one, is not rewritten.
        TestFiles::write(path, "damaged");
        app.trigger("MenuItem58");
        QCOMPARE(TestFiles::read(path), QByteArray("damaged"));

        // Once the file is gone, the next use writes it afresh.
        QFile::remove(path);
        app.trigger("MenuItem58");
        QCOMPARE(TestFiles::read(path), entryFor(dir));
        // None of the three uses reported an error.
        QVERIFY(app.reports.isEmpty());
    }

    // The executable's own name does not matter: the entry always starts "tavo".
    void execNamesTavo()
    {
        TavoFixture app;
        // The executable's name here is not "tavo".
        ExePath = app.programDir() + "tavo-0.28";
        app.trigger("MenuItem58");
        QVERIFY(TestFiles::read(app.programDir() + "TAVO.desktop").contains("/tavo\n"));
    }

    void folderMissingIsReported()
    {
        TavoFixture app;
        // Neither folder exists, so the write cannot succeed.
        ExePath = app.workDir() + "/gone/tavo";
        ProgramDir = app.workDir() + "/gone/";
        app.trigger("MenuItem58");
        // Exactly one report, naming the missing folder, and no file left behind.
        QCOMPARE(app.reports.size(), 1);
        QVERIFY2(app.reports.first().contains("gone"), qPrintable(app.reports.first()));
        QVERIFY(!QFile::exists(app.workDir() + "/gone/TAVO.desktop"));
    }
};

QTEST_MAIN(TestDesktopEntry)
#include "tst_DesktopEntry.moc"
