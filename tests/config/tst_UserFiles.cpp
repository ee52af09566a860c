// Where the editor's own files are read and written: the program folder or the user's XDG folders.
#include "config/UserFiles.h"

#include <QSet>
#include <QTest>

using UserFiles::File;

// Tests only path logic: Places carries the program folder and its writability, the home and the
// XDG variables, and a lambda answers whether a path exists, so no real file is consulted.
class TestUserFiles : public QObject
{
    Q_OBJECT
private slots:
    // Each row: is the program folder writable, the XDG variables as set, the user's copies that
    // exist, then where each file is written and read.
    void paths_data()
    {
        QTest::addColumn<bool>("writable");
        QTest::addColumn<QString>("configHome");
        QTest::addColumn<QString>("dataHome");
        QTest::addColumn<QStringList>("userCopies");
        QTest::addColumn<QStringList>("written"); // gcc.ini, key_ccpp.ini, first.cpp, TAVO.desktop
        QTest::addColumn<QStringList>("read");

        // With a writable program folder, every file is both written and read beside the program,
        // whatever user copies or XDG values exist.
        const QStringList portable = {"/opt/t/gcc.ini", "/opt/t/key_ccpp.ini", "/opt/t/first.cpp",
                                      "/opt/t/TAVO.desktop"};
        QTest::newRow("writable program folder: every file beside the program")
            << true << QString() << QString() << QStringList() << portable << portable;
        QTest::newRow("writable, user copies and XDG set: still beside the program")
            << true << "/x/conf"
            << "/x/data" << QStringList{"/x/conf/tavo/gcc.ini"} << portable << portable;

        // Home defaults: gcc.ini and the word list in ~/.config/tavo, first.cpp in
        // ~/.local/share/tavo, and the launcher in ~/.local/share/applications.
        const QStringList ownDefault = {"/home/p/.config/tavo/gcc.ini", "/home/p/.config/tavo/key_ccpp.ini",
                                        "/home/p/.local/share/tavo/first.cpp",
                                        "/home/p/.local/share/applications/TAVO.desktop"};
        // In each read-only row, files are written to the user's places but read from the program
        // folder until the user's copy exists.
        QTest::newRow("read-only, XDG unset, no user copies: read the program's")
            << false << QString() << QString() << QStringList() << ownDefault << portable;
        QTest::newRow("read-only, XDG unset, user copies: read the user's")
            << false << QString() << QString() << ownDefault << ownDefault << ownDefault;
        // The choice is made per file: only the word list has a user copy, so only it is read from
        // the user's folder.
        QTest::newRow("read-only, only the word list copied")
            << false << QString() << QString() << QStringList{"/home/p/.config/tavo/key_ccpp.ini"}
            << ownDefault
            << QStringList{"/opt/t/gcc.ini", "/home/p/.config/tavo/key_ccpp.ini", "/opt/t/first.cpp",
                           "/opt/t/TAVO.desktop"};

        const QStringList ownSet = {"/x/conf/tavo/gcc.ini", "/x/conf/tavo/key_ccpp.ini",
                                    "/x/data/tavo/first.cpp", "/x/data/applications/TAVO.desktop"};
        QTest::newRow("read-only, XDG set, user copies") << false << "/x/conf"
                                                         << "/x/data" << ownSet << ownSet << ownSet;
        // Relative XDG values are treated as unset, so the home defaults apply.
        QTest::newRow("read-only, XDG relative: ignored as the XDG rules say")
            << false << "conf"
            << "data" << QStringList() << ownDefault << portable;
    }
    void paths()
    {
        QFETCH(bool, writable);
        QFETCH(QString, configHome);
        QFETCH(QString, dataHome);
        QFETCH(QStringList, userCopies);
        QFETCH(QStringList, written);
        QFETCH(QStringList, read);
        // The program folder ends with '/', and the expected portable paths are that prefix
        // followed directly by the file name.
        const UserFiles::Places places{"/opt/t/", writable, "/home/p", configHome, dataHome};
        const QSet<QString> copies(userCopies.cbegin(), userCopies.cend());
        // A path exists only if the row lists it among the user's copies.
        const auto exists = [&](const QString &path) { return copies.contains(path); };
        // This order matches the columns of written and read.
        const File files[] = {File::GccIni, File::WordList, File::FirstCpp, File::Launcher};
        QStringList gotWritten, gotRead;
        for (const File f : files) {
            gotWritten << UserFiles::writePath(places, f);
            gotRead << UserFiles::readPath(places, f, exists);
        }
        QCOMPARE(gotWritten, written);
        QCOMPARE(gotRead, read);
    }
};

QTEST_GUILESS_MAIN(TestUserFiles)
#include "tst_UserFiles.moc"
