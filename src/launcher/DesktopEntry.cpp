// The desktop entry's text and its one-time writing.
#include "launcher/DesktopEntry.h"

#include "documents/FileIO.h"

#include <QFile>

namespace DesktopEntry {

QByteArray text(const QString &dir)
{
    // The name as the file system spells it, unquoted and unescaped, spaces and all.
    const QByteArray d = QFile::encodeName(dir);
    const QByteArray lines[] = {
        "[Desktop Entry]",
        "Name=TAVO",
        "Name[ru]=TAVO",
        "Type=Application",
        "NoDisplay=false",
        "Exec=" + d + "/tavo",
        "Icon=" + d + "/cpp.png",
        "Icon[ru]=" + d + "/cpp.png",
        "Hidden=false",
        "Path=" + d + "/",
        "Terminal=false",
        "StartupNotify=false",
        "Categories=Application;Development",
    };
    QByteArray entry;
    for (const QByteArray &line : lines)
        entry += line + '\n';
    return entry;
}

void writeIfMissing(const QString &dir, const QString &path)
{
    // An entry that is there, edited or not, is the user's: it is never replaced.
    if (FileIO::fileExists(path))
        return;
    FileIO::changeDirectory(dir + QLatin1Char('/'));
    FileIO::writeFile(path, text(dir));
}

} // namespace DesktopEntry
