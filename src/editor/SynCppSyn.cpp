// Token classes of the highlighter: comment, preprocessor, reserved word, number, string; the rest plain.
// Styles are given as Scintilla asks for them; a far jump styles only what it shows and the lines
// passed over are styled when they come into view or, a slice at a time, while the editor is idle.
#include "editor/SynCppSyn.h"

#include <Qsci/qsciscintilla.h>

#include <QGuiApplication>
#include <QPalette>

using S = QsciScintillaBase;

constexpr HtmlExport::Rgb kGreen = 0x008000, kBlue = 0x0000FF, kRed = 0xFF0000;

namespace {
// A request for more than this is styled only where it can be seen: the screen and the request's end.
constexpr long kSkipAbove = 256 * 1024;
// What is styled at the end of a large request, where the caret went.
constexpr long kTail = 32 * 1024;
// Lines styled above and below the screen with it.
constexpr long kMarginLines = 50;
// One idle slice of text passed over: a few milliseconds, less than a keystroke may wait.
constexpr long kSlice = 64 * 1024;
// Idle means this long without an edit: typing never waits for a slice.
constexpr int kIdleMs = 250;
// Buffers grown larger than this by a long styling are given back afterwards.
constexpr qsizetype kKeptBuffer = 1024 * 1024;
} // namespace

SynCppSyn::SynCppSyn(const QFont &font, QObject *parent) : QsciLexerCustom(parent)
{
    setObjectName(QStringLiteral("SynCppSyn1"));
    setAutoIndentStyle(QsciScintilla::AiMaintain);
    applyLooks(font);
    m_filler.setSingleShot(true);
    connect(&m_filler, &QTimer::timeout, this, &SynCppSyn::fillSomeGaps);
}

const char *SynCppSyn::language() const
{
    return "C++";
}

QString SynCppSyn::description(int style) const
{
    switch (style) {
    case CppLexer::Plain:
        return QStringLiteral("Default");
    case CppLexer::Comment:
        return QStringLiteral("Comment");
    case CppLexer::Preprocessor:
        return QStringLiteral("Preprocessor");
    case CppLexer::Keyword:
        return QStringLiteral("Reserved word");
    case CppLexer::Number:
        return QStringLiteral("Number");
    case CppLexer::String:
        return QStringLiteral("String");
    default:
        return {};
    }
}

// Words for Ctrl+Left and Ctrl+Right and double clicks: a directive's "#" belongs to its name.
const char *SynCppSyn::wordCharacters() const
{
    return "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_#";
}

void SynCppSyn::setEditor(QsciScintilla *e)
{
    if (editor())
        disconnect(editor(), &S::SCN_MODIFIED, this, nullptr);
    QsciLexerCustom::setEditor(e);
    m_points.clear();
    m_gaps.clear();
    if (e)
        connect(e, &S::SCN_MODIFIED, this,
                [this](int position, int type, const char *, int length, int, int, int, int, int, int) {
                    edited(position, type, length);
                });
}

QColor SynCppSyn::commentColour()
{
    return QGuiApplication::palette().color(QPalette::Disabled, QPalette::Text);
}

HtmlExport::Look SynCppSyn::lookOf(int style)
{
    switch (style) {
    case CppLexer::Comment:
        return {commentColour().rgb() & 0xFFFFFF, false, true};
    case CppLexer::Preprocessor:
        return {kGreen, true};
    case CppLexer::Keyword:
        return {kBlue, true};
    case CppLexer::Number:
        return {kRed};
    case CppLexer::String:
        return {kGreen};
    default:
        return {};
    }
}

void SynCppSyn::applyLooks(const QFont &font)
{
    setDefaultFont(font);
    setDefaultColor(Qt::black);
    setDefaultPaper(Qt::white);
    setPaper(Qt::white, -1);
    for (int style = 0; style < CppLexer::kStyleCount; ++style) {
        const HtmlExport::Look look = lookOf(style);
        QFont f = font;
        f.setBold(look.bold);
        f.setItalic(look.italic);
        f.setUnderline(look.underline);
        f.setStrikeOut(look.strikeOut);
        setFont(f, style);
        setColor(QColor::fromRgb(look.colour), style);
    }
}

long SynCppSyn::length() const
{
    return editor()->SendScintilla(S::SCI_GETLENGTH);
}

// The start of the line that holds pos.
long SynCppSyn::lineStart(long pos) const
{
    return editor()->SendScintilla(S::SCI_POSITIONFROMLINE, editor()->SendScintilla(S::SCI_LINEFROMPOSITION, pos));
}

// The start of a line; the document's end for a line past the last.
long SynCppSyn::startOfLine(long line) const
{
    if (line >= editor()->SendScintilla(S::SCI_GETLINECOUNT))
        return length();
    return editor()->SendScintilla(S::SCI_POSITIONFROMLINE, std::max(0L, line));
}

// The start of the line after the one that holds pos.
long SynCppSyn::nextLineStart(long pos) const
{
    return startOfLine(editor()->SendScintilla(S::SCI_LINEFROMPOSITION, pos) + 1);
}

// The lines on screen with margin lines above and below, as positions.
std::pair<long, long> SynCppSyn::shown(long margin) const
{
    const long first =
        editor()->SendScintilla(S::SCI_DOCLINEFROMVISIBLE, editor()->SendScintilla(S::SCI_GETFIRSTVISIBLELINE));
    return {startOfLine(first - margin),
            startOfLine(first + editor()->SendScintilla(S::SCI_LINESONSCREEN) + margin + 1)};
}

