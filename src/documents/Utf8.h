// Small facts about UTF-8 bytes that several modules need.
#pragma once

#include <QByteArrayView>
#include <QString>

namespace Utf8 {

// Length of the sequence that a lead byte starts: 2 to 4 for a lead byte, 1 for anything else.
constexpr int sequenceLength(unsigned char lead)
{
    if ((lead & 0xE0) == 0xC0)
        return 2;
    if ((lead & 0xF0) == 0xE0)
        return 3;
    if ((lead & 0xF8) == 0xF0)
        return 4;
    return 1;
}

// A byte inside a sequence, after its lead byte.
constexpr bool isContinuation(unsigned char c)
{
    return (c & 0xC0) == 0x80;
}

// Byte length of the character that starts at p (n bytes left), counted as the editor counts
// characters: a well-formed sequence (no overlong form, no surrogate, at most U+10FFFF) is one
// character; any other byte is a character of its own.
int characterLength(const unsigned char *p, qsizetype n);

// The characters of bytes as text, one code point for each character as characterLength counts
// them, so that offsets into the text and character counts of the editor agree. A byte that
// is no character of valid UTF-8 becomes U+FFFD.
QString decodeCharacters(QByteArrayView bytes);

} // namespace Utf8
