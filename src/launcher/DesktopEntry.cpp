// The desktop entry's text and its one-time writing.
#include "launcher/DesktopEntry.h"

#include "documents/FileIO.h"

#include <QFile>

namespace DesktopEntry {

QByteArray text(const QString &dir)
{
    // The file system's own bytes, so that a folder name in any encoding stays as it is.
    const QByteArray d = QFile::encodeName(dir);
    return "[Desktop Entry]\n"
           "Name=TAVO\n"
           "Name[ru]=TAVO\n"
           "Type=Application\n"
           "NoDisplay=false\n"
           "Exec=" + d + "/tavo\n"
           "Icon=" + d + "/cpp.png\n"
           "Icon[ru]=" + d + "/cpp.png\n"
           "Hidden=false\n"
           "Path=" + d + "/\n"
           "Terminal=false\n"
           "StartupNotify=false\n"
           "Categories=Application;Development\n";
}

void writeIfMissing(const QString &dir)
{
    const QString path = dir + QLatin1Char('/') + kFileName;
    // An entry that is there, edited or not, is the user's: it is never replaced.
    if (FileIO::fileExists(path))
        return;
    FileIO::changeDirectory(dir + QLatin1Char('/'));
    FileIO::writeFile(path, text(dir));
}

} // namespace DesktopEntry
