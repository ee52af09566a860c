// Editor commands with no single Scintilla call: page, column, selection modes, bookmarks, folds.
#pragma once

#include <QObject>
#include <array>

class SynEdit;

class SynEditCommands : public QObject
{
    Q_OBJECT
public:
    enum class SelectionMode { Normal, Column, Line };

    explicit SynEditCommands(SynEdit *editor);

    // A Shift+move: the stream command, or its column variant in column mode; line mode widens
    // the result to whole lines.
    void extend(int streamCommand, int columnCommand);
    void setSelectionMode(SelectionMode mode) { m_mode = mode; }
    SelectionMode selectionMode() const { return m_mode; }

    // Caret to the first or last line shown, keeping its column.
    void pageTop(bool extendSelection);
    void pageBottom(bool extendSelection);
    // Ctrl+Shift+Home and Ctrl+Shift+End in the chosen selection mode.
    void editorEdge(bool top);
    // A column block from the anchor to the first or last line shown, or of the text.
    void columnTo(int line);
    void columnToPageTop();
    void columnToPageBottom();
    void toggleOverwrite();
    // A line break after the caret, which stays where it is.
    void insertLine();
    void blockIndent(int columns);
    void smartTab();
    void matchBracket();
    void setMarker(int n);
    void gotoMarker(int n);
    // Level 0 unfolds everything; level n folds every block nested n-1 deep or deeper.
    void foldLevel(int level);
    void foldCurrent(bool fold);
    void toggleMarkup();
    bool markupOn() const { return m_markup; }

    static constexpr int kBookmarkMask = 0x3FF;
    static constexpr int kMarkupIndicator = 8;

private:
    long caret() const;
    long anchor() const;
    long lineOf(long pos) const;
    long column(long pos) const;
    long positionAt(long line, long column) const;
    void caretToLine(long line, bool extendSelection);
    void widenToLines();
    void styleAll();
    void refreshMarkup();
    void defineBookmark(int n);

    SynEdit *m_editor;
    SelectionMode m_mode = SelectionMode::Normal;
    std::array<long, 10> m_markerColumn{};
    int m_bookmarksDefined = 0;
    bool m_markup = false;
    long m_markedFrom = 0, m_markedTo = 0;
};