QByteArrayView SynCppSyn::bytes(qsizetype from, qsizetype to) const
{
    if (to <= from)
        return {};
    const auto *p = reinterpret_cast<const char *>(editor()->SendScintilla(S::SCI_GETRANGEPOINTER, long(from), long(to - from)));
    return QByteArrayView(p, to - from);
}

void SynCppSyn::styleText(int start, int end)
{
    if (!editor())
        return;
    const long to = nextLineStart(std::max(start, end - 1));
    if (m_forced || to - start <= kSkipAbove) {
        styleRange(start, to);
        return;
    }
    // A far jump: the screen and the request's end are styled now, the rest when it is needed.
    const auto [screenFrom, screenTo] = shown(kMarginLines);
    const long viewFrom = std::max(long(start), screenFrom);
    const long viewTo = std::min(to, screenTo);
    const long tailFrom = std::max(long(start), lineStart(to - kTail));
    QList<std::pair<long, long>> pieces;
    if (viewFrom < viewTo && viewTo < tailFrom)
        pieces.append({viewFrom, viewTo});
    pieces.append({viewFrom < viewTo && viewTo >= tailFrom ? std::min(viewFrom, tailFrom) : tailFrom, to});
    long at = start;
    for (const auto &[from, until] : pieces) {
        if (from > at)
            m_gaps.append({at, from});
        styleRange(from, until);
        at = until;
    }
    std::sort(m_gaps.begin(), m_gaps.end());
    if (!m_gaps.isEmpty())
        m_filler.start(kIdleMs);
}

// Styles from the line start `from` to the line start (or document end) `to`, with fold levels.
void SynCppSyn::styleRange(long from, long to)
{
    if (to <= from)
        return;
    const long len = length();
    const CppLexer::State state =
        m_points.stateAt(from, len, [this](qsizetype a, qsizetype b) { return bytes(a, b); });
    const QByteArrayView text = bytes(from, to);
    const bool last = to == len;
    m_styles.resize(text.size());
    m_levels.resize(CppLexer::lineCount(text, last));
    const CppLexer::State after = CppLexer::lex(text, state, m_styles.data(), m_levels.data(), last);
    editor()->SendScintilla(S::SCI_STARTSTYLING, from, 0L);
    editor()->SendScintilla(S::SCI_SETSTYLINGEX, text.size(), m_styles.constData());
    const long firstLine = editor()->SendScintilla(S::SCI_LINEFROMPOSITION, from);
    for (qsizetype k = 0; k < m_levels.size(); ++k) {
        const long line = firstLine + long(k);
        if (editor()->SendScintilla(S::SCI_GETFOLDLEVEL, line) != m_levels[k])
            editor()->SendScintilla(S::SCI_SETFOLDLEVEL, line, long(m_levels[k]));
    }
    if (!last)
        m_points.note(to, after);
    if (m_styles.size() > kKeptBuffer) {
        m_styles = QByteArray();
        m_levels = QList<int>();
    }
}

// Styles a stretch that Scintilla already counts as styled, and leaves its count where it was.
void SynCppSyn::fillGap(long from, long to)
{
    const long endStyled = editor()->SendScintilla(S::SCI_GETENDSTYLED);
    styleRange(from, to);
    if (endStyled > to)
        editor()->SendScintilla(S::SCI_STARTSTYLING, endStyled, 0L);
    QList<std::pair<long, long>> left;
    for (const auto &[a, b] : std::as_const(m_gaps)) {
        if (b <= from || a >= to) {
            left.append({a, b});
            continue;
        }
        if (a < from)
            left.append({a, from});
        if (b > to)
            left.append({to, b});
    }
    m_gaps = left;
}

void SynCppSyn::fillSomeGaps()
{
    if (m_gaps.isEmpty() || !editor())
        return;
    const auto [from, to] = m_gaps.first();
    long until = to;
    if (to - from > kSlice) {
        until = std::min(to, nextLineStart(from + kSlice));
    }
    fillGap(from, until);
    if (!m_gaps.isEmpty())
        m_filler.start(0);
}

void SynCppSyn::styleVisible()
{
    if (m_gaps.isEmpty() || !editor())
        return;
    const auto [from, to] = shown(1);
    fillGapsWithin(from, to);
}

// Styles every part of the passed-over text between two line starts.
void SynCppSyn::fillGapsWithin(long from, long to)
{
    const QList<std::pair<long, long>> gaps = m_gaps;
    for (const auto &[a, b] : gaps)
        if (a < to && b > from)
            fillGap(std::max(a, from), std::min(b, to));
}

void SynCppSyn::ensureStyled(long from, long to)
{
    if (!editor())
        return;
    m_forced = true;
    const long endStyled = editor()->SendScintilla(S::SCI_GETENDSTYLED);
    if (endStyled < to)
        editor()->SendScintilla(S::SCI_COLOURISE, endStyled, to);
    fillGapsWithin(lineStart(from), nextLineStart(to));
    m_forced = false;
}

qsizetype SynCppSyn::unstyledBytes() const
{
    qsizetype n = 0;
    for (const auto &[a, b] : m_gaps)
        n += b - a;
    return n;
}

// Scintilla counts text from an edit on as unstyled; what was passed over there is no gap of ours.
void SynCppSyn::edited(int position, int type, int length)
{
    if (type & S::SC_MOD_BEFOREINSERT)
        m_points.edited(position, length, 0);
    else if (type & S::SC_MOD_BEFOREDELETE)
        m_points.edited(position, 0, length);
    else
        return;
    const long cut = lineStart(position);
    QList<std::pair<long, long>> left;
    for (const auto &[a, b] : std::as_const(m_gaps))
        if (a < cut)
            left.append({a, std::min(b, cut)});
    m_gaps = left;
    if (!m_gaps.isEmpty())
        m_filler.start(kIdleMs);
}
