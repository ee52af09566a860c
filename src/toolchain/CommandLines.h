// The command lines of the compile, strip, compression, run, chmod and script-start children.
#pragma once

#include "toolchain/Language.h"

#include <QString>

namespace CommandLines {

// A name as one word of a command line: as it is, unless it holds white space or a quote;
// then it is quoted so that the splitter keeps it one word and the quotes come off again.
QString word(const QString &name);

// A file name as a tool's argument: as word(), with "./" before a name that starts with "-".
QString argument(const QString &name);

// Text between quotes that the runner removes: double quotes, or single ones around a stretch
// that holds a double quote.
QString quoted(const QString &text);

// "gcc -w prog.c -o prog" or "g++ prog.cpp -o prog".
QString compile(Language language, const QString &sourceName, const QString &baseName);
// "strip prog".
QString strip(const QString &baseName);
// "upx prog" for C; the upx beside the editor, its path quoted, for C++.
QString compress(Language language, const QString &baseName, const QString &programDir);
// The program in the working directory: "/home/u/work"/prog.
QString run(const QString &workingDirectory, const QString &baseName);
// Makes a script runnable by everyone and changeable only by its owner.
QString chmod(const QString &scriptName);
// The script in the working directory: "/home/u/work"/compile_run.sh.
QString startScript(const QString &workingDirectory, const QString &scriptName);

} // namespace CommandLines
