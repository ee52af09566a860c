// The settings window TForm2: the GTK choice for the build scripts, kept in gcc.ini.
#pragma once

#include <QDialog>
#include <memory>

namespace Ui {
class TForm2;
}

class TForm2 : public QDialog
{
    Q_OBJECT
public:
    explicit TForm2(QWidget *parent = nullptr);
    ~TForm2() override;

    // Handlers, run as the window's events and buttons say.
    void FormActivate();
    void CheckBox1Click();
    void CheckBox2Click();
    void Button3Click();
    void Button1Click();

protected:
    bool event(QEvent *event) override;

private:
    void styleLabels();
    void connectHandlers();

    std::unique_ptr<Ui::TForm2> ui;
};
