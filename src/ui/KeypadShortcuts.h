// Menu shortcuts that belong to the numeric keypad only, such as Ctrl + keypad plus.
#pragma once

#include <QList>
#include <QObject>

class QAction;

// X11 gives Qt keypad keys with a keypad flag that shortcuts cannot ask for, so such an action
// keeps its plain shortcut (Ctrl++) and this filter holds back the same keys from the main
// block: they reach the widget with the keyboard as ordinary keys instead.
class KeypadShortcuts : public QObject
{
public:
    KeypadShortcuts(const QList<QAction *> &actions, QObject *parent);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QList<QAction *> m_actions;
};
