// gcc's and g++'s messages, as their output prints them, turned into rows a pupil can act on.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace CompilerDiagnostics {

enum class Kind { Error, Warning, Note };

struct Diagnostic
{
    Kind kind = Kind::Error;
    QString file;    // as the compiler names it; empty for the driver's or linker's own words
    int line = 0;    // from 1; 0 when the message names no line
    int column = 0;  // gcc's display column, from 1 (a tab reaches the next multiple of 8); 0 when none
    QString message; // the text after the kind
    QString context; // "In function ‘int main()’" and the like, as printed before the message
    QList<Diagnostic> notes; // the notes printed after the message, which explain it

    bool operator==(const Diagnostic &other) const;
};

// The messages of one compile pass, in the order printed, each note under the message before
// it. Source excerpts, caret lines and lines of no known form are left out. English and Russian
// output (gcc's Russian catalog) are read alike; bytes that are not UTF-8 are replaced.
QList<Diagnostic> parse(const QByteArray &output);

// "ошибка", "предупреждение" or "замечание".
QString kindName(Kind kind);

// One row as the panel shows it and a screen reader reads it, for example
// "ошибка, строка 5, столбец 3: …"; a message about another file names that file first.
QString rowText(const Diagnostic &diagnostic, bool otherFile);

// "Ошибок нет", or "Ошибок: N, предупреждений: M" (notes are not counted). A compile that
// failed (exitCode not 0) with no message read says so instead of "Ошибок нет".
QString summary(const QList<Diagnostic> &diagnostics, int exitCode = 0);

} // namespace CompilerDiagnostics
