// Command lines built as the runner will split them.
#include "toolchain/CommandLines.h"

namespace CommandLines {

QString quoted(const QString &text)
{
    if (!text.contains(QLatin1Char('"')))
        return QLatin1Char('"') + text + QLatin1Char('"');
    if (!text.contains(QLatin1Char('\'')))
        return QLatin1Char('\'') + text + QLatin1Char('\'');
    // Each stretch is closed by a quote that it does not hold, so every character stays inside.
    QString out;
    qsizetype from = 0;
    while (from < text.size()) {
        const QChar quote = text[from] == QLatin1Char('"') ? QLatin1Char('\'') : QLatin1Char('"');
        qsizetype to = text.indexOf(quote, from);
        if (to < 0)
            to = text.size();
        out += quote + text.mid(from, to - from) + quote;
        from = to;
    }
    return out;
}

QString word(const QString &name)
{
    for (const QChar c : name)
        if (c.isSpace() || c == QLatin1Char('"') || c == QLatin1Char('\''))
            return quoted(name);
    return name;
}

QString argument(const QString &name)
{
    // A tool reads a word that starts with "-" as one of its options; "./" makes it a file again.
    return word(name.startsWith(QLatin1Char('-')) ? QStringLiteral("./") + name : name);
}

QString compile(Language language, const QString &sourceName, const QString &baseName)
{
    const QString compiler = language == Language::C ? QStringLiteral("gcc -w ") : QStringLiteral("g++ ");
    return compiler + argument(sourceName) + QStringLiteral(" -o ") + argument(baseName);
}

QString strip(const QString &baseName)
{
    return QStringLiteral("strip ") + argument(baseName);
}

QString compress(Language language, const QString &baseName, const QString &programDir)
{
    if (language == Language::C)
        return QStringLiteral("upx ") + argument(baseName);
    return quoted(programDir + QStringLiteral("upx")) + QLatin1Char(' ') + argument(baseName);
}

QString run(const QString &workingDirectory, const QString &baseName)
{
    return quoted(workingDirectory) + QLatin1Char('/') + word(baseName);
}

QString chmod(const QString &scriptName)
{
    return QStringLiteral("chmod 755 ") + word(scriptName);
}

QString startScript(const QString &workingDirectory, const QString &scriptName)
{
    return run(workingDirectory, scriptName);
}

} // namespace CommandLines
