// The test's three texts in read-only boxes, the first differing line marked in the last two.
#include "ui/TestDetailsDialog.h"

#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>

namespace {

// Marks a line with a background and puts the caret on it, so a screen reader reads it too.
void markLine(QPlainTextEdit *box, qsizetype line)
{
    // Lines count from 0. A line past the end of this box's text finds no valid block and leaves
    // that box unmarked. This happens, for example, when the output is shorter than the expected
    // answer.
    const QTextBlock block = box->document()->findBlockByNumber(int(line));
    if (!block.isValid())
        return;
    QTextEdit::ExtraSelection mark;
    mark.format.setBackground(QColor(0xff, 0xd7, 0xd7));
    // The background covers the whole width of the row, not just its characters, so an empty
    // differing line is still visibly marked.
    mark.format.setProperty(QTextFormat::FullWidthSelection, true);
    mark.cursor = QTextCursor(block);
    // This replaces any earlier extra selection, so each box has at most one marked line.
    box->setExtraSelections({mark});
    box->setTextCursor(mark.cursor);
    box->centerCursor();
}

} // namespace

TestDetailsDialog::TestDetailsDialog(const TestCheck::TestResult &result, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TestDetailsDialog"));
    // The same verdict text serves both the window title and the summary label.
    const QString verdict = Verdicts::describe(result.judgement, result.outcome);
    setWindowTitle(QStringLiteral("Тест %1 — %2").arg(result.test.name, verdict));
    resize(900, 500);

    auto *grid = new QGridLayout(this);
    auto *summary = new QLabel(verdict, this);
    summary->setObjectName(QStringLiteral("TestVerdict"));
    summary->setWordWrap(true);
    // Grid rows are laid out as follows. Row 0 holds the summary across all three columns; rows 1
    // and 2 hold each column's label and box from addColumn. Row 3 holds the first-difference
    // line, rows 4 and 5 the error output, and row 6 the button.
    grid->addWidget(summary, 0, 0, 1, 3);

    addColumn(grid, 0, QStringLiteral("TestInput"), QStringLiteral("Входные данные"), result.input, false);
    // When the test has no .out file, the title says so, which explains why this box is empty.
    QPlainTextEdit *expected =
        addColumn(grid, 1, QStringLiteral("TestExpected"),
                  result.test.answerPath.isEmpty() ? QStringLiteral("Ожидаемый ответ (файла .out нет)")
                                                   : QStringLiteral("Ожидаемый ответ"),
                  result.expected, false);
    // answerCut makes addColumn append a note that only the start of the output is shown.
    QPlainTextEdit *output =
        addColumn(grid, 2, QStringLiteral("TestOutput"),
                  result.outcome.answerFromFile ? QStringLiteral("Вывод программы (output.txt)")
                                                : QStringLiteral("Вывод программы"),
                  result.outcome.answer, result.answerCut);

    // firstDifference counts from 0 and is negative when the texts agree. It is shown counting
    // from 1: a value of 4 reads "строке 5". The input column is never marked.
    const qsizetype line = result.judgement.comparison.firstDifference;
    auto *where = new QLabel(this);
    where->setObjectName(QStringLiteral("TestFirstDifference"));
    // With no difference the label stays empty but keeps its place in the grid.
    if (line >= 0) {
        where->setText(QStringLiteral("Первое различие — в строке %1").arg(line + 1));
        markLine(expected, line);
        markLine(output, line);
    }
    grid->addWidget(where, 3, 0, 1, 3);
    // The error box appears only when the program wrote error output, and its height is capped at
    // 90 pixels.
    if (!result.outcome.errorOutput.isEmpty()) {
        auto *errors = new QPlainTextEdit(QString::fromUtf8(result.outcome.errorOutput), this);
        errors->setObjectName(QStringLiteral("TestErrors"));
        errors->setAccessibleName(QStringLiteral("Сообщения программы об ошибках"));
        errors->setReadOnly(true);
        errors->setMaximumHeight(90);
        grid->addWidget(new QLabel(QStringLiteral("Сообщения программы об ошибках:"), this), 4, 0, 1, 3);
        grid->addWidget(errors, 5, 0, 1, 3);
    }
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    buttons->button(QDialogButtonBox::Close)->setText(QStringLiteral("Закрыть"));
    // The Close button has the reject role, so its rejected signal closes the dialog.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    grid->addWidget(buttons, 6, 0, 1, 3);
}

QPlainTextEdit *TestDetailsDialog::addColumn(QGridLayout *grid, int column, const QString &name,
                                             const QString &title, const QByteArray &text, bool cut)
{
    auto *label = new QLabel(title, this);
    auto *box = new QPlainTextEdit(this);
    box->setObjectName(name);
    box->setAccessibleName(title);
    box->setReadOnly(true);
    // The boxes are read-only yet selectable by keyboard. This lets the caret that markLine places
    // move around, and lets text be copied.
    box->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
    // No wrapping and a fixed-width font keep the characters of the three texts aligned in
    // columns.
    box->setLineWrapMode(QPlainTextEdit::NoWrap);
    box->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // Shown as text for reading only; a byte that is not UTF-8 shows as a replacement mark.
    box->setPlainText(QString::fromUtf8(text) +
                      (cut ? QStringLiteral("\n… (показано только начало)") : QString()));
    label->setBuddy(box);
    grid->addWidget(label, 1, column);
    grid->addWidget(box, 2, column);
    return box;
}
