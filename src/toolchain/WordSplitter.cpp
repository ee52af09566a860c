// The word splitter of the process runners.
#include "toolchain/WordSplitter.h"

namespace WordSplitter {
namespace {

bool isWhite(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n') ||
           c == QLatin1Char('\r');
}

bool isQuote(QChar c)
{
    return c == QLatin1Char('"') || c == QLatin1Char('\'');
}

enum class Quotes { KeepInner, RemoveAll };

QStringList scan(const QString &line, Quotes quotes)
{
    QStringList words;
    QString word;
    QChar open; // the quote of the stretch we are in; null outside quotes
    // Ends the current word; in KeepInner mode a word that starts and ends with the same quote
    // loses that outer pair, so "a b" in quotes becomes a b while x="a b" keeps its quotes.
    const auto finish = [&] {
        if (quotes == Quotes::KeepInner && word.size() >= 2 && isQuote(word.front()) &&
            word.front() == word.back())
            word = word.mid(1, word.size() - 2);
        if (!word.isEmpty())
            words << word;
        word.clear();
    };
    for (const QChar c : line) {
        if (open.isNull() && isWhite(c)) {
            finish();
            continue;
        }
        // Inside a stretch only its own quote closes it, so in 'it"s' the double quote is an
        // ordinary character; an unclosed quote runs to the end of the line, white space included.
        const bool delimiter = open.isNull() ? isQuote(c) : c == open;
        if (delimiter) {
            open = open.isNull() ? c : QChar();
            // RemoveAll drops only the delimiters, so x="a b" gives x=a b; a word left empty, such
            // as "", is then dropped by finish.
            if (quotes == Quotes::RemoveAll)
                continue;
        }
        word += c;
    }
    finish();
    return words;
}

} // namespace

QStringList split(const QString &commandLine)
{
    return scan(commandLine, Quotes::KeepInner);
}

QStringList arguments(const QString &commandLine)
{
    return scan(commandLine, Quotes::RemoveAll);
}

} // namespace WordSplitter
