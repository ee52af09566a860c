// Completion pop-up: a frameless list that never takes the focus, driven by the editor's keys.
#include "editor/SynCompletion.h"

#include "editor/CompletionRules.h"
#include "editor/SynEdit.h"

#include <QKeyEvent>
#include <QListWidget>
#include <QScrollBar>

using S = QsciScintillaBase;

namespace {
// The identifier around the caret is looked for within this many bytes, so that a huge line
// costs no more than a short one.
constexpr long kReach = 1024;
} // namespace

SynCompletion::SynCompletion(SynEdit *editor) : QObject(editor), m_editor(editor)
{
    setObjectName(QStringLiteral("SynCompletion1"));
}

SynCompletion::~SynCompletion()
{
    // The popup is created without a parent, so only this deletes it.
    deletePopup();
}

void SynCompletion::deletePopup()
{
    delete m_popup;
    m_popup = nullptr;
}

bool SynCompletion::isOpen() const
{
    return m_popup && m_popup->isVisible();
}

void SynCompletion::close()
{
    if (m_popup)
        m_popup->hide();
}

int SynCompletion::position() const
{
    return m_popup ? m_popup->currentRow() : -1;
}

// A caret beyond the end of its line stands after blanks: no identifier touches it.
bool SynCompletion::caretInVirtualSpace() const
{
    return m_editor->SendScintilla(S::SCI_GETSELECTIONNCARETVIRTUALSPACE, 0L) > 0;
}

QByteArray SynCompletion::textBeforeCaret() const
{
    if (caretInVirtualSpace())
        return {};
    const long caret = m_editor->SendScintilla(S::SCI_GETCURRENTPOS);
    const long line = m_editor->SendScintilla(S::SCI_LINEFROMPOSITION, caret);
    // No earlier than the line start and at most kReach bytes back: a caret at 5000 on a line
    // starting at 100 gives a start of 3976.
    const long start = std::max(m_editor->SendScintilla(S::SCI_POSITIONFROMLINE, line), caret - kReach);
    return m_editor->bytesBetween(start, caret);
}

QByteArray SynCompletion::textAfterCaret() const
{
    if (caretInVirtualSpace())
        return {};
    const long caret = m_editor->SendScintilla(S::SCI_GETCURRENTPOS);
    const long line = m_editor->SendScintilla(S::SCI_LINEFROMPOSITION, caret);
    // Mirrors textBeforeCaret, ending at the line end or kReach bytes after the caret, whichever
    // comes first.
    const long end = std::min(m_editor->SendScintilla(S::SCI_GETLINEENDPOSITION, line), caret + kReach);
    return m_editor->bytesBetween(caret, end);
}

void SynCompletion::execute()
{
    if (m_editor->isReadOnly() || ItemList.isEmpty())
        return;
    // A single entry is inserted at once, without the popup, replacing the identifier on both
    // sides of the caret.
    if (ItemList.size() == 1) {
        accept(0, false);
        return;
    }
    ensurePopup();
    fillAndPlace();
    // The first time the first entry, later the one selected last, unless the prefix finds one.
    select(std::min(m_lastPosition, int(ItemList.size()) - 1));
    // A prefix match overrides that row; with no match the row stays.
    reselect();
    m_popup->show();
}

void SynCompletion::ensurePopup()
{
    if (m_popup)
        return;
    // The flags QScintilla gives its own list: a tool window that leaves the keys with the editor.
    m_popup = new QListWidget(nullptr);
    m_popup->setObjectName(QStringLiteral("SynCompletionPopup"));
    m_popup->setWindowFlags(Qt::ToolTip | Qt::FramelessWindowHint);
    // NoFocus and the editor as focus proxy leave the keyboard focus with the editor while the
    // list is shown.
    m_popup->setFocusPolicy(Qt::NoFocus);
    m_popup->setFocusProxy(m_editor);
    m_popup->setUniformItemSizes(true);
    m_popup->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    connect(m_popup, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem *item) { accept(m_popup->row(item), false); });
}

void SynCompletion::fillAndPlace()
{
    m_popup->clear();
    m_popup->addItems(ItemList);
    m_popup->setFont(m_editor->font());
    // At least 1 pixel per row; the height fits LinesInWindow rows plus the frame above and below.
    const int row = std::max(m_popup->sizeHintForRow(0), 1);
    m_popup->resize(kWidth, row * LinesInWindow + 2 * m_popup->frameWidth());
    const long caret = m_editor->SendScintilla(S::SCI_GETCURRENTPOS);
    const long line = m_editor->SendScintilla(S::SCI_LINEFROMPOSITION, caret);
    const int x = int(m_editor->SendScintilla(S::SCI_POINTXFROMPOSITION, 0UL, caret));
    // Scintilla gives the caret in viewport coordinates; adding its line's height plus one pixel
    // puts the list just under that line, and mapToGlobal converts for the top-level popup.
    const int y = int(m_editor->SendScintilla(S::SCI_POINTYFROMPOSITION, 0UL, caret)) +
                  int(m_editor->SendScintilla(S::SCI_TEXTHEIGHT, line)) + 1;
    m_popup->move(m_editor->viewport()->mapToGlobal(QPoint(x, y)));
}

