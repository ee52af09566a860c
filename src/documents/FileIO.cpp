// POSIX file access: errno gives the reason that the user is told.
#include "documents/FileIO.h"

#include "common/TavoError.h"

#include <QDir>
#include <QFile>
#include <QList>
#include <QRandomGenerator>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace FileIO {
namespace {

QString openFailed()
{
    return QStringLiteral("Не удалось открыть файл");
}
QString writeFailed()
{
    return QStringLiteral("Не удалось записать файл");
}

QByteArray encoded(const QString &path)
{
    return QFile::encodeName(path);
}

// Closes a descriptor when it goes out of scope.
struct Fd
{
    int fd = -1;
    ~Fd()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

TavoError notRegular(const QString &what, const QString &path)
{
    return TavoError(QStringLiteral("%1 «%2»: это не обычный файл, а устройство или канал.").arg(what, path));
}

// The file system's bytes of path, checked as every read and write checks them: an empty name
// names nothing. A name that came to us with bytes that are not UTF-8 reaches here with those
// bytes replaced: it would name another file. It is used only when a file of exactly that name
// exists.
QByteArray checkedName(const QString &what, const QString &path)
{
    const QByteArray name = encoded(path);
    if (name.isEmpty())
        throw TavoError::forPath(what, path, ENOENT);
    struct stat st;
    if (path.contains(QChar::ReplacementCharacter) && ::lstat(name.constData(), &st) != 0)
        throw TavoError(QStringLiteral("%1 «%2»: имя файла записано не в кодировке UTF-8, и TAVO не может "
                                       "сохранить его в точности. Переименуйте файл.")
                            .arg(what, path));
    return name;
}

// A file's new content: bytes in memory, or all of an open temporary file.
struct Content
{
    QByteArrayView bytes;
    int fd = -1;
    qint64 fileSize = 0;

    qint64 size() const { return fd >= 0 ? fileSize : bytes.size(); }

    // Writes it all to out from out's current offset; written counts what reached out.
    bool writeTo(int out, qint64 *written = nullptr) const
    {
        if (fd < 0) {
            qsizetype done = 0;
            const bool ok = writeAll(out, bytes, &done);
            if (written)
                *written = done;
            return ok;
        }
        // A large page is copied in pieces, so memory holds one piece at a time.
        QByteArray buffer(qMin<qint64>(fileSize, 1 << 20), Qt::Uninitialized);
        qint64 done = 0;
        bool ok = true;
        while (ok && done < fileSize) {
            const ssize_t n =
                ::pread(fd, buffer.data(), size_t(qMin<qint64>(buffer.size(), fileSize - done)), off_t(done));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                if (n == 0)
                    errno = EIO; // the temporary shrank: it is ours, so that is a fault of the disk
                ok = false;
                break;
            }
            qsizetype put = 0;
            ok = writeAll(out, QByteArrayView(buffer.constData(), n), &put);
            done += put;
        }
        if (written)
            *written = done;
        return ok;
    }
};

// The file that a write must replace: a symbolic link is followed, so the link stays a link.
QByteArray writeTarget(const QByteArray &path)
{
    char resolved[PATH_MAX];
    struct stat st;
    if (::lstat(path.constData(), &st) == 0 && S_ISLNK(st.st_mode) && ::realpath(path.constData(), resolved))
        return QByteArray(resolved);
    return path;
}

// The names of a file's extended attributes; ok is false when they cannot be listed.
QList<QByteArray> attributeNames(const std::function<ssize_t(char *, size_t)> &list, bool &ok)
{
    ok = true;
    for (;;) {
        const ssize_t size = list(nullptr, 0);
        if (size < 0) {
            // A file system without extended attributes has none to lose.
            ok = errno == ENOTSUP;
            return {};
        }
        QByteArray buffer(size, Qt::Uninitialized);
        const ssize_t got = list(buffer.data(), buffer.size());
        if (got < 0 && errno == ERANGE)
            continue; // grew meanwhile
        if (got < 0) {
            ok = false;
            return {};
        }
        buffer.truncate(got);
        QList<QByteArray> names = buffer.split('\0');
        names.removeAll(QByteArray());
        return names;
    }
}

// Gives the new file the old one's extended attributes, POSIX ACLs among them
// (system.posix_acl_access), and drops any the folder gave it that the old one lacked
// (a default ACL). False when one cannot be copied: the caller then keeps the old file.
bool copyAttributes(const QByteArray &from, int to)
{
    bool ok = false;
    const QList<QByteArray> names = attributeNames(
        [&](char *list, size_t size) { return ::listxattr(from.constData(), list, size); }, ok);
    if (!ok)
        return false;
    for (const QByteArray &name : names) {
        const ssize_t size = ::getxattr(from.constData(), name.constData(), nullptr, 0);
        if (size < 0)
            return false;
        QByteArray value(size, Qt::Uninitialized);
        const ssize_t got =
            ::getxattr(from.constData(), name.constData(), value.data(), size_t(value.size()));
        if (got < 0 || ::fsetxattr(to, name.constData(), value.constData(), size_t(got), 0) != 0)
            return false;
    }
    const QList<QByteArray> given =
        attributeNames([&](char *list, size_t size) { return ::flistxattr(to, list, size); }, ok);
    if (!ok)
        return false;
    for (const QByteArray &name : given)
        if (!names.contains(name) && ::fremovexattr(to, name.constData()) != 0)
            return false;
    return true;
}

// Creates the file that did not exist; a failed write leaves nothing behind.
void createNew(const QString &what, const QString &path, const QByteArray &name, const Content &content)
{
    Fd out{::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NONBLOCK, 0666)};
    if (out.fd < 0)
        throw TavoError::forPath(what, path, errno);
    if (!content.writeTo(out.fd) || ::fsync(out.fd) != 0) {
        const int err = errno;
        ::unlink(name.constData());
        throw TavoError::forPath(writeFailed(), path, err);
    }
}

