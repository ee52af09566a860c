// The user's XDG base folders (configuration, data, state), as the XDG base directory rules give them.
#pragma once

#include <QString>

namespace XdgFolders {

// A base folder: value (the variable as set) when it is an absolute path, else fallback under home.
QString base(const QString &value, const QString &home, const QString &fallback);

// The same for the running process: XDG_CONFIG_HOME and "/.config", XDG_DATA_HOME and
// "/.local/share", XDG_STATE_HOME and "/.local/state".
QString config();
QString data();
QString state();

} // namespace XdgFolders
