// The desktop entry "TAVO.desktop" that offers the editor to the desktop as an application.
#pragma once

#include <QByteArray>
#include <QString>

namespace DesktopEntry {

inline const QString kFileName = QStringLiteral("TAVO.desktop");

// The entry's thirteen lines for an editor installed in dir (no trailing "/"), each ending in LF.
// dir goes in byte for byte as the file system names it, without quoting or escaping.
QByteArray text(const QString &dir);

// Writes the entry for the editor in dir to path unless a file of that name exists there
// already; the working directory becomes dir. Throws TavoError when the folder cannot be
// entered or the file written.
void writeIfMissing(const QString &dir, const QString &path);

} // namespace DesktopEntry
