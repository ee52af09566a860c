// Source directory, source name and base name by the fixed cut.
#include "toolchain/SourceNames.h"

#include "documents/Utf8.h"

#include <algorithm>

namespace SourceNames {
namespace {

// The later of the two separators wins; when neither occurs both searches give -1, and so does the
// result.
qsizetype lastSeparator(const QString &path)
{
    return std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
}

} // namespace

QString sourceDirectory(const QString &path)
{
    const qsizetype sep = lastSeparator(path);
    if (sep < 0)
        return {};
    // A separator at index 0 keeps the root "/" instead of an empty string.
    return sep == 0 ? path.left(1) : path.left(sep);
}

QString sourceName(const QString &path)
{
    return path.mid(lastSeparator(path) + 1);
}

int cutFor(Language language)
{
    return language == Language::C ? 2 : 4;
}

QString baseName(const QString &sourceName, Language language)
{
    const QByteArray bytes = sourceName.toUtf8();
    // The cut counts UTF-8 bytes, not characters: "main.cpp" under C++ is 8 bytes, keeps 4 and
    // gives "main".
    qsizetype keep = bytes.size() - cutFor(language);
    if (keep <= 0)
        return {};
    // Walk back over continuation bytes to the lead byte of the last character kept.
    qsizetype lead = keep - 1;
    while (lead > 0 && (static_cast<unsigned char>(bytes[lead]) & 0xC0) == 0x80)
        --lead;
    // When the last kept character's lead byte needs more bytes than are kept, that character is
    // dropped. For "яabc" under C++, 5 bytes keep 1, the lead at 0 starts a two-byte character, so
    // keep becomes 0.
    if (lead + Utf8::sequenceLength(static_cast<unsigned char>(bytes[lead])) > keep)
        keep = lead;
    return QString::fromUtf8(bytes.left(keep));
}

QString refusal(const QString &path)
{
    // Only "/" ends the folder here, so a backslash inside the file's own name is still seen.
    const QString ownName = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    if (!ownName.contains(QLatin1Char('\\')))
        return {};
    return QStringLiteral("Имя файла «%1» содержит обратную косую черту «\\», и программа из него не "
                          "собирается и не запускается. Сохраните файл под именем без этого знака.")
        .arg(ownName);
}

} // namespace SourceNames
