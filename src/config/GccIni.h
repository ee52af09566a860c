// The settings file gcc.ini: reading one integer and setting it, the rest of the file kept.
#pragma once

#include <QByteArray>
#include <QString>

namespace GccIni {

// The integer value of key in section; names match without regard to case. A missing section
// or key, or a value that is not an integer, gives 0.
int readInt(const QByteArray &file, const QString &section, const QString &key);

// The file with key in section set to value. An existing key keeps its place, a missing key goes
// to the end of its section, a missing section to the end of the file. Other sections, keys,
// comments and empty lines stay in their order; section and key lines are written as "[name]"
// and "name=value", sections are parted by an empty line, and every line ends with LF.
QByteArray writeInt(const QByteArray &file, const QString &section, const QString &key, int value);

} // namespace GccIni
