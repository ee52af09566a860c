// The compiler's messages as rows whose text is also what a screen reader reads.
#include "ui/CompilerMessages.h"

#include <QDir>

using CompilerDiagnostics::Diagnostic;

namespace {

// Roles past Qt::UserRole, so each row carries its line, its column and whether it is about the
// document next to its text.
enum Role { LineRole = Qt::UserRole, ColumnRole, OwnFileRole };

} // namespace

CompilerMessages::CompilerMessages(QWidget *parent) : QTreeWidget(parent)
{
    setAccessibleName(QStringLiteral("Сообщения компилятора"));
    setHeaderHidden(true);
    setColumnCount(1);
    setRootIsDecorated(true);
    setWordWrap(false);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    connect(this, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem *item) { activate(item); });
    // Hidden until setDiagnostics is given at least one message.
    hide();
}

bool CompilerMessages::isDocument(const QString &named, const QString &sourceName)
{
    if (named.isEmpty() || sourceName.isEmpty())
        return false;
    // Both names are resolved against the current directory and cleaned, so "./prog.cpp" and
    // "prog.cpp" match; an empty name never matches.
    return QDir::cleanPath(QDir::current().absoluteFilePath(named)) ==
           QDir::cleanPath(QDir::current().absoluteFilePath(sourceName));
}

QTreeWidgetItem *CompilerMessages::rowFor(const Diagnostic &d, const QString &sourceName)
{
    const bool own = isDocument(d.file, sourceName);
    // The second argument is true only for a message about a file other than the document.
    const QString text = CompilerDiagnostics::rowText(d, !own);
    auto *item = new QTreeWidgetItem(QStringList{text});
    item->setData(0, Qt::AccessibleTextRole, text);
    // The tooltip puts the message's context, when there is one, above its text.
    item->setData(0, Qt::ToolTipRole, d.context.isEmpty() ? text : d.context + QStringLiteral(":\n") + text);
    if (!d.context.isEmpty())
        item->setData(0, Qt::AccessibleDescriptionRole, d.context);
    item->setData(0, LineRole, d.line);
    item->setData(0, ColumnRole, d.column);
    item->setData(0, OwnFileRole, own);
    // Notes become child rows built the same way, so a note about the document can be activated
    // too.
    for (const Diagnostic &note : d.notes)
        item->addChild(rowFor(note, sourceName));
    return item;
}

void CompilerMessages::setDiagnostics(const QList<Diagnostic> &diagnostics, const QString &sourceName)
{
    clear();
    for (const Diagnostic &d : diagnostics)
        addTopLevelItem(rowFor(d, sourceName));
    // Every row is expanded and the first made current, so keyboard and screen reader users land
    // on the first message without opening anything.
    expandAll();
    setVisible(!diagnostics.isEmpty());
    if (topLevelItemCount() > 0)
        setCurrentItem(topLevelItem(0));
}

void CompilerMessages::clearMessages()
{
    setDiagnostics({}, QString());
}

// Only a message about the open document has a line to go to; a header's opens nothing.
void CompilerMessages::activate(QTreeWidgetItem *item)
{
    // A line of 0 or less means the message gives no line to go to.
    if (!item || !item->data(0, OwnFileRole).toBool() || item->data(0, LineRole).toInt() <= 0)
        return;
    emit lineChosen(item->data(0, LineRole).toInt(), item->data(0, ColumnRole).toInt());
}
