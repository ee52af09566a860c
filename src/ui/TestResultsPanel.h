// The results of the check on tests: progress, a list with a verdict per test, stop and time limit.
#pragma once

#include "toolchain/TestCheck.h"

#include <QDockWidget>

class QLabel;
class QMainWindow;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

class TestResultsPanel : public QDockWidget
{
    Q_OBJECT
public:
    explicit TestResultsPanel(QWidget *parent = nullptr);

    // The window's panel, made and put at its bottom the first time it is asked for.
    static TestResultsPanel *of(QMainWindow *window);

    // Shows the panel with one row per test and starts the check.
    void start(const TestCheck::Job &job);
    // Shows why no check was started, with an empty list.
    void showMessage(const QString &text);

    const TestCheck &check() const { return m_check; }
    QTreeWidget *list() const { return m_list; }

signals:
    // A line for the main window's status line.
    void statusMessage(const QString &text);

private:
    void compileStarted(const QString &commandLine);
    void compileFailed(const QString &message);
    void testStarted(int index);
    void testFinished(int index);
    void finished();
    void openRow(QTreeWidgetItem *item);
    void chooseTimeLimit();
    void showTimeLimit();
    void setProgress(const QString &text);

    TestCheck m_check;
    QLabel *m_progress;
    QPushButton *m_stop;
    QPushButton *m_timeLimit;
    QTreeWidget *m_list;
};
