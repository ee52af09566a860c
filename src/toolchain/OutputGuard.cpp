// The compile's check of the program name against the files of the folder.
#include "toolchain/OutputGuard.h"

#include <QFile>
#include <QFileInfo>

namespace OutputGuard {

Existing probe(const QString &baseName)
{
    const QFileInfo info(baseName);
    if (!info.exists() && !info.isSymLink())
        return Existing::Nothing;
    if (!info.isFile())
        return Existing::Other;
    // Only a compiler's output starts with the ELF signature; sources and scripts never do.
    QFile file(baseName);
    if (file.open(QIODevice::ReadOnly) && file.read(4) == QByteArray("\x7F"
                                                                     "ELF"))
        return Existing::Program;
    return Existing::Other;
}

QString refusal(const QString &sourceName, const QString &baseName, Existing existing)
{
    if (baseName.isEmpty())
        return QStringLiteral("Компиляция не начата: из имени «%1» не получается имя программы. "
                              "Проверьте, верно ли выбран тип файла (С или С++).")
            .arg(sourceName);
    if (baseName == sourceName)
        return QStringLiteral("Компиляция не начата: программа получила бы имя самого исходного файла «%1».")
            .arg(sourceName);
    if (existing == Existing::Other)
        return QStringLiteral(
                   "Компиляция не начата: программа записалась бы поверх файла «%1», "
                   "который не является программой. Проверьте, верно ли выбран тип файла (С или С++).")
            .arg(baseName);
    return {};
}

} // namespace OutputGuard
