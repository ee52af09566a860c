// Bracket matching by a bounded scan that skips brackets styled otherwise (in strings and comments).
#include "editor/SynBracketHighlight.h"

#include "editor/SynCppSyn.h"

#include <Qsci/qsciscintilla.h>

using S = QsciScintillaBase;

namespace {

// The partner of a bracket and the direction to look in; 0 for any other byte.
std::pair<char, int> partnerOf(char c)
{
    switch (c) {
    case '(':
        return {')', 1};
    case '[':
        return {']', 1};
    case '{':
        return {'}', 1};
    case ')':
        return {'(', -1};
    case ']':
        return {'[', -1};
    case '}':
        return {'{', -1};
    default:
        return {0, 0};
    }
}

} // namespace

SynBracketHighlight::SynBracketHighlight(QsciScintilla *editor) : QObject(editor), m_editor(editor)
{
    connect(editor, &S::SCN_UPDATEUI, this, [this](int updated) {
        if (updated & (S::SC_UPDATE_CONTENT | S::SC_UPDATE_SELECTION))
            update();
    });
}

long SynBracketHighlight::match(QsciScintilla *editor, long pos)
{
    const long length = editor->SendScintilla(S::SCI_GETLENGTH);
    if (pos < 0 || pos >= length)
        return -1;
    const char c = char(editor->SendScintilla(S::SCI_GETCHARAT, pos));
    const auto [partner, step] = partnerOf(c);
    if (!step)
        return -1;
    const long from = step > 0 ? pos : std::max(0L, pos - kReach);
    const long to = step > 0 ? std::min(length, pos + kReach + 1) : pos + 1;
    // Styles must be known up to the far end of the scan; the lexer resumes where it stopped.
    if (auto *highlighter = qobject_cast<SynCppSyn *>(editor->lexer()))
        highlighter->ensureStyled(from, to);
    const int style = int(editor->SendScintilla(S::SCI_GETSTYLEAT, pos));
    const auto *text =
        reinterpret_cast<const char *>(editor->SendScintilla(S::SCI_GETRANGEPOINTER, from, to - from));
    int depth = 0;
    for (long at = pos; at >= from && at < to; at += step) {
        const char b = text[at - from];
        if (b != c && b != partner)
            continue;
        if (editor->SendScintilla(S::SCI_GETSTYLEAT, at) != style)
            continue;
        depth += b == c ? 1 : -1;
        if (depth == 0)
            return at;
    }
    return -1;
}

void SynBracketHighlight::update()
{
    const long caret = m_editor->SendScintilla(S::SCI_GETCURRENTPOS);
    std::pair<long, long> found{-1, -1};
    // The bracket left of the caret first, then the one right of it.
    for (const long at : {caret - 1, caret}) {
        const long other = match(m_editor, at);
        if (other >= 0) {
            found = {at, other};
            break;
        }
    }
    if (found == m_pair)
        return;
    m_pair = found;
    if (found.first >= 0)
        takeLooksOf(int(m_editor->SendScintilla(S::SCI_GETSTYLEAT, found.first)));
    m_editor->SendScintilla(S::SCI_BRACEHIGHLIGHT, found.first, found.second);
}

// The pair keeps the colours and slant of its token (a string, a comment, a directive) and only
// turns bold. Both brackets share that token's style, since only such brackets are paired.
void SynBracketHighlight::takeLooksOf(int style)
{
    if (style == m_looksOf)
        return;
    m_looksOf = style;
    for (const auto &[get, set] : {std::pair{S::SCI_STYLEGETFORE, S::SCI_STYLESETFORE},
                                   std::pair{S::SCI_STYLEGETBACK, S::SCI_STYLESETBACK},
                                   std::pair{S::SCI_STYLEGETITALIC, S::SCI_STYLESETITALIC},
                                   std::pair{S::SCI_STYLEGETUNDERLINE, S::SCI_STYLESETUNDERLINE}})
        m_editor->SendScintilla(set, S::STYLE_BRACELIGHT, m_editor->SendScintilla(get, style));
}
