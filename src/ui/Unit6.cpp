// The Author window, refilled from the About window at every activation so that it never grows.
#include "ui/Unit6.h"
#include "ui_Unit6.h"

#include "common/SharedState.h"
#include "ui/Unit5.h"

#include <QEvent>

TForm6::TForm6(QWidget *parent) : QDialog(parent), ui(std::make_unique<Ui::TForm6>())
{
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
}

TForm6::~TForm6() = default;

bool TForm6::event(QEvent *event)
{
    if (event->type() == QEvent::WindowActivate)
        FormActivate();
    return QDialog::event(event);
}

void TForm6::FormActivate()
{
    ui->Memo1->clear();
    if (Form5)
        for (const QString &line : Form5->participants())
            ui->Memo1->appendPlainText(line);
}
