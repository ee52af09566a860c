// Terminal lookup by desktop session and the fallback list, and each terminal's command form.
#include "toolchain/TerminalLookup.h"

#include "toolchain/ExecutableLookup.h"

#include <QFileInfo>

namespace TerminalLookup {

QStringList candidates(const QString &desktopSession)
{
    const QString session = desktopSession.toLower();
    QStringList names;
    if (session.contains(QLatin1String("kde")))
        names << QStringLiteral("konsole");
    else if (session == QLatin1String("gnome"))
        names << QStringLiteral("gnome-terminal");
    else if (session == QLatin1String("windowmaker"))
        names << QStringLiteral("aterm") << QStringLiteral("wterm");
    else if (session == QLatin1String("xfce"))
        names << QStringLiteral("xfce4-terminal");
    names << QStringLiteral("x-terminal-emulator") << QStringLiteral("xterm") << QStringLiteral("aterm")
          << QStringLiteral("wterm") << QStringLiteral("rxvt") << QStringLiteral("xfce4-terminal");
    return names;
}

QString find(const QString &desktopSession, const QString &pathVariable)
{
    for (const QString &name : candidates(desktopSession))
        if (!ExecutableLookup::inPath(name, pathVariable).isEmpty())
            return name;
    return {};
}

QStringList arguments(const QString &terminal, const QStringList &words)
{
    // These two hand the window to a server and return at once unless told to stay until the
    // command ends; without that, a wait for the compile would not wait for it.
    const QString name = QFileInfo(terminal).fileName();
    if (name == QLatin1String("gnome-terminal"))
        return QStringList{QStringLiteral("--wait"), QStringLiteral("--")} + words;
    if (name == QLatin1String("xfce4-terminal"))
        return QStringList{QStringLiteral("--disable-server"), QStringLiteral("-x")} + words;
    return QStringList{QStringLiteral("-e")} + words;
}

} // namespace TerminalLookup
