// Custom editor commands, each a few Scintilla calls.
#include "editor/SynEditCommands.h"

#include "editor/CompletionRules.h"
#include "editor/SmartTab.h"
#include "editor/SynBracketHighlight.h"
#include "editor/SynCppSyn.h"
#include "editor/SynEdit.h"

#include <QImage>
#include <QPainter>

using S = QsciScintillaBase;

namespace {
// The smart tab looks this far up for a line that is not blank, so blank runs cost little.
constexpr long kSmartTabReach = 200;
} // namespace

SynEditCommands::SynEditCommands(SynEdit *editor) : QObject(editor), m_editor(editor)
{
    // Markup is redrawn on every update while it is on, so it follows the caret and scrolling.
    connect(editor, &S::SCN_UPDATEUI, this, [this](int) {
        if (m_markup)
            refreshMarkup();
    });
}

long SynEditCommands::caret() const
{
    return m_editor->SendScintilla(S::SCI_GETCURRENTPOS);
}
long SynEditCommands::anchor() const
{
    return m_editor->SendScintilla(S::SCI_GETANCHOR);
}
long SynEditCommands::lineOf(long pos) const
{
    return m_editor->SendScintilla(S::SCI_LINEFROMPOSITION, pos);
}
long SynEditCommands::column(long pos) const
{
    // Tabs are expanded to the tab width, so columns are screen columns, not bytes.
    return m_editor->SendScintilla(S::SCI_GETCOLUMN, pos);
}
long SynEditCommands::positionAt(long line, long col) const
{
    // A column past a short line's end gives that line's end.
    return m_editor->SendScintilla(S::SCI_FINDCOLUMN, line, col);
}

void SynEditCommands::extend(int streamCommand, int columnCommand)
{
    // Column mode uses the rectangular variant of the command. Line mode then widens the result to
    // whole lines.
    m_editor->SendScintilla(m_mode == SelectionMode::Column ? columnCommand : streamCommand);
    if (m_mode == SelectionMode::Line)
        widenToLines();
}

void SynEditCommands::widenToLines()
{
    // The direction of the selection is kept: the anchor stays at the far end of its own line.
    const long a = anchor(), c = caret();
    const long lastLine = m_editor->SendScintilla(S::SCI_GETLINECOUNT) - 1;
    const auto lineStart = [this](long line) {
        return m_editor->SendScintilla(S::SCI_POSITIONFROMLINE, line);
    };
    const auto lineAfter = [&](long line) {
        return line < lastLine ? lineStart(line + 1)
                               : m_editor->SendScintilla(S::SCI_GETLINEENDPOSITION, line);
    };
    if (c >= a)
        m_editor->SendScintilla(S::SCI_SETSEL, lineStart(lineOf(a)), lineAfter(lineOf(c)));
    else
        m_editor->SendScintilla(S::SCI_SETSEL, lineAfter(lineOf(a)), lineStart(lineOf(c)));
}

void SynEditCommands::pageTop(bool extendSelection)
{
    // Visible lines are turned into document lines, so hidden fold lines are skipped.
    const long visible = m_editor->SendScintilla(S::SCI_GETFIRSTVISIBLELINE);
    caretToLine(m_editor->SendScintilla(S::SCI_DOCLINEFROMVISIBLE, visible), extendSelection);
}

void SynEditCommands::pageBottom(bool extendSelection)
{
    // The last line on screen; the max keeps a zero-height view at the first line.
    const long visible = m_editor->SendScintilla(S::SCI_GETFIRSTVISIBLELINE) +
                         std::max(m_editor->SendScintilla(S::SCI_LINESONSCREEN) - 1, 0L);
    const long lastLine = m_editor->SendScintilla(S::SCI_GETLINECOUNT) - 1;
    // The view can show space below the text, so the line is clamped to the document's last line.
    caretToLine(std::min(m_editor->SendScintilla(S::SCI_DOCLINEFROMVISIBLE, visible), lastLine), extendSelection);
}

