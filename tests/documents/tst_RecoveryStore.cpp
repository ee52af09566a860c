// The recovery folder: which program keeps which copy, and the writer's thread.
#include "common/TavoError.h"
#include "documents/RecoveryStore.h"
#include "documents/RecoveryWriter.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using RecoveryCopy::Owner;

namespace {

QString leaveCopy(RecoveryStore &store, const QByteArray &text)
{
    const QString path = store.newCopyPath();
    const RecoveryCopy::Header header{{}, QStringLiteral("cpp"), QDateTime::currentDateTimeUtc()};
    RecoveryStore::write(path, RecoveryCopy::headerBytes(header, text), text);
    return path;
}

Owner ownerSeenBy(RecoveryStore &store, const QString &path)
{
    for (const RecoveryCopy::Found &f : store.scan())
        if (f.path == path)
            return f.owner;
    QTest::qFail("copy not found", __FILE__, __LINE__);
    return Owner::ThisDocument;
}

} // namespace

class TestRecoveryStore : public QObject
{
    Q_OBJECT
private slots:
    // A program keeps its copies while it runs; once it ends, the first program to look takes
    // them over, and a third one started meanwhile still sees them kept.
    void copiesPassFromEndedPrograms()
    {
        QTemporaryDir state;
        const QString folder = state.path() + QStringLiteral("/tavo/recovery");
        auto first = std::make_unique<RecoveryStore>(folder);
        auto second = std::make_unique<RecoveryStore>(folder);
        RecoveryStore third(folder);
        const QString path = leaveCopy(*first, "int x;\n");
        QCOMPARE(ownerSeenBy(*second, path), Owner::Running);
        // A program started from TAVO (a pupil's program in its terminal) does not keep the lock.
        QProcess child;
        child.start(QStringLiteral("sleep"), {QStringLiteral("30")});
        QVERIFY(child.waitForStarted());
        first.reset();
        QCOMPARE(ownerSeenBy(*second, path), Owner::Free);
        QCOMPARE(ownerSeenBy(third, path), Owner::Running);
        second.reset();
        QCOMPARE(ownerSeenBy(third, path), Owner::Free);
        child.kill();
        child.waitForFinished();
    }

    // A program that ends without copies leaves no lock file behind.
    void endedProgramsLeaveNoLockFiles()
    {
        QTemporaryDir state;
        {
            RecoveryStore clean(state.path());
        }
        QVERIFY(QDir(state.path()).entryList(QDir::Files).isEmpty());
    }

    // A copy larger than the free space is skipped with a message; a copy that fits is written
    // whole, only the newest of those still waiting counts, and a removal waits for the writes.
    void writerSkipsWhatDoesNotFit()
    {
        QTemporaryDir state;
        RecoveryStore store(state.path());
        const QString path = store.newCopyPath();
        RecoveryWriter small([] { return qint64(100); });
        QSignalSpy failed(&small, &RecoveryWriter::failed);
        small.write(path, {{}, QStringLiteral("c"), QDateTime::currentDateTimeUtc()}, QByteArray(1000, 'x'));
        small.waitUntilDone();
        QTRY_COMPARE(failed.size(), 1);
        QVERIFY(failed[0][0].toString().contains(QStringLiteral("нет места")));
        QVERIFY(QDir(state.path()).entryList({QStringLiteral("*.copy*")}).isEmpty());

        RecoveryWriter roomy([&] { return store.freeSpace(); });
        for (int i = 0; i < 50; ++i)
            roomy.write(path, {{}, QStringLiteral("c"), QDateTime::currentDateTimeUtc()},
                        QByteArray::number(i));
        roomy.waitUntilDone();
        QCOMPARE(RecoveryStore::read(path)->text, QByteArray("49"));
        roomy.write(path, {{}, QStringLiteral("c"), QDateTime::currentDateTimeUtc()},
                    QByteArray(1 << 20, 'y'));
        roomy.remove(path);
        roomy.waitUntilDone();
        QVERIFY(!QFileInfo::exists(path));
    }

    // A write that fails leaves neither the copy nor its half-written part.
    void failedWriteLeavesNothing()
    {
        QTemporaryDir state;
        const QString path = state.path() + QStringLiteral("/missing/x.1.copy");
        QVERIFY_THROWS_EXCEPTION(TavoError, RecoveryStore::write(path, "h", "t"));
        QVERIFY(QDir(state.path()).entryList(QDir::Files | QDir::NoDotAndDotDot).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestRecoveryStore)
#include "tst_RecoveryStore.moc"
