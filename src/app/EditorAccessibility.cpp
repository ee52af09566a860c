// QScintilla 2.13's accessible interface, once it exists for an editor, walks the document from its
// first byte to the caret (SCI_COUNTCHARACTERS) on every caret move and every paint: a quarter of a
// second per keystroke in a 50 MB file. Qt 6.4 creates that interface whenever a widget is shown or
// renamed, with or without a screen reader, so the editor gets a cheaper one unless one listens.
#include "app/EditorAccessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QWidget>

namespace EditorAccessibility {
namespace {

// Qt asks the factories for the most derived class first, so this answers before QScintilla's
// own factory, which only knows its base class by name.
QAccessibleInterface *plainEditor(const QString &, QObject *object)
{
    // With a screen reader already listening, QScintilla's full text interface serves it.
    if (QAccessible::isActive() || !object || !object->inherits("QsciScintillaBase"))
        return nullptr;
    return new QAccessibleWidget(static_cast<QWidget *>(object), QAccessible::EditableText);
}

} // namespace

void install()
{
    static const bool once = [] {
        QAccessible::installFactory(plainEditor);
        return true;
    }();
    (void)once;
}

} // namespace EditorAccessibility
