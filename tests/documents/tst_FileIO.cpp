// Whole-file reads and writes: nothing lost, nothing half-written, every failure reported.
#include "common/TavoError.h"
#include "documents/FileIO.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>
#include <unistd.h>

class TestFileIO : public QObject
{
    Q_OBJECT
private:
    QTemporaryDir m_dir;
    QString path(const QString &name) const { return m_dir.path() + QLatin1Char('/') + name; }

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
        const QString file = path("prog.sh");
        TestFiles::write(file, "old");
        QVERIFY(::chmod(QFile::encodeName(file).constData(), 0750) == 0);
        QVERIFY(QFile::link(file, path("link.sh")));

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
        const QString again = failureOf([&] { FileIO::createFile(file, "other"); });
        QVERIFY2(again.contains(QStringLiteral("«%1»").arg(file)), qPrintable(again));
        QCOMPARE(TestFiles::read(file), QByteArray("int main(){}\n"));
        QVERIFY(QFile::link(path("nowhere.cpp"), path("dangling.cpp")));
        QVERIFY(!failureOf([&] { FileIO::createFile(path("dangling.cpp"), "x"); }).isEmpty());
        QVERIFY(!QFile::exists(path("nowhere.cpp")));
    }

    void readWriteFailuresNameFileAndReason_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("reason");
        QTest::newRow("read missing") << "read" << path("missing.c") << "нет такого файла или папки";
        QTest::newRow("read folder") << "read" << m_dir.path() << "это папка, а не файл";
        QTest::newRow("read endless device") << "read" << "/dev/zero" << "это не обычный файл";
        QTest::newRow("read pipe") << "read" << path("pipe") << "это не обычный файл";
        QTest::newRow("write into missing folder") << "write" << path("no/such.c") << "нет такого файла или папки";
        QTest::newRow("write over a folder") << "write" << m_dir.path() << "это папка, а не файл";
        QTest::newRow("write to a full disk") << "write" << "/dev/full" << "на диске нет места";
        QTest::newRow("enter missing folder") << "cd" << path("nowhere") << "нет такого файла или папки";
    }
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
            else
                FileIO::changeDirectory(target);
        });
        QVERIFY2(message.contains(QStringLiteral("«%1»").arg(target)), qPrintable(message));
        QVERIFY2(message.contains(reason), qPrintable(message));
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
            QVERIFY(::chmod(QFile::encodeName(m_dir.path()).constData(), 0755) == 0);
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
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden).size(), 1);
    }

    // A folder that allows no new file still lets its writable files be saved.
    void writableFileInLockedFolder()
    {
        const QString folder = path("locked");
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
        QVERIFY(::chmod(folderName.constData(), 0555) == 0);
        if (!nobodyCanReach(folder))
            QSKIP("the folders above the test's own are closed to other users");
        if (root)
            QVERIFY(::seteuid(nobody) == 0);
        const QString message = failureOf([&] { FileIO::writeFile(file, "new"); });
        const QString denied = failureOf([&] { FileIO::writeFile(folder + QStringLiteral("/new.c"), "x"); });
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
