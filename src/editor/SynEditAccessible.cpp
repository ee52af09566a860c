// The editor's accessible text: offsets through Scintilla's line character index, never counted from the
// start.
#include "editor/SynEditAccessible.h"

#include "documents/Utf8.h"
#include "editor/SynEdit.h"

#include <QTextBoundaryFinder>

using S = QsciScintillaBase;

namespace {

// Offsets count code points, so a character outside the Basic Multilingual Plane is one offset
// here but two UTF-16 units in a QString. Every index call below uses this kind.
constexpr long kUtf32 = S::SC_LINECHARACTERINDEX_UTF32;

// Index in text (UTF-16) of the character at code point count.
qsizetype utf16Index(const QString &text, qsizetype count)
{
    // Steps over count code points, taking two units for a surrogate pair. For "a😀b" and count 2
    // it returns 3. A count past the text stops at its size, and a lone high surrogate at the end
    // counts as one unit.
    qsizetype i = 0;
    for (; i < text.size() && count > 0; --count)
        i += text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
    return i;
}

// Does the reverse of utf16Index. It counts code points in the first utf16 units, and a pair that
// the bound splits counts whole: "a😀b" with utf16 3 gives 2.
qsizetype codePoints(const QString &text, qsizetype utf16)
{
    qsizetype count = 0;
    for (qsizetype i = 0; i < utf16 && i < text.size(); ++count)
        i += text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
    return count;
}

// unitAt handles characters, lines, paragraphs and NoBoundary itself, so only words and sentences
// need the finder. Any other kind falls back to grapheme clusters.
QTextBoundaryFinder::BoundaryType finderType(QAccessible::TextBoundaryType type)
{
    switch (type) {
    case QAccessible::WordBoundary:
        return QTextBoundaryFinder::Word;
    case QAccessible::SentenceBoundary:
        return QTextBoundaryFinder::Sentence;
    default:
        return QTextBoundaryFinder::Grapheme;
    }
}

} // namespace

// --- offsets ---

void SynEditOffsets::allocate() const
{
    // Asks Scintilla for the UTF-32 line index that lineStart, lineOf and the index calls read.
    // The constructor of SynEditAccessible and every event handler make sure it exists before any
    // offset is computed.
    m_editor->SendScintilla(S::SCI_ALLOCATELINECHARACTERINDEX, kUtf32);
}

// The character offset at which the line begins, read straight from the index.
int SynEditOffsets::lineStart(long line) const
{
    return int(m_editor->SendScintilla(S::SCI_INDEXPOSITIONFROMLINE, line, kUtf32));
}

// The offset where the last line starts, plus the characters counted in that line alone, so the
// cost does not grow with the document.
int SynEditOffsets::characterCount() const
{
    const long last = m_editor->SendScintilla(S::SCI_GETLINECOUNT) - 1;
    return lineStart(last) +
           int(m_editor->SendScintilla(S::SCI_COUNTCHARACTERS,
                                       m_editor->SendScintilla(S::SCI_POSITIONFROMLINE, last),
                                       m_editor->SendScintilla(S::SCI_GETLENGTH)));
}

int SynEditOffsets::offsetOf(long position) const
{
    const long line = m_editor->SendScintilla(S::SCI_LINEFROMPOSITION, position);
    const long start = m_editor->SendScintilla(S::SCI_POSITIONFROMLINE, line);
    return lineStart(line) + int(m_editor->SendScintilla(S::SCI_COUNTCHARACTERS, start, position));
}

long SynEditOffsets::lineOf(int offset) const
{
    // A negative offset is read as 0.
    return m_editor->SendScintilla(S::SCI_LINEFROMINDEXPOSITION, long(std::max(offset, 0)), kUtf32);
}