void SynEditCommands::editorEdge(bool top)
{
    // Column mode never gets to extend, so its column command argument of 0 is never sent.
    if (m_mode == SelectionMode::Column)
        return columnTo(top ? 0 : int(m_editor->SendScintilla(S::SCI_GETLINECOUNT) - 1));
    extend(top ? S::SCI_DOCUMENTSTARTEXTEND : S::SCI_DOCUMENTENDEXTEND, 0);
}

// A selection made on the way takes the chosen mode: a column block, or whole lines.
void SynEditCommands::caretToLine(long line, bool extendSelection)
{
    if (extendSelection && m_mode == SelectionMode::Column)
        return columnTo(int(line));
    // The caret keeps its column, clamped to the target line's length.
    const long pos = positionAt(line, column(caret()));
    // SCI_SETCURRENTPOS moves the caret but leaves the anchor; SCI_SETEMPTYSELECTION collapses
    // onto the new position.
    m_editor->SendScintilla(extendSelection ? S::SCI_SETCURRENTPOS : S::SCI_SETEMPTYSELECTION, pos);
    m_editor->SendScintilla(S::SCI_CHOOSECARETX);
    if (extendSelection && m_mode == SelectionMode::Line)
        widenToLines();
}

void SynEditCommands::columnTo(int line)
{
    // An existing rectangle keeps its corner. A stream selection's anchor becomes the corner of
    // the new rectangle.
    const bool rectangular = m_editor->SendScintilla(S::SCI_GETSELECTIONMODE) == S::SC_SEL_RECTANGLE;
    const long from = rectangular ? m_editor->SendScintilla(S::SCI_GETRECTANGULARSELECTIONANCHOR) : anchor();
    const long target = positionAt(line, column(caret()));
    // Setting the caret resets the anchor, so the anchor goes back in second.
    m_editor->SendScintilla(S::SCI_SETRECTANGULARSELECTIONCARET, target);
    m_editor->SendScintilla(S::SCI_SETRECTANGULARSELECTIONANCHOR, from);
    // The caret is set directly, so scrolling to it is done here.
    m_editor->SendScintilla(S::SCI_SCROLLCARET);
}

void SynEditCommands::columnToPageTop()
{
    columnTo(int(m_editor->SendScintilla(S::SCI_DOCLINEFROMVISIBLE,
                                         m_editor->SendScintilla(S::SCI_GETFIRSTVISIBLELINE))));
}

void SynEditCommands::columnToPageBottom()
{
    const long visible = m_editor->SendScintilla(S::SCI_GETFIRSTVISIBLELINE) +
                         std::max(m_editor->SendScintilla(S::SCI_LINESONSCREEN) - 1, 0L);
    const long lastLine = m_editor->SendScintilla(S::SCI_GETLINECOUNT) - 1;
    // Clamped as in pageBottom for space shown below the last line.
    columnTo(int(std::min(m_editor->SendScintilla(S::SCI_DOCLINEFROMVISIBLE, visible), lastLine)));
}

void SynEditCommands::toggleOverwrite()
{
    m_editor->SendScintilla(S::SCI_EDITTOGGLEOVERTYPE);
    const bool overwrite = m_editor->SendScintilla(S::SCI_GETOVERTYPE);
    // A block caret shows overtype mode and a line caret shows insert mode.
    m_editor->SendScintilla(S::SCI_SETCARETSTYLE, overwrite ? S::CARETSTYLE_BLOCK : S::CARETSTYLE_LINE);
}

void SynEditCommands::insertLine()
{
    const long pos = caret();
    // Text inserted at the caret does not carry the caret with it. The caret stays put and the
    // text after it moves to a new line.
    m_editor->SendScintilla(S::SCI_INSERTTEXT, pos, "\n");
}

