// Keeps the document as it is while a command waits with the event loop running.
#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <functional>

class TForm1;

// While a command waits (a compile pass in its terminal window, a long export) the window goes
// on painting and scrolling, and the document can be read, copied from and zoomed; nothing that
// would start, save or change the document can be chosen, and the editor is read-only. All of
// it comes back when the lock goes, and the status line then shows statusAfter.
class CommandLock : public QObject
{
public:
    // onClose runs when the main window is closed during the wait.
    CommandLock(TForm1 &form, const QString &statusDuring, const QString &statusAfter,
                std::function<void()> onClose = {});
    ~CommandLock() override;

    // The main window was closed meanwhile: what was to follow the wait should not.
    bool closed() const { return m_closed; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    TForm1 &m_form;
    QString m_statusAfter;
    std::function<void()> m_onClose;
    QList<QPointer<QObject>> m_disabled;
    bool m_wasReadOnly = false;
    bool m_closed = false;
};
