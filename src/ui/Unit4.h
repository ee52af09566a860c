// The keyword window TForm4: views, searches, edits, sorts and saves the word list key_ccpp.ini.
#pragma once

#include "config/WordListFile.h"

#include <QDialog>
#include <memory>

namespace Ui {
class TForm4;
}

class TForm4 : public QDialog
{
    Q_OBJECT
public:
    explicit TForm4(QWidget *parent = nullptr);
    ~TForm4() override;

    // Handlers, run as the window's events, buttons and edit field say.
    void FormActivate();
    void Button1Click(); // "Сортировка"
    void Button2Click(); // "Сохранить"
    void Button3Click(); // "Добавить"
    void Button4Click(); // "Удалить"
    void Button5Click(); // "Выход"
    void Button6Click(); // "Поиск"
    void Edit1Change();

protected:
    bool event(QEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void connectHandlers();
    QStringList entries() const;
    void fill(QStringList words);
    void selectMatch();

    std::unique_ptr<Ui::TForm4> ui;
    bool m_sorted = false; // switched on once by "Сортировка", never off again
    WordListFile::Encoding m_encoding = WordListFile::Encoding::Utf8; // of the last file read
    bool m_loadFailureReported = false;                               // while the window stays open
    bool m_unsaved = false; // entries added, deleted or sorted since the list was last read or saved
};
