// INI reading and editing for gcc.ini, as lines that are sections, keys or anything else.
#include "config/GccIni.h"

#include <QList>

namespace GccIni {
namespace {

const QByteArray kUtf8Mark("\xEF\xBB\xBF");

struct Line
{
    enum class Kind { Other, Section, Key };
    Kind kind = Kind::Other;
    QByteArray name;  // section or key name, trimmed
    QByteArray value; // key value, trimmed
    QByteArray text;  // the line as read, for the other kinds
};

bool isBlank(const Line &line)
{
    return line.kind == Line::Kind::Other && line.text.trimmed().isEmpty();
}

bool sameName(const QByteArray &a, const QString &b)
{
    return QString::fromUtf8(a).compare(b, Qt::CaseInsensitive) == 0;
}

Line classify(const QByteArray &text, bool inSection)
{
    const QByteArray t = text.trimmed();
    if (t.size() >= 2 && t.startsWith('[') && t.endsWith(']'))
        return {Line::Kind::Section, t.mid(1, t.size() - 2).trimmed(), {}, text};
    const qsizetype eq = t.indexOf('=');
    const bool comment = t.startsWith(';') || t.startsWith('#');
    // Lines before the first section belong to no section and are kept as they are.
    if (!inSection || comment || eq < 0 || t.left(eq).trimmed().isEmpty())
        return {Line::Kind::Other, {}, {}, text};
    return {Line::Kind::Key, t.left(eq).trimmed(), t.mid(eq + 1).trimmed(), text};
}

// The file's lines; they end at LF, CR LF or CR, and a final line end adds no line.
QList<Line> parse(QByteArray text)
{
    text.replace("\r\n", "\n");
    text.replace('\r', '\n');
    QList<QByteArray> raw = text.split('\n');
    if (raw.last().isEmpty())
        raw.removeLast();
    QList<Line> lines;
    bool inSection = false;
    for (const QByteArray &r : raw) {
        lines.append(classify(r, inSection));
        inSection = inSection || lines.last().kind == Line::Kind::Section;
    }
    return lines;
}

QByteArray render(const QList<Line> &lines)
{
    QByteArray out;
    const Line *previous = nullptr;
    for (const Line &line : lines) {
        // A section directly after a key or another section gets its separating empty line;
        // comments just above a section are taken to belong to it and are left together.
        if (line.kind == Line::Kind::Section && previous && previous->kind != Line::Kind::Other)
            out += '\n';
        switch (line.kind) {
        case Line::Kind::Section:
            out += '[' + line.name + "]\n";
            break;
        case Line::Kind::Key:
            out += line.name + '=' + line.value + '\n';
            break;
        case Line::Kind::Other:
            out += line.text + '\n';
            break;
        }
        previous = &line;
    }
    return out;
}

} // namespace

int readInt(const QByteArray &file, const QString &section, const QString &key)
{
    const QByteArray text = file.startsWith(kUtf8Mark) ? file.mid(kUtf8Mark.size()) : file;
    bool inSection = false;
    for (const Line &line : parse(text)) {
        if (line.kind == Line::Kind::Section)
            inSection = sameName(line.name, section);
        else if (line.kind == Line::Kind::Key && inSection && sameName(line.name, key)) {
            bool ok = false;
            const int value = line.value.toInt(&ok);
            return ok ? value : 0;
        }
    }
    return 0;
}

QByteArray writeInt(const QByteArray &file, const QString &section, const QString &key, int value)
{
    const bool marked = file.startsWith(kUtf8Mark);
    QList<Line> lines = parse(marked ? file.mid(kUtf8Mark.size()) : file);
    const QByteArray number = QByteArray::number(value);

    // The key that readInt would find gets the value in its place, its name kept as spelled.
    qsizetype sectionStart = -1;
    bool inSection = false;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        Line &line = lines[i];
        if (line.kind == Line::Kind::Section) {
            inSection = sameName(line.name, section);
            if (inSection && sectionStart < 0)
                sectionStart = i;
        } else if (line.kind == Line::Kind::Key && inSection && sameName(line.name, key)) {
            line.value = number;
            return (marked ? kUtf8Mark : QByteArray()) + render(lines);
        }
    }

    const Line entry{Line::Kind::Key, key.toUtf8(), number, {}};
    if (sectionStart >= 0) {
        // At the end of the section's content, before the empty lines that part it from the next.
        qsizetype end = sectionStart + 1;
        while (end < lines.size() && lines[end].kind != Line::Kind::Section)
            ++end;
        while (end - 1 > sectionStart && isBlank(lines[end - 1]))
            --end;
        lines.insert(end, entry);
    } else {
        if (!lines.isEmpty() && !isBlank(lines.last()))
            lines.append(Line{Line::Kind::Other, {}, {}, {}});
        lines.append(Line{Line::Kind::Section, section.toUtf8(), {}, {}});
        lines.append(entry);
    }
    return (marked ? kUtf8Mark : QByteArray()) + render(lines);
}

} // namespace GccIni
