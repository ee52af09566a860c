// The Author window TForm6: the participants of the About window, on their own.
#pragma once

#include <QDialog>
#include <memory>

namespace Ui {
class TForm6;
}

class TForm6 : public QDialog
{
    Q_OBJECT
public:
    explicit TForm6(QWidget *parent = nullptr);
    ~TForm6() override;

    // Replaces the text with a fresh copy of the About window's participants.
    void FormActivate();

protected:
    bool event(QEvent *event) override;

private:
    std::unique_ptr<Ui::TForm6> ui;
};
