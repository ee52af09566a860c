// Locks are flock(2) locks on one file per program: the kernel lets them go when the program
// ends, however it ends, so copies are never taken from a TAVO that is still running.
#include "documents/RecoveryStore.h"

#include "documents/FileIO.h"

#include "common/TavoError.h"
#include "common/XdgFolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace {

const QString kCopySuffix = QStringLiteral(".copy");
const QString kLockSuffix = QStringLiteral(".lock");
const QString kTempSuffix = QStringLiteral(".part");

QByteArray encoded(const QString &path)
{
    return QFile::encodeName(path);
}

// Opens and locks path without waiting; -1 when another program holds it (or it cannot be opened).
int tryLock(const QString &path)
{
    // Close-on-exec: a compiled program started from TAVO must not keep TAVO's lock alive.
    const int fd = ::open(encoded(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return -1;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

} // namespace

QString RecoveryStore::defaultFolder()
{
    return XdgFolders::state() + QStringLiteral("/tavo/recovery");
}

RecoveryStore::RecoveryStore(const QString &folder) : m_folder(QDir::cleanPath(folder))
{
    QDir().mkpath(m_folder);
    // The copies are a pupil's work: nobody else on a shared school computer may read them.
    ::chmod(encoded(m_folder).constData(), 0700);
    m_id = QStringLiteral("%1-%2")
               .arg(::getpid())
               .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
    const int fd = tryLock(lockPath(m_id));
    if (fd >= 0)
        m_locks.insert(m_id, fd);
}

RecoveryStore::~RecoveryStore()
{
    for (auto it = m_locks.cbegin(); it != m_locks.cend(); ++it) {
        if (!hasCopies(it.key()))
            ::unlink(encoded(lockPath(it.key())).constData());
        ::close(it.value());
    }
}

QString RecoveryStore::newCopyPath()
{
    QString path;
    do
        path = QStringLiteral("%1/%2.%3%4").arg(m_folder, m_id).arg(++m_next).arg(kCopySuffix);
    while (QFileInfo::exists(path));
    return path;
}

QString RecoveryStore::lockPath(const QString &owner) const
{
    return m_folder + QLatin1Char('/') + owner + kLockSuffix;
}

bool RecoveryStore::hasCopies(const QString &owner) const
{
    return !QDir(m_folder).entryList({owner + QStringLiteral(".*") + kCopySuffix}, QDir::Files).isEmpty();
}

QString RecoveryStore::ownerOf(const QString &path)
{
    return QFileInfo(path).fileName().section(QLatin1Char('.'), 0, 0);
}

bool RecoveryStore::locked(const QString &owner)
{
    if (m_locks.contains(owner))
        return false;
    const int fd = tryLock(lockPath(owner));
    if (fd < 0)
        return true;
    m_locks.insert(owner, fd);
    return false;
}

QList<RecoveryCopy::Found> RecoveryStore::scan(const QString &liveCopy)
{
    QList<RecoveryCopy::Found> found;
    QDir dir(m_folder);
    for (const QString &name : dir.entryList({QLatin1Char('*') + kCopySuffix}, QDir::Files, QDir::Name)) {
        const QString path = dir.filePath(name);
        RecoveryCopy::Found f;
        f.path = path;
        if (path == liveCopy)
            f.owner = RecoveryCopy::Owner::ThisDocument;
        else if (locked(ownerOf(path)))
            f.owner = RecoveryCopy::Owner::Running;
        if (f.owner != RecoveryCopy::Owner::Running) {
            QFile in(path);
            if (in.open(QIODevice::ReadOnly))
                f.header = RecoveryCopy::parseHeader(in.read(RecoveryCopy::kHeaderLimit));
            if (f.header && !f.header->fileName.isEmpty()) {
                const QFileInfo file(f.header->fileName);
                if (file.exists())
                    f.fileTime = file.lastModified();
            }
        } else {
            // A running program's copy is not opened: only its time matters, for the limit.
            f.header = RecoveryCopy::Header{{}, {}, QFileInfo(path).lastModified()};
        }
        found << f;
    }
    // Half-written copies of ended programs are left-overs of a crash during a write.
    for (const QString &name : dir.entryList({QLatin1Char('*') + kTempSuffix}, QDir::Files))
        if (!locked(ownerOf(name)) && ownerOf(name) != m_id)
            dir.remove(name);
    // A program that ended without copies leaves only its lock file behind.
    for (const QString &name : dir.entryList({QLatin1Char('*') + kLockSuffix}, QDir::Files)) {
        const QString owner = ownerOf(name);
        if (!m_locks.contains(owner) && !locked(owner))
            dropLockWhenUnused(owner);
    }
    return found;
}

std::optional<RecoveryCopy::Copy> RecoveryStore::read(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    return RecoveryCopy::parse(f.readAll());
}

void RecoveryStore::write(const QString &path, const QByteArray &header, const QByteArray &text)
{
    const QString temp = path + kTempSuffix;
    const QByteArray tempName = encoded(temp);
    const int fd = ::open(tempName.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        throw TavoError::forPath(QStringLiteral("Не удалось записать копию для восстановления"), temp, errno);
    const bool ok = FileIO::writeAll(fd, header) && FileIO::writeAll(fd, text) && ::fsync(fd) == 0;
    const int err = errno;
    ::close(fd);
    if (!ok || ::rename(tempName.constData(), encoded(path).constData()) != 0) {
        const int reason = ok ? errno : err;
        ::unlink(tempName.constData());
        throw TavoError::forPath(QStringLiteral("Не удалось записать копию для восстановления"), path,
                                 reason);
    }
    // The rename itself reaches the disk only with the folder.
    const int dirFd = ::open(encoded(QFileInfo(path).path()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
}

qint64 RecoveryStore::freeSpace() const
{
    struct statvfs st;
    if (::statvfs(encoded(m_folder).constData(), &st) != 0)
        return -1;
    return qint64(st.f_bavail) * qint64(st.f_frsize);
}

void RecoveryStore::remove(const QString &path)
{
    ::unlink(encoded(path).constData());
    dropLockWhenUnused(ownerOf(path));
}

void RecoveryStore::setAside(const QString &path)
{
    const QString damaged = m_folder + QStringLiteral("/damaged");
    QDir().mkpath(damaged);
    ::rename(encoded(path).constData(),
             encoded(damaged + QLatin1Char('/') + QFileInfo(path).fileName()).constData());
    dropLockWhenUnused(ownerOf(path));
}

QString RecoveryStore::adopt(const QString &path)
{
    const QString owner = ownerOf(path);
    if (owner == m_id)
        return path;
    const QString ours = newCopyPath();
    if (::rename(encoded(path).constData(), encoded(ours).constData()) != 0)
        return path;
    dropLockWhenUnused(owner);
    return ours;
}

// An ended program's lock file goes once none of its copies is left; this program keeps its own.
void RecoveryStore::dropLockWhenUnused(const QString &owner)
{
    if (owner == m_id || !m_locks.contains(owner))
        return;
    if (hasCopies(owner))
        return;
    ::unlink(encoded(lockPath(owner)).constData());
    ::close(m_locks.take(owner));
}
