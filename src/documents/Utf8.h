// Small facts about UTF-8 bytes that several modules need.
#pragma once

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

} // namespace Utf8
