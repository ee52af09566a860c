// The gutter's change bar: yellow for lines changed since the last save, green for saved changes.
#pragma once

#include <QObject>

class QsciScintilla;

class SynChangeBar : public QObject
{
    Q_OBJECT
public:
    static constexpr int kSavedMarker = 20;
    static constexpr int kModifiedMarker = 21;
    static constexpr int kMargin = 2;

    explicit SynChangeBar(QsciScintilla *editor);

    // While suspended (a file load), edits leave no marks.
    void setSuspended(bool suspended) { m_suspended = suspended; }
    // Drops every mark, as after loading a file.
    void reset();
    // Every modified mark becomes a saved one.
    void markSaved();

    // What the bar shows on a line: 0 nothing, else the marker number on top.
    int markOf(int line);
    // Marks the lines of the last change; done before painting and before the next change.
    void flush();

    // The editor reports changes only before they happen (see SynEdit), and QScintilla passes no
    // text with such a report: an insertion's new lines are counted once it is done.
    static long firstLine(QsciScintilla *editor, int position);
    // Lines a deletion removes, counted while they are still there.
    static long linesDeleted(QsciScintilla *editor, int position, int length);

private:
    void onModified(int position, int type);

    QsciScintilla *m_editor;
    bool m_suspended = false;
    // The first line of a change still to be marked, or -1; and the line count before it.
    long m_pendingLine = -1;
    long m_countBefore = 0;
};
