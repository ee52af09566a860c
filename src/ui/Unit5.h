// The About window TForm5: the version, the project and its participants on three tabs.
#pragma once

#include <QDialog>
#include <memory>

namespace Ui {
class TForm5;
}

class TForm5 : public QDialog
{
    Q_OBJECT
public:
    explicit TForm5(QWidget *parent = nullptr);
    ~TForm5() override;

    // Refills the tab "Версия" with VersionText as its only line.
    void FormActivate();
    // The lines of the tab "Участники", leading spaces included.
    QStringList participants() const;

protected:
    bool event(QEvent *event) override;

private:
    std::unique_ptr<Ui::TForm5> ui;
};
