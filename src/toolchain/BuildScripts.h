// The texts of compile_run.sh and run.sh, byte for byte.
#pragma once

#include "toolchain/Language.h"

#include <QByteArray>
#include <QString>

namespace BuildScripts {

struct BuildSettings
{
    Language language = Language::Cpp;
    QString sourceName;
    QString baseName;
    QString gtkFlags;   // written as it is: the shell expands its back-quoted pkg-config call
    QString programDir; // ends in "/"; the upx beside the editor lives there
    bool strip = false;
    bool compress = false;
};

// compile_run.sh: compiler version, compile, optional strip and upx, run, wait for Enter.
QByteArray compileRun(const BuildSettings &settings);

// run.sh: run, wait for Enter.
QByteArray run(const QString &baseName);

// A name for the script as the shell must read it: as it is, or single-quoted when it holds
// anything the shell would interpret.
QString shellWord(const QString &name);

} // namespace BuildScripts
