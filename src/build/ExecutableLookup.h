// Finding the program that a command's first word names.
#pragma once

#include <QString>

namespace ExecutableLookup {

// The first directory of pathVariable (":"-separated) that holds an executable file called name;
// empty when none does.
QString inPath(const QString &name, const QString &pathVariable);

// name itself when it is an existing file (made absolute against the working directory),
// otherwise inPath(name, pathVariable).
QString find(const QString &name, const QString &pathVariable);

// The PATH of the running process.
QString currentPath();

} // namespace ExecutableLookup
