// Whole-file reads and writes: nothing lost, nothing half-written, every failure reported.
#include "common/TavoError.h"
#include "documents/FileIO.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <climits>

namespace {

// Two ordinary users that root can act as: the owner of a shared file and a pupil who saves it.
constexpr uid_t kOwner = 65533;
constexpr uid_t kPupil = 65534;

// Gives the path in the file system's byte encoding, for the POSIX calls below.
QByteArray nameOf(const QString &path)
{
    return QFile::encodeName(path);
}

// umask can only be read by setting it, so it is set to 0 and put back at once; a new file's mode
// loses the bits it returns.
mode_t currentUmask()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

// What makes a file the same file to its user, besides its content.
struct Identity
{
    uid_t uid = 0;
    gid_t gid = 0;
    // Masking with 07777 keeps only the permission, set-id and sticky bits, so the file type does
    // not enter the comparison.
    mode_t mode = 0;
    // A hard-linked file has 2 here; the count must not change across a save.
    nlink_t links = 0;
    // Holds the name and value of each extended attribute, an ACL included, sorted so the
    // comparison does not depend on the order listxattr gives.
    QList<std::pair<QByteArray, QByteArray>> attributes;
    // Compares member by member, so any change of owner, group, mode, link count or attribute
    // makes two identities differ.
    bool operator==(const Identity &) const = default;
};

Identity identityOf(const QString &path)
{
    Identity id;
    struct stat st;
    // For a path stat cannot reach, the result is all zeros with no attributes.
    if (::stat(nameOf(path).constData(), &st) != 0)
        return id;
    id.uid = st.st_uid;
    id.gid = st.st_gid;
    id.mode = st.st_mode & 07777;
    id.links = st.st_nlink;
    char names[4096];
    // listxattr writes the names one after another, each ended by NUL; on failure it returns -1,
    // which qMax turns into an empty list.
    const ssize_t size = ::listxattr(nameOf(path).constData(), names, sizeof names);
    for (const QByteArray &name : QByteArray(names, qMax<ssize_t>(size, 0)).split('\0')) {
        if (name.isEmpty())
            continue;
        char value[4096];
        const ssize_t n = ::getxattr(nameOf(path).constData(), name.constData(), value, sizeof value);
        // A value getxattr cannot read is kept as empty, still under its name.
        id.attributes.append({name, QByteArray(value, qMax<ssize_t>(n, 0))});
    }
    std::sort(id.attributes.begin(), id.attributes.end());
    return id;
}

// An access ACL that also lets kOwner read and write, in the kernel's binary form
// (version 2, then tag, permissions and id of each entry, little-endian).
QByteArray accessAcl()
{
    QByteArray acl;
    // Appends the lowest bytes of value first, as many as asked: put(2, 4) gives 02 00 00 00.
    const auto put = [&acl](quint32 value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            acl.append(char((value >> (8 * i)) & 0xFF));
    };
    put(2, 4);
    // Five entries of 8 bytes each, after the 4-byte version, make 44 bytes.
    const struct
    {
        quint16 tag, perm;
        quint32 id;
    } entries[] = {{0x01, 6, 0xFFFFFFFF},
                   {0x02, 6, kOwner},
                   {0x04, 4, 0xFFFFFFFF},
                   {0x10, 6, 0xFFFFFFFF},
                   {0x20, 4, 0xFFFFFFFF}};
    for (const auto &e : entries) {
        put(e.tag, 2);
        put(e.perm, 2);
        put(e.id, 4);
    }
    return acl;
}

} // namespace

class TestFileIO : public QObject
{
    Q_OBJECT
private:
    // One folder serves all tests of the class and is removed with the object, so the names in it
    // are chosen to differ from test to test.
    QTemporaryDir m_dir;
    QString path(const QString &name) const { return m_dir.path() + QLatin1Char('/') + name; }

