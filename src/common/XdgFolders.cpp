// The XDG base folders from the environment; a relative value is ignored, as the rules say.
#include "common/XdgFolders.h"

#include <QDir>

namespace XdgFolders {

QString base(const QString &value, const QString &home, const QString &fallback)
{
    if (value.startsWith(QLatin1Char('/')))
        return value;
    return home + fallback;
}

namespace {
QString fromEnvironment(const char *variable, const char *fallback)
{
    return base(qEnvironmentVariable(variable), QDir::homePath(), QString::fromLatin1(fallback));
}
} // namespace

QString config() { return fromEnvironment("XDG_CONFIG_HOME", "/.config"); }
QString data() { return fromEnvironment("XDG_DATA_HOME", "/.local/share"); }
QString state() { return fromEnvironment("XDG_STATE_HOME", "/.local/state"); }

} // namespace XdgFolders
