// Reading gcc's "file:line:column: kind: message" lines and the lines that give them context.
#include "toolchain/CompilerDiagnostics.h"

#include <QRegularExpression>

namespace CompilerDiagnostics {
namespace {

// Ties one printed kind word, English or Russian, to the Kind it stands for.
struct KindWord
{
    const char *word;
    Kind kind;
};

// Longest first, so that "fatal error" is not read as a file ending in "fatal".
const KindWord kKindWords[] = {
    {"фатальная ошибка", Kind::Error}, {"fatal error", Kind::Error},
    {"ошибка", Kind::Error},           {"error", Kind::Error},
    {"предупреждение", Kind::Warning}, {"warning", Kind::Warning},
    {"замечание", Kind::Note},         {"note", Kind::Note},
};

QString kindAlternatives()
{
    QStringList words;
    for (const KindWord &k : kKindWords)
        words << QRegularExpression::escape(QString::fromUtf8(k.word));
    return words.join(QLatin1Char('|'));
}

// Unknown words fall back to Error. parse only passes words that matched the alternatives, so it
// never reaches that fallback.
Kind kindOf(const QString &word)
{
    for (const KindWord &k : kKindWords)
        if (word == QString::fromUtf8(k.word))
            return k.kind;
    return Kind::Error;
}

// file:line:column: kind: message, the column missing with -fno-show-column.
const QRegularExpression &located()
{
    static const QRegularExpression re(
        QStringLiteral("^(.+?):(\\d+):(?:(\\d+):)? (%1): (.*)$").arg(kindAlternatives()));
    return re;
}

// "collect2: error: …", "cc1plus: fatal error: …", "g++: error: …": the driver speaking.
const QRegularExpression &fromTool()
{
    // The tool name holds no space or colon. This pattern is tried only after located has failed,
    // so a line with a file position never lands here.
    static const QRegularExpression re(QStringLiteral("^([^\\s:]+): (%1): (.*)$").arg(kindAlternatives()));
    return re;
}

// The linker's "prog.cpp:(.text+0x5): undefined reference to …".
const QRegularExpression &fromLinker()
{
    static const QRegularExpression re(QStringLiteral("^(.+?):\\(\\.[^)]*\\): (.*)$"));
    return re;
}

// "prog.cpp: In function ‘int main()’:" and "/usr/bin/ld: /tmp/cc.o: in function `main':".
const QRegularExpression &contextLine()
{
    // "prog.cpp: In function ‘int main()’:" gives the context "In function ‘int main()’". The ld
    // form drops its prefix and gives "in function `main'".
    static const QRegularExpression re(QStringLiteral("^(?:/usr/bin/ld: )?(.+?): ([^:].*):$"));
    return re;
}

// "    5 |   int x = ;", "      |   ^~~~" and "In file included from …" / "    from …".
bool isDecoration(const QString &line)
{
    // Optional spaces, an optional line number, spaces and then "|" cover both a numbered excerpt
    // line and its caret line.
    static const QRegularExpression excerpt(QStringLiteral("^\\s*\\d*\\s*\\|"));
    static const QRegularExpression included(QStringLiteral(
        "^(In file included from |В файле, включённом из |В файле включённом из |\\s+from |\\s+из )"));
    return excerpt.match(line).hasMatch() || included.match(line).hasMatch();
}

} // namespace

bool Diagnostic::operator==(const Diagnostic &o) const
{
    return kind == o.kind && file == o.file && line == o.line && column == o.column && message == o.message &&
           context == o.context && notes == o.notes;
}

QList<Diagnostic> parse(const QByteArray &output)
{
    QList<Diagnostic> result;
    QString context;
    const QStringList lines = QString::fromUtf8(output).split(QLatin1Char('\n'));
    // The line is taken by copy so that chopping the CR does not touch the list.
    for (QString line : lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        // Skipped lines leave the current context as it is, so an excerpt between the context line
        // and its message does not lose it.
        if (line.trimmed().isEmpty() || isDecoration(line))
            continue;
        Diagnostic d;
        if (const auto m = located().match(line); m.hasMatch()) {
            d.file = m.captured(1);
            d.line = m.captured(2).toInt();
            d.column = m.captured(3).toInt();
            d.kind = kindOf(m.captured(4));
            d.message = m.captured(5);
        } else if (const auto t = fromTool().match(line); t.hasMatch()) {
            d.kind = kindOf(t.captured(2));
            d.message = t.captured(3);
        } else if (const auto l = fromLinker().match(line); l.hasMatch()) {
            d.file = l.captured(1);
            d.message = l.captured(2);
        } else {
            // The context lasts until the next context line. Unknown lines that are not context
            // lines change nothing.
            if (const auto c = contextLine().match(line); c.hasMatch())
                context = c.captured(2);
            continue;
        }
        d.context = context;
        // A note joins the last top-level message. A note with nothing before it becomes its own
        // row.
        if (d.kind == Kind::Note && !result.isEmpty())
            result.last().notes << d;
        else
            result << d;
    }
    return result;
}

QString kindName(Kind kind)
{
    switch (kind) {
    case Kind::Error:
        return QStringLiteral("ошибка");
    case Kind::Warning:
        return QStringLiteral("предупреждение");
    case Kind::Note:
        // Note breaks out of the switch and reaches the final return, which also serves any value
        // outside the three cases.
        break;
    }
    return QStringLiteral("замечание");
}

QString rowText(const Diagnostic &d, bool otherFile)
{
    QString text = kindName(d.kind);
    if (otherFile && !d.file.isEmpty())
        text += QStringLiteral(", файл ") + d.file;
    if (d.line > 0)
        text += QStringLiteral(", строка %1").arg(d.line);
    // A column is shown only together with a line, never on its own.
    if (d.line > 0 && d.column > 0)
        text += QStringLiteral(", столбец %1").arg(d.column);
    return text + QStringLiteral(": ") + d.message;
}

QString summary(const QList<Diagnostic> &diagnostics, int exitCode)
{
    int errors = 0;
    int warnings = 0;
    for (const Diagnostic &d : diagnostics) {
        // The bool adds 0 or 1. Only top-level messages are walked, so notes nested under them are
        // not counted.
        errors += d.kind == Kind::Error;
        warnings += d.kind == Kind::Warning;
    }
    // Exit code 1 with no error read gives "Компиляция не удалась (код 1)…" rather than "Ошибок
    // нет".
    if (errors == 0 && exitCode != 0)
        return QStringLiteral("Компиляция не удалась (код %1): причина — в окне терминала").arg(exitCode);
    if (errors == 0 && warnings == 0)
        return QStringLiteral("Ошибок нет");
    return QStringLiteral("Ошибок: %1, предупреждений: %2").arg(errors).arg(warnings);
}

} // namespace CompilerDiagnostics
