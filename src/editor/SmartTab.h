// Where Tab takes the caret: the next word start of the line above, else the next tab stop.
#pragma once

#include <QByteArray>

namespace SmartTab {

// lineAbove: the nearest non-blank line above the caret's (empty when there is none);
// column: the caret's column from 0. Tabs in the line above count to the next multiple of tabWidth.
int targetColumn(const QByteArray &lineAbove, int column, int tabWidth);

} // namespace SmartTab
