// The recovery dialog: a short question, the copies newest first, and three buttons.
#include "ui/RecoveryPrompt.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

QString RecoveryPrompt::describe(const Offer &offer)
{
    // An empty file name marks a document that was never saved. The stored time is converted to
    // local time and shown down to the second.
    const QString name = offer.fileName.isEmpty() ? QStringLiteral("новый документ") : offer.fileName;
    return QStringLiteral("%1 — %2").arg(
        name, offer.time.toLocalTime().toString(QStringLiteral("dd.MM.yyyy HH:mm:ss")));
}

namespace {

class DialogPrompt : public RecoveryPrompt
{
public:
    explicit DialogPrompt(QWidget *parent) : m_parent(parent) {}

    Answer ask(const QList<Offer> &offers) override
    {
        // A fresh dialog is built on every call. The widgets made with new belong to it through
        // the layout and are destroyed with it when ask returns.
        QDialog dialog(m_parent);
        dialog.setObjectName(QStringLiteral("RecoveryDialog"));
        dialog.setWindowTitle(QStringLiteral("Восстановление"));
        auto *layout = new QVBoxLayout(&dialog);
        auto *text = new QLabel(
            offers.size() == 1 ? QStringLiteral("Этот текст не был сохранён. Его можно вернуть:")
                               : QStringLiteral("Эти тексты не были сохранены. Выберите, какой вернуть:"));
        layout->addWidget(text);
        auto *list = new QListWidget;
        list->setObjectName(QStringLiteral("RecoveryList"));
        for (const Offer &offer : offers)
            list->addItem(describe(offer));
        // The first row is preselected. The offers arrive newest first, so pressing Restore
        // straight away takes the newest copy.
        list->setCurrentRow(0);
        text->setBuddy(list);
        layout->addWidget(list);

        auto *buttons = new QDialogButtonBox;
        Answer answer;
        // Each button stores its action together with the current row, then accepts the dialog.
        // qMax turns a row of -1 (no current row) into 0. answer is captured by reference, which
        // holds because exec() returns before ask does.
        const auto add = [&](const QString &caption, Action action) {
            QPushButton *b = buttons->addButton(caption, QDialogButtonBox::ActionRole);
            QObject::connect(b, &QPushButton::clicked, &dialog, [&, action] {
                answer = {action, qMax(0, list->currentRow())};
                dialog.accept();
            });
            return b;
        };
        QPushButton *restore = add(QStringLiteral("Восстановить"), Action::Restore);
        restore->setDefault(true);
        // A double click on a line restores it, as the pupil would expect.
        QObject::connect(list, &QListWidget::itemActivated, restore, &QPushButton::click);
        add(QStringLiteral("Удалить"), Action::Remove);
        add(QStringLiteral("Позже"), Action::Later);
        layout->addWidget(buttons);
        list->setFocus();
        // Closing the window or Esc means "later": nothing is lost by not answering.
        if (dialog.exec() != QDialog::Accepted)
            return {Action::Later, 0};
        return answer;
    }

private:
    QWidget *m_parent;
};

} // namespace

std::unique_ptr<RecoveryPrompt> RecoveryPrompt::create(QWidget *parent)
{
    return std::make_unique<DialogPrompt>(parent);
}