long SynEditOffsets::positionOf(int offset) const
{
    // Zero and negative offsets are the start of the document.
    if (offset <= 0)
        return 0;
    const long line = lineOf(offset);
    const long start = m_editor->SendScintilla(S::SCI_POSITIONFROMLINE, line);
    // The line's byte range includes its line end; the last line has none after it, so it runs to
    // the document length.
    const long end = line + 1 < m_editor->SendScintilla(S::SCI_GETLINECOUNT)
                         ? m_editor->SendScintilla(S::SCI_POSITIONFROMLINE, line + 1)
                         : m_editor->SendScintilla(S::SCI_GETLENGTH);
    // Walks the line's characters as the index counts them.
    const QByteArray bytes = m_editor->bytesBetween(start, end);
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.constData());
    qsizetype at = 0;
    // An offset past the line's characters stops at the line's end, because the walk ends at the
    // last byte.
    for (int left = offset - lineStart(line); left > 0 && at < bytes.size(); --left)
        at += Utf8::characterLength(p + at, bytes.size() - at);
    return start + long(at);
}

QString SynEditOffsets::text(long from, long to) const
{
    return Utf8::decodeCharacters(m_editor->bytesBetween(from, to));
}

// --- the accessible object ---

static QAccessibleInterface *editorAccessible(const QString &, QObject *object)
{
    // Any other object gets null, so Qt goes on to the next factory.
    if (auto *editor = qobject_cast<SynEdit *>(object))
        return new SynEditAccessible(editor);
    return nullptr;
}

void SynEditAccessible::install()
{
    // Factories are asked newest first, so this one comes before QScintilla's, which counts
    // every offset from the start of the document.
    static const bool installed = [] {
        QAccessible::installFactory(editorAccessible);
        return true;
    }();
    (void)installed;
}

SynEditAccessible::SynEditAccessible(SynEdit *editor)
    : QAccessibleWidget(editor, QAccessible::EditableText), m_offsets(editor)
{
    // Each new interface asks for the index, so offsets work from the first query.
    m_offsets.allocate();
}

SynEdit *SynEditAccessible::editor() const
{
    return static_cast<SynEdit *>(widget());
}

