// POSIX file access: errno gives the reason that the user is told.
#include "documents/FileIO.h"

#include "common/TavoError.h"

#include <QFile>
#include <QList>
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

// A name that came to us with bytes that are not UTF-8 reaches here with those bytes replaced:
// it would name another file. It is used only when a file of exactly that name exists.
void requireFaithfulName(const QString &what, const QString &path, const QByteArray &name)
{
    struct stat st;
    if (path.contains(QChar::ReplacementCharacter) && ::lstat(name.constData(), &st) != 0)
        throw TavoError(QStringLiteral("%1 «%2»: имя файла записано не в кодировке UTF-8, и TAVO не может "
                                       "сохранить его в точности. Переименуйте файл.")
                            .arg(what, path));
}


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
void createNew(const QString &what, const QString &path, const QByteArray &name, const QByteArray &bytes)
{
    Fd out{::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NONBLOCK, 0666)};
    if (out.fd < 0)
        throw TavoError::forPath(what, path, errno);
    if (!writeAll(out.fd, bytes) || ::fsync(out.fd) != 0) {
        const int err = errno;
        ::unlink(name.constData());
        throw TavoError::forPath(writeFailed(), path, err);
    }
}

// Puts the new content into a temporary file beside the target, which then takes its place:
// the old content stays whole until the new is on disk. Done only when the new file can be
// the same file to the user: one link, our own (or root's to give), same owner, group, mode and
// attributes, and a temporary name that fits. False, with the target untouched, otherwise.
bool replaceThroughTemporary(const QString &path, const QByteArray &target, const struct stat &old,
                             const QByteArray &bytes)
{
    const uid_t me = ::geteuid();
    if (old.st_nlink != 1 || (old.st_uid != me && me != 0))
        return false;
    static const QByteArray suffix = ".tavo-XXXXXX";
    const qsizetype slash = target.lastIndexOf('/');
    const QByteArray folder = slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : target.left(slash);
    long nameMax = ::pathconf(folder.constData(), _PC_NAME_MAX);
    if (nameMax <= 0)
        nameMax = NAME_MAX;
    if (target.size() - (slash + 1) + suffix.size() > nameMax)
        return false;

    QByteArray temp = target + suffix;
    Fd out{::mkostemp(temp.data(), O_CLOEXEC)};
    if (out.fd < 0) {
        // A folder that allows no new file still lets its writable files be written.
        if (errno == EACCES || errno == EPERM || errno == EROFS || errno == ENAMETOOLONG)
            return false;
        throw TavoError::forPath(writeFailed(), path, errno);
    }
    const auto discard = [&] { ::unlink(temp.constData()); };
    // Owner and group first: a change of owner clears the set-id bits that the mode then restores.
    if ((::fchown(out.fd, old.st_uid, old.st_gid) != 0 || ::fchmod(out.fd, old.st_mode & 07777) != 0 ||
         !copyAttributes(target, out.fd) || ::fchmod(out.fd, old.st_mode & 07777) != 0)) {
        discard();
        return false;
    }
    if (!writeAll(out.fd, bytes) || ::fsync(out.fd) != 0) {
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
void writeInPlace(const QString &path, const QByteArray &target, const QByteArray &bytes)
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
    if (bytes.size() > st.st_size) {
        const int err = ::posix_fallocate(out.fd, 0, off_t(bytes.size()));
        if (err != 0 && err != EOPNOTSUPP && err != EINVAL)
            throw TavoError::forPath(writeFailed(), path, err);
    }
    qsizetype written = 0;
    if (!writeAll(out.fd, bytes, &written) || ::ftruncate(out.fd, off_t(bytes.size())) != 0 ||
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

} // namespace

QByteArray readFile(const QString &path)
{
    const QByteArray name = encoded(path);
    if (name.isEmpty())
        throw TavoError::forPath(openFailed(), path, ENOENT);
    requireFaithfulName(openFailed(), path, name);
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
    const QByteArray name = encoded(path);
    if (name.isEmpty())
        throw TavoError::forPath(writeFailed(), path, ENOENT);
    requireFaithfulName(writeFailed(), path, name);
    const QByteArray target = writeTarget(name);

    struct stat old;
    if (::stat(target.constData(), &old) != 0) {
        if (errno != ENOENT)
            throw TavoError::forPath(writeFailed(), path, errno);
        return createNew(writeFailed(), path, target, bytes);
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
    if (!replaceThroughTemporary(path, target, old, bytes))
        writeInPlace(path, target, bytes);
}

void createFile(const QString &path, const QByteArray &bytes)
{
    const QByteArray name = encoded(path);
    if (name.isEmpty())
        throw TavoError::forPath(QStringLiteral("Не удалось создать файл"), path, ENOENT);
    requireFaithfulName(QStringLiteral("Не удалось создать файл"), path, name);
    createNew(QStringLiteral("Не удалось создать файл"), path, name, bytes);
}

void changeDirectory(const QString &dir)
{
    const QByteArray name = encoded(dir);
    if (::chdir(name.constData()) != 0)
        throw TavoError::forPath(QStringLiteral("Не удалось перейти в папку"), dir, name.isEmpty() ? ENOENT : errno);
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

bool writeAll(int fd, const QByteArray &bytes, qsizetype *written)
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

} // namespace FileIO