// A temporary beside the file is named after it; the X's become random letters.
const QByteArray kTemporarySuffix = ".tavo-XXXXXX";

QByteArray folderOf(const QByteArray &target)
{
    const qsizetype slash = target.lastIndexOf('/');
    return slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : target.left(slash);
}

// Whether a new file put in the old one's place can be the same file to the user: one link, our
// own (or root's to give), and a temporary name beside it that fits.
bool mayReplace(const QByteArray &target, const struct stat &old)
{
    const uid_t me = ::geteuid();
    if (old.st_nlink != 1 || (old.st_uid != me && me != 0))
        return false;
    long nameMax = ::pathconf(folderOf(target).constData(), _PC_NAME_MAX);
    if (nameMax <= 0)
        nameMax = NAME_MAX;
    return target.size() - (target.lastIndexOf('/') + 1) + kTemporarySuffix.size() <= nameMax;
}

// Gives the new file the old one's owner, group, mode and attributes; false when it cannot.
bool takeIdentity(const QByteArray &target, const struct stat &old, int fd)
{
    // Owner and group first: a change of owner clears the set-id bits that the mode then restores.
    return ::fchown(fd, old.st_uid, old.st_gid) == 0 && ::fchmod(fd, old.st_mode & 07777) == 0 &&
           copyAttributes(target, fd) && ::fchmod(fd, old.st_mode & 07777) == 0;
}

// Puts the new content into a temporary file beside the target, which then takes its place:
// the old content stays whole until the new is on disk. Done only when the new file can be
// the same file to the user: one link, our own (or root's to give), same owner, group, mode and
// attributes, and a temporary name that fits. False, with the target untouched, otherwise.
bool replaceThroughTemporary(const QString &path, const QByteArray &target, const struct stat &old,
                             const Content &content)
{
    if (!mayReplace(target, old))
        return false;
    QByteArray temp = target + kTemporarySuffix;
    Fd out{::mkostemp(temp.data(), O_CLOEXEC)};
    if (out.fd < 0) {
        // A folder that allows no new file still lets its writable files be written.
        if (errno == EACCES || errno == EPERM || errno == EROFS || errno == ENAMETOOLONG)
            return false;
        throw TavoError::forPath(writeFailed(), path, errno);
    }
    const auto discard = [&] { ::unlink(temp.constData()); };
    if (!takeIdentity(target, old, out.fd)) {
        discard();
        return false;
    }
    if (!content.writeTo(out.fd) || ::fsync(out.fd) != 0) {
        const int err = errno;
        discard();
        throw TavoError::forPath(writeFailed(), path, err);
    }
    const int closed = ::close(out.fd);
    out.fd = -1;
    if (closed != 0 || ::rename(temp.constData(), target.constData()) != 0) {
        const int err = errno;
        discard();
        throw TavoError::forPath(writeFailed(), path, err);
    }
    return true;
}

// Writes straight into the existing file, which so keeps everything it is. The space is claimed
// first: a full disk is then found before the old content is touched.
void writeInPlace(const QString &path, const QByteArray &target, const Content &content)
{
    Fd out{::open(target.constData(), O_WRONLY | O_CLOEXEC | O_NONBLOCK)};
    if (out.fd < 0)
        throw TavoError::forPath(writeFailed(), path, errno);
    struct stat st
    {
    };
    if (::fstat(out.fd, &st) != 0)
        throw TavoError::forPath(writeFailed(), path, errno);
    if (!S_ISREG(st.st_mode))
        throw notRegular(writeFailed(), path);
    if (content.size() > st.st_size) {
        const int err = ::posix_fallocate(out.fd, 0, off_t(content.size()));
        if (err != 0 && err != EOPNOTSUPP && err != EINVAL)
            throw TavoError::forPath(writeFailed(), path, err);
    }
    qint64 written = 0;
    if (!content.writeTo(out.fd, &written) || ::ftruncate(out.fd, off_t(content.size())) != 0 ||
        ::fsync(out.fd) != 0) {
        const int err = errno;
        const TavoError failure = TavoError::forPath(writeFailed(), path, err);
        if (written == 0)
            throw failure;
        // The pupil must know that the file on disk is no longer the old text.
        throw TavoError(
            failure.message() +
            QStringLiteral(" Файл записан лишь частично: текст в редакторе цел, сохраните его ещё раз "
                           "или под другим именем."));
    }
}