void *SynEditAccessible::interface_cast(QAccessible::InterfaceType type)
{
    // Both text interfaces are bases of this object; every other kind is left to
    // QAccessibleWidget.
    if (type == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface *>(this);
    if (type == QAccessible::EditableTextInterface)
        return static_cast<QAccessibleEditableTextInterface *>(this);
    return QAccessibleWidget::interface_cast(type);
}

QAccessible::State SynEditAccessible::state() const
{
    QAccessible::State s = QAccessibleWidget::state();
    s.multiLine = true;
    s.selectableText = true;
    s.focusable = true;
    // Read-only is checked on each call, so the state follows the editor when it is switched.
    s.readOnly = editor()->isReadOnly();
    s.editable = !s.readOnly;
    return s;
}

void SynEditAccessible::selection(int selectionIndex, int *startOffset, int *endOffset) const
{
    *startOffset = *endOffset = 0;
    // Only index 0 exists, and only while the selection is not empty. Any other request leaves
    // both offsets at 0.
    if (selectionIndex != 0 || selectionCount() == 0)
        return;
    *startOffset = m_offsets.offsetOf(editor()->SendScintilla(S::SCI_GETSELECTIONSTART));
    *endOffset = m_offsets.offsetOf(editor()->SendScintilla(S::SCI_GETSELECTIONEND));
}

int SynEditAccessible::selectionCount() const
{
    return editor()->SendScintilla(S::SCI_GETSELECTIONEMPTY) ? 0 : 1;
}

void SynEditAccessible::addSelection(int startOffset, int endOffset)
{
    // Only one selection is offered, so adding one replaces it.
    setSelection(0, startOffset, endOffset);
}

void SynEditAccessible::removeSelection(int selectionIndex)
{
    if (selectionIndex == 0)
        editor()->SendScintilla(S::SCI_SETEMPTYSELECTION, editor()->SendScintilla(S::SCI_GETCURRENTPOS));
}

void SynEditAccessible::setSelection(int selectionIndex, int startOffset, int endOffset)
{
    if (selectionIndex != 0)
        return;
    // The anchor goes at the start offset and the caret at the end offset. SCI_CHOOSECARETX then
    // makes later up and down moves keep the caret's new column.
    editor()->SendScintilla(S::SCI_SETSEL, m_offsets.positionOf(startOffset),
                            m_offsets.positionOf(endOffset));
    editor()->SendScintilla(S::SCI_CHOOSECARETX);
}

int SynEditAccessible::cursorPosition() const
{
    return m_offsets.offsetOf(editor()->SendScintilla(S::SCI_GETCURRENTPOS));
}

void SynEditAccessible::setCursorPosition(int position)
{
    editor()->SendScintilla(S::SCI_GOTOPOS, m_offsets.positionOf(position));
    editor()->SendScintilla(S::SCI_CHOOSECARETX);
}

QString SynEditAccessible::text(int startOffset, int endOffset) const
{
    // A negative end means the end of the text. Empty or reversed ranges give an empty string.
    if (endOffset < 0)
        endOffset = characterCount();
    if (endOffset <= startOffset)
        return {};
    return m_offsets.text(m_offsets.positionOf(startOffset), m_offsets.positionOf(endOffset));
}

int SynEditAccessible::characterCount() const
{
    return m_offsets.characterCount();
}

// A line is the unit for lines and paragraphs, and holds its line end; characters, words and
// sentences are found inside the line.
void SynEditAccessible::unitAt(int offset, QAccessible::TextBoundaryType type, int *start, int *end) const
{
    // Every unit is found from one line's start and end offsets plus that line's text.
    const int count = characterCount();
    if (type == QAccessible::NoBoundary) {
        *start = 0;
        *end = count;
        return;
    }
    // Offsets outside the text are clamped, so a CharBoundary at count gives the empty range
    // [count, count).
    offset = std::clamp(offset, 0, count);
    const long line = m_offsets.lineOf(offset);
    const int lineStart = m_offsets.lineStart(line);
    const bool lastLine = line + 1 >= editor()->SendScintilla(S::SCI_GETLINECOUNT);
    const int nextLine = lastLine ? count : m_offsets.lineStart(line + 1);
    if (type == QAccessible::LineBoundary || type == QAccessible::ParagraphBoundary) {
        *start = lineStart;
        *end = nextLine;
        return;
    }
    if (type == QAccessible::CharBoundary) {
        *start = offset;
        *end = std::min(offset + 1, count);
        return;
    }
    const long from = editor()->SendScintilla(S::SCI_POSITIONFROMLINE, line);
    // The line's text, line end included, is all the finder sees, so a word or sentence never
    // crosses a line.
    const QString lineText = m_offsets.text(from, m_offsets.positionOf(nextLine));
    QTextBoundaryFinder finder(finderType(type), lineText);
    // The finder works in UTF-16, so the character offset within the line is converted to a UTF-16
    // index first.
    finder.setPosition(utf16Index(lineText, offset - lineStart));
    // Inside a unit, the previous boundary starts it. For "int x;" at offset 1 the range is [0, 3)
    // from lineStart.
    qsizetype a = finder.isAtBoundary() ? finder.position() : finder.toPreviousBoundary();
    qsizetype b = finder.toNextBoundary();
    // The finder returns -1 when there is no boundary on that side; the line's edges stand in for
    // it.
    if (a < 0)
        a = 0;
    if (b < 0)
        b = lineText.size();
    *start = lineStart + int(codePoints(lineText, a));
    *end = lineStart + int(codePoints(lineText, b));
}

QString SynEditAccessible::textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                        int *startOffset, int *endOffset) const
{
    unitAt(offset, boundaryType, startOffset, endOffset);
    return text(*startOffset, *endOffset);
}

QString SynEditAccessible::textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                            int *startOffset, int *endOffset) const
{
    int start = 0, end = 0;
    unitAt(offset, boundaryType, &start, &end);
    // There is nothing before offset 0 or before a NoBoundary unit. Both offsets are then reported
    // as 0.
    if (start <= 0 || boundaryType == QAccessible::NoBoundary) {
        *startOffset = *endOffset = 0;
        return {};
    }
    // The unit that holds the character just before this one's start.
    return textAtOffset(start - 1, boundaryType, startOffset, endOffset);
}

QString SynEditAccessible::textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                           int *startOffset, int *endOffset) const
{
    int start = 0, end = 0;
    unitAt(offset, boundaryType, &start, &end);
    const int count = characterCount();
    // At the end of the text both offsets are count and the text is empty.
    if (end >= count || boundaryType == QAccessible::NoBoundary) {
        *startOffset = *endOffset = count;
        return {};
    }
    return textAtOffset(end, boundaryType, startOffset, endOffset);
}

