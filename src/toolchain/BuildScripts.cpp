// compile_run.sh and run.sh as tables of their lines.
#include "toolchain/BuildScripts.h"

#include <QStringList>
#include <algorithm>

namespace BuildScripts {
namespace {

// The fixed lines, exactly as the scripts print them (some end in a space on purpose).
const QString kShebang = QStringLiteral("#!/bin/bash");
// kBlank prints a line holding one space, while kEmptyEcho below prints a truly empty line; each
// keeps its trailing space exactly as printed.
const QString kBlank = QStringLiteral("echo \" \"");
const QString kVersionGpp =
    QStringLiteral("echo \"----------------------Версия компилятора g++ -----------\"");
const QString kVersionGcc =
    QStringLiteral("echo \"----------------------Версия компилятора gcc -----------\"");
const QString kEmptyEcho = QStringLiteral("echo \"\" ");
const QString kRule = QStringLiteral("echo \"-------------------------------------------------------\" ");
const QString kCompiling =
    QStringLiteral("echo \"------------------------Компиляция программы-----------\" ");
const QString kCompiled = QStringLiteral("echo \"------------------------Конец компиляции----------------\"");
const QString kRunning = QStringLiteral("echo \"------------------------Запуск программы----------------\"");
const QString kFinished = QStringLiteral("echo \"------------------------Конец программы-----------------\"");
const QString kWait = QStringLiteral("read p");

// Every line, the last included, gets its own LF, so the script ends in a line feed. The empty
// QString after the shebang becomes a blank second line.
QByteArray joined(const QStringList &lines)
{
    QByteArray text;
    for (const QString &line : lines)
        text += line.toUtf8() + '\n';
    return text;
}

bool isShellSpecial(QChar c)
{
    static const QString special = QStringLiteral("$`\\\"';&|<>()*?[]#~!{}");
    return c.isSpace() || special.contains(c);
}

} // namespace

QString shellWord(const QString &name)
{
    if (std::none_of(name.begin(), name.end(), isShellSpecial))
        return name;
    QString inner = name;
    // A single quote cannot appear inside single quotes, so each one closes the quoting, adds an
    // escaped quote and reopens it. For example, it's becomes 'it'\''s'.
    inner.replace(QLatin1Char('\''), QStringLiteral("'\\''"));
    return QLatin1Char('\'') + inner + QLatin1Char('\'');
}

// A file name as a tool's argument: a name that starts with "-" would be read as an option.
static QString argumentWord(const QString &name)
{
    // "-a.cpp" becomes "./-a.cpp" and then goes through shellWord, so a name that also needs
    // quoting comes out as './-my prog.cpp'.
    return shellWord(name.startsWith(QLatin1Char('-')) ? QStringLiteral("./") + name : name);
}

QByteArray compileRun(const BuildSettings &s)
{
    const bool c = s.language == Language::C;
    const QString base = shellWord(s.baseName);
    const QString baseArgument = argumentWord(s.baseName);
    // The compile line keeps two spaces after the compiler's name. gtkFlags is appended unquoted
    // so that the shell still runs its back-quoted pkg-config call.
    QStringList lines{
        kShebang,
        QString(),
        c ? kVersionGcc : kVersionGpp,
        kBlank,
        c ? QStringLiteral("gcc --version ") : QStringLiteral("g++ --version "),
        kEmptyEcho,
        kRule,
        kCompiling,
        kBlank,
        (c ? QStringLiteral("gcc  ") : QStringLiteral("g++  ")) + argumentWord(s.sourceName) +
            QStringLiteral(" -o ") + baseArgument + QLatin1Char(' ') + s.gtkFlags,
        kBlank,
    };
    if (s.strip)
        lines << QStringLiteral("strip ") + baseArgument;
    lines << kBlank;
    if (s.compress)
        lines << shellWord(s.programDir) + QStringLiteral("upx ") + baseArgument;
    // "./" goes before the shell word, so './my prog' still runs the program from the working
    // folder. A name starting with "-" is already harmless here because of the leading "./".
    lines << kBlank << kCompiled << kBlank << kBlank << kRunning << kBlank << QStringLiteral("./") + base
          << kBlank << kFinished << kBlank << kWait;
    return joined(lines);
}

QByteArray run(const QString &baseName)
{
    // The same tail as compileRun, without the version, compile, strip and upx steps.
    return joined({kShebang, QString(), kBlank, kRunning, kBlank, QStringLiteral("./") + shellWord(baseName),
                   kBlank, kFinished, kBlank, kWait});
}

} // namespace BuildScripts
