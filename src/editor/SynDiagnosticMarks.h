// The compiler's messages in the editor: the caret taken to one, and the lines they mark.
#pragma once

#include "toolchain/CompilerDiagnostics.h"

#include <QList>
#include <QObject>
#include <QString>

class SynEdit;

class SynDiagnosticMarks : public QObject
{
    Q_OBJECT
public:
    // Markers in the bookmark gutter (after the ten bookmarks) and the wavy underlines.
    static constexpr int kErrorMarker = 11;
    static constexpr int kWarningMarker = 12;
    static constexpr int kErrorIndicator = 20;
    static constexpr int kWarningIndicator = 21;

    explicit SynDiagnosticMarks(SynEdit *editor);

    // Puts the caret on line (from 1) at gcc's display column (from 1; a tab reaching the next
    // multiple of 8, as in the editor), scrolls it into view and gives the editor the keyboard.
    void goTo(int line, int column);

    // Marks the lines of the open document's errors and warnings: a red or orange mark in the
    // bookmark gutter and a wavy underline from the column to the end of its token (the line's
    // text when there is no column). Notes mark nothing. Earlier marks go first.
    void show(const QList<CompilerDiagnostics::Diagnostic> &diagnostics);
    // Removes every mark.
    void clear();
    // The messages of the marks on a line (from 0), one per row; empty when it has none.
    QString messagesAt(long line) const;

private:
    struct Mark
    {
        int handle;
        bool error;
        QString message;
    };
    void mark(const CompilerDiagnostics::Diagnostic &diagnostic);
    void forgetLines(long first, long last);
    void showTip(long position, int x, int y);

    SynEdit *m_editor;
    QList<Mark> m_marks;
};
