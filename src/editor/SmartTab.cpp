// Smart tab on one line of bytes; a UTF-8 character counts as one column.
#include "editor/SmartTab.h"

#include <QList>

namespace SmartTab {

int targetColumn(const QByteArray &lineAbove, int column, int tabWidth)
{
    // The blank/non-blank state of each column of the line above.
    QList<bool> blank;
    for (const char c : lineAbove) {
        if ((uchar(c) & 0xC0) == 0x80)
            continue;
        if (c == '\t') {
            do
                blank << true;
            while (blank.size() % tabWidth != 0);
        } else {
            blank << (c == ' ');
        }
    }
    int col = column;
    while (col < blank.size() && !blank[col])
        ++col;
    while (col < blank.size() && blank[col])
        ++col;
    if (col < blank.size())
        return col;
    return (column / tabWidth + 1) * tabWidth;
}

} // namespace SmartTab
