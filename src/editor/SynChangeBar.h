// The change bar of the gutter: yellow for lines changed since the last save, green for lines saved since
// loading.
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
    int markOf(int line) const;

private:
    void onModified(int position, int type, int linesAdded);

    QsciScintilla *m_editor;
    bool m_suspended = false;
};
