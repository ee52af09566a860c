// Holding back main-block keys from shortcuts meant for the keypad.
#include "ui/KeypadShortcuts.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>

KeypadShortcuts::KeypadShortcuts(const QList<QAction *> &actions, QObject *parent)
    : QObject(parent), m_actions(actions)
{
    qApp->installEventFilter(this);
}

bool KeypadShortcuts::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::ShortcutOverride)
        return QObject::eventFilter(watched, event);
    auto *key = static_cast<QKeyEvent *>(event);
    if (key->modifiers() & Qt::KeypadModifier)
        return false;
    // "+" is a shifted key on most layouts, so Shift is no part of the comparison.
    const QKeyCombination pressed(key->modifiers() & ~Qt::ShiftModifier, Qt::Key(key->key()));
    for (const QAction *action : m_actions) {
        if (!action->shortcut().isEmpty() && action->shortcut()[0] == pressed) {
            // An accepted override makes the key an ordinary key press for the focused widget.
            event->accept();
            return true;
        }
    }
    return false;
}
