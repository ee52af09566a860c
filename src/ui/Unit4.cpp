// The keyword window: the list is the file as of the last activation plus the user's unsaved edits.
#include "ui/Unit4.h"
#include "ui_Unit4.h"

#include "app/ErrorReport.h"
#include "common/SharedState.h"
#include "common/TavoError.h"
#include "config/UserFiles.h"
#include "documents/FileIO.h"
#include "editor/SynCompletion.h"
#include "editor/SynEdit.h"
#include "ui/Unit1.h"

#include <QCollator>
#include <QEvent>
#include <algorithm>
#include <utility>

namespace {

// The pupil's own list when an installed program keeps one for them, else the program's.
WordListFile::Contents readWordList()
{
    return WordListFile::parse(FileIO::readFile(UserFiles::readPath(UserFiles::File::WordList)));
}

// The user's alphabetical order, letter case ignored. Made when needed: windows are built at start-up.
QCollator keywordOrder()
{
    QCollator collator{QLocale()};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    return collator;
}

} // namespace

TForm4::TForm4(QWidget *parent) : QDialog(parent), ui(std::make_unique<Ui::TForm4>())
{
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    QFont tahoma(QStringLiteral("Tahoma"));
    tahoma.setPixelSize(15);
    setFont(tahoma);
    setFixedSize(681, 564);
    // A fixed place on the screen, unlike the other dialogs, which centre over the main window.
    move(377, 168);
    ui->Splitter1->setStretchFactor(0, 1);
    ui->Splitter1->setStretchFactor(1, 0);
    ui->Splitter1->setSizes({467, 209});
    connectHandlers();
}

TForm4::~TForm4() = default;

void TForm4::connectHandlers()
{
    using Handler = void (TForm4::*)();
    const std::pair<QPushButton *, Handler> buttons[] = {
        {ui->Button1, &TForm4::Button1Click}, {ui->Button2, &TForm4::Button2Click},
        {ui->Button3, &TForm4::Button3Click}, {ui->Button4, &TForm4::Button4Click},
        {ui->Button5, &TForm4::Button5Click}, {ui->Button6, &TForm4::Button6Click},
    };
    for (const auto &[button, handler] : buttons)
        connect(button, &QPushButton::clicked, this, [this, handler = handler] {
            ErrorReport::guarded(ErrorReport::Guard::Report, [this, handler] { (this->*handler)(); });
        });
    connect(ui->Edit1, &QLineEdit::textChanged, this, &TForm4::Edit1Change);
}

bool TForm4::event(QEvent *event)
{
    if (event->type() == QEvent::WindowActivate)
        ErrorReport::guarded(ErrorReport::Guard::Report, [this] { FormActivate(); });
    return QDialog::event(event);
}

void TForm4::hideEvent(QHideEvent *event)
{
    // A new showing is a new attempt, whose failure the user hears about again.
    m_loadFailureReported = false;
    QDialog::hideEvent(event);
}

// Reloads the list from the file, unless it holds edits not yet saved: coming back from another
// program, or from the report of a failed save, must not drop the words the pupil added. A
// failure is reported once only: the report's own box closing activates this window again,
// and so would report it again.
void TForm4::FormActivate()
{
    if (m_unsaved)
        return;
    WordListFile::Contents contents;
    try {
        contents = readWordList();
    } catch (const TavoError &e) {
        if (!std::exchange(m_loadFailureReported, true))
            ErrorReport::report(e.message());
        return;
    }
    m_loadFailureReported = false;
    m_encoding = contents.encoding;
    fill(contents.words);
}

void TForm4::Button1Click()
{
    m_sorted = true;
    fill(entries());
    m_unsaved = true;
}

void TForm4::Button2Click()
{
    FileIO::writeFile(UserFiles::writePath(UserFiles::File::WordList),
                      WordListFile::serialize(entries(), m_encoding));
    m_unsaved = false;
}

void TForm4::Button3Click()
{
    const QString word = ui->Edit1->text();
    int place = ui->ListBox1->count();
    if (m_sorted) {
        const QStringList words = entries();
        const QCollator order = keywordOrder();
        place = int(std::upper_bound(words.begin(), words.end(), word, order) - words.begin());
    }
    ui->ListBox1->insertItem(place, word);
    m_unsaved = true;
}

void TForm4::Button4Click()
{
    const QList<QListWidgetItem *> selected = ui->ListBox1->selectedItems();
    if (!selected.isEmpty()) {
        delete ui->ListBox1->takeItem(ui->ListBox1->row(selected.first()));
        m_unsaved = true;
    }
}

// The completion words come from the file, never from this window's list. A failure is
// reported by the button's guard; the activation that follows that report must not say it again.
void TForm4::Button5Click()
{
    m_loadFailureReported = true;
    Form1->editor()->completion().ItemList = readWordList().words;
    m_loadFailureReported = false;
    accept();
}

void TForm4::Button6Click()
{
    selectMatch();
}

void TForm4::Edit1Change()
{
    selectMatch();
}

QStringList TForm4::entries() const
{
    QStringList words;
    for (int i = 0; i < ui->ListBox1->count(); ++i)
        words << ui->ListBox1->item(i)->text();
    return words;
}

void TForm4::fill(QStringList words)
{
    if (m_sorted)
        std::stable_sort(words.begin(), words.end(), keywordOrder());
    ui->ListBox1->clear();
    ui->ListBox1->addItems(words);
}

// The first entry equal to the edit field's whole text, case ignored; without one, no selection.
void TForm4::selectMatch()
{
    const QString wanted = ui->Edit1->text();
    QListWidget *list = ui->ListBox1;
    for (int i = 0; i < list->count(); ++i) {
        if (list->item(i)->text().compare(wanted, Qt::CaseInsensitive) == 0) {
            list->setCurrentRow(i, QItemSelectionModel::ClearAndSelect);
            list->scrollToItem(list->item(i));
            return;
        }
    }
    list->setCurrentItem(nullptr);
    list->clearSelection();
}