    // Writes newText to path as writeFile does ("whole"), or in pieces through a StagedWrite that is
    // committed ("staged") or dropped before its commit ("cancelled").
    static void write(const QString &how, const QString &path, const QByteArray &newText)
    {
        if (how == QLatin1String("whole"))
            return FileIO::writeFile(path, newText);
        FileIO::StagedWrite staged(path);
        // Slices of at most 4096 bytes: 1 MiB of text makes 256 appends, and empty text makes
        // none.
        for (qsizetype at = 0; at < newText.size(); at += 4096)
            staged.append(QByteArrayView(newText).sliced(at, qMin<qsizetype>(4096, newText.size() - at)));
        if (how == QLatin1String("staged"))
            staged.commit();
    }

    // Runs operation and returns the message of a TavoError it throws, or an empty string if it
    // returns normally; other exceptions are not caught.
    static QString failureOf(const std::function<void()> &operation)
    {
        try {
            operation();
        } catch (const TavoError &e) {
            return e.message();
        }
        return {};
    }

private slots:
    void writeKeepsPermissionsAndLinks()
    {
        // Slots run in the order declared, so when this one counts the folder's entries it holds
        // only the two this slot makes.
        const QString file = path("prog.sh");
        TestFiles::write(file, "old");
        QVERIFY(::chmod(QFile::encodeName(file).constData(), 0750) == 0);
        QVERIFY(QFile::link(file, path("link.sh")));

        // Saved by the link's name: the file it points to gets the text, and the link itself stays
        // a link.
        FileIO::writeFile(path("link.sh"), "new");
        QCOMPARE(TestFiles::read(file), QByteArray("new"));
        QVERIFY(QFileInfo(path("link.sh")).isSymLink());
        struct stat st;
        QVERIFY(::stat(QFile::encodeName(file).constData(), &st) == 0);
        QCOMPARE(st.st_mode & 07777, mode_t(0750));
        // No temporary file is left beside it.
        QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files | QDir::System).size(), 2);
    }

    // A new file is created with its bytes; an existing one, or a link, is left untouched.
    void createNeverReplaces()
    {
        const QString file = path("first.cpp");
        FileIO::createFile(file, "int main(){}\n");
        QCOMPARE(TestFiles::read(file), QByteArray("int main(){}\n"));
        // A second create under the same name must fail, name the file in «», and leave the first
        // content.
        const QString again = failureOf([&] { FileIO::createFile(file, "other"); });
        QVERIFY2(again.contains(QStringLiteral("«%1»").arg(file)), qPrintable(again));
        QCOMPARE(TestFiles::read(file), QByteArray("int main(){}\n"));
        // A dangling link: creating under its name must fail and must not create the file it
        // points to.
        QVERIFY(QFile::link(path("nowhere.cpp"), path("dangling.cpp")));
        QVERIFY(!failureOf([&] { FileIO::createFile(path("dangling.cpp"), "x"); }).isEmpty());
        QVERIFY(!QFile::exists(path("nowhere.cpp")));
    }

    void readWriteFailuresNameFileAndReason_data()
    {
        // Each row gives the operation, its target, and the reason phrase the message must contain
        // next to the target's name.
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("reason");
        QTest::newRow("read missing") << "read" << path("missing.c") << "нет такого файла или папки";
        QTest::newRow("read folder") << "read" << m_dir.path() << "это папка, а не файл";
        // /dev/zero never ends, so a whole-file read could not finish; it is refused as not a
        // regular file.
        QTest::newRow("read endless device") << "read"
                                             << "/dev/zero"
                                             << "это не обычный файл";
        QTest::newRow("read pipe") << "read" << path("pipe") << "это не обычный файл";
        for (const char *how : {"write", "staged"}) {
            // Adds a row named after how and the failure, fills in the operation column, and
            // returns the row for the target and reason.
            const auto row = [how](const char *name) -> QTestData & {
                return QTest::addRow("%s %s", how, name) << how;
            };
            row("into missing folder") << path("no/such.c") << "нет такого файла или папки";
            row("over a folder") << m_dir.path() << "это папка, а не файл";
            // A device would swallow the text, a pipe would block: neither is written.
            row("to a device") << "/dev/full"
                               << "это не обычный файл";
            row("to a pipe") << path("pipe") << "это не обычный файл";
        }
        QTest::newRow("enter missing folder") << "cd" << path("nowhere") << "нет такого файла или папки";
    }
    // The pipe is made on each run; in later rows it already exists, and mkfifo's failure is
    // ignored.
    void readWriteFailuresNameFileAndReason()
    {
        ::mkfifo(QFile::encodeName(path("pipe")).constData(), 0600);
        QFETCH(QString, operation);
        QFETCH(QString, target);
        QFETCH(QString, reason);
        const QString message = failureOf([&] {
            if (operation == QLatin1String("read"))
                FileIO::readFile(target);
            else if (operation == QLatin1String("write"))
                FileIO::writeFile(target, "x");
            else if (operation == QLatin1String("staged"))
                write("staged", target, "x");
            else
                FileIO::changeDirectory(target);
        });
        QVERIFY2(message.contains(QStringLiteral("«%1»").arg(target)), qPrintable(message));
        QVERIFY2(message.contains(reason), qPrintable(message));
    }

    // Saving keeps the file what it was: its links, owner, group, mode, ACL and extended
    // attributes; or it fails, says why, and leaves the old content. So does a write in pieces,
    // and one dropped before its end leaves the file as it was.
    void saveKeepsTheFile_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("failure");
        const struct
        {
            const char *name, *setup, *failure;
        } rows[] = {
            {"own file", "own", ""},
            {"symbolic link", "symlink", ""},
            {"hard link", "hardlink", ""},
            {"another user's file, saved by root", "foreign-root", ""},
            {"another user's writable file", "foreign", ""},
            {"another user's file in a sticky folder", "sticky", ""},
            {"longest name", "longest", ""},
            {"longest name, new file", "longest-new", ""},
            {"ACL", "acl", ""},
            {"extended attribute", "xattr", ""},
            {"read-only file", "readonly", "нет прав доступа"},
            {"full disk", "full", "на диске нет места"},
            {"full disk, hard link", "full-hardlink", "на диске нет места"},
        };
        // Every setup gives a whole row and a row in pieces; the ten setups that must succeed also
        // give a cancelled row, 36 rows in all.
        for (const auto &row : rows) {
            QTest::newRow(row.name) << "whole" << row.setup << row.failure;
            QTest::addRow("%s, in pieces", row.name) << "staged" << row.setup << row.failure;
            if (!*row.failure)
                QTest::addRow("%s, in pieces, cancelled", row.name) << "cancelled" << row.setup << "";
        }
    }
    void saveKeepsTheFile()
    {
        QFETCH(QString, how);
        QFETCH(QString, setup);
        QFETCH(QString, failure);
        const bool root = ::geteuid() == 0;
        // These rows save, as kPupil, a file owned by kOwner, which needs root to change the
        // effective user.
        const bool asOther = setup == "foreign" || setup == "sticky" || setup == "readonly";
        if ((asOther || setup == "foreign-root" || setup.startsWith("full")) && !root)
            QSKIP("needs root, to act as two other users or to mount a small file system");

        // Each row gets a folder of its own, apart from m_dir, so a mount or a sticky bit touches
        // no other test.
        QTemporaryDir scratch;
        // Others must be able to pass through to the folder of the file.
        QVERIFY(::chmod(nameOf(scratch.path()).constData(), 0755) == 0);
        const QString folder = scratch.path() + QStringLiteral("/f");
        QVERIFY(QDir().mkdir(folder));
        QString file = folder + QStringLiteral("/prog.cpp");
        QString saved = file; // the name given to the save
        QByteArray newText = "new text\n";
        const QByteArray oldText = "old text\n";

        // Detaches the tmpfs however the row ends, a failed QVERIFY included; MNT_DETACH lets go
        // even while the mount is busy.
        auto unmount = qScopeGuard([&] {
            if (setup.startsWith("full"))
                ::umount2(nameOf(folder).constData(), MNT_DETACH);
        });
        if (setup.startsWith("full")) {
            // 64 KiB cannot hold the 1 MiB text set below, 1048576 bytes, so the save must run out
            // of space.
            if (::mount("tmpfs", nameOf(folder).constData(), "tmpfs", 0, "size=64k") != 0)
                QSKIP("a small tmpfs cannot be mounted here");
            newText = QByteArray(1 << 20, 'x');
        }
        // NAME_MAX − 4 letters plus ".cpp" is exactly NAME_MAX bytes, so the file system rejects
        // any temporary name made longer than the file's own.
        if (setup.startsWith("longest"))
            file = saved =
                folder + QLatin1Char('/') + QString(NAME_MAX - 4, QLatin1Char('n')) + QStringLiteral(".cpp");
        if (setup != "longest-new")
            TestFiles::write(file, oldText);
        // 0777 lets kPupil make new entries in the folder. The sticky bit of 01777 lets only an
        // entry's owner, the folder's owner or root rename or remove that entry, so kPupil cannot
        // replace kOwner's file with a new one.
        QVERIFY(::chmod(nameOf(folder).constData(), setup == "sticky" ? 01777 : 0777) == 0);
        if (setup == "symlink") {
            saved = folder + QStringLiteral("/link.cpp");
            QVERIFY(QFile::link(file, saved));
        }
        if (setup == "hardlink" || setup == "full-hardlink")
            QVERIFY(::link(nameOf(file).constData(),
                           nameOf(folder + QStringLiteral("/other.cpp")).constData()) == 0);
        if (setup.startsWith("foreign") || setup == "sticky" || setup == "readonly") {
            QVERIFY(::chown(nameOf(file).constData(), kOwner, kOwner) == 0);
            // 0666 lets kPupil write the file in place; 0444 lets only root write it.
            QVERIFY(::chmod(nameOf(file).constData(), setup == "readonly" ? 0444 : 0666) == 0);
        }
        if (setup == "acl") {
            const QByteArray acl = accessAcl();
            if (::setxattr(nameOf(file).constData(), "system.posix_acl_access", acl.constData(), acl.size(),
                           0) != 0)
                QSKIP("this file system keeps no ACLs");
        }
        if (setup == "xattr" && ::setxattr(nameOf(file).constData(), "user.tavo", "kept", 4, 0) != 0)
            QSKIP("this file system keeps no extended attributes");
        // Hidden and system entries are listed too, so a leftover temporary of any kind shows up
        // in the comparison at the end.
        const QStringList before = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System);
        const Identity identity = identityOf(file);
        struct stat st;
        // Kept to check, further down, that the foreign, sticky and hard-linked files were written
        // in place, as the same inode.
        const ino_t inode = ::stat(nameOf(file).constData(), &st) == 0 ? st.st_ino : 0;

        if (asOther && !nobodyCanReach(folder))
            QSKIP("the folders above the test's own are closed to other users");
        // Only the effective user changes, so the seteuid(0) below can return to root.
        if (asOther)
            QVERIFY(::seteuid(kPupil) == 0);
        const QString message = failureOf([&] { write(how, saved, newText); });
        if (asOther)
            QVERIFY(::seteuid(0) == 0);

        const bool cancelled = how == "cancelled";
        if (cancelled) {
            QCOMPARE(message, QString());
            // A cancelled write to a name that did not exist must not leave the file behind.
            if (setup == "longest-new")
                QVERIFY(!QFile::exists(file));
            else
                QCOMPARE(TestFiles::read(file), oldText);
        } else if (failure.isEmpty()) {
            QCOMPARE(message, QString());
            QVERIFY(TestFiles::read(file) == newText);
        } else {
            // The message names the path given to the save, followed by the reason.
            QVERIFY2(message.contains(QStringLiteral("«%1»: %2").arg(saved, failure)), qPrintable(message));
            QCOMPARE(TestFiles::read(file), oldText);
        }
        // A new file gets 0666 less the umask: with umask 022 that is 0644.
        if (setup != "longest-new")
            QVERIFY(identityOf(file) == identity);
        else if (!cancelled)
            QCOMPARE(identityOf(file).mode, mode_t(0666) & ~currentUmask());
        if (setup == "hardlink")
            QVERIFY(TestFiles::read(folder + QStringLiteral("/other.cpp")) ==
                    (cancelled ? oldText : newText));
        if (setup == "foreign" || setup == "sticky" || setup == "hardlink")
            QCOMPARE(::stat(nameOf(file).constData(), &st) == 0 ? st.st_ino : 0, inode);
        if (setup == "symlink")
            QVERIFY(QFileInfo(saved).isSymLink());
        // No temporary file is left beside it.
        QStringList after = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System);
        // A new file that was saved is the one entry allowed to be new.
        if (setup == "longest-new" && !cancelled)
            after.removeOne(file.section(QLatin1Char('/'), -1));
        QCOMPARE(after, before);
    }

    // A file made read-only is not replaced behind its back: the save fails and says why.
    void readOnlyFileRefusesSave()
    {
        const QString folder = path("open");
        QVERIFY(QDir().mkdir(folder));
        const QString file = folder + QStringLiteral("/prog.c");
        TestFiles::write(file, "old content");
        const bool root = ::geteuid() == 0;
        // Root may write any file: the test then saves as an ordinary user.
        const uid_t nobody = 65534;
        if (root) {
            // 0755 on m_dir lets the saving user pass through to the folder.
            QVERIFY(::chmod(QFile::encodeName(m_dir.path()).constData(), 0755) == 0);
            // The saving user owns the folder as well as the file, so only the file's 0444 mode
            // stands in the way of the save.
            QVERIFY(::chown(QFile::encodeName(folder).constData(), nobody, nobody) == 0);
            QVERIFY(::chown(QFile::encodeName(file).constData(), nobody, nobody) == 0);
        }
        QVERIFY(::chmod(QFile::encodeName(file).constData(), 0444) == 0);
        if (root)
            QVERIFY(::seteuid(nobody) == 0);
        const QString message = failureOf([&] { FileIO::writeFile(file, "new"); });
        if (root)
            QVERIFY(::seteuid(0) == 0);
        QVERIFY2(message.contains(QStringLiteral("«%1»: нет прав доступа").arg(file)), qPrintable(message));
        QCOMPARE(TestFiles::read(file), QByteArray("old content"));
        // Only prog.c is left: the failed save leaves no temporary behind.
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden).size(), 1);
    }

    // A folder that allows no new file still lets its writable files be saved, whole or in pieces
    // (whose temporary then lives elsewhere).
    void writableFileInLockedFolder_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("whole") << "whole";
        QTest::newRow("in pieces") << "staged";
    }
    void writableFileInLockedFolder()
    {
        QFETCH(QString, how);
        // Each row gets its own folder in the shared m_dir.
        const QString folder = path(QStringLiteral("locked-") + how);
        QVERIFY(QDir().mkdir(folder));
        const QString file = folder + QStringLiteral("/prog.c");
        TestFiles::write(file, "old content");
        const QByteArray folderName = QFile::encodeName(folder);
        const bool root = ::geteuid() == 0;
        // Root may create files anywhere: the test then runs the save as an ordinary user.
        const uid_t nobody = 65534;
        if (root) {
            QVERIFY(::chmod(QFile::encodeName(m_dir.path()).constData(), 0755) == 0);
            QVERIFY(::chown(folderName.constData(), nobody, nobody) == 0);
            QVERIFY(::chown(QFile::encodeName(file).constData(), nobody, nobody) == 0);
        }
        // 0555 lets no one but root add an entry to the folder, its owner included, while prog.c
        // keeps its write permission.
        QVERIFY(::chmod(folderName.constData(), 0555) == 0);
        if (!nobodyCanReach(folder))
            QSKIP("the folders above the test's own are closed to other users");
        if (root)
            QVERIFY(::seteuid(nobody) == 0);
        const QString message = failureOf([&] { write(how, file, "new"); });
        // Creating new.c in the same folder must fail, which shows the folder really allows no new
        // file.
        const QString denied = failureOf([&] { write(how, folder + QStringLiteral("/new.c"), "x"); });
        // Back to root, then write permission goes back on the folder so QTemporaryDir can remove
        // its contents.
        if (root)
            QVERIFY(::seteuid(0) == 0);
        ::chmod(folderName.constData(), 0755);
        QCOMPARE(message, QString());
        QCOMPARE(TestFiles::read(file), QByteArray("new"));
        QVERIFY2(denied.contains(QStringLiteral("нет прав доступа")), qPrintable(denied));
    }
};

QTEST_GUILESS_MAIN(TestFileIO)
#include "tst_FileIO.moc"
