// Set-up of the source editor (font, options, gutter, highlighter, keys) and its key and mouse handling.
#include "editor/SynEdit.h"

#include "editor/SynBracketHighlight.h"
#include "editor/SynChangeBar.h"
#include "editor/SynCompletion.h"
#include "editor/SynCppSyn.h"
#include "editor/SynEditAccessible.h"
#include "editor/SynEditCommands.h"
#include "editor/SynEditLines.h"

#include <Qsci/qscicommandset.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QFontDatabase>
#include <QFontInfo>
#include <QMenu>
#include <QScopedValueRollback>

using S = QsciScintillaBase;

namespace {
// Gutter parts from left to right.
enum GutterPart {
    GutterBookmarks,
    GutterNumbers,
    GutterChanges,
    GutterLine,
    GutterGap,
    GutterFolds,
    GutterParts
};
constexpr int kBookmarkWidth = 24;
constexpr int kChangeWidth = 4;
constexpr int kFoldWidth = 10;
constexpr int kMinDigits = 2;
constexpr int kNumberPad = 3;
const QColor kGray(0x80, 0x80, 0x80);
} // namespace

SynEdit::SynEdit(QWidget *parent)
    : QsciScintilla(parent), m_lines(new SynEditLines(this)), m_completion(new SynCompletion(this)),
      m_changeBar(new SynChangeBar(this)), m_commands(new SynEditCommands(this)),
      m_brackets(new SynBracketHighlight(this))
{
    setObjectName(QStringLiteral("SynEdit1"));
    m_lines->setChangeBar(m_changeBar);
    connect(m_lines, &SynEditLines::reloaded, this, [this] {
        m_editedLines.clear();
        m_insertLine = -1;
        updateNumberWidth();
    });
    configureFont();
    configureOptions();
    configureHighlighter();
    configureGutter();
    replaceKeyMap();
    bindKeys();
    connect(this, &S::SCN_MODIFIED, this,
            [this](int position, int type, const char *, int length, int, int, int, int, int, int) {
                onModified(position, type, length);
            });
    reportChanges();
}

// QScintilla answers every insertion and deletion it is told of with an accessibility event whose
// character offset it counts from the start of the document: a 50 MB file then takes a quarter
// second per key. Changes are therefore reported to us only before they happen, which QScintilla
// does not turn into events, and our own accessible text announces them, counting in one line.
void SynEdit::reportChanges()
{
    SynEditAccessible::install();
    new SynEditAccessibleEvents(this);
    SendScintilla(SCI_SETMODEVENTMASK, long(SC_MOD_BEFOREINSERT | SC_MOD_BEFOREDELETE | SC_MOD_CHANGEFOLD));
}

SynEdit::~SynEdit()
{
    m_completion->deletePopup();
}

// "Courier New" where it exists, else the system's fixed-pitch face: Scintilla keeps only a family name.
void SynEdit::configureFont()
{
    QFont font(QStringLiteral("Courier New"));
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    font.setPointSize(kDesignFontSize);
    const QFontInfo info(font);
    QString family = info.family();
    if (!info.fixedPitch())
        family = QFontDatabase::systemFont(QFontDatabase::FixedFont).family();
    m_font = QFont(family, kDesignFontSize);
    m_font.setFixedPitch(true);
}

void SynEdit::configureOptions()
{
    // The document is bytes shown as UTF-8; line ends are LF only.
    setUtf8(true);
    setEolMode(EolUnix);
    setAutoIndent(true);
    setIndentationsUseTabs(false);
    setTabWidth(8);
    setIndentationWidth(2);
    // Shift+Tab inside the indentation takes one indent step back; elsewhere it goes to the tab stop before.
    setTabIndents(true);
    setBackspaceUnindents(false);
    // The caret may stand beyond the end of a line.
    SendScintilla(SCI_SETVIRTUALSPACEOPTIONS, SCVS_USERACCESSIBLE | SCVS_RECTANGULARSELECTION);
    SendScintilla(SCI_SETCARETSTYLE, CARETSTYLE_LINE);
    setCaretLineVisible(false);
    setEdgeMode(EdgeNone);
    setWhitespaceVisibility(WsInvisible);
    setWrapMode(WrapNone);
    setAutoCompletionSource(AcsNone);
    setCallTipsStyle(CallTipsNone);
    SendScintilla(SCI_SETHSCROLLBAR, 1L);
    SendScintilla(SCI_SETVSCROLLBAR, 1L);
    SendScintilla(SCI_SETSCROLLWIDTHTRACKING, 1L);
    // QScintilla's own matching scans without bound on every caret move; ours stops at a reach.
    setBraceMatching(NoBraceMatch);
}

