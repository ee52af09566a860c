// Values derived from the shared state, and its reset for tests.
#include "common/SharedState.h"

#include <QDir>

namespace SharedState {

QString gtkFlagsFor(int gtkIndex)
{
    switch (gtkIndex) {
    // The back quotes are kept for the shell that runs the script, so pkg-config is run there
    // rather than here.
    case 1:
        return QStringLiteral("`pkg-config --cflags --libs gtk+-2.0`");
    case 2:
        return QStringLiteral("`pkg-config --cflags --libs gtk+-3.0`");
    default:
        return {};
    }
}

QString extensionOf(const QString &path)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    // "dir/x.cpp" gives ".cpp"; "a.b/c" has its dot before the last slash and gives empty; "x."
    // gives "."; ".bashrc" gives ".bashrc".
    if (dot < 0 || dot < slash)
        return {};
    return path.mid(dot);
}

QString withFolderMadeAbsolute(const QString &path)
{
    // "src/a.c" becomes the working directory plus "/src/a.c"; "a.c" and "/x/a.c" are returned
    // unchanged.
    if (path.contains(QLatin1Char('/')) && !path.startsWith(QLatin1Char('/')))
        return QDir::currentPath() + QLatin1Char('/') + path;
    return path;
}

// The window pointers Form1 … Form6 are left as they are.
void reset()
{
    ExePath.clear();
    ProgramDir.clear();
    CurrentFile.clear();
    FileExt.clear();
    VersionText.clear();
    ScriptName.clear();
    GtkIndex = 0;
    GtkFlags.clear();
}

} // namespace SharedState
