// The compiler's messages in the editor: the caret taken to one, and the lines they mark.
#pragma once

#include "toolchain/CompilerDiagnostics.h"

#include <QObject>

class SynEdit;

class SynDiagnosticMarks : public QObject
{
    Q_OBJECT
public:
    explicit SynDiagnosticMarks(SynEdit *editor);

    // Puts the caret on line (from 1) at gcc's display column (from 1; a tab reaching the next
    // multiple of 8, as in the editor), scrolls it into view and gives the editor the keyboard.
    void goTo(int line, int column);

private:
    SynEdit *m_editor;
};
