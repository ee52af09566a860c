// Keeps the compiler from writing its program over the source or over any other file.
#pragma once

#include <QString>

namespace OutputGuard {

// What lies where the compiler would write its program.
enum class Existing {
    Nothing, // no file of that name
    Program, // a program (an ELF file): an earlier build, which may be replaced
    Other,   // a source, a header, a script, a folder: anything that must not be lost
};

// Looks at the file of that name in the working directory.
Existing probe(const QString &baseName);

// Why the program may not be written under baseName, in Russian; empty when it may.
QString refusal(const QString &sourceName, const QString &baseName, Existing existing);

} // namespace OutputGuard
