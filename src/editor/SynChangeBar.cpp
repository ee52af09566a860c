// Change marks follow Scintilla's modification notices; only the touched lines are visited.
#include "editor/SynChangeBar.h"

#include <Qsci/qsciscintilla.h>

using S = QsciScintillaBase;

SynChangeBar::SynChangeBar(QsciScintilla *editor) : QObject(editor), m_editor(editor)
{
    // QScintilla's own markerDefine bookkeeping is bypassed: its markerAdd ignores these numbers.
    m_editor->SendScintilla(S::SCI_MARKERDEFINE, kSavedMarker, S::SC_MARK_FULLRECT);
    // Fore and back share one colour, so each full-rectangle marker draws as one solid block.
    m_editor->SendScintilla(S::SCI_MARKERSETBACK, kSavedMarker, QColor(0x00, 0x80, 0x00));
    m_editor->SendScintilla(S::SCI_MARKERSETFORE, kSavedMarker, QColor(0x00, 0x80, 0x00));
    m_editor->SendScintilla(S::SCI_MARKERDEFINE, kModifiedMarker, S::SC_MARK_FULLRECT);
    m_editor->SendScintilla(S::SCI_MARKERSETBACK, kModifiedMarker, QColor(0xFC, 0xE9, 0x00));
    m_editor->SendScintilla(S::SCI_MARKERSETFORE, kModifiedMarker, QColor(0xFC, 0xE9, 0x00));
    connect(editor, &S::SCN_MODIFIED, this,
            [this](int position, int type, const char *, int, int, int, int, int, int, int) {
                onModified(position, type);
            });
    // Every UI update flushes, so a change's lines get their marks once the edit is over.
    connect(editor, &S::SCN_UPDATEUI, this, &SynChangeBar::flush);
}

long SynChangeBar::firstLine(QsciScintilla *editor, int position)
{
    return editor->SendScintilla(S::SCI_LINEFROMPOSITION, position);
}

long SynChangeBar::linesDeleted(QsciScintilla *editor, int position, int length)
{
    return editor->SendScintilla(S::SCI_LINEFROMPOSITION, long(position + length)) -
           firstLine(editor, position);
}

void SynChangeBar::onModified(int position, int type)
{
    // Only before-insert and before-delete notices start a change; every other notice is ignored.
    if (!(type & (S::SC_MOD_BEFOREINSERT | S::SC_MOD_BEFOREDELETE)))
        return;
    // The previous change is complete by now, so its lines are where they will stay.
    flush();
    // A suspended edit still flushes the previous change but records nothing of its own.
    if (m_suspended)
        return;
    m_pendingLine = firstLine(m_editor, position);
    // flush compares this count with the count after the insertion to learn how many lines it
    // added.
    m_countBefore = m_editor->SendScintilla(S::SCI_GETLINECOUNT);
}

// Marks the first line of the last change and the lines it added.
void SynChangeBar::flush()
{
    if (m_pendingLine < 0)
        return;
    const long count = m_editor->SendScintilla(S::SCI_GETLINECOUNT);
    const long last = std::min(m_pendingLine + std::max(count - m_countBefore, 0L), count - 1);
    for (long line = m_pendingLine; line <= last; ++line) {
        const long marks = m_editor->SendScintilla(S::SCI_MARKERGET, line);
        // Markers stack: adding one twice would keep a line yellow after the first delete.
        if (marks & (1 << kModifiedMarker))
            continue;
        m_editor->SendScintilla(S::SCI_MARKERDELETE, line, kSavedMarker);
        m_editor->SendScintilla(S::SCI_MARKERADD, line, kModifiedMarker);
    }
    m_pendingLine = -1;
}

void SynChangeBar::reset()
{
    m_pendingLine = -1;
    m_editor->SendScintilla(S::SCI_MARKERDELETEALL, kSavedMarker);
    m_editor->SendScintilla(S::SCI_MARKERDELETEALL, kModifiedMarker);
}

void SynChangeBar::markSaved()
{
    flush();
    // SCI_MARKERNEXT finds each line with a modified mark, every search starting after the line
    // just handled.
    long line = m_editor->SendScintilla(S::SCI_MARKERNEXT, 0L, 1L << kModifiedMarker);
    while (line >= 0) {
        // One delete removes one stacked instance, so this loops until none is left on the line.
        while (m_editor->SendScintilla(S::SCI_MARKERGET, line) & (1 << kModifiedMarker))
            m_editor->SendScintilla(S::SCI_MARKERDELETE, line, kModifiedMarker);
        // A saved mark is added only where none is, so a line never carries two.
        if (!(m_editor->SendScintilla(S::SCI_MARKERGET, line) & (1 << kSavedMarker)))
            m_editor->SendScintilla(S::SCI_MARKERADD, line, kSavedMarker);
        line = m_editor->SendScintilla(S::SCI_MARKERNEXT, line + 1, 1L << kModifiedMarker);
    }
}

int SynChangeBar::markOf(int line)
{
    flush();
    const long marks = m_editor->SendScintilla(S::SCI_MARKERGET, line);
    // A modified mark wins when a line carries both.
    if (marks & (1 << kModifiedMarker))
        return kModifiedMarker;
    if (marks & (1 << kSavedMarker))
        return kSavedMarker;
    return 0;
}
