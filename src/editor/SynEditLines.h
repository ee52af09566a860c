// The document as a list of lines of bytes over the editor: count, read, insert, append, clear,
// the caret line, and the whole text in the file format. Nothing else touches Scintilla positions.
#pragma once

#include <QByteArray>
#include <QObject>

class QsciScintilla;
class SynChangeBar;

class SynEditLines : public QObject
{
    Q_OBJECT
public:
    explicit SynEditLines(QsciScintilla *editor);

    // True when the document holds no lines at all, which differs from one empty line.
    bool isEmpty() const;
    int count() const;
    QByteArray line(int index) const;
    // Puts text as a new line at index (0 ≤ index ≤ count()), as an edit that undo takes back.
    void insert(int index, const QByteArray &text);
    void append(const QByteArray &text);
    // Removes every line and empties the undo and redo history; the caret goes to the start.
    void clear();
    // The caret's line, counting from 1.
    int caretLine() const;

    // Every line followed by LF; empty for a document with no lines.
    QByteArray text() const;
    // The number of bytes the editor holds (the lines joined by LF, without a final LF).
    long byteCount() const { return length(); }
    // Appends the editor's bytes [from, to) to out. The editor's gap is left where it is, so the
    // next keystroke does not first move the text behind it.
    void appendBytes(QByteArray &out, long from, long to) const;
    // Replaces the document with a file's bytes, split at LF, CR LF and CR, as a fresh load
    // without undo history.
    void setText(QByteArray fileBytes);
    // Replaces the whole text as one edit that undo can take back (line ends as in setText);
    // only the lines that differ are touched, so only they get change marks.
    void replaceText(const QByteArray &fileBytes);

    // The change bar that a load leaves without marks.
    void setChangeBar(SynChangeBar *changeBar) { m_changeBar = changeBar; }

signals:
    // The document is about to be replaced by a load or emptied: its lines are still there.
    void aboutToReload();
    // The document was replaced by a load or emptied: nothing of the old lines is left.
    void reloaded();

private:
    long length() const;
    void replaceRange(long from, long to, const QByteArray &bytes);
    void onModified(int position, int modificationType);

    QsciScintilla *m_editor;
    bool m_noLines = true;
    SynChangeBar *m_changeBar = nullptr;
};
