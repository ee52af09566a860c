// The results panel: a thin view over TestCheck, docked below the editor.
#include "ui/TestResultsPanel.h"

#include "config/CheckSettings.h"
#include "ui/TestDetailsDialog.h"
#include "ui/TimeLimitDialog.h"

#include <QBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QTreeWidget>

namespace {

// These are the indices of the result columns, in the same order as the header labels.
enum Column { Name, Verdict, Time };

// Accepted is shown in green. NoAnswerFile and NotRun get an invalid colour, which testFinished
// skips, so their text keeps the default colour. Every other verdict is shown in red.
QColor colourOf(Verdicts::Verdict verdict)
{
    switch (verdict) {
    case Verdicts::Verdict::Accepted:
        return QColor(0x1b, 0x7a, 0x35);
    case Verdicts::Verdict::NoAnswerFile:
    case Verdicts::Verdict::NotRun:
        return {};
    default:
        return QColor(0xb3, 0x1d, 0x1d);
    }
}

// The compiler's first error line, which is what the pupil has to fix first.
QString firstError(const QByteArray &compilerOutput)
{
    // Returns the first line containing "error" (a case-sensitive match), trimmed. When no line
    // matches it returns an empty string, and compileFailed then shows the message alone.
    for (const QByteArray &line : compilerOutput.split('\n'))
        if (line.contains("error"))
            return QString::fromUtf8(line.trimmed());
    return {};
}

} // namespace

TestResultsPanel::TestResultsPanel(QWidget *parent)
    : QDockWidget(QStringLiteral("Проверка на тестах"), parent)
{
    setObjectName(QStringLiteral("CheckTestsPanel"));
    // The panel can be closed and moved, but it cannot float as a separate window.
    setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable);

    auto *body = new QWidget(this);
    m_progress = new QLabel(body);
    m_progress->setObjectName(QStringLiteral("CheckTestsProgress"));
    m_progress->setAccessibleName(QStringLiteral("Ход проверки"));
    m_progress->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_stop = new QPushButton(QStringLiteral("Остановить"), body);
    m_stop->setObjectName(QStringLiteral("CheckTestsStop"));
    // Stop is enabled only from start() until finished().
    m_stop->setEnabled(false);
    m_timeLimit = new QPushButton(body);
    m_timeLimit->setObjectName(QStringLiteral("CheckTestsTimeLimit"));
    // The time-limit button's text is taken from CheckSettings here, and again after each visit to
    // the limit dialog.
    showTimeLimit();

    m_list = new QTreeWidget(body);
    m_list->setObjectName(QStringLiteral("CheckTestsResults"));
    m_list->setAccessibleName(QStringLiteral("Результаты тестов"));
    m_list->setAccessibleDescription(QStringLiteral("Enter или двойной щелчок открывает тест"));
    m_list->setRootIsDecorated(false);
    m_list->setHeaderLabels({QStringLiteral("Тест"), QStringLiteral("Вердикт"), QStringLiteral("Время")});
    // Only the verdict column stretches. Turning off the last-section stretch keeps the time
    // column from taking the spare width.
    m_list->header()->setSectionResizeMode(Column::Verdict, QHeaderView::Stretch);
    m_list->header()->setStretchLastSection(false);

    auto *top = new QHBoxLayout;
    top->addWidget(m_progress, 1);
    top->addWidget(m_stop);
    top->addWidget(m_timeLimit);
    auto *layout = new QVBoxLayout(body);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addLayout(top);
    layout->addWidget(m_list);
    setWidget(body);

    connect(m_stop, &QPushButton::clicked, &m_check, &TestCheck::stop);
    connect(m_timeLimit, &QPushButton::clicked, this, &TestResultsPanel::chooseTimeLimit);
    connect(m_list, &QTreeWidget::itemActivated, this, &TestResultsPanel::openRow);
    connect(&m_check, &TestCheck::compileStarted, this, &TestResultsPanel::compileStarted);
    connect(&m_check, &TestCheck::compileFailed, this, &TestResultsPanel::compileFailed);
    connect(&m_check, &TestCheck::testStarted, this, &TestResultsPanel::testStarted);
    connect(&m_check, &TestCheck::testFinished, this, &TestResultsPanel::testFinished);
    connect(&m_check, &TestCheck::finished, this, &TestResultsPanel::finished);
}

// There is one panel per window: an existing child panel is returned, and otherwise a new one is
// docked at the bottom. Repeated calls therefore return the same panel.
TestResultsPanel *TestResultsPanel::of(QMainWindow *window)
{
    if (auto *panel = window->findChild<TestResultsPanel *>())
        return panel;
    auto *panel = new TestResultsPanel(window);
    window->addDockWidget(Qt::BottomDockWidgetArea, panel);
    return panel;
}

void TestResultsPanel::start(const TestCheck::Job &job)
{
    // One row per test is created before the check starts. The later signals name tests by index,
    // so row i must match result i.
    m_list->clear();
    for (const TestDiscovery::TestCase &test : job.tests)
        new QTreeWidgetItem(m_list, {test.name, QString(), QString()});
    m_stop->setEnabled(true);
    show();
    raise();
    m_check.start(job);
}

