// The desktop entry "TAVO.desktop" that offers the editor to the desktop as an application.
#pragma once

#include <QByteArray>
#include <QString>

namespace DesktopEntry {

// The entry's thirteen lines for an editor installed in dir (no trailing "/"), each ending in LF.
// dir goes in byte for byte as the file system names it, except in the Exec line, where a
// folder with a character that the desktop-entry rules reserve is quoted and escaped by them,
// and where a backslash or a control character needs the rules' escapes in the other lines.
QByteArray text(const QString &dir);

// A string value of the entry: the bytes as they are, except that a backslash, a line feed, a tab
// and a carriage return are written as the escapes of the desktop-entry rules.
QByteArray stringValue(const QByteArray &bytes);

// The Exec value that starts program: the name itself, or quoted and escaped when it holds a
// reserved character (a space, a quote, "$", ";", ...); "%" is doubled in any case.
QByteArray execValue(const QByteArray &program);

// Writes the entry for the editor in dir to path unless a file of that name exists there
// already; the working directory becomes dir. Throws TavoError when the folder cannot be
// entered or the file written.
void writeIfMissing(const QString &dir, const QString &path);

} // namespace DesktopEntry
