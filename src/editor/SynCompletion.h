// The completion component of the editor: its word list, and the pop-up that offers it.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QStringList>

class SynEdit;
class QKeyEvent;
class QListWidget;

class SynCompletion : public QObject
{
    Q_OBJECT
public:
    explicit SynCompletion(SynEdit *editor);
    ~SynCompletion() override;

    // The words offered, in list order. Empty until a word list is loaded, so that Ctrl+Space
    // does nothing before then.
    QStringList ItemList;

    static constexpr int LinesInWindow = 20;
    static constexpr int kWidth = 262;

    // Ctrl+Space: selects the entry for the prefix at the caret and shows the pop-up, or
    // accepts the only entry at once.
    void execute();
    bool isOpen() const;
    void close();
    // The entry selected in the pop-up, -1 when none; and the pop-up itself, for tests.
    int position() const;
    QListWidget *popup() const { return m_popup; }
    // The pop-up goes while the editor, its focus proxy, is still whole.
    void deletePopup();

    // What becomes of a key while the pop-up is open.
    enum class KeyOutcome { Consumed, PassOn, PassOnThenReselect };
    KeyOutcome handleKey(QKeyEvent *event);
    // After the editor took a key that changes the prefix.
    void reselect();

    // Puts the entry in place of the identifier at the caret (up to the caret with untilCaret).
    void accept(int index, bool untilCaret);

private:
    bool caretInVirtualSpace() const;
    QByteArray textBeforeCaret() const;
    QByteArray textAfterCaret() const;
    void ensurePopup();
    void fillAndPlace();
    void select(int index);

    SynEdit *m_editor;
    QListWidget *m_popup = nullptr;
    int m_lastPosition = 0;
};
