// The source editor of the main window: QScintilla set up as TAVO's pupils' editor.
#pragma once

#include <Qsci/qsciscintilla.h>

class SynEditLines;
class SynCompletion;
class QMenu;

class SynEdit : public QsciScintilla
{
    Q_OBJECT
public:
    explicit SynEdit(QWidget *parent = nullptr);
    ~SynEdit() override;

    // The document as a list of lines of bytes; the only way other modules touch the text.
    SynEditLines &lines() { return *m_lines; }
    // The completion pop-up and its word list.
    SynCompletion &completion() { return *m_completion; }

    // After a save: the change bar shows the lines changed so far as saved.
    void markSaved();
    // The menu that a right click in the text opens.
    void setPopupMenu(QMenu *menu) { m_popup = menu; }

protected:
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    QMenu *m_popup = nullptr;
    SynEditLines *m_lines;
    SynCompletion *m_completion;
};
