// Gutter markers that move with their lines, squiggle indicators, and a dwell tooltip per line.
#include "editor/SynDiagnosticMarks.h"

#include "editor/SynEdit.h"

#include <QColor>
#include <QToolTip>

using S = QsciScintillaBase;
using CompilerDiagnostics::Diagnostic;
using CompilerDiagnostics::Kind;

namespace {

// Both the gutter circle and the wavy underline of an error take this colour, so the two agree.
const QColor kErrorColour(0xD0, 0x00, 0x00);
const QColor kWarningColour(0xF0, 0x8C, 0x00);
// The margin whose mask receives the two diagnostic markers; SynEdit's gutter puts its bookmark
// column at index 0 too.
constexpr int kBookmarkGutter = 0;
constexpr int kDwellMilliseconds = 500;

} // namespace

// The markers, the margin mask and the indicators are defined once per editor, before any show()
// can use them.
SynDiagnosticMarks::SynDiagnosticMarks(SynEdit *editor) : QObject(editor), m_editor(editor)
{
    const std::pair<int, QColor> kinds[] = {{kErrorMarker, kErrorColour}, {kWarningMarker, kWarningColour}};
    for (const auto &[marker, colour] : kinds) {
        m_editor->SendScintilla(S::SCI_MARKERDEFINE, marker, S::SC_MARK_CIRCLE);
        m_editor->SendScintilla(S::SCI_MARKERSETFORE, marker, colour);
        m_editor->SendScintilla(S::SCI_MARKERSETBACK, marker, colour);
    }
    // The current mask is read and ORed so the bookmark markers it already lets through stay
    // visible; only bits 11 and 12 are added.
    const long mask = m_editor->SendScintilla(S::SCI_GETMARGINMASKN, kBookmarkGutter);
    m_editor->SendScintilla(S::SCI_SETMARGINMASKN, kBookmarkGutter,
                            mask | (1L << kErrorMarker) | (1L << kWarningMarker));
    const std::pair<int, QColor> underlines[] = {{kErrorIndicator, kErrorColour},
                                                 {kWarningIndicator, kWarningColour}};
    for (const auto &[indicator, colour] : underlines) {
        m_editor->SendScintilla(S::SCI_INDICSETSTYLE, indicator, S::INDIC_SQUIGGLE);
        m_editor->SendScintilla(S::SCI_INDICSETFORE, indicator, colour);
        // Drawn under the text, so the squiggle never hides the characters it marks.
        m_editor->SendScintilla(S::SCI_INDICSETUNDER, indicator, true);
    }
    // Any change to a marked line takes its mark away: the message may no longer hold. The
    // editor reports changes just before they happen (SynEdit keeps its event mask to those).
    connect(m_editor, &S::SCN_MODIFIED, this,
            [this](int position, int type, const char *, int length, int, int, int, int, int, int) {
                // Other notifications, such as fold changes that the editor also reports, leave
                // the marks alone.
                if (m_marks.isEmpty() || !(type & (S::SC_MOD_BEFOREINSERT | S::SC_MOD_BEFOREDELETE)))
                    return;
                const long first = m_editor->SendScintilla(S::SCI_LINEFROMPOSITION, long(position));
                const long last =
                    (type & S::SC_MOD_BEFOREDELETE)
                        ? m_editor->SendScintilla(S::SCI_LINEFROMPOSITION, long(position + length))
                        : first;
                forgetLines(first, last);
            });
    m_editor->SendScintilla(S::SCI_SETMOUSEDWELLTIME, kDwellMilliseconds);
    connect(m_editor, &S::SCN_DWELLSTART, this,
            [this](int position, int x, int y) { showTip(position, x, y); });
    connect(m_editor, &S::SCN_DWELLEND, this, [] { QToolTip::hideText(); });
}

void SynDiagnosticMarks::goTo(int line, int column)
{
    const long lines = m_editor->SendScintilla(S::SCI_GETLINECOUNT);
    const long at = qBound(0L, long(line) - 1, lines - 1);
    const long position = m_editor->SendScintilla(S::SCI_FINDCOLUMN, at, long(qMax(column - 1, 0)));
    m_editor->SendScintilla(S::SCI_GOTOPOS, position);
    // Makes later Up and Down keep this column rather than the caret's old one.
    m_editor->SendScintilla(S::SCI_CHOOSECARETX);
    m_editor->SendScintilla(S::SCI_SCROLLCARET);
    m_editor->setFocus(Qt::OtherFocusReason);
}

void SynDiagnosticMarks::show(const QList<Diagnostic> &diagnostics)
{
    // Old marks, indicators included, go before the new set is laid down.
    clear();
    for (const Diagnostic &d : diagnostics)
        if (d.kind != Kind::Note)
            mark(d);
}