// columns may be negative; indentation never goes below 0, so indent 2 with columns -4 gives 0.
// All lines change in one undo step.
void SynEditCommands::blockIndent(int columns)
{
    const long start = m_editor->SendScintilla(S::SCI_GETSELECTIONSTART);
    const long end = m_editor->SendScintilla(S::SCI_GETSELECTIONEND);
    const long first = lineOf(start);
    long last = lineOf(end);
    // A selection that ends at the start of a line leaves that line alone.
    if (last > first && m_editor->SendScintilla(S::SCI_POSITIONFROMLINE, last) == end)
        --last;
    m_editor->SendScintilla(S::SCI_BEGINUNDOACTION);
    for (long line = first; line <= last; ++line) {
        const long indent = m_editor->SendScintilla(S::SCI_GETLINEINDENTATION, line);
        m_editor->SendScintilla(S::SCI_SETLINEINDENTATION, line, std::max(indent + columns, 0L));
    }
    m_editor->SendScintilla(S::SCI_ENDUNDOACTION);
}

void SynEditCommands::smartTab()
{
    const long pos = caret();
    const long line = lineOf(pos);
    const long virtualSpace = m_editor->SendScintilla(S::SCI_GETSELECTIONNCARETVIRTUALSPACE, 0L);
    // Virtual space is added so a caret past the line's end is measured where it appears.
    const long col = column(pos) + virtualSpace;
    QByteArray above;
    // Searches up to kSmartTabReach lines above for one that is not blank, reading at most 4096
    // bytes of each. If none is found, the text passed on is blank.
    for (long l = line - 1; l >= 0 && l >= line - kSmartTabReach; --l) {
        const long from = m_editor->SendScintilla(S::SCI_POSITIONFROMLINE, l);
        const long to = m_editor->SendScintilla(S::SCI_GETLINEENDPOSITION, l);
        above = m_editor->bytesBetween(from, std::min(to, from + 4096));
        if (!above.trimmed().isEmpty())
            break;
    }
    const int tabWidth = int(m_editor->SendScintilla(S::SCI_GETTABWIDTH));
    const long target = SmartTab::targetColumn(above, int(col), tabWidth);
    // Spaces from the real end of text, so a caret in virtual space gets its gap filled too.
    m_editor->SendScintilla(S::SCI_BEGINUNDOACTION);
    // A selection is removed first, inside the same undo step.
    if (m_editor->SendScintilla(S::SCI_GETSELECTIONEMPTY) == 0)
        m_editor->SendScintilla(S::SCI_REPLACESEL, "");
    const long at = caret();
    // Measured from the real column at the caret. With text ending at column 4, a caret shown at
    // column 10 and a target of 12, eight spaces go in.
    const QByteArray spaces(target - column(at), ' ');
    m_editor->SendScintilla(S::SCI_INSERTTEXT, at, spaces.constData());
    // SCI_GOTOPOS puts the caret after the spaces and drops any virtual space.
    m_editor->SendScintilla(S::SCI_GOTOPOS, long(at + spaces.size()));
    m_editor->SendScintilla(S::SCI_ENDUNDOACTION);
    m_editor->SendScintilla(S::SCI_CHOOSECARETX);
}

void SynEditCommands::styleAll()
{
    // Styles the whole document. Each fold command calls it first, so fold levels are read only
    // after every line is styled.
    m_editor->highlighter().ensureStyled(0, m_editor->SendScintilla(S::SCI_GETLENGTH));
}

// A bracket right of the caret sends it before its match, one left of the caret after it, so
// the command twice comes back.
void SynEditCommands::matchBracket()
{
    const long pos = caret();
    long target = SynBracketHighlight::match(m_editor, pos);
    if (target < 0) {
        // With no bracket right of the caret, the one left of it is tried. For "(a)" with the
        // caret at 3, the match is 0 and the caret lands at 1, just after the "(".
        target = SynBracketHighlight::match(m_editor, pos - 1);
        if (target >= 0)
            ++target;
    }
    if (target < 0)
        return;
    m_editor->SendScintilla(S::SCI_GOTOPOS, target);
    m_editor->SendScintilla(S::SCI_CHOOSECARETX);
}

