// Conversion of text in the Cyrillic code pages CP866 and CP1251 to UTF-8, byte by byte.
#pragma once

#include <QByteArray>

namespace CodePages {

enum class CodePage {
    Cp866,  // IBM code page 866, the DOS Cyrillic page
    Cp1251, // Windows code page 1251
};

// Bytes 0x00–0x7F stay as they are; every other byte becomes the UTF-8 form of its character
// in the page. No byte is dropped, so the result is always valid UTF-8.
QByteArray toUtf8(const QByteArray &bytes, CodePage page);

} // namespace CodePages
