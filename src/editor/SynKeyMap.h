// The editor's key map: one table from key combinations to commands, and the normalising of raw key events.
#pragma once

#include <QHash>
#include <QKeyCombination>
#include <functional>

class QKeyEvent;

class SynKeyMap
{
public:
    using Command = std::function<void()>;

    void bind(QKeyCombination keys, Command command);
    // The command for a normalised combination, or null.
    const Command *find(QKeyCombination keys) const;
    int size() const { return int(m_table.size()); }

    // The combination a key event stands for. Keypad and Enter variants fold into the main keys
    // (keypad digits excepted),
    // Backtab into Shift+Tab; with Ctrl or Alt held, a key that carries no Latin letter (another
    // keyboard layout, or a shifted digit) is taken by its physical place on the keyboard, given
    // as an X11 key code (0 when unknown).
    static QKeyCombination normalise(int key, Qt::KeyboardModifiers modifiers, quint32 nativeScanCode);
    static QKeyCombination normalise(const QKeyEvent *event);

private:
    QHash<int, Command> m_table;
};
