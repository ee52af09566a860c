// The source editor of the main window: QScintilla set up as TAVO's pupils' editor.
#pragma once

#include "editor/SynKeyMap.h"

#include <Qsci/qsciscintilla.h>

class SynEditLines;
class SynCompletion;
class SynChangeBar;
class SynBracketHighlight;
class SynCppSyn;
class SynEditCommands;
class QMenu;

class SynEdit : public QsciScintilla
{
    Q_OBJECT
public:
    static constexpr int kDesignFontSize = 12;

    explicit SynEdit(QWidget *parent = nullptr);
    ~SynEdit() override;

    // The document as a list of lines of bytes; the only way other modules touch the text.
    SynEditLines &lines() { return *m_lines; }
    // The completion pop-up and its word list.
    SynCompletion &completion() { return *m_completion; }
    SynChangeBar &changeBar() { return *m_changeBar; }
    SynCppSyn &highlighter() { return *m_highlighter; }
    SynEditCommands &commands() { return *m_commands; }
    SynBracketHighlight &brackets() { return *m_brackets; }

    // After a save: the change bar shows the lines changed so far as saved.
    void markSaved();
    // The menu that a right click in the text opens.
    void setPopupMenu(QMenu *menu) { m_popup = menu; }

    // The font size in points. Any whole number is taken, zero and below included. It is read
    // back from the zoom, which QScintilla's Ctrl+wheel changes too.
    int fontSize() const { return kDesignFontSize + int(SendScintilla(SCI_GETZOOM)); }
    void setFontSize(int points);
    // The face the text is shown in (a fixed-pitch one found on this system).
    QString fontFamily() const { return m_font.family(); }

    // The document's bytes from one position to another, copied without disturbing where the
    // next edit goes (costs only their length).
    QByteArray bytesBetween(long from, long to) const;
    // The whole document with the highlighter's style of every byte (the document is styled first).
    QByteArray styledText(QByteArray *styles);
    // The bytes from one position to another and the highlighter's style of each, into buffers
    // the caller keeps from call to call. Whole lines are styled first, as far as the line that
    // holds the last byte: styles read in steps through the document are those of styling it whole.
    void styledRange(long from, long to, QByteArray *text, QByteArray *styles);

protected:
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void configureFont();
    void configureOptions();
    void configureGutter();
    void configureHighlighter();
    void replaceKeyMap();
    void bindKeys();
    void updateNumberWidth();
    void reportChanges();
    void onModified(int position, int type, int length);
    void settleEditedLines();
    void trimLinesLeft();
    void lineBreak();
    void typeText(QKeyEvent *event);

    QMenu *m_popup = nullptr;
    SynEditLines *m_lines;
    SynCompletion *m_completion;
    SynChangeBar *m_changeBar;
    SynCppSyn *m_highlighter = nullptr;
    SynEditCommands *m_commands;
    SynBracketHighlight *m_brackets;
    SynKeyMap m_keyMap;
    QFont m_font;
    int m_numberDigits = 0;
    // Lines edited by keys since the caret came to them; their trailing blanks go when it leaves.
    QList<long> m_editedLines;
    bool m_inKey = false;
    // An insertion whose added lines are not yet counted: its first line, and the count before.
    long m_insertLine = -1;
    long m_countBefore = 0;
};