void SynEdit::configureHighlighter()
{
    m_highlighter = new SynCppSyn(m_font, this);
    setLexer(m_highlighter);
    // The matching pair is drawn bold in its own colours; an unmatched bracket looks as any other.
    for (const int style : {int(STYLE_BRACELIGHT), int(STYLE_BRACEBAD)}) {
        SendScintilla(SCI_STYLESETFORE, style, QColor(Qt::black));
        SendScintilla(SCI_STYLESETBACK, style, QColor(Qt::white));
    }
    SendScintilla(SCI_STYLESETBOLD, STYLE_BRACELIGHT, 1L);
    SendScintilla(SCI_STYLESETBOLD, STYLE_BRACEBAD, 0L);
}

void SynEdit::configureGutter()
{
    const QColor buttonFace = QApplication::palette().color(QPalette::Button);
    SendScintilla(SCI_SETMARGINS, GutterParts);
    setMarginsBackgroundColor(buttonFace);
    setMarginsForegroundColor(Qt::black);
    setMarginsFont(m_font);

    setMarginType(GutterBookmarks, SymbolMargin);
    setMarginWidth(GutterBookmarks, kBookmarkWidth);
    setMarginMarkerMask(GutterBookmarks, SynEditCommands::kBookmarkMask);

    setMarginType(GutterNumbers, QsciScintilla::NumberMargin);
    setMarginMarkerMask(GutterNumbers, 0);
    updateNumberWidth();
    connect(this, &S::SCN_UPDATEUI, this, [this](int updated) {
        if (updated & SC_UPDATE_CONTENT)
            updateNumberWidth();
    });
    connect(this, &S::SCN_ZOOM, this, [this] {
        m_numberDigits = 0;
        updateNumberWidth();
    });

    setMarginType(GutterChanges, SymbolMargin);
    setMarginWidth(GutterChanges, kChangeWidth);
    setMarginMarkerMask(GutterChanges,
                        (1 << SynChangeBar::kSavedMarker) | (1 << SynChangeBar::kModifiedMarker));

    // The separator: a grey line, then a white one.
    for (const auto &[margin, colour] :
         {std::pair{int(GutterLine), kGray}, std::pair{int(GutterGap), QColor(Qt::white)}}) {
        SendScintilla(SCI_SETMARGINTYPEN, margin, SC_MARGIN_COLOUR);
        SendScintilla(SCI_SETMARGINBACKN, margin, colour);
        SendScintilla(SCI_SETMARGINWIDTHN, margin, 1L);
        SendScintilla(SCI_SETMARGINMASKN, margin, 0L);
    }

    setFolding(BoxedTreeFoldStyle, GutterFolds);
    setMarginWidth(GutterFolds, kFoldWidth);
    setFoldMarginColors(buttonFace, buttonFace);
    for (int marker = int(SC_MARKNUM_FOLDEREND); marker <= int(SC_MARKNUM_FOLDEROPEN); ++marker) {
        SendScintilla(SCI_MARKERSETFORE, marker, buttonFace);
        SendScintilla(SCI_MARKERSETBACK, marker, kGray);
    }
    // The line under a folded block marks it. Scintilla draws it in the default style's colour,
    // which no text uses: every style of the highlighter has a colour of its own.
    SendScintilla(SCI_SETFOLDFLAGS, SC_FOLDFLAG_LINEAFTER_CONTRACTED);
    SendScintilla(SCI_STYLESETFORE, STYLE_DEFAULT, kGray);
}

// Wide enough for the last line's number, and never fewer than two digits.
void SynEdit::updateNumberWidth()
{
    const int digits = std::max(kMinDigits, int(QString::number(SendScintilla(SCI_GETLINECOUNT)).size()));
    if (digits == m_numberDigits)
        return;
    m_numberDigits = digits;
    const QByteArray widest(digits, '9');
    SendScintilla(SCI_SETMARGINWIDTHN, GutterNumbers,
                  SendScintilla(SCI_TEXTWIDTH, STYLE_LINENUMBER, widest.constData()) + kNumberPad);
}

