// The settings window: check boxes that set the GTK flags, and saving the choice to gcc.ini.
#include "ui/Unit2.h"
#include "ui_Unit2.h"

#include "app/ErrorReport.h"
#include "common/SharedState.h"
#include "config/GccIni.h"
#include "config/UserFiles.h"
#include "documents/FileIO.h"

#include <QEvent>

namespace {

const QString kSection = QStringLiteral("System");
const QString kKey = QStringLiteral("gtk_index");

} // namespace

TForm2::TForm2(QWidget *parent) : QDialog(parent), ui(std::make_unique<Ui::TForm2>())
{
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(442, 384);
    styleLabels();
    connectHandlers();
}

TForm2::~TForm2() = default;

// Bold blue captions in the Windows UI face, or the nearest sans-serif. A label grows to the right
// when the face found is wider than the one the window was laid out with, so no caption is cut.
void TForm2::styleLabels()
{
    QFont font;
    font.setFamilies({QStringLiteral("Segoe UI"), QStringLiteral("Liberation Sans")});
    font.setPixelSize(13);
    font.setBold(true);
    font.setStyleHint(QFont::SansSerif);
    font.setFixedPitch(false);
    for (QLabel *label : {ui->Label1, ui->Label3, ui->Label4}) {
        label->setFont(font);
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, Qt::blue);
        label->setPalette(palette);
        label->resize(qMax(label->width(), label->sizeHint().width()), label->height());
    }
}

void TForm2::connectHandlers()
{
    // The boxes' handlers run on every change of state, made by a click or by FormActivate.
    connect(ui->CheckBox1, &QCheckBox::toggled, this, &TForm2::CheckBox1Click);
    connect(ui->CheckBox2, &QCheckBox::toggled, this, &TForm2::CheckBox2Click);
    connect(ui->Button3, &QPushButton::clicked, this,
            [this] { ErrorReport::guarded(ErrorReport::Guard::Report, [this] { Button3Click(); }); });
    connect(ui->Button1, &QPushButton::clicked, this, &TForm2::Button1Click);
}

bool TForm2::event(QEvent *event)
{
    if (event->type() == QEvent::WindowActivate)
        FormActivate();
    return QDialog::event(event);
}

// GtkIndex is tested anew before each step, since every change of a box may have changed it.
// A box's handler runs only when setChecked really changes its state.
void TForm2::FormActivate()
{
    if (GtkIndex == 0) {
        ui->CheckBox1->setChecked(false);
        ui->CheckBox2->setChecked(false);
    }
    if (GtkIndex == 1) {
        ui->CheckBox1->setChecked(true);
        ui->CheckBox2->setChecked(false);
    }
    if (GtkIndex == 2) {
        ui->CheckBox1->setChecked(false);
        ui->CheckBox2->setChecked(true);
    }
}

// Unchecking the box still makes its version the choice: the window has no way back to 0.
void TForm2::CheckBox1Click()
{
    if (ui->CheckBox1->isChecked())
        ui->CheckBox2->setChecked(false);
    GtkFlags = SharedState::gtkFlagsFor(1);
    GtkIndex = 1;
}

void TForm2::CheckBox2Click()
{
    if (ui->CheckBox2->isChecked())
        ui->CheckBox1->setChecked(false);
    GtkFlags = SharedState::gtkFlagsFor(2);
    GtkIndex = 2;
}

// The rest of gcc.ini is kept; the new content replaces the old only once it is fully written.
void TForm2::Button3Click()
{
    // An installed program keeps the pupil's settings in the pupil's folder, starting from its own.
    const QString from = UserFiles::readPath(UserFiles::File::GccIni);
    const QByteArray old = FileIO::fileExists(from) ? FileIO::readFile(from) : QByteArray();
    FileIO::writeFile(UserFiles::writePath(UserFiles::File::GccIni),
                      GccIni::writeInt(old, kSection, kKey, GtkIndex));
    accept();
}

void TForm2::Button1Click()
{
    reject();
}
