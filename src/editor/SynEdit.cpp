// Set-up of the source editor.
#include "editor/SynEdit.h"

#include "editor/SynCompletion.h"
#include "editor/SynEditLines.h"

#include <QContextMenuEvent>
#include <QMenu>

SynEdit::SynEdit(QWidget *parent)
    : QsciScintilla(parent), m_lines(new SynEditLines(this)), m_completion(new SynCompletion(this))
{
    setUtf8(true);
    setEolMode(EolUnix);
}

SynEdit::~SynEdit() = default;

void SynEdit::markSaved() { SendScintilla(SCI_SETSAVEPOINT); }

void SynEdit::contextMenuEvent(QContextMenuEvent *event)
{
    if (m_popup)
        m_popup->popup(event->globalPos());
    event->accept();
}
