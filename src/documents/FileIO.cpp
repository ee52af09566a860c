// POSIX file access: errno gives the reason that the user is told.
#include "documents/FileIO.h"

#include "common/TavoError.h"

#include <QFile>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace FileIO {
namespace {

QByteArray encoded(const QString &path) { return QFile::encodeName(path); }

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

bool writeAll(int fd, const QByteArray &bytes)
{
    const char *p = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, size_t(left));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        p += n;
        left -= n;
    }
    return true;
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

// Writes straight into the existing file: used only when its folder allows no new file.
void writeInPlace(const QString &path, const QByteArray &target, const QByteArray &bytes)
{
    Fd out{::open(target.constData(), O_WRONLY | O_CLOEXEC)};
    if (out.fd < 0)
        throw TavoError::forPath(QStringLiteral("Не удалось записать файл"), path, errno);
    // Claim the space first: a full disk is then found before the old content is touched.
    struct stat st {};
    const bool regular = ::fstat(out.fd, &st) == 0 && S_ISREG(st.st_mode);
    if (regular && bytes.size() > st.st_size) {
        const int err = ::posix_fallocate(out.fd, 0, off_t(bytes.size()));
        if (err != 0 && err != EOPNOTSUPP && err != EINVAL)
            throw TavoError::forPath(QStringLiteral("Не удалось записать файл"), path, err);
    }
    if (!writeAll(out.fd, bytes))
        throw TavoError::forPath(QStringLiteral("Не удалось записать файл"), path, errno);
    if (regular && (::ftruncate(out.fd, off_t(bytes.size())) != 0 || ::fsync(out.fd) != 0))
        throw TavoError::forPath(QStringLiteral("Не удалось записать файл"), path, errno);
}

} // namespace

QByteArray readFile(const QString &path)
{
    const QByteArray name = encoded(path);
    // Non-blocking, so that opening a pipe cannot hang the window before it is refused below.
    Fd in{name.isEmpty() ? -1 : ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK)};
    if (in.fd < 0)
        throw TavoError::forPath(QStringLiteral("Не удалось открыть файл"), path, name.isEmpty() ? ENOENT : errno);
    struct stat st;
    if (::fstat(in.fd, &st) != 0)
        throw TavoError::forPath(QStringLiteral("Не удалось прочитать файл"), path, errno);
    if (S_ISDIR(st.st_mode))
        throw TavoError::forPath(QStringLiteral("Не удалось открыть файл"), path, EISDIR);
    // A device or a pipe may never end (/dev/zero): only ordinary files are documents.
    if (!S_ISREG(st.st_mode))
        throw TavoError(QStringLiteral("Не удалось открыть файл «%1»: это не обычный файл, а устройство или канал.")
                            .arg(path));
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
        throw TavoError::forPath(QStringLiteral("Не удалось записать файл"), path, ENOENT);
    const QByteArray target = writeTarget(name);

    struct stat old;
    const bool existed = ::stat(target.constData(), &old) == 0;
    if (existed && S_ISDIR(old.st_mode))
        throw TavoError::forPath(QStringLiteral("Не удалось записать файл"), path, EISDIR);
    // A device or a pipe is written to, never replaced by a file.
    if (existed && !S_ISREG(old.st_mode))
        return writeInPlace(path, target, bytes);

    // Replacing the file through a new one would get round its own write protection: a file
    // the user made read-only must refuse the save, as writing into it would.
    if (existed && ::faccessat(AT_FDCWD, target.constData(), W_OK, AT_EACCESS) != 0)
        throw TavoError::forPath(QStringLiteral("Не удалось записать файл"), path, errno);

    // The new content goes into a temporary file beside the target, which then replaces it.
    QByteArray temp = target + ".tavo-XXXXXX";
    Fd out{::mkostemp(temp.data(), O_CLOEXEC)};
    if (out.fd < 0) {
        const int err = errno;
        if (existed && (err == EACCES || err == EPERM || err == EROFS) && ::access(target.constData(), W_OK) == 0)
            return writeInPlace(path, target, bytes);
        throw TavoError::forPath(QStringLiteral("Не удалось записать файл"), path, err);
    }
    const auto fail = [&](int err) {
        ::unlink(temp.constData());
        return TavoError::forPath(QStringLiteral("Не удалось записать файл"), path, err);
    };
    if (existed) {
        if (::fchmod(out.fd, old.st_mode & 07777) != 0)
            throw fail(errno);
        // Owner and group stay when we may keep them (as root, for a pupil's file).
        (void)!::fchown(out.fd, old.st_uid, old.st_gid);
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        if (::fchmod(out.fd, 0666 & ~mask) != 0)
            throw fail(errno);
    }
    if (!writeAll(out.fd, bytes) || ::fsync(out.fd) != 0)
        throw fail(errno);
    if (::close(out.fd) != 0) {
        out.fd = -1;
        throw fail(errno);
    }
    out.fd = -1;
    if (::rename(temp.constData(), target.constData()) != 0)
        throw fail(errno);
}

void createFile(const QString &path, const QByteArray &bytes)
{
    const QByteArray name = encoded(path);
    Fd out{name.isEmpty() ? -1 : ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666)};
    if (out.fd < 0)
        throw TavoError::forPath(QStringLiteral("Не удалось создать файл"), path, name.isEmpty() ? ENOENT : errno);
    if (!writeAll(out.fd, bytes) || ::fsync(out.fd) != 0) {
        const int err = errno;
        ::unlink(name.constData());
        throw TavoError::forPath(QStringLiteral("Не удалось записать файл"), path, err);
    }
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

} // namespace FileIO
