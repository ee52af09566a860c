// Compares a program's answer with the expected one, line by line, as a pupil would read them.
#pragma once

#include <QByteArray>
#include <QByteArrayView>

namespace AnswerComparison {

struct Comparison
{
    bool equal = true;
    qsizetype firstDifference = -1; // 0-based line of the first difference; -1 when equal
};

// Lines end at LF, CR LF or a lone CR; the last line end may be missing; spaces and tabs at
// the end of a line do not count. Everything else must be the same, line for line.
Comparison compare(QByteArrayView expected, QByteArrayView actual);

} // namespace AnswerComparison
