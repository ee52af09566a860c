// Key map lookup and key normalising.
#include "editor/SynKeyMap.h"

#include <QGuiApplication>
#include <QKeyEvent>

namespace {

// The Latin key of an X11 key code of the main block (evdev numbering, as X servers and
// XWayland use), for layouts whose letters are not Latin.
Qt::Key physicalKey(quint32 code)
{
    static const char kRows[][14] = {
        "1234567890", // 10..19
        "QWERTYUIOP", // 24..33
        "ASDFGHJKL",  // 38..46
        "ZXCVBNM",    // 52..58
    };
    static const quint32 kFirst[] = {10, 24, 38, 52};
    for (int row = 0; row < 4; ++row) {
        const quint32 len = quint32(qstrlen(kRows[row]));
        if (code >= kFirst[row] && code < kFirst[row] + len)
            return Qt::Key(kRows[row][code - kFirst[row]]);
    }
    return Qt::Key(0);
}

bool isLatinLetter(int key)
{
    return key >= Qt::Key_A && key <= Qt::Key_Z;
}
bool isDigit(int key)
{
    return key >= Qt::Key_0 && key <= Qt::Key_9;
}

} // namespace

void SynKeyMap::bind(QKeyCombination keys, Command command)
{
    m_table.insert(keys.toCombined(), std::move(command));
}

const SynKeyMap::Command *SynKeyMap::find(QKeyCombination keys) const
{
    const auto it = m_table.constFind(keys.toCombined());
    return it == m_table.constEnd() ? nullptr : &it.value();
}

QKeyCombination SynKeyMap::normalise(int key, Qt::KeyboardModifiers modifiers, quint32 nativeScanCode)
{
    // Keypad digits are keys of their own: the bookmark and fold keys are the main block's digits.
    const bool keypadDigit = (modifiers & Qt::KeypadModifier) && isDigit(key);
    modifiers &= Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
    if (keypadDigit)
        modifiers |= Qt::KeypadModifier;
    if (key == Qt::Key_Backtab) {
        key = Qt::Key_Tab;
        modifiers |= Qt::ShiftModifier;
    } else if (key == Qt::Key_Enter) {
        key = Qt::Key_Return;
    }
    if (modifiers & (Qt::ControlModifier | Qt::AltModifier)) {
        const Qt::Key physical = physicalKey(nativeScanCode);
        // Shift+digit arrives as the symbol above it, and a Cyrillic letter as itself.
        if (isDigit(physical) || (isLatinLetter(physical) && !isLatinLetter(key)))
            key = physical;
    }
    return QKeyCombination(modifiers, Qt::Key(key));
}

QKeyCombination SynKeyMap::normalise(const QKeyEvent *event)
{
    // Only X11 and XWayland number their keys this way.
    static const bool x11Codes = QGuiApplication::platformName() == QLatin1String("xcb");
    return normalise(event->key(), event->modifiers(), x11Codes ? event->nativeScanCode() : 0);
}