QRect SynEditAccessible::characterRect(int offset) const
{
    const long pos = m_offsets.positionOf(offset);
    // Steps over one whole character, however many bytes it takes.
    const long next = editor()->SendScintilla(S::SCI_POSITIONAFTER, pos);
    const int x = int(editor()->SendScintilla(S::SCI_POINTXFROMPOSITION, 0UL, pos));
    const int y = int(editor()->SendScintilla(S::SCI_POINTYFROMPOSITION, 0UL, pos));
    const long line = editor()->SendScintilla(S::SCI_LINEFROMPOSITION, pos);
    int width = int(editor()->SendScintilla(S::SCI_POINTXFROMPOSITION, 0UL, next)) - x;
    // A line end or the end of the text: as wide as a space.
    if (width <= 0 || editor()->SendScintilla(S::SCI_LINEFROMPOSITION, next) != line)
        width = int(editor()->SendScintilla(S::SCI_TEXTWIDTH, long(S::STYLE_DEFAULT), " "));
    const int height = int(editor()->SendScintilla(S::SCI_TEXTHEIGHT, line));
    // Scintilla gives viewport coordinates; the accessibility API wants global ones.
    return QRect(editor()->viewport()->mapToGlobal(QPoint(x, y)), QSize(width, height));
}

int SynEditAccessible::offsetAtPoint(const QPoint &point) const
{
    const QPoint local = editor()->viewport()->mapFromGlobal(point);
    // Scintilla returns -1 when the point is not close to a character, and that -1 is passed on.
    const long pos =
        editor()->SendScintilla(S::SCI_CHARPOSITIONFROMPOINTCLOSE, long(local.x()), long(local.y()));
    return pos < 0 ? -1 : m_offsets.offsetOf(pos);
}

void SynEditAccessible::scrollToSubstring(int startIndex, int endIndex)
{
    // SCI_SCROLLRANGE keeps its second argument in view first, so the start of the range wins when
    // both ends do not fit.
    editor()->SendScintilla(S::SCI_SCROLLRANGE, m_offsets.positionOf(endIndex),
                            m_offsets.positionOf(startIndex));
}

// No attributes are offered; the run they would cover is the offset's line.
QString SynEditAccessible::attributes(int offset, int *startOffset, int *endOffset) const
{
    // The offsets are still filled in, so a client stepping through runs moves a line at a time.
    unitAt(offset, QAccessible::LineBoundary, startOffset, endOffset);
    return {};
}

void SynEditAccessible::deleteText(int startOffset, int endOffset)
{
    // Deleting, inserting and replacing all go through replaceRange.
    replaceRange(startOffset, endOffset, {});
}

void SynEditAccessible::insertText(int offset, const QString &text)
{
    replaceRange(offset, offset, text);
}

void SynEditAccessible::replaceText(int startOffset, int endOffset, const QString &text)
{
    replaceRange(startOffset, endOffset, text);
}

// One undo step, as if typed; a read-only editor refuses.
void SynEditAccessible::replaceRange(int startOffset, int endOffset, const QString &text)
{
    // A read-only editor leaves the text unchanged and reports nothing.
    if (editor()->isReadOnly())
        return;
    const long from = m_offsets.positionOf(startOffset);
    // A reversed range becomes an insertion at the start offset.
    const long to = std::max(from, m_offsets.positionOf(endOffset));
    // SCI_REPLACETARGET is given the UTF-8 byte count, not the character count.
    const QByteArray bytes = text.toUtf8();
    // Grouping makes the replacement one undo step even though it is a target set and a replace.
    editor()->SendScintilla(S::SCI_BEGINUNDOACTION);
    editor()->SendScintilla(S::SCI_SETTARGETRANGE, from, to);
    editor()->SendScintilla(S::SCI_REPLACETARGET, bytes.size(), bytes.constData());
    editor()->SendScintilla(S::SCI_ENDUNDOACTION);
}

// --- events ---

SynEditAccessibleEvents::SynEditAccessibleEvents(SynEdit *editor)
    : QObject(editor), m_editor(editor), m_offsets(editor)
{
    connect(editor, &S::SCN_MODIFIED, this,
            [this](int position, int type, const char *text, int length, int, int, int, int, int, int) {
                onModified(position, type, text, length);
            });
    connect(editor, &S::SCN_UPDATEUI, this, &SynEditAccessibleEvents::onUpdated);
}

