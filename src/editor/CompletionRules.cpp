// Completion rules on UTF-8 bytes; bytes that are not valid UTF-8 end an identifier.
#include "editor/CompletionRules.h"

#include "documents/Utf8.h"

#include <QChar>
#include <QString>

namespace CompletionRules {
namespace {

// The code point of one UTF-8 sequence, or U+FFFD when it is not a valid one.
char32_t decode(const char *p, qsizetype n)
{
    // A well-formed sequence gives exactly one code point; a malformed one gives U+FFFD, which
    // isIdentifierChar rejects, so a bad byte ends an identifier.
    const QString s = QString::fromUtf8(p, n);
    const QList<uint> cps = s.toUcs4();
    return cps.size() == 1 ? char32_t(cps[0]) : char32_t(0xFFFD);
}

} // namespace

bool isIdentifierChar(char32_t c)
{
    // ASCII takes only this fixed set, so '#', '(', '.' and every byte at or below the space stop
    // an identifier.
    if (c < 0x80)
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    return QChar::isLetterOrNumber(c);
}

qsizetype identifierTailLength(const QByteArray &text)
{
    qsizetype end = text.size();
    while (end > 0) {
        qsizetype start = end - 1;
        // Steps back over at most three continuation bytes, and the byte reached must announce
        // exactly that length: for "aб" (61 D0 B1) the passes take D0 B1, then 61, giving 3.
        while (start > 0 && end - start < 4 && Utf8::isContinuation(uchar(text[start])))
            --start;
        const qsizetype len = end - start;
        if (Utf8::sequenceLength(uchar(text[start])) != len ||
            !isIdentifierChar(decode(text.constData() + start, len)))
            break;
        end = start;
    }
    return text.size() - end;
}

qsizetype identifierHeadLength(const QByteArray &text)
{
    qsizetype pos = 0;
    while (pos < text.size()) {
        const qsizetype len = Utf8::sequenceLength(uchar(text[pos]));
        // A sequence cut short by the end of text stops the scan.
        if (pos + len > text.size() || !isIdentifierChar(decode(text.constData() + pos, len)))
            break;
        pos += len;
    }
    return pos;
}

qsizetype prefixLength(const QByteArray &textBeforeCaret)
{
    const qsizetype length = identifierTailLength(textBeforeCaret);
    const qsizetype before = textBeforeCaret.size() - length - 1;
    // For "  #inc" the tail is 3 and index 2 holds '#', so the prefix is 4 bytes.
    return before >= 0 && textBeforeCaret[before] == '#' ? length + 1 : length;
}

qsizetype replacedLength(const QByteArray &textBeforeCaret, const QByteArray &entry)
{
    const qsizetype length = prefixLength(textBeforeCaret);
    const bool hash = length > 0 && textBeforeCaret[textBeforeCaret.size() - length] == '#';
    // "#inc" with "include" replaces 3 bytes and keeps the '#'; with "#include" all 4 go.
    return hash && !entry.startsWith('#') ? length - 1 : length;
}

QByteArray prefix(const QByteArray &textBeforeCaret)
{
    return textBeforeCaret.right(prefixLength(textBeforeCaret));
}

int firstMatch(const QStringList &items, const QByteArray &prefix)
{
    // An empty prefix matches the first entry.
    for (int i = 0; i < items.size(); ++i)
        if (items[i].toUtf8().startsWith(prefix))
            return i;
    return -1;
}

} // namespace CompletionRules