void SynEditCommands::defineBookmark(int n)
{
    // A bit per bookmark number records glyphs already made, so each one is drawn once. n is used
    // as a bit of an int.
    if (m_bookmarksDefined & (1 << n))
        return;
    // A 16-pixel pale box holding the bookmark's digit, on a transparent ground.
    QImage glyph(16, 16, QImage::Format_ARGB32_Premultiplied);
    glyph.fill(Qt::transparent);
    QPainter painter(&glyph);
    painter.setPen(Qt::black);
    painter.setBrush(QColor(0xFF, 0xFF, 0xE0));
    painter.drawRect(1, 1, 13, 13);
    painter.drawText(QRect(1, 1, 14, 14), Qt::AlignCenter, QString::number(n));
    painter.end();
    m_editor->markerDefine(glyph, n);
    m_bookmarksDefined |= 1 << n;
}

void SynEditCommands::setMarker(int n)
{
    const long pos = caret();
    const long line = lineOf(pos);
    // The same key on the bookmark's own line takes it away.
    if (m_editor->SendScintilla(S::SCI_MARKERGET, line) & (1 << n)) {
        m_editor->SendScintilla(S::SCI_MARKERDELETE, line, n);
        return;
    }
    defineBookmark(n);
    // A bookmark sits on one line only, so it is cleared everywhere before being placed. Its
    // column is kept for gotoMarker.
    m_editor->SendScintilla(S::SCI_MARKERDELETEALL, n);
    m_editor->SendScintilla(S::SCI_MARKERADD, line, n);
    m_markerColumn[n] = column(pos);
}

void SynEditCommands::gotoMarker(int n)
{
    const long line = m_editor->SendScintilla(S::SCI_MARKERNEXT, 0L, 1L << n);
    if (line < 0)
        return;
    // The column saved with the bookmark, clamped if the line has since grown shorter.
    m_editor->SendScintilla(S::SCI_GOTOPOS, positionAt(line, m_markerColumn[n]));
    m_editor->SendScintilla(S::SCI_CHOOSECARETX);
}

void SynEditCommands::foldLevel(int level)
{
    styleAll();
    // Everything is opened first, so each level starts from the same state; level 0 leaves it
    // open.
    m_editor->SendScintilla(S::SCI_FOLDALL, S::SC_FOLDACTION_EXPAND);
    if (level == 0)
        return;
    const long lines = m_editor->SendScintilla(S::SCI_GETLINECOUNT);
    for (long line = 0; line < lines; ++line) {
        const long fold = m_editor->SendScintilla(S::SCI_GETFOLDLEVEL, line);
        // A header at the top has depth 0. Level 1 closes every header, and level 2 closes headers
        // at depth 1 and deeper, leaving the top ones open.
        const long depth = (fold & S::SC_FOLDLEVELNUMBERMASK) - S::SC_FOLDLEVELBASE;
        if ((fold & S::SC_FOLDLEVELHEADERFLAG) && depth >= level - 1)
            m_editor->SendScintilla(S::SCI_FOLDLINE, line, S::SC_FOLDACTION_CONTRACT);
    }
}

void SynEditCommands::foldCurrent(bool fold)
{
    styleAll();
    long header = lineOf(caret());
    if (!(m_editor->SendScintilla(S::SCI_GETFOLDLEVEL, header) & S::SC_FOLDLEVELHEADERFLAG))
        header = m_editor->SendScintilla(S::SCI_GETFOLDPARENT, header);
    if (header < 0)
        return;
    m_editor->SendScintilla(S::SCI_FOLDLINE, header,
                            fold ? S::SC_FOLDACTION_CONTRACT : S::SC_FOLDACTION_EXPAND);
    // Folding hides the caret's line, so the caret moves to the header that stays shown.
    if (fold)
        m_editor->SendScintilla(S::SCI_GOTOLINE, header);
}