// Scintilla reports a change just before making it. A removal is announced then, with the text
// still there; an insertion, whose text is not passed along, once it is in the document (before
// the next change, before painting, or when control returns to the event loop). A client hears
// of either only once control is back in the event loop.
void SynEditAccessibleEvents::onModified(int position, int type, const char *, int length)
{
    // Only the before-notifications are used. Nothing is computed while no client listens.
    if (!(type & (S::SC_MOD_BEFOREINSERT | S::SC_MOD_BEFOREDELETE)) || !QAccessible::isActive())
        return;
    // While the editor is being destroyed, its base classes may still report; nobody can read it then.
    if (!qobject_cast<SynEdit *>(m_editor))
        return;
    // A pending insertion is announced before this change, so events arrive in order. Its text is
    // also read before this change can move it.
    flushInsertion();
    // Creating the interface allocates the line index before any offset is asked for.
    QAccessible::queryAccessibleInterface(m_editor);
    // Computed before the change, while the position still means what Scintilla reported.
    const int offset = m_offsets.offsetOf(position);
    if (type & S::SC_MOD_BEFOREDELETE) {
        // A removal's text is read now, before it is gone. A removal over the limit is sent
        // without text.
        const QString removed =
            length <= kEventTextLimit ? m_offsets.text(position, position + length) : QString();
        QAccessibleTextRemoveEvent event(m_editor, offset, removed);
        QAccessible::updateAccessibility(&event);
        return;
    }
    // The insertion's text is not in the document yet, so only where and how much is kept. An
    // offset of -1 means nothing is pending.
    m_insertion = {position, length, offset};
    // The queued call is the latest moment for the announcement. If an earlier flush has already
    // sent it, this one finds nothing pending.
    QMetaObject::invokeMethod(this, &SynEditAccessibleEvents::flushInsertion, Qt::QueuedConnection);
}

void SynEditAccessibleEvents::flushInsertion()
{
    // An offset of -1 means nothing is pending, so repeated flushes send one event per insertion.
    if (m_insertion.offset < 0)
        return;
    // The pending record is cleared before the event goes out, so a re-entrant flush cannot send
    // it twice.
    const Insertion done = std::exchange(m_insertion, {});
    const QString inserted = done.length <= kEventTextLimit
                                 ? m_offsets.text(done.position, done.position + done.length)
                                 : QString();
    QAccessibleTextInsertEvent event(m_editor, done.offset, inserted);
    QAccessible::updateAccessibility(&event);
}

// Caret moves and selections, as Scintilla reports them once the change is on its way to the screen.
void SynEditAccessibleEvents::onUpdated(int updated)
{
    // An insertion waiting to be announced goes out before the caret and selection events that
    // follow it.
    flushInsertion();
    if (!(updated & (S::SC_UPDATE_SELECTION | S::SC_UPDATE_CONTENT)) || !QAccessible::isActive())
        return;
    QAccessible::queryAccessibleInterface(m_editor);
    // The caret is compared as a character offset and the anchor as a byte position; each is
    // compared only with its own kind.
    const int caret = m_offsets.offsetOf(m_editor->SendScintilla(S::SCI_GETCURRENTPOS));
    const long anchor = m_editor->SendScintilla(S::SCI_GETANCHOR);
    const bool moved = caret != m_caret || anchor != m_anchor;
    if (caret != m_caret) {
        QAccessibleTextCursorEvent event(m_editor, caret);
        QAccessible::updateAccessibility(&event);
    }
    m_caret = caret;
    m_anchor = anchor;
    // A selection is announced while it grows or shrinks, and once more when it goes.
    const bool selected = !m_editor->SendScintilla(S::SCI_GETSELECTIONEMPTY);
    // A move while a selection exists, or just after one existed, is announced. When [3, 7)
    // collapses with the caret at 7, a last event for [7, 7) tells the client the selection is
    // gone.
    if (moved && (selected || m_selected)) {
        const int anchorOffset = m_offsets.offsetOf(anchor);
        QAccessibleTextSelectionEvent event(m_editor, std::min(anchorOffset, caret),
                                            std::max(anchorOffset, caret));
        QAccessible::updateAccessibility(&event);
    }
    m_selected = selected;
}
