// A process runner: starts one command line, in a new terminal window or without one, and waits.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <optional>

class QProcess;

class ProcessRunner : public QObject
{
    Q_OBJECT
public:
    enum class Console { None, NewTerminal };
    // Whether a terminal window stays open, asking for Enter, when its command fails.
    enum class Hold { Never, OnFailure };

    explicit ProcessRunner(Console console, QObject *parent = nullptr);
    ~ProcessRunner() override;

    void clearParameters();
    void setCommandLine(const QString &commandLine);
    QString commandLine() const { return m_commandLine; }
    // Splits the command line into words and starts the child; returns as soon as it exists.
    // Throws TavoError when the program or the terminal cannot be found or started.
    void start(Hold hold = Hold::Never);
    // Blocks until the last started child has exited; returns at once when there is none.
    void waitForExit();

    // The last started child's process id; 0 before the first start.
    qint64 processId() const { return m_pid; }
    // The exit code that the last wait recorded.
    std::optional<int> exitCode() const { return m_exitCode; }
    // The terminal program in use; empty until one has been found.
    QString terminal() const { return m_terminal; }

    // Words that run the given ones and, when they fail, keep the window open until Enter.
    static QStringList holdingOnFailure(const QStringList &words);

private:
    // The program and arguments that start() gives the system for the current command line.
    std::pair<QString, QStringList> programAndArguments(Hold hold);
    QString terminalProgram();

    Console m_console;
    QString m_commandLine;
    QStringList m_parameters;
    QString m_terminal;
    QPointer<QProcess> m_last;
    qint64 m_pid = 0;
    std::optional<int> m_exitCode;
};
