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
        QTest::addColumn<QByteArray>("lines6to10");
        QTest::newRow("plain") << "/opt/x"
                               << QByteArray(
                                      "Exec=/opt/x/tavo\nIcon=/opt/x/cpp.png\nIcon[ru]=/opt/x/cpp.png\n"
                                      "Hidden=false\nPath=/opt/x/\n");
        QTest::newRow("spaces and Cyrillic, unquoted")
            << QStringLiteral("/home/ученик/Мои программы")
            << QByteArray("Exec=/home/ученик/Мои программы/tavo\nIcon=/home/ученик/Мои программы/cpp.png\n"
                          "Icon[ru]=/home/ученик/Мои программы/cpp.png\nHidden=false\n"
                          "Path=/home/ученик/Мои программы/\n");
        QTest::newRow("root folder")
            << "" << QByteArray("Exec=/tavo\nIcon=/cpp.png\nIcon[ru]=/cpp.png\nHidden=false\nPath=/\n");
    }
    void text()
    {
        QFETCH(QString, dir);
        QFETCH(QByteArray, lines6to10);
        const QByteArray entry = DesktopEntry::text(dir);
        QCOMPARE(entry, "[Desktop Entry]\nName=TAVO\nName[ru]=TAVO\nType=Application\nNoDisplay=false\n" +
                            lines6to10 +
                            "Terminal=false\nStartupNotify=false\nCategories=Application;Development\n");
        QCOMPARE(entry.count('\n'), 13);
    }

    // First use writes the entry and enters the program folder; later uses leave any file alone.
    void writtenOnce()
    {
        TavoFixture app;
        const QString path = app.programDir() + "TAVO.desktop";
        const QByteArray dir = QFile::encodeName(app.programDir().chopped(1));
        QDir::setCurrent(app.workDir());
        app.trigger("MenuItem58");
        QCOMPARE(TestFiles::read(path), entryFor(dir));
        QCOMPARE(QDir::currentPath() + '/', app.programDir());
        struct stat st;
        QCOMPARE(::stat(QFile::encodeName(path).constData(), &st), 0);
        QCOMPARE(st.st_mode & 0111, 0u);

        TestFiles::write(path, "damaged");
        app.trigger("MenuItem58");
        QCOMPARE(TestFiles::read(path), QByteArray("damaged"));

        QFile::remove(path);
        app.trigger("MenuItem58");
        QCOMPARE(TestFiles::read(path), entryFor(dir));
        QVERIFY(app.reports.isEmpty());
    }

    // The executable's own name does not matter: the entry always starts "tavo".
    void execNamesTavo()
    {
        TavoFixture app;
        ExePath = app.programDir() + "tavo-0.28";
        app.trigger("MenuItem58");
        QVERIFY(TestFiles::read(app.programDir() + "TAVO.desktop").contains("/tavo\n"));
    }

    void folderMissingIsReported()
    {
        TavoFixture app;
        ExePath = app.workDir() + "/gone/tavo";
        ProgramDir = app.workDir() + "/gone/";
        app.trigger("MenuItem58");
        QCOMPARE(app.reports.size(), 1);
        QVERIFY2(app.reports.first().contains("gone"), qPrintable(app.reports.first()));
        QVERIFY(!QFile::exists(app.workDir() + "/gone/TAVO.desktop"));
    }
};

QTEST_MAIN(TestDesktopEntry)
#include "tst_DesktopEntry.moc"
