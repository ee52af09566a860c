// The panel below the editor that lists the compiler's messages and leads to their lines.
#pragma once

#include "toolchain/CompilerDiagnostics.h"

#include <QTreeWidget>

class CompilerMessages : public QTreeWidget
{
    Q_OBJECT
public:
    explicit CompilerMessages(QWidget *parent = nullptr);

    // Lists the messages of one compile of sourceName (as the compiler named it), notes under
    // their message; hides the panel when there are none.
    void setDiagnostics(const QList<CompilerDiagnostics::Diagnostic> &diagnostics, const QString &sourceName);
    // Empties and hides the panel.
    void clearMessages();
    // Whether a file the compiler named is the source it compiled (named as the command line
    // did, relative to the working directory).
    static bool isDocument(const QString &named, const QString &sourceName);

signals:
    // A row about the current document was activated (double-click or Enter): line and gcc's
    // display column, both from 1 (column 0 when the message gives none).
    void lineChosen(int line, int column);

private:
    QTreeWidgetItem *rowFor(const CompilerDiagnostics::Diagnostic &diagnostic, const QString &sourceName);
    void activate(QTreeWidgetItem *item);
};
