// The About window; its fixed texts stand in its layout, only the version line is filled here.
#include "ui/Unit5.h"
#include "ui_Unit5.h"

#include "common/SharedState.h"

#include <QEvent>

TForm5::TForm5(QWidget *parent) : QDialog(parent), ui(std::make_unique<Ui::TForm5>())
{
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(467, 315);
}

TForm5::~TForm5() = default;

bool TForm5::event(QEvent *event)
{
    if (event->type() == QEvent::WindowActivate)
        FormActivate();
    return QDialog::event(event);
}

void TForm5::FormActivate()
{
    ui->Memo1->setPlainText(VersionText);
}

QStringList TForm5::participants() const
{
    return ui->Memo3->toPlainText().split(QLatin1Char('\n'));
}
