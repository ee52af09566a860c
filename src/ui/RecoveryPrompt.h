// The question that offers recovery copies back, behind one small interface that tests replace.
#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <memory>

class QWidget;

class RecoveryPrompt
{
public:
    // One copy as the pupil sees it: the file it belongs to (empty for a new document) and its time.
    struct Offer
    {
        QString fileName;
        QDateTime time;
    };
    enum class Action { Restore, Remove, Later };
    struct Answer
    {
        Action action = Action::Later;
        qsizetype index = 0; // the offer chosen, for Restore and Remove
    };

    virtual ~RecoveryPrompt() = default;
    // Shows the offers, newest first, and returns the pupil's choice.
    virtual Answer ask(const QList<Offer> &offers) = 0;

    // The dialog the program shows, in Russian.
    static std::unique_ptr<RecoveryPrompt> create(QWidget *parent);

    // "новый документ" or the file name, then the time, as one line of the list.
    static QString describe(const Offer &offer);
};
