// Looking for a Russian UTF-8 locale with newlocale(), which loads it without changing ours.
#include "toolchain/CompilerLanguage.h"

#include <locale.h>

namespace CompilerLanguage {

QString messagesLocale()
{
    for (const char *name : {"ru_RU.UTF-8", "ru_RU.utf8"}) {
        if (locale_t loaded = newlocale(LC_ALL_MASK, name, nullptr)) {
            freelocale(loaded);
            return QString::fromLatin1(name);
        }
    }
    return {};
}

} // namespace CompilerLanguage
