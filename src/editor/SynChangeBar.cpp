// Change marks follow Scintilla's modification notices; only the touched lines are visited.
#include "editor/SynChangeBar.h"

#include <Qsci/qsciscintilla.h>

using S = QsciScintillaBase;

SynChangeBar::SynChangeBar(QsciScintilla *editor) : QObject(editor), m_editor(editor)
{
    // QScintilla's own markerDefine bookkeeping is bypassed: its markerAdd ignores these numbers.
    m_editor->SendScintilla(S::SCI_MARKERDEFINE, kSavedMarker, S::SC_MARK_FULLRECT);
    m_editor->SendScintilla(S::SCI_MARKERSETBACK, kSavedMarker, QColor(0x00, 0x80, 0x00));
    m_editor->SendScintilla(S::SCI_MARKERSETFORE, kSavedMarker, QColor(0x00, 0x80, 0x00));
    m_editor->SendScintilla(S::SCI_MARKERDEFINE, kModifiedMarker, S::SC_MARK_FULLRECT);
    m_editor->SendScintilla(S::SCI_MARKERSETBACK, kModifiedMarker, QColor(0xFC, 0xE9, 0x00));
    m_editor->SendScintilla(S::SCI_MARKERSETFORE, kModifiedMarker, QColor(0xFC, 0xE9, 0x00));
    connect(editor, &S::SCN_MODIFIED, this,
            [this](int position, int type, const char *, int, int linesAdded, int, int, int, int, int) {
                onModified(position, type, linesAdded);
            });
}

void SynChangeBar::onModified(int position, int type, int linesAdded)
{
    if (m_suspended || !(type & (S::SC_MOD_INSERTTEXT | S::SC_MOD_DELETETEXT)))
        return;
    const long first = m_editor->SendScintilla(S::SCI_LINEFROMPOSITION, position);
    const long last = first + (linesAdded > 0 ? linesAdded : 0);
    for (long line = first; line <= last; ++line) {
        const long marks = m_editor->SendScintilla(S::SCI_MARKERGET, line);
        // Markers stack: adding one twice would keep a line yellow after the first delete.
        if (marks & (1 << kModifiedMarker))
            continue;
        m_editor->SendScintilla(S::SCI_MARKERDELETE, line, kSavedMarker);
        m_editor->SendScintilla(S::SCI_MARKERADD, line, kModifiedMarker);
    }
}

void SynChangeBar::reset()
{
    m_editor->SendScintilla(S::SCI_MARKERDELETEALL, kSavedMarker);
    m_editor->SendScintilla(S::SCI_MARKERDELETEALL, kModifiedMarker);
}

void SynChangeBar::markSaved()
{
    long line = m_editor->SendScintilla(S::SCI_MARKERNEXT, 0L, 1L << kModifiedMarker);
    while (line >= 0) {
        while (m_editor->SendScintilla(S::SCI_MARKERGET, line) & (1 << kModifiedMarker))
            m_editor->SendScintilla(S::SCI_MARKERDELETE, line, kModifiedMarker);
        if (!(m_editor->SendScintilla(S::SCI_MARKERGET, line) & (1 << kSavedMarker)))
            m_editor->SendScintilla(S::SCI_MARKERADD, line, kSavedMarker);
        line = m_editor->SendScintilla(S::SCI_MARKERNEXT, line + 1, 1L << kModifiedMarker);
    }
}

int SynChangeBar::markOf(int line) const
{
    const long marks = m_editor->SendScintilla(S::SCI_MARKERGET, line);
    if (marks & (1 << kModifiedMarker))
        return kModifiedMarker;
    if (marks & (1 << kSavedMarker))
        return kSavedMarker;
    return 0;
}
