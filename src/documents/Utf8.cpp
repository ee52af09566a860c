// Splitting UTF-8 bytes into characters the way the editor's own counting does.
#include "documents/Utf8.h"

namespace Utf8 {

int characterLength(const unsigned char *p, qsizetype n)
{
    const unsigned char lead = p[0];
    if (lead < 0x80)
        return 1;
    // C0, C1 and F5 up are never leads; continuation bytes stand alone.
    if (lead < 0xC2 || lead > 0xF4)
        return 1;
    const int length = sequenceLength(lead);
    if (n < length)
        return 1;
    for (int i = 1; i < length; ++i)
        if (!isContinuation(p[i]))
            return 1;
    const unsigned char second = p[1];
    // Overlong three- and four-byte forms, surrogates, and code points past U+10FFFF.
    if ((lead == 0xE0 && second < 0xA0) || (lead == 0xED && second >= 0xA0) ||
        (lead == 0xF0 && second < 0x90) || (lead == 0xF4 && second >= 0x90))
        return 1;
    return length;
}

QString decodeCharacters(QByteArrayView bytes)
{
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.data());
    const qsizetype n = bytes.size();
    QString text;
    text.reserve(n);
    for (qsizetype i = 0; i < n;) {
        const int length = characterLength(p + i, n - i);
        char32_t c = p[i];
        if (length == 1 && c >= 0x80)
            c = 0xFFFD;
        else if (length > 1) {
            c &= 0x7F >> length;
            for (int k = 1; k < length; ++k)
                c = (c << 6) | (p[i + k] & 0x3F);
        }
        if (c > 0xFFFF) {
            text.append(QChar::highSurrogate(c));
            text.append(QChar::lowSurrogate(c));
        } else {
            text.append(QChar(char16_t(c)));
        }
        i += length;
    }
    return text;
}

} // namespace Utf8
