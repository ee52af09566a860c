// The settings file gcc.ini: section "System", key "gtk_index".
#pragma once

#include <QByteArray>
#include <QString>

namespace GccIni {

// The integer value of key in section; names match without regard to case. A missing section
// or key, or a value that is not an integer, gives 0.
int readInt(const QByteArray &file, const QString &section, const QString &key);

// The file with key in section set to value: an existing key keeps its place, a missing key goes
// to the end of its section, a missing section to the end of the file; every other line stays.
QByteArray writeInt(const QByteArray &file, const QString &section, const QString &key, int value);

} // namespace GccIni
