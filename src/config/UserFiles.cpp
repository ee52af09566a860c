// Chooses between the program folder and the user's XDG folders for the editor's own files.
#include "config/UserFiles.h"

#include "common/SharedState.h"
#include "common/TavoError.h"
#include "common/XdgFolders.h"
#include "documents/FileIO.h"

#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace UserFiles {
namespace {

// Makes the folder and those above it that are missing, each readable by the user alone.
void makeFolders(const QString &folder)
{
    const QByteArray name = QFile::encodeName(folder);
    for (qsizetype end = 1; end <= name.size(); ++end) {
        if (end < name.size() && name[end] != '/')
            continue;
        const QByteArray part = name.left(end);
        if (::mkdir(part.constData(), 0700) != 0 && errno != EEXIST)
            throw TavoError::forPath(QStringLiteral("Не удалось создать папку"), QFile::decodeName(part),
                                     errno);
    }
}

} // namespace

Places current(const QString &programDir)
{
    Places places;
    places.programDir = programDir;
    // Only a folder that is there and refuses us moves the files; any other trouble (a folder
    // gone, say) is met where the file is used, with its own message.
    const bool refused =
        ::faccessat(AT_FDCWD, QFile::encodeName(programDir).constData(), W_OK, AT_EACCESS) != 0 &&
        (errno == EACCES || errno == EROFS || errno == EPERM);
    places.programDirWritable = !refused;
    places.home = qEnvironmentVariable("HOME");
    places.configHome = qEnvironmentVariable("XDG_CONFIG_HOME");
    places.dataHome = qEnvironmentVariable("XDG_DATA_HOME");
    return places;
}

QString fileName(File file)
{
    switch (file) {
    case File::GccIni:
        return QStringLiteral("gcc.ini");
    case File::WordList:
        return QStringLiteral("key_ccpp.ini");
    case File::FirstCpp:
        return QStringLiteral("first.cpp");
    case File::Launcher:
        break;
    }
    return QStringLiteral("TAVO.desktop");
}

QString writePath(const Places &places, File file)
{
    if (places.programDirWritable)
        return places.programDir + fileName(file);
    const QString config = XdgFolders::base(places.configHome, places.home, QStringLiteral("/.config"));
    const QString data = XdgFolders::base(places.dataHome, places.home, QStringLiteral("/.local/share"));
    switch (file) {
    case File::GccIni:
    case File::WordList:
        return config + QStringLiteral("/tavo/") + fileName(file);
    case File::FirstCpp:
        return data + QStringLiteral("/tavo/") + fileName(file);
    case File::Launcher:
        break;
    }
    return data + QStringLiteral("/applications/") + fileName(file);
}

QString readPath(const Places &places, File file, const Exists &exists)
{
    const QString own = writePath(places, file);
    if (places.programDirWritable || exists(own))
        return own;
    return places.programDir + fileName(file);
}

QString writePath(File file)
{
    const Places places = current(ProgramDir);
    const QString path = writePath(places, file);
    if (!places.programDirWritable)
        makeFolders(path.left(path.lastIndexOf(QLatin1Char('/'))));
    return path;
}

QString readPath(File file)
{
    return readPath(current(ProgramDir), file, FileIO::fileExists);
}

} // namespace UserFiles
