// The names that every build and run command derives from the document's path.
#pragma once

#include "toolchain/Language.h"

#include <QString>

namespace SourceNames {

// The part before the last "/" or "\"; "/" for a file in the root; empty without a separator.
QString sourceDirectory(const QString &path);

// The part after the last "/" or "\" (the whole path without one).
QString sourceName(const QString &path);

// How many bytes the base name cuts off the source name: 2 for C, 4 for C++, whatever the extension is.
int cutFor(Language language);

// The source name without its last cut bytes (UTF-8); empty when nothing is left. A character
// that the cut would split in two is dropped whole, as a file name cannot hold half of one.
QString baseName(const QString &sourceName, Language language);

// Why the build and run commands refuse the document, in Russian; empty when they accept it. A
// file whose own name holds a backslash is refused: the commands would take the part before it for a
// folder and build another file.
QString refusal(const QString &path);

} // namespace SourceNames