// QScintilla's bindings and Scintilla's own extra ones go; only our table remains.
void SynEdit::replaceKeyMap()
{
    standardCommands()->clearKeys();
    standardCommands()->clearAlternateKeys();
    SendScintilla(SCI_CLEARALLCMDKEYS);
}

void SynEdit::setFontSize(int points)
{
    // Zoom moves every style at once; Scintilla draws nothing below 2 points but takes any value.
    SendScintilla(SCI_SETZOOM, long(points - kDesignFontSize));
}

void SynEdit::markSaved()
{
    SendScintilla(SCI_SETSAVEPOINT);
    m_changeBar->markSaved();
}

QByteArray SynEdit::bytesBetween(long from, long to) const
{
    if (to <= from)
        return {};
    // Copied out of the buffer where it lies, without moving Scintilla's gap as a pointer would.
    QByteArray text(to - from + 1, '\0');
    SendScintilla(SCI_GETTEXTRANGE, from, to, text.data());
    text.chop(1);
    return text;
}

QByteArray SynEdit::styledText(QByteArray *styles)
{
    QByteArray text;
    styledRange(0, SendScintilla(SCI_GETLENGTH), &text, styles);
    return text;
}

// Lines that a far jump passed over are styled before they are shown.
void SynEdit::paintEvent(QPaintEvent *e)
{
    m_highlighter->styleVisible();
    QsciScintilla::paintEvent(e);
}

// Shortcuts elsewhere must not take the keys that the editor's table holds, nor plain typing.
bool SynEdit::event(QEvent *e)
{
    if (e->type() == QEvent::ShortcutOverride) {
        auto *key = static_cast<QKeyEvent *>(e);
        const QKeyCombination keys = SynKeyMap::normalise(key);
        const bool plainText =
            !key->text().isEmpty() && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
        if (m_completion->isOpen() || m_keyMap.find(keys) || plainText ||
            keys == QKeyCombination(Qt::ControlModifier, Qt::Key_Space)) {
            e->accept();
            return true;
        }
    }
    return QsciScintilla::event(e);
}

