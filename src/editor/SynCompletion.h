// The completion component of the editor: its word list, and the pop-up that offers it.
#pragma once

#include <QObject>
#include <QStringList>

class SynEdit;

class SynCompletion : public QObject
{
    Q_OBJECT
public:
    explicit SynCompletion(SynEdit *editor);

    // The words offered, in list order. Empty until a word list is loaded, so that Ctrl+Space
    // does nothing before then.
    QStringList ItemList;

private:
    SynEdit *m_editor;
};