// Whether the target exists, having refused what is never written: a folder, a device, a pipe,
// a file the user may not write.
bool existingTarget(const QString &path, const QByteArray &target, struct stat &old)
{
    if (::stat(target.constData(), &old) != 0) {
        if (errno != ENOENT)
            throw TavoError::forPath(writeFailed(), path, errno);
        return false;
    }
    if (S_ISDIR(old.st_mode))
        throw TavoError::forPath(writeFailed(), path, EISDIR);
    // A device or a pipe is never written: a pipe would block, and a device would swallow the text.
    if (!S_ISREG(old.st_mode))
        throw notRegular(writeFailed(), path);
    // Replacing the file through a new one would get round its own write protection: a file
    // the user made read-only must refuse the save, as writing into it would.
    if (::faccessat(AT_FDCWD, target.constData(), W_OK, AT_EACCESS) != 0)
        throw TavoError::forPath(writeFailed(), path, errno);
    return true;
}

void store(const QString &path, const QByteArray &target, const Content &content)
{
    struct stat old;
    if (!existingTarget(path, target, old))
        return createNew(writeFailed(), path, target, content);
    if (!replaceThroughTemporary(path, target, old, content))
        writeInPlace(path, target, content);
}

// Gives an unnamed file a name; false when the system allows it no name (no /proc, say).
bool linkUnnamed(int fd, const QByteArray &name)
{
    if (::linkat(fd, "", AT_FDCWD, name.constData(), AT_EMPTY_PATH) == 0)
        return true;
    if (errno == EEXIST)
        return false;
    const QByteArray self = "/proc/self/fd/" + QByteArray::number(fd);
    return ::linkat(AT_FDCWD, self.constData(), AT_FDCWD, name.constData(), AT_SYMLINK_FOLLOW) == 0;
}

// An unnamed file in a folder; -1, with errno, when the folder or its file system allows none.
int unnamedFile(const QByteArray &folder, mode_t mode)
{
    return ::open(folder.constData(), O_TMPFILE | O_RDWR | O_CLOEXEC, mode);
}

// An unnamed file in the system's temporary folder, for content that must go elsewhere at last.
int privateFile()
{
    const QByteArray tmp = QFile::encodeName(QDir::tempPath());
    const int fd = unnamedFile(tmp, 0600);
    if (fd >= 0)
        return fd;
    QByteArray name = tmp + "/tavo-XXXXXX";
    const int named = ::mkostemp(name.data(), O_CLOEXEC);
    if (named >= 0)
        ::unlink(name.constData());
    return named;
}

} // namespace

QByteArray readFile(const QString &path)
{
    const QByteArray name = checkedName(openFailed(), path);
    // Looked at before it is opened: opening a device or a pipe may block or have effects of its own.
    struct stat st;
    if (::stat(name.constData(), &st) != 0)
        throw TavoError::forPath(openFailed(), path, errno);
    if (S_ISDIR(st.st_mode))
        throw TavoError::forPath(openFailed(), path, EISDIR);
    if (!S_ISREG(st.st_mode))
        throw notRegular(openFailed(), path);
    // Non-blocking, in case a pipe took the file's place meanwhile; fstat below refuses it then.
    Fd in{::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK)};
    if (in.fd < 0)
        throw TavoError::forPath(openFailed(), path, errno);
    if (::fstat(in.fd, &st) != 0)
        throw TavoError::forPath(QStringLiteral("Не удалось прочитать файл"), path, errno);
    if (!S_ISREG(st.st_mode))
        throw notRegular(openFailed(), path);
    // The file is read straight into a buffer of its size; whatever the size did not foretell
    // (a growing file, /proc) is read on in steps until the end.
    const qsizetype expected = st.st_size > 0 ? qsizetype(st.st_size) : 0;
    QByteArray bytes(expected + 1, Qt::Uninitialized);
    qsizetype got = 0;
    for (;;) {
        if (got == bytes.size())
            bytes.resize(got + qMax<qsizetype>(65536, got / 2));
        const ssize_t n = ::read(in.fd, bytes.data() + got, size_t(bytes.size() - got));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            throw TavoError::forPath(QStringLiteral("Не удалось прочитать файл"), path, errno);
        }
        if (n == 0)
            break;
        got += n;
    }
    bytes.truncate(got);
    return bytes;
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    store(path, writeTarget(checkedName(writeFailed(), path)), Content{bytes});
}

