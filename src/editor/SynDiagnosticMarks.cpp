// Scintilla's column search, which counts tabs as the compiler does, leads to a message's place.
#include "editor/SynDiagnosticMarks.h"

#include "editor/SynEdit.h"

using S = QsciScintillaBase;

SynDiagnosticMarks::SynDiagnosticMarks(SynEdit *editor) : QObject(editor), m_editor(editor) {}

void SynDiagnosticMarks::goTo(int line, int column)
{
    const long lines = m_editor->SendScintilla(S::SCI_GETLINECOUNT);
    const long at = qBound(0L, long(line) - 1, lines - 1);
    const long position = m_editor->SendScintilla(S::SCI_FINDCOLUMN, at, long(qMax(column - 1, 0)));
    m_editor->SendScintilla(S::SCI_GOTOPOS, position);
    m_editor->SendScintilla(S::SCI_CHOOSECARETX);
    m_editor->SendScintilla(S::SCI_SCROLLCARET);
    m_editor->setFocus(Qt::OtherFocusReason);
}
