// Line-by-line comparison that walks both texts once, so a 64 MB answer needs no copy.
#include "toolchain/AnswerComparison.h"

namespace AnswerComparison {

namespace {

// Walks the lines of a text. One line end at the very end is dropped first, so "5" and "5\n"
// both hold the one line "5", and an empty text holds one empty line.
class Lines
{
public:
    explicit Lines(QByteArrayView text) : m_text(text), m_end(text.size())
    {
        if (text.endsWith("\r\n"))
            m_end -= 2;
        else if (text.endsWith('\n') || text.endsWith('\r'))
            m_end -= 1;
    }

    bool atEnd() const { return m_done; }

    // The next line without its line end and trailing spaces and tabs.
    QByteArrayView next()
    {
        qsizetype stop = m_pos;
        while (stop < m_end && m_text[stop] != '\n' && m_text[stop] != '\r')
            ++stop;
        QByteArrayView line = m_text.sliced(m_pos, stop - m_pos);
        if (stop >= m_end) {
            m_done = true;
        } else {
            m_pos = stop + 1;
            if (m_text[stop] == '\r' && m_pos < m_end && m_text[m_pos] == '\n')
                ++m_pos;
        }
        while (!line.isEmpty() && (line.back() == ' ' || line.back() == '\t'))
            line.chop(1);
        return line;
    }

private:
    QByteArrayView m_text;
    qsizetype m_end;
    qsizetype m_pos = 0;
    bool m_done = false;
};

} // namespace

Comparison compare(QByteArrayView expected, QByteArrayView actual)
{
    Lines want(expected), got(actual);
    for (qsizetype line = 0;; ++line) {
        if (want.atEnd() && got.atEnd())
            return {};
        if (want.atEnd() || got.atEnd() || want.next() != got.next())
            return {false, line};
    }
}

} // namespace AnswerComparison
