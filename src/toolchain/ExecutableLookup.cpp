// Program lookup on the search path.
#include "toolchain/ExecutableLookup.h"

#include <QFileInfo>
#include <QStringList>

namespace ExecutableLookup {

QString inPath(const QString &name, const QString &pathVariable)
{
    if (name.isEmpty())
        return {};
    // Empty entries, as in "::" or a trailing ":", are skipped, so they never stand for the
    // working directory.
    for (const QString &dir : pathVariable.split(QLatin1Char(':'), Qt::SkipEmptyParts)) {
        const QFileInfo candidate(dir + QLatin1Char('/') + name);
        if (candidate.isFile() && candidate.isExecutable())
            return candidate.absoluteFilePath();
    }
    return {};
}

QString find(const QString &name, const QString &pathVariable)
{
    if (!name.contains(QLatin1Char('/')))
        return inPath(name, pathVariable);
    const QFileInfo direct(name);
    // A name with a slash is found when it is a file; only inPath also asks that it be executable.
    return direct.isFile() ? direct.absoluteFilePath() : QString();
}

QString currentPath()
{
    return QString::fromLocal8Bit(qgetenv("PATH"));
}

} // namespace ExecutableLookup
