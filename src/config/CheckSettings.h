// The user's own settings of the check on tests, kept under $XDG_CONFIG_HOME/tavo/.
#pragma once

#include <QString>

namespace CheckSettings {

constexpr int kDefaultTimeLimitMs = 2000;
constexpr int kMinTimeLimitMs = 100;
constexpr int kMaxTimeLimitMs = 60000;

// The settings file of this user: $XDG_CONFIG_HOME/tavo/checking.ini (~/.config when unset).
QString filePath();

// The time limit of one run, within kMinTimeLimitMs..kMaxTimeLimitMs.
int timeLimitMs();
// False when the file could not be written.
bool setTimeLimitMs(int milliseconds);

} // namespace CheckSettings
