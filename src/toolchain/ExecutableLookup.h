// Finding the program that a command's first word names.
#pragma once

#include <QString>

namespace ExecutableLookup {

// The first directory of pathVariable (":"-separated) that holds an executable file called name;
// empty when none does.
QString inPath(const QString &name, const QString &pathVariable);

// A name with a "/" is a file (made absolute against the working directory) and is found when it
// exists; a bare name is looked up with inPath, never in the working directory, so that a pupil's
// program called chmod or xterm is not started in place of the system's.
QString find(const QString &name, const QString &pathVariable);

// The PATH of the running process.
QString currentPath();

} // namespace ExecutableLookup
