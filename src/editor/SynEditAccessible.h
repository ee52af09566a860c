// What assistive technology sees of the editor: its text, caret and selection in characters, and its changes.
#pragma once

#include <QAccessibleWidget>
#include <QObject>
#include <QString>

class SynEdit;

// Character offsets of the editor's document. Every conversion looks at one line only: the
// line character index that Scintilla keeps gives the offset where each line starts.
class SynEditOffsets
{
public:
    explicit SynEditOffsets(const SynEdit *editor) : m_editor(editor) {}

    // Turns Scintilla's index of line starts on; it then follows every change.
    void allocate() const;
    int characterCount() const;
    int offsetOf(long position) const;
    // The byte position of a character offset, clamped to the document.
    long positionOf(int offset) const;
    long lineOf(int offset) const;
    int lineStart(long line) const;
    // The text between two byte positions, one code point per character.
    QString text(long from, long to) const;

private:
    const SynEdit *m_editor;
};

// The editor's accessible object: an editable, multi-line text whose every answer costs one line.
class SynEditAccessible : public QAccessibleWidget,
                          public QAccessibleTextInterface,
                          public QAccessibleEditableTextInterface
{
public:
    explicit SynEditAccessible(SynEdit *editor);

    // Puts this interface in place of QScintilla's for every SynEdit; the first editor calls it.
    static void install();

    void *interface_cast(QAccessible::InterfaceType type) override;
    QAccessible::State state() const override;

    // QAccessibleTextInterface
    void selection(int selectionIndex, int *startOffset, int *endOffset) const override;
    int selectionCount() const override;
    void addSelection(int startOffset, int endOffset) override;
    void removeSelection(int selectionIndex) override;
    void setSelection(int selectionIndex, int startOffset, int endOffset) override;
    int cursorPosition() const override;
    void setCursorPosition(int position) override;
    QString text(int startOffset, int endOffset) const override;
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType, int *startOffset,
                             int *endOffset) const override;
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType, int *startOffset,
                            int *endOffset) const override;
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int *startOffset,
                         int *endOffset) const override;
    int characterCount() const override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint &point) const override;
    void scrollToSubstring(int startIndex, int endIndex) override;
    QString attributes(int offset, int *startOffset, int *endOffset) const override;

    // QAccessibleEditableTextInterface
    void deleteText(int startOffset, int endOffset) override;
    void insertText(int offset, const QString &text) override;
    void replaceText(int startOffset, int endOffset, const QString &text) override;

private:
    SynEdit *editor() const;
    // The unit of the given kind that holds offset, as [start, end).
    void unitAt(int offset, QAccessible::TextBoundaryType type, int *start, int *end) const;
    void replaceRange(int startOffset, int endOffset, const QString &text);

    SynEditOffsets m_offsets;
};

// Tells assistive technology about insertions, removals, caret moves and selections, with
// offsets found in one line. Nothing is computed while no client listens.
class SynEditAccessibleEvents : public QObject
{
public:
    explicit SynEditAccessibleEvents(SynEdit *editor);

    // The event carries the changed text up to this many bytes; a larger change (a file loaded
    // whole) is announced at its offset without its text, which a reader asks for as it needs.
    static constexpr long kEventTextLimit = 1 << 20;

private:
    void onModified(int position, int type, const char *text, int length);
    void onUpdated(int updated);
    void flushInsertion();

    // An insertion announced before it happened: where, how many bytes, and its character offset.
    struct Insertion
    {
        long position = 0;
        long length = 0;
        int offset = -1;
    };
    Insertion m_insertion;

    SynEdit *m_editor;
    SynEditOffsets m_offsets;
    int m_caret = -1;
    long m_anchor = -1;
    bool m_selected = false;
};