void SynCompletion::select(int index)
{
    // Out-of-range rows are ignored, such as the -1 that End asks for on an empty list.
    if (!m_popup || index < 0 || index >= m_popup->count())
        return;
    m_popup->setCurrentRow(index);
    m_popup->scrollToItem(m_popup->item(index));
    m_lastPosition = index;
}

void SynCompletion::reselect()
{
    const int match = CompletionRules::firstMatch(ItemList, CompletionRules::prefix(textBeforeCaret()));
    if (match >= 0)
        select(match);
}

void SynCompletion::accept(int index, bool untilCaret)
{
    if (index < 0 || index >= ItemList.size())
        return;
    close();
    const QByteArray entry = ItemList[index].toUtf8();
    const long caret = m_editor->SendScintilla(S::SCI_GETCURRENTPOS);
    const long from = caret - CompletionRules::replacedLength(textBeforeCaret(), entry);
    // Shift+Enter replaces only up to the caret; otherwise the identifier right of it goes too:
    // accepting "printf" in "pri|nf" replaces from 3 bytes before the caret to 2 after it.
    const long to = untilCaret ? caret : caret + CompletionRules::identifierHeadLength(textAfterCaret());
    // A caret beyond the end of the line puts the entry where the caret stands.
    const long virtualSpace = m_editor->SendScintilla(S::SCI_GETSELECTIONNCARETVIRTUALSPACE, 0L);
    // In virtual space both texts are empty, so from and to equal the caret and these spaces fill
    // the gap to where the caret stands.
    const QByteArray text = QByteArray(virtualSpace, ' ') + entry;
    // Begin and end make the replacement a single undo step.
    m_editor->SendScintilla(S::SCI_BEGINUNDOACTION);
    m_editor->SendScintilla(S::SCI_SETTARGETRANGE, from, to);
    m_editor->SendScintilla(S::SCI_REPLACETARGET, text.size(), text.constData());
    m_editor->SendScintilla(S::SCI_ENDUNDOACTION);
    m_editor->SendScintilla(S::SCI_GOTOPOS, long(from + text.size()));
    // The caret goes after the entry, and its remembered x follows, so Up and Down keep that
    // column.
    m_editor->SendScintilla(S::SCI_CHOOSECARETX);
    m_editor->setFocus();
}

SynCompletion::KeyOutcome SynCompletion::handleKey(QKeyEvent *event)
{
    const int key = event->key();
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    const int count = m_popup->count();
    const int row = m_popup->currentRow();
    switch (key) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_Meta:
    case Qt::Key_AltGr:
    case Qt::Key_CapsLock:
        // A modifier key pressed alone leaves the list open and its selection unchanged.
        return KeyOutcome::Consumed;
    case Qt::Key_Up:
        // Ctrl jumps to the first or last row; plain arrows stop at the ends.
        select(ctrl ? 0 : std::max(row - 1, 0));
        return KeyOutcome::Consumed;
    case Qt::Key_Down:
        select(ctrl ? count - 1 : std::min(row + 1, count - 1));
        return KeyOutcome::Consumed;
    case Qt::Key_PageUp:
        select(std::max(row - LinesInWindow, 0));
        return KeyOutcome::Consumed;
    case Qt::Key_PageDown:
        select(std::min(row + LinesInWindow, count - 1));
        return KeyOutcome::Consumed;
    case Qt::Key_Home:
        select(0);
        return KeyOutcome::Consumed;
    case Qt::Key_End:
        select(count - 1);
        return KeyOutcome::Consumed;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        accept(row, event->modifiers() & Qt::ShiftModifier);
        return KeyOutcome::Consumed;
    case Qt::Key_Escape:
        close();
        return KeyOutcome::Consumed;
    case Qt::Key_Backspace:
        return KeyOutcome::PassOnThenReselect;
    default:
        break;
    }
    const QString text = event->text();
    // Keys without text, such as Left or Right, close the list and are passed on.
    if (text.isEmpty()) {
        close();
        return KeyOutcome::PassOn;
    }
    const char32_t c = text.toUcs4().value(0);
    // Control characters such as Tab, DEL, and Ctrl or Alt chords close the list and are
    // swallowed.
    if (c < 0x20 || c == 0x7F || ctrl || (event->modifiers() & Qt::AltModifier)) {
        close();
        return KeyOutcome::Consumed;
    }
    // Identifier characters leave the list open and are passed on, with a reselect afterwards.
    if (CompletionRules::isIdentifierChar(c))
        return KeyOutcome::PassOnThenReselect;
    // Any other printable character takes the entry, and is then typed after it.
    accept(row, false);
    return KeyOutcome::PassOn;
}
