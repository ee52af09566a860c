// Line operations in bytes, through the Scintilla calls that take a length.
#include "editor/SynEditLines.h"

#include "documents/DocumentText.h"
#include "editor/SynChangeBar.h"

#include <Qsci/qsciscintilla.h>

SynEditLines::SynEditLines(QsciScintilla *editor) : QObject(editor), m_editor(editor)
{
    connect(editor, &QsciScintillaBase::SCN_MODIFIED, this,
            [this](int position, int type, const char *, int, int, int, int, int, int, int) {
                onModified(position, type);
            });
}

void SynEditLines::onModified(int, int modificationType)
{
    // Any inserted text, typed or pasted or undone, means the document has lines again. The
    // editor reports insertions only before they happen (see SynEdit).
    if (modificationType & (QsciScintillaBase::SC_MOD_INSERTTEXT | QsciScintillaBase::SC_MOD_BEFOREINSERT))
        m_noLines = false;
}

long SynEditLines::length() const
{
    return m_editor->SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
}

bool SynEditLines::isEmpty() const
{
    return m_noLines && length() == 0;
}

int SynEditLines::count() const
{
    if (isEmpty())
        return 0;
    return int(m_editor->SendScintilla(QsciScintillaBase::SCI_GETLINECOUNT));
}

QByteArray SynEditLines::line(int index) const
{
    const long from = m_editor->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, index);
    const long to = m_editor->SendScintilla(QsciScintillaBase::SCI_GETLINEENDPOSITION, index);
    if (from < 0 || to <= from)
        return {};
    const auto *p = reinterpret_cast<const char *>(
        m_editor->SendScintilla(QsciScintillaBase::SCI_GETRANGEPOINTER, from, to - from));
    return QByteArray(p, to - from);
}

void SynEditLines::replaceRange(long from, long to, const QByteArray &bytes)
{
    m_editor->SendScintilla(QsciScintillaBase::SCI_SETTARGETRANGE, from, to);
    m_editor->SendScintilla(QsciScintillaBase::SCI_REPLACETARGET, bytes.size(), bytes.constData());
}

void SynEditLines::insert(int index, const QByteArray &text)
{
    const int n = count();
    if (n == 0) {
        replaceRange(0, 0, text);
    } else if (index < n) {
        const long at = m_editor->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, index);
        replaceRange(at, at, text + '\n');
    } else {
        const long end = length();
        replaceRange(end, end, '\n' + text);
    }
    m_noLines = false;
}

void SynEditLines::append(const QByteArray &text)
{
    insert(count(), text);
}

void SynEditLines::clear()
{
    emit aboutToReload();
    m_editor->SendScintilla(QsciScintillaBase::SCI_CLEARALL);
    m_editor->SendScintilla(QsciScintillaBase::SCI_EMPTYUNDOBUFFER);
    m_noLines = true;
    if (m_changeBar)
        m_changeBar->reset();
    emit reloaded();
}

int SynEditLines::caretLine() const
{
    const long pos = m_editor->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS);
    return int(m_editor->SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, pos)) + 1;
}

QByteArray SynEditLines::text() const
{
    // One copy of the bytes, straight from the editor's buffer: a recovery copy of a large file
    // is taken this way while the pupil may be typing.
    if (isEmpty())
        return {};
    const long len = length();
    QByteArray out;
    out.reserve(len + 1);
    appendBytes(out, 0, len);
    // The file format: every line followed by LF (DocumentText::toFile).
    out.append('\n');
    return out;
}

void SynEditLines::appendBytes(QByteArray &out, long from, long to) const
{
    // A range that straddles the gap would make Scintilla close it: the two sides are read apart.
    const long gap = m_editor->SendScintilla(QsciScintillaBase::SCI_GETGAPPOSITION);
    const auto append = [&](long a, long b) {
        if (b <= a)
            return;
        const auto *p = reinterpret_cast<const char *>(
            m_editor->SendScintilla(QsciScintillaBase::SCI_GETRANGEPOINTER, a, b - a));
        out.append(p, b - a);
    };
    if (from < gap && gap < to) {
        append(from, gap);
        append(gap, to);
    } else {
        append(from, to);
    }
}

void SynEditLines::setText(QByteArray fileBytes)
{
    emit aboutToReload();
    const DocumentText::Buffer buffer = DocumentText::fromFile(std::move(fileBytes));
    // A fresh load keeps no undo history, so none is collected while the text goes in.
    // A loaded file shows no change marks, and its lines are not visited one by one to say so.
    if (m_changeBar)
        m_changeBar->setSuspended(true);
    m_editor->SendScintilla(QsciScintillaBase::SCI_SETUNDOCOLLECTION, 0L);
    m_editor->SendScintilla(QsciScintillaBase::SCI_CLEARALL);
    if (!buffer.bytes.isEmpty())
        m_editor->SendScintilla(QsciScintillaBase::SCI_APPENDTEXT, buffer.bytes.size(),
                                buffer.bytes.constData());
    if (m_changeBar) {
        m_changeBar->setSuspended(false);
        m_changeBar->reset();
    }
    emit reloaded();
    m_editor->SendScintilla(QsciScintillaBase::SCI_SETUNDOCOLLECTION, 1L);
    m_editor->SendScintilla(QsciScintillaBase::SCI_EMPTYUNDOBUFFER);
    m_editor->SendScintilla(QsciScintillaBase::SCI_SETSAVEPOINT);
    m_editor->SendScintilla(QsciScintillaBase::SCI_GOTOPOS, 0L);
    m_noLines = buffer.noLines;
}

void SynEditLines::replaceText(const QByteArray &fileBytes)
{
    const DocumentText::Buffer buffer = DocumentText::fromFile(fileBytes);
    const long len = length();
    const QByteArray current = len > 0 ? QByteArray(reinterpret_cast<const char *>(m_editor->SendScintilla(
                                                        QsciScintillaBase::SCI_GETCHARACTERPOINTER)),
                                                    len)
                                       : QByteArray();
    // Only the lines that differ are replaced, so the change bar marks those and no others.
    const DocumentText::LineChange change = DocumentText::changedLines(current, buffer.bytes);
    if (change.oldTo > change.from || change.newTo > change.from) {
        m_editor->SendScintilla(QsciScintillaBase::SCI_BEGINUNDOACTION);
        replaceRange(long(change.from), long(change.oldTo),
                     buffer.bytes.mid(change.from, change.newTo - change.from));
        m_editor->SendScintilla(QsciScintillaBase::SCI_ENDUNDOACTION);
    }
    m_noLines = buffer.noLines;
}
