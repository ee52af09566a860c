// Disables the commands that could start, save or change the document, for as long as it lives.
#include "ui/CommandLock.h"

#include "editor/SynEdit.h"
#include "ui/Unit1.h"

#include <QAbstractButton>
#include <QAction>
#include <QEvent>
#include <QMenu>

CommandLock::CommandLock(TForm1 &form, const QString &statusDuring, const QString &statusAfter,
                         std::function<void()> onClose)
    : m_form(form), m_statusAfter(statusAfter), m_onClose(std::move(onClose))
{
    // Reading the document and the font size stay available.
    static const QStringList kReadOnly = {"MenuItem36", "MenuItem4",  "MenuItem41", "MenuItem6",
                                          "MenuItem42", "MenuItem43", "Button2",    "Button3"};
    // Only commands this lock disabled are enabled again later, so one that was already disabled
    // stays disabled afterwards.
    const auto disable = [this](QObject *command) {
        if (kReadOnly.contains(command->objectName()))
            return;
        m_disabled << command;
    };
    // Actions that open a submenu stay enabled so the read-only items inside it remain reachable;
    // separators carry no command.
    for (QAction *action : form.findChildren<QAction *>())
        if (action->isEnabled() && !action->isSeparator() && !action->menu())
            disable(action);
    for (QAbstractButton *button : form.findChildren<QAbstractButton *>())
        if (button->isEnabled())
            disable(button);
    // The enabled property is set through QObject, so actions and buttons are handled alike.
    for (const QPointer<QObject> &command : m_disabled)
        command->setProperty("enabled", false);
    m_wasReadOnly = form.editor()->isReadOnly();
    form.editor()->setReadOnly(true);
    form.setStatusText(statusDuring);
    form.installEventFilter(this);
}

CommandLock::~CommandLock()
{
    m_form.removeEventFilter(this);
    // The QPointer check skips any command destroyed during the wait.
    for (const QPointer<QObject> &command : m_disabled)
        if (command)
            command->setProperty("enabled", true);
    // The editor gets back its own earlier read-only state rather than being made writable.
    m_form.editor()->setReadOnly(m_wasReadOnly);
    m_form.setStatusText(m_statusAfter);
}

bool CommandLock::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == &m_form && event->type() == QEvent::Close) {
        m_closed = true;
        if (m_onClose)
            m_onClose();
    }
    // Returning false lets the close go on; the lock only records it and calls onClose.
    return false;
}
