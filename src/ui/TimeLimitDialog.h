// The small dialog in which the pupil sets the time limit of one test run.
#pragma once

#include <QDialog>

class QDoubleSpinBox;

class TimeLimitDialog : public QDialog
{
    Q_OBJECT
public:
    explicit TimeLimitDialog(QWidget *parent = nullptr);

    // Stores the chosen limit for this user before closing.
    void accept() override;

private:
    QDoubleSpinBox *m_seconds;
};
