// A process runner: starts one command line, in a new terminal window or without one, and waits.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

class ProcessRunner : public QObject
{
    Q_OBJECT
public:
    enum class Console { None, NewTerminal };

    explicit ProcessRunner(Console console, QObject *parent = nullptr);
    ~ProcessRunner() override;

    void clearParameters();
    void setCommandLine(const QString &commandLine);
    QString commandLine() const { return m_commandLine; }
    // Splits the command line into words and starts the child; returns as soon as it exists.
    // Throws TavoError when the program or the terminal cannot be found or started.
    void start();
    // Blocks until the last started child has exited; returns at once when there is none.
    void waitForExit();

private:
    Console m_console;
    QString m_commandLine;
    QStringList m_parameters;
};
