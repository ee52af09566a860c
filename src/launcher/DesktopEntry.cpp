// The desktop entry's text and its one-time writing.
#include "launcher/DesktopEntry.h"

#include "documents/FileIO.h"

#include <QFile>

#include <algorithm>

namespace DesktopEntry {

QByteArray stringValue(const QByteArray &bytes)
{
    QByteArray escaped;
    for (const char c : bytes) {
        switch (c) {
        case '\\':
            escaped += "\\\\";
            break;
        case '\n':
            escaped += "\\n";
            break;
        case '\t':
            escaped += "\\t";
            break;
        case '\r':
            escaped += "\\r";
            break;
        default:
            escaped += c;
        }
    }
    return escaped;
}

QByteArray execValue(const QByteArray &program)
{
    // The characters that the desktop-entry rules reserve in an Exec argument: an argument that
    // holds any of them must stand between double quotes.
    static const QByteArray reserved = " \t\n\"'\\><~|&;$*?#()`=";
    QByteArray value = program;
    if (std::any_of(program.begin(), program.end(), [](char c) { return reserved.contains(c); })) {
        value = "\"";
        for (const char c : program) {
            // Inside the quotes, these four are written with a backslash before them.
            if (c == '"' || c == '`' || c == '$' || c == '\\')
                value += '\\';
            value += c;
        }
        value += '"';
    }
    // "%" starts a field code; a literal one is doubled.
    value.replace("%", "%%");
    // Last the escapes of every string value: one backslash of the quoting above becomes two,
    // which the reader undoes first.
    return stringValue(value);
}

QByteArray text(const QString &dir)
{
    // The name as the file system spells it, spaces and all; only a backslash or a control
    // character, which would break the line or be read as an escape, is escaped.
    const QByteArray d = QFile::encodeName(dir);
    const QByteArray lines[] = {
        "[Desktop Entry]",
        "Name=TAVO",
        "Name[ru]=TAVO",
        "Type=Application",
        "NoDisplay=false",
        "Exec=" + execValue(d + "/tavo"),
        "Icon=" + stringValue(d + "/cpp.png"),
        "Icon[ru]=" + stringValue(d + "/cpp.png"),
        "Hidden=false",
        "Path=" + stringValue(d + "/"),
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
