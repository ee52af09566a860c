// The locale under which gcc and g++ speak Russian, when this system has one.
#pragma once

#include <QString>

namespace CompilerLanguage {

// The first of ru_RU.UTF-8 and its spellings that the C library can load; empty when none is
// installed, and the compiler then speaks as the desktop does. gcc's Russian words come from
// its catalog (Debian's gcc-12-locales); without it the locale changes only the quote marks.
QString messagesLocale();

} // namespace CompilerLanguage
