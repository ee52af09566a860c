// INI reading and editing for gcc.ini.
#include "config/GccIni.h"

#include <QList>

namespace GccIni {
namespace {

QList<QByteArray> splitLines(const QByteArray &file)
{
    QByteArray text = file;
    text.replace("\r\n", "\n");
    text.replace('\r', '\n');
    QList<QByteArray> lines = text.split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// The section name of a "[name]" line, or a null array for any other line.
QByteArray sectionName(const QByteArray &line)
{
    const QByteArray t = line.trimmed();
    if (t.size() >= 2 && t.startsWith('[') && t.endsWith(']'))
        return t.mid(1, t.size() - 2).trimmed();
    return QByteArray();
}

bool isComment(const QByteArray &t) { return t.startsWith(';') || t.startsWith('#'); }

bool sameName(const QByteArray &a, const QString &b)
{
    return QString::fromUtf8(a).compare(b, Qt::CaseInsensitive) == 0;
}

// The key of a "key=value" line (trimmed), or a null array.
QByteArray keyName(const QByteArray &line)
{
    const QByteArray t = line.trimmed();
    const qsizetype eq = t.indexOf('=');
    if (t.isEmpty() || isComment(t) || eq <= 0)
        return QByteArray();
    return t.left(eq).trimmed();
}

} // namespace

int readInt(const QByteArray &file, const QString &section, const QString &key)
{
    bool inSection = false;
    for (const QByteArray &line : splitLines(file)) {
        const QByteArray name = sectionName(line);
        if (!name.isNull()) {
            inSection = sameName(name, section);
            continue;
        }
        if (inSection && sameName(keyName(line), key)) {
            const QByteArray t = line.trimmed();
            bool ok = false;
            const int value = t.mid(t.indexOf('=') + 1).trimmed().toInt(&ok);
            return ok ? value : 0;
        }
    }
    return 0;
}

QByteArray writeInt(const QByteArray &file, const QString &section, const QString &key, int value)
{
    QList<QByteArray> lines = splitLines(file);
    const QByteArray entry = key.toUtf8() + '=' + QByteArray::number(value);
    qsizetype sectionStart = -1; // line index of the wanted section's header
    qsizetype lastEntry = -1;    // last key line of that section
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QByteArray name = sectionName(lines[i]);
        if (!name.isNull()) {
            if (sectionStart >= 0)
                break;
            if (sameName(name, section)) {
                sectionStart = i;
                lastEntry = i;
            }
            continue;
        }
        if (sectionStart < 0)
            continue;
        if (sameName(keyName(lines[i]), key)) {
            lines[i] = entry;
            return lines.join('\n') + '\n';
        }
        if (!keyName(lines[i]).isNull())
            lastEntry = i;
    }
    if (sectionStart >= 0) {
        lines.insert(lastEntry + 1, entry);
    } else {
        if (!lines.isEmpty() && !lines.last().trimmed().isEmpty())
            lines.append(QByteArray());
        lines.append('[' + section.toUtf8() + ']');
        lines.append(entry);
    }
    return lines.join('\n') + '\n';
}

} // namespace GccIni