void SynDiagnosticMarks::mark(const Diagnostic &d)
{
    const long lines = m_editor->SendScintilla(S::SCI_GETLINECOUNT);
    const long line = long(d.line) - 1;
    // A diagnostic outside the document gets neither marker nor entry in m_marks, so it never
    // shows as a tooltip.
    if (line < 0 || line >= lines)
        return;
    const bool error = d.kind == Kind::Error;
    // The handle is kept rather than the line, because Scintilla moves a marker with its line; the
    // current line is looked up from the handle when needed.
    const int handle =
        int(m_editor->SendScintilla(S::SCI_MARKERADD, line, error ? kErrorMarker : kWarningMarker));
    m_marks << Mark{handle, error, CompilerDiagnostics::rowText(d, false)};

    const long lineEnd = m_editor->SendScintilla(S::SCI_GETLINEENDPOSITION, line);
    long from = m_editor->SendScintilla(S::SCI_FINDCOLUMN, line, long(qMax(d.column - 1, 0)));
    long to = lineEnd;
    if (d.column > 0) {
        // To the end of the word there, or over the one character that is not part of a word.
        to = m_editor->SendScintilla(S::SCI_WORDENDPOSITION, from, true);
        // With word characters only, the end equals the start on punctuation; stepping one
        // position covers a whole multi-byte UTF-8 character.
        if (to <= from)
            to = m_editor->SendScintilla(S::SCI_POSITIONAFTER, from);
        to = qMin(to, lineEnd);
    } else {
        // Without a column the underline runs from the first non-blank character to the line end.
        from = m_editor->SendScintilla(S::SCI_GETLINEINDENTPOSITION, line);
    }
    // A column at or past the line end makes FINDCOLUMN stop at lineEnd, leaving an empty range,
    // so the character before it is underlined instead.
    if (to <= from) {
        // At the end of a line (a missing ";"): the last character before it.
        from = m_editor->SendScintilla(S::SCI_POSITIONBEFORE, lineEnd);
        to = lineEnd;
    }
    // INDICATORFILLRANGE fills with whichever indicator is current, so this must be set first.
    m_editor->SendScintilla(S::SCI_SETINDICATORCURRENT, error ? kErrorIndicator : kWarningIndicator);
    m_editor->SendScintilla(S::SCI_INDICATORFILLRANGE, from, to - from);
}

void SynDiagnosticMarks::clear()
{
    m_marks.clear();
    m_editor->SendScintilla(S::SCI_MARKERDELETEALL, kErrorMarker);
    m_editor->SendScintilla(S::SCI_MARKERDELETEALL, kWarningMarker);
    // Indicators are cleared over the whole document, not just over the lines that were marked.
    const long length = m_editor->SendScintilla(S::SCI_GETLENGTH);
    for (const int indicator : {kErrorIndicator, kWarningIndicator}) {
        m_editor->SendScintilla(S::SCI_SETINDICATORCURRENT, indicator);
        m_editor->SendScintilla(S::SCI_INDICATORCLEARRANGE, 0L, length);
    }
}

void SynDiagnosticMarks::forgetLines(long first, long last)
{
    // Walking backwards keeps removeAt from shifting the entries not yet visited.
    for (qsizetype i = m_marks.size() - 1; i >= 0; --i) {
        const long line = m_editor->SendScintilla(S::SCI_MARKERLINEFROMHANDLE, m_marks[i].handle);
        if (line >= first && line <= last) {
            m_editor->SendScintilla(S::SCI_MARKERDELETEHANDLE, m_marks[i].handle);
            m_marks.removeAt(i);
        }
    }
    // The indicators on the edited lines are cleared from the first line's start to the last
    // line's end.
    const long from = m_editor->SendScintilla(S::SCI_POSITIONFROMLINE, first);
    const long to = m_editor->SendScintilla(S::SCI_GETLINEENDPOSITION, last);
    for (const int indicator : {kErrorIndicator, kWarningIndicator}) {
        m_editor->SendScintilla(S::SCI_SETINDICATORCURRENT, indicator);
        m_editor->SendScintilla(S::SCI_INDICATORCLEARRANGE, from, to - from);
    }
}

QString SynDiagnosticMarks::messagesAt(long line) const
{
    QStringList messages;
    for (const Mark &mark : m_marks)
        if (m_editor->SendScintilla(S::SCI_MARKERLINEFROMHANDLE, mark.handle) == line)
            messages << mark.message;
    // Several marks on one line show one message per row, in the order they were added.
    return messages.join(QLatin1Char('\n'));
}

// Over the text or the gutter of a marked line, its messages show as a tooltip.
void SynDiagnosticMarks::showTip(long, int x, int y)
{
    // The point is used instead of the dwell position, which Scintilla gives as -1 away from text;
    // the closest position lets a point in the gutter still find its line.
    const long position = m_editor->SendScintilla(S::SCI_POSITIONFROMPOINT, long(x), long(y));
    const QString text = messagesAt(m_editor->SendScintilla(S::SCI_LINEFROMPOSITION, position));
    if (!text.isEmpty())
        QToolTip::showText(m_editor->viewport()->mapToGlobal(QPoint(x, y)), text, m_editor->viewport());
}