void SynEditCommands::toggleMarkup()
{
    m_markup = !m_markup;
    if (m_markup) {
        // The indicator's look is set each time markup is turned on.
        m_editor->SendScintilla(S::SCI_INDICSETSTYLE, kMarkupIndicator, S::INDIC_ROUNDBOX);
        m_editor->SendScintilla(S::SCI_INDICSETFORE, kMarkupIndicator, QColor(0x80, 0x80, 0x80));
        refreshMarkup();
    } else {
        m_editor->SendScintilla(S::SCI_SETINDICATORCURRENT, kMarkupIndicator);
        // Only the range marked last is cleared, so turning markup off costs one range.
        m_editor->SendScintilla(S::SCI_INDICATORCLEARRANGE, m_markedFrom, m_markedTo - m_markedFrom);
        m_markedFrom = m_markedTo = 0;
    }
}

// Marks the caret word's occurrences on the lines shown; what is off screen costs nothing.
void SynEditCommands::refreshMarkup()
{
    // The previous marks are cleared first, using the range stored by the last run.
    m_editor->SendScintilla(S::SCI_SETINDICATORCURRENT, kMarkupIndicator);
    m_editor->SendScintilla(S::SCI_INDICATORCLEARRANGE, m_markedFrom, m_markedTo - m_markedFrom);
    const long pos = caret();
    const long line = lineOf(pos);
    const long lineStart = m_editor->SendScintilla(S::SCI_POSITIONFROMLINE, line);
    const long lineEnd = m_editor->SendScintilla(S::SCI_GETLINEENDPOSITION, line);
    // Up to 256 bytes on each side of the caret, within its line, make up the identifier around
    // it.
    const QByteArray before = m_editor->bytesBetween(std::max(lineStart, pos - 256), pos);
    const QByteArray after = m_editor->bytesBetween(pos, std::min(lineEnd, pos + 256));
    const QByteArray word = before.right(CompletionRules::identifierTailLength(before)) +
                            after.left(CompletionRules::identifierHeadLength(after));
    m_markedFrom = m_markedTo = 0;
    if (word.isEmpty())
        return;
    const long firstVisible = m_editor->SendScintilla(S::SCI_DOCLINEFROMVISIBLE,
                                                      m_editor->SendScintilla(S::SCI_GETFIRSTVISIBLELINE));
    // One line past the last full one shown, so a partly shown line at the bottom is marked too.
    const long lastVisible = m_editor->SendScintilla(S::SCI_DOCLINEFROMVISIBLE,
                                                     m_editor->SendScintilla(S::SCI_GETFIRSTVISIBLELINE) +
                                                         m_editor->SendScintilla(S::SCI_LINESONSCREEN));
    const long from = m_editor->SendScintilla(S::SCI_POSITIONFROMLINE, firstVisible);
    const long to = m_editor->SendScintilla(S::SCI_GETLINEENDPOSITION, lastVisible);
    // Case-sensitive, whole-word search, so "i" does not mark the "i" inside "int".
    m_editor->SendScintilla(S::SCI_SETSEARCHFLAGS, S::SCFIND_MATCHCASE | S::SCFIND_WHOLEWORD);
    long start = from;
    while (start < to) {
        // A match moves the target onto itself, so the range is set again before each search.
        m_editor->SendScintilla(S::SCI_SETTARGETRANGE, start, to);
        const long found = m_editor->SendScintilla(S::SCI_SEARCHINTARGET, word.size(), word.constData());
        if (found < 0)
            break;
        m_editor->SendScintilla(S::SCI_INDICATORFILLRANGE, found, word.size());
        // The next search starts just past this match.
        start = found + word.size();
    }
    // Stored so the next refresh or toggle clears exactly this range.
    m_markedFrom = from;
    m_markedTo = to;
}