void TestResultsPanel::showMessage(const QString &text)
{
    m_list->clear();
    setProgress(text);
    show();
}

void TestResultsPanel::setProgress(const QString &text)
{
    m_progress->setText(text);
}

void TestResultsPanel::compileStarted(const QString &commandLine)
{
    setProgress(QStringLiteral("Компиляция: ") + commandLine);
    emit statusMessage(commandLine);
}

void TestResultsPanel::compileFailed(const QString &message)
{
    // The failure message is joined with the first error line. For example, "Ошибка компиляции"
    // and "a.c:3: error: …" become "Ошибка компиляции. a.c:3: error: …". The tooltip holds the
    // compiler's full output.
    const QString error = firstError(m_check.compilerOutput());
    const QString text = error.isEmpty() ? message : message + QStringLiteral(". ") + error;
    setProgress(text);
    m_progress->setToolTip(QString::fromUtf8(m_check.compilerOutput()));
    emit statusMessage(text);
}

void TestResultsPanel::testStarted(int index)
{
    // The progress text counts tests from 1, out of the number of results.
    setProgress(Verdicts::progress(index + 1, int(m_check.results().size())));
    if (QTreeWidgetItem *item = m_list->topLevelItem(index))
        item->setText(Column::Verdict, QStringLiteral("выполняется…"));
}

void TestResultsPanel::testFinished(int index)
{
    const TestCheck::TestResult &result = m_check.results().at(index);
    QTreeWidgetItem *item = m_list->topLevelItem(index);
    // If the rows and the results differ in number, a result with no row is skipped.
    if (!item)
        return;
    item->setText(Column::Verdict, Verdicts::describe(result.judgement, result.outcome));
    item->setToolTip(Column::Verdict, item->text(Column::Verdict));
    // A run that was too big to load or failed to start has no meaningful time, so its row shows a
    // dash.
    const bool timed = result.outcome.end != Verdicts::RunOutcome::End::TooBigToLoad &&
                       result.outcome.end != Verdicts::RunOutcome::End::FailedToStart;
    QString time = timed ? Verdicts::seconds(result.outcome.wallMs) : QStringLiteral("—");
    // The CPU limit may end a run a little before the clock shows the limit: the row says what counts.
    if (result.judgement.verdict == Verdicts::Verdict::TimeLimit)
        time = QStringLiteral("> ") + Verdicts::seconds(m_check.job().limits.timeMs);
    item->setText(Column::Time, time);
    if (const QColor colour = colourOf(result.judgement.verdict); colour.isValid())
        item->setForeground(Column::Verdict, colour);
}

void TestResultsPanel::finished()
{
    // With the check over, Stop is disabled. Rows whose result did not run are then marked NotRun.
    m_stop->setEnabled(false);
    // Rows the check did not reach, after a stop or a failed compile.
    for (int i = 0; i < m_list->topLevelItemCount(); ++i)
        if (!m_check.results().value(i).ran)
            m_list->topLevelItem(i)->setText(Column::Verdict, Verdicts::text(Verdicts::Verdict::NotRun));
    // When there are no results or no rows, there is nothing to summarise.
    if (m_check.results().isEmpty() || m_list->topLevelItemCount() == 0)
        return;
    // A failed compile has said its own words already.
    if (!m_check.wasStopped() && std::none_of(m_check.results().begin(), m_check.results().end(),
                                              [](const TestCheck::TestResult &r) { return r.ran; }))
        return;
    // judged() is 0 when no test had an .out file. The text then says that outputs were shown
    // without checking, and the stopped prefix is added to whichever text applies.
    QString text = m_check.judged() > 0
                       ? Verdicts::summary(m_check.passed(), m_check.judged())
                       : QStringLiteral("Файлов с ответами (.out) нет: вывод программы показан без проверки");
    if (m_check.wasStopped())
        text = QStringLiteral("Проверка остановлена. ") + text;
    setProgress(text);
    emit statusMessage(text);
}

void TestResultsPanel::openRow(QTreeWidgetItem *item)
{
    // Only a row that has a matching result opens a dialog.
    const int index = m_list->indexOfTopLevelItem(item);
    if (index < 0 || index >= m_check.results().size())
        return;
    // Each details dialog is non-modal, parented to the main window and deleted when closed, so
    // several can be open at once.
    auto *dialog = new TestDetailsDialog(m_check.results().at(index), window());
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->show();
}

void TestResultsPanel::chooseTimeLimit()
{
    // The button text is reread after the dialog closes, whatever the answer was.
    TimeLimitDialog dialog(this);
    dialog.exec();
    showTimeLimit();
}

void TestResultsPanel::showTimeLimit()
{
    // Every ",00" is removed from the formatted seconds. For example, "2,00" becomes "2", while
    // "1,50" stays as it is.
    m_timeLimit->setText(
        QStringLiteral("Лимит времени: %1…")
            .arg(Verdicts::seconds(CheckSettings::timeLimitMs()).replace(QStringLiteral(",00"), QString())));
}