void SynEdit::keyPressEvent(QKeyEvent *e)
{
    // The menu key is left to Qt, which opens the pop-up menu for it.
    if (e->key() == Qt::Key_Menu) {
        e->ignore();
        return;
    }
    // Tab belongs to the text, so Ctrl+Tab and Ctrl+Shift+Tab lead the keyboard out of it to the
    // window's other controls, as in Qt's own text fields.
    if ((e->key() == Qt::Key_Tab || e->key() == Qt::Key_Backtab) &&
        (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) == Qt::ControlModifier) {
        m_completion->close();
        QWidget::focusNextPrevChild(e->key() == Qt::Key_Tab && !(e->modifiers() & Qt::ShiftModifier));
        return;
    }
    e->accept();
    if (m_completion->isOpen()) {
        const SynCompletion::KeyOutcome outcome = m_completion->handleKey(e);
        if (outcome == SynCompletion::KeyOutcome::Consumed)
            return;
        if (outcome == SynCompletion::KeyOutcome::PassOnThenReselect) {
            const bool backspace = e->key() == Qt::Key_Backspace;
            m_inKey = true;
            if (backspace)
                SendScintilla(SCI_DELETEBACK);
            else
                typeText(e);
            m_inKey = false;
            m_completion->reselect();
            return;
        }
    }
    const QKeyCombination keys = SynKeyMap::normalise(e);
    if (keys == QKeyCombination(Qt::ControlModifier, Qt::Key_Space)) {
        m_completion->execute();
        return;
    }
    m_inKey = true;
    if (const SynKeyMap::Command *command = m_keyMap.find(keys))
        (*command)();
    else if (!(keys.keyboardModifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
        typeText(e);
    // Any other Ctrl or Alt combination does nothing: X11 gives Alt+letter its letter as text.
    m_inKey = false;
    trimLinesLeft();
}

// Printable text goes to QScintilla, which types it (overwrite mode and auto-indent included).
void SynEdit::typeText(QKeyEvent *e)
{
    const QString text = e->text();
    if (text.isEmpty() || text.at(0).unicode() < 0x20 || text.at(0).unicode() == 0x7F)
        return;
    QsciScintilla::keyPressEvent(e);
}

void SynEdit::mousePressEvent(QMouseEvent *e)
{
    m_completion->close();
    QsciScintilla::mousePressEvent(e);
    trimLinesLeft();
}

void SynEdit::focusOutEvent(QFocusEvent *e)
{
    m_completion->close();
    QsciScintilla::focusOutEvent(e);
}

void SynEdit::contextMenuEvent(QContextMenuEvent *event)
{
    if (m_popup)
        m_popup->popup(event->globalPos());
    event->accept();
}

// Keeps the list of lines edited by keys in step with lines coming and going above them.
void SynEdit::onModified(int position, int type, int length)
{
    if (!(type & (SC_MOD_BEFOREINSERT | SC_MOD_BEFOREDELETE)))
        return;
    settleEditedLines();
    const long first = SynChangeBar::firstLine(this, position);
    if (type & SC_MOD_BEFOREINSERT) {
        m_insertLine = first;
        m_countBefore = SendScintilla(SCI_GETLINECOUNT);
    } else if (const long removed = SynChangeBar::linesDeleted(this, position, length)) {
        for (long &edited : m_editedLines)
            if (edited > first)
                edited = std::max(first, edited - removed);
    }
    if (m_inKey && !(type & (SC_PERFORMED_UNDO | SC_PERFORMED_REDO)) && !m_editedLines.contains(first)) {
        // A paste of many lines is not followed line by line; the caret's lines are what matter.
        if (m_editedLines.size() >= 16)
            m_editedLines.removeFirst();
        m_editedLines << first;
    }
}

// Moves the edited lines below the last insertion down by the lines it added.
void SynEdit::settleEditedLines()
{
    if (m_insertLine < 0)
        return;
    const long added = SendScintilla(SCI_GETLINECOUNT) - m_countBefore;
    for (long &edited : m_editedLines)
        if (edited > m_insertLine)
            edited += added;
    m_insertLine = -1;
}

// A line break and the trimming of the line it leaves undo as one step, so that undo never
// brings back nothing but invisible blanks.
void SynEdit::lineBreak()
{
    SendScintilla(SCI_BEGINUNDOACTION);
    SendScintilla(SCI_NEWLINE);
    trimLinesLeft();
    SendScintilla(SCI_ENDUNDOACTION);
}

// Trailing blanks of an edited line go once the caret has left it.
void SynEdit::trimLinesLeft()
{
    settleEditedLines();
    if (m_editedLines.isEmpty())
        return;
    // The trimming is no edit of the pupil's.
    const QScopedValueRollback<bool> notByKey(m_inKey, false);
    const long caretLine = SendScintilla(SCI_LINEFROMPOSITION, SendScintilla(SCI_GETCURRENTPOS));
    const long lineCount = SendScintilla(SCI_GETLINECOUNT);
    const QList<long> edited = std::exchange(m_editedLines, {});
    for (const long line : edited) {
        if (line == caretLine) {
            m_editedLines << line;
            continue;
        }
        if (line >= lineCount)
            continue;
        const long start = SendScintilla(SCI_POSITIONFROMLINE, line);
        const long end = SendScintilla(SCI_GETLINEENDPOSITION, line);
        long keep = end;
        while (keep > start) {
            const char c = char(SendScintilla(SCI_GETCHARAT, keep - 1));
            if (c != ' ' && c != '\t')
                break;
            --keep;
        }
        if (keep < end)
            SendScintilla(SCI_DELETERANGE, keep, end - keep);
    }
}

void SynEdit::styledRange(long from, long to, QByteArray *text, QByteArray *styles)
{
    // Whole lines are styled, also those a far jump passed over, so that no token is left
    // half-styled at the border.
    m_highlighter->ensureStyled(from, to);
    const qsizetype length = to - from;
    QByteArray cells(2 * length + 2, Qt::Uninitialized);
    SendScintilla(SCI_GETSTYLEDTEXT, from, to, cells.data());
    text->resize(length);
    styles->resize(length);
    char *t = text->data();
    char *s = styles->data();
    for (qsizetype i = 0; i < length; ++i) {
        t[i] = cells[2 * i];
        s[i] = cells[2 * i + 1];
    }
}