void createFile(const QString &path, const QByteArray &bytes)
{
    const QString createFailed = QStringLiteral("Не удалось создать файл");
    createNew(createFailed, path, checkedName(createFailed, path), Content{bytes});
}

void changeDirectory(const QString &dir)
{
    const QByteArray name = encoded(dir);
    if (::chdir(name.constData()) != 0)
        throw TavoError::forPath(QStringLiteral("Не удалось перейти в папку"), dir,
                                 name.isEmpty() ? ENOENT : errno);
}

bool fileExists(const QString &path)
{
    struct stat st;
    const QByteArray name = encoded(path);
    return !name.isEmpty() && ::stat(name.constData(), &st) == 0 && !S_ISDIR(st.st_mode);
}

bool pathExists(const QString &path)
{
    struct stat st;
    const QByteArray name = encoded(path);
    return !name.isEmpty() && ::lstat(name.constData(), &st) == 0;
}

bool writeAll(int fd, QByteArrayView bytes, qsizetype *written)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            break;
        done += n;
    }
    if (written)
        *written = done;
    return done == bytes.size();
}

StagedWrite::StagedWrite(const QString &path)
    : m_path(path), m_target(writeTarget(checkedName(writeFailed(), path)))
{
    struct stat old;
    const bool exists = existingTarget(path, m_target, old);
    // In the file's own folder the temporary can take the file's place at the end without a copy;
    // it gets the mode a new file gets there, and the folder's default ACL.
    m_fd = unnamedFile(folderOf(m_target), 0666);
    m_inFolder = m_fd >= 0;
    if (m_fd >= 0)
        return;
    // A folder that allows no new file cannot hold a new page either; its existing writable
    // files are still written in place, from a temporary elsewhere.
    if (!exists && errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)
        throw TavoError::forPath(writeFailed(), path, errno);
    m_fd = privateFile();
    if (m_fd < 0)
        throw TavoError::forPath(writeFailed(), path, errno);
}

StagedWrite::~StagedWrite()
{
    // The temporary has no name: closing it is all it takes to leave nothing behind.
    if (m_fd >= 0)
        ::close(m_fd);
}

void StagedWrite::append(QByteArrayView bytes)
{
    qsizetype put = 0;
    const bool ok = writeAll(m_fd, bytes, &put);
    m_size += put;
    if (!ok)
        throw TavoError::forPath(writeFailed(), m_path, errno);
    // A large page starts on its way to the disk while it is made: otherwise the sync at the
    // commit would wait for all of it at once, with the window still.
    constexpr qint64 kFlushStep = 8 << 20;
    if (m_size - m_flushed >= kFlushStep) {
        ::sync_file_range(m_fd, m_flushed, m_size - m_flushed, SYNC_FILE_RANGE_WRITE);
        m_flushed = m_size;
    }
}

void StagedWrite::commit()
{
    if (!(m_inFolder && linkIntoPlace()))
        store(m_path, m_target, Content{{}, m_fd, m_size});
    ::close(m_fd);
    m_fd = -1;
}

// The temporary becomes the file when it may: as a new file, or in place of the user's own file
// of one link. False, with the file untouched, when the common write must do it instead.
bool StagedWrite::linkIntoPlace()
{
    struct stat old;
    if (!existingTarget(m_path, m_target, old)) {
        if (::fsync(m_fd) != 0)
            throw TavoError::forPath(writeFailed(), m_path, errno);
        // Another program may have made the file meanwhile: it is then written as an existing one.
        return linkUnnamed(m_fd, m_target);
    }
    if (!mayReplace(m_target, old) || !takeIdentity(m_target, old, m_fd))
        return false;
    if (::fsync(m_fd) != 0)
        throw TavoError::forPath(writeFailed(), m_path, errno);
    // A name beside the file first, then the name of the file: it is replaced in one step.
    static const char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    for (int attempt = 0; attempt < 100; ++attempt) {
        QByteArray temp = m_target + kTemporarySuffix;
        for (qsizetype i = temp.size() - 6; i < temp.size(); ++i)
            temp[i] = kLetters[QRandomGenerator::global()->bounded(int(sizeof kLetters - 1))];
        if (!linkUnnamed(m_fd, temp)) {
            if (errno == EEXIST)
                continue;
            return false;
        }
        if (::rename(temp.constData(), m_target.constData()) != 0) {
            const int err = errno;
            ::unlink(temp.constData());
            throw TavoError::forPath(writeFailed(), m_path, err);
        }
        return true;
    }
    return false;
}

} // namespace FileIO
