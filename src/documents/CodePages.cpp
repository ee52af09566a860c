// The upper halves of CP866 and CP1251 as published by IBM and Microsoft, one row per 16 bytes.
#include "documents/CodePages.h"

#include <array>
#include <cstdint>
#include <cstring>

namespace CodePages {
namespace {

// Characters of the bytes 0x80–0xFF, in byte order. Invisible characters are written as escapes.
// clang-format off
constexpr char16_t kCp866[] = u"АБВГДЕЖЗИЙКЛМНОП" // 0x80
                              u"РСТУФХЦЧШЩЪЫЬЭЮЯ" // 0x90
                              u"абвгдежзийклмноп" // 0xA0
                              u"░▒▓│┤╡╢╖╕╣║╗╝╜╛┐" // 0xB0
                              u"└┴┬├─┼╞╟╚╔╩╦╠═╬╧" // 0xC0
                              u"╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀" // 0xD0
                              u"рстуфхцчшщъыьэюя" // 0xE0
                              u"ЁёЄєЇїЎў°∙·√№¤■\u00A0";

// 0x98 is unassigned in CP1251; it keeps its own number as the control character U+0098.
constexpr char16_t kCp1251[] = u"ЂЃ‚ѓ„…†‡€‰Љ‹ЊЌЋЏ"         // 0x80
                               u"ђ‘’“”•–—\u0098™љ›њќћџ"   // 0x90
                               u"\u00A0ЎўЈ¤Ґ¦§Ё©Є«¬\u00AD®Ї" // 0xA0
                               u"°±Ііґµ¶·ё№є»јЅѕї"         // 0xB0
                               u"АБВГДЕЖЗИЙКЛМНОП"         // 0xC0
                               u"РСТУФХЦЧШЩЪЫЬЭЮЯ"         // 0xD0
                               u"абвгдежзийклмноп"         // 0xE0
                               u"рстуфхцчшщъыьэюя";        // 0xF0
// clang-format on

static_assert(std::size(kCp866) == 129 && std::size(kCp1251) == 129, "128 characters per page");

// The UTF-8 bytes of one byte of the page, worked out once so that conversion is a table copy.
// Four bytes are always written and the output pointer moves by size, which keeps the loop
// free of branches.
struct Utf8
{
    std::array<char, 4> bytes{};
    std::uint8_t size = 0;
};
using Utf8Table = std::array<Utf8, 256>;

constexpr Utf8 encode(char16_t c)
{
    if (c < 0x80)
        return {{char(c), 0, 0, 0}, 1};
    if (c < 0x800)
        return {{char(0xC0 | (c >> 6)), char(0x80 | (c & 0x3F)), 0, 0}, 2};
    return {{char(0xE0 | (c >> 12)), char(0x80 | ((c >> 6) & 0x3F)), char(0x80 | (c & 0x3F)), 0}, 3};
}

constexpr Utf8Table makeTable(const char16_t (&upper)[129])
{
    Utf8Table table{};
    for (int b = 0; b < 0x80; ++b)
        table[b] = encode(char16_t(b));
    for (int b = 0x80; b < 0x100; ++b)
        table[b] = encode(upper[b - 0x80]);
    return table;
}

constexpr Utf8Table kCp866Utf8 = makeTable(kCp866);
constexpr Utf8Table kCp1251Utf8 = makeTable(kCp1251);

} // namespace

QByteArray toUtf8(const QByteArray &bytes, CodePage page)
{
    const Utf8Table &table = page == CodePage::Cp866 ? kCp866Utf8 : kCp1251Utf8;
    const auto *in = reinterpret_cast<const unsigned char *>(bytes.constData());
    const auto *end = in + bytes.size();
    // Sizing the result first lets the copy write straight into it, with no reallocation.
    qsizetype size = 0;
    for (const auto *p = in; p < end; ++p)
        size += table[*p].size;
    if (size == bytes.size())
        return bytes; // nothing above 0x7F: the text is its own UTF-8
    // Three spare bytes take the tail of the last four-byte write.
    QByteArray out(size + 3, Qt::Uninitialized);
    char *o = out.data();
    for (const auto *p = in; p < end; ++p) {
        const Utf8 &u = table[*p];
        std::memcpy(o, u.bytes.data(), 4);
        o += u.size;
    }
    out.truncate(size);
    return out;
}

} // namespace CodePages
