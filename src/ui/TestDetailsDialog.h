// One test opened from the results: input, expected answer and output side by side.
#pragma once

#include "toolchain/TestCheck.h"

#include <QDialog>

class QPlainTextEdit;

class TestDetailsDialog : public QDialog
{
    Q_OBJECT
public:
    explicit TestDetailsDialog(const TestCheck::TestResult &result, QWidget *parent = nullptr);

private:
    QPlainTextEdit *addColumn(class QGridLayout *grid, int column, const QString &name, const QString &title,
                              const QByteArray &text, bool cut);
};
