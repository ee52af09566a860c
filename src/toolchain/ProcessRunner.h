// A process runner: starts one command line, in a new terminal window or without one, and waits.
#pragma once

#include "toolchain/TerminalLookup.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

class QEventLoop;
class QProcess;
class QTemporaryDir;

class ProcessRunner : public QObject
{
    Q_OBJECT
public:
    enum class Console { None, NewTerminal };
    // Whether a terminal window stays open, asking for Enter, when its command fails, or
    // always, after a line that tells how the program ended (the run of a pupil's program).
    enum class Hold { Never, OnFailure, ReportEnd };
    // Whether what the command prints is also kept, for the editor to read after the wait.
    enum class Capture { None, Output };

    explicit ProcessRunner(Console console, QObject *parent = nullptr);
    ~ProcessRunner() override;

    void clearParameters();
    void setCommandLine(const QString &commandLine);
    QString commandLine() const { return m_commandLine; }
    // Splits the command line into words and starts the child; returns as soon as it exists.
    // Throws TavoError when the program or the terminal cannot be found or started.
    void start(Hold hold = Hold::Never, Capture capture = Capture::None);
    // Waits until the last started child has exited: a terminal window's with the event loop
    // running, so that the editor keeps painting; a plain child's (chmod) at once. Returns at
    // once when there is none; false when the wait was given up (stopWaiting, or the
    // application quitting) before the child ended.
    bool waitForExit();
    // Ends a wait in progress; the child goes on by itself.
    void stopWaiting();
    bool isWaiting() const { return m_waitLoop != nullptr; }

    // The last started child's process id; 0 before the first start.
    qint64 processId() const { return m_pid; }
    // The exit code that the last wait recorded. For a command held on failure in a terminal it
    // is the command's own code (terminals do not pass it on); -1 when it never ended.
    std::optional<int> exitCode() const { return m_exitCode; }
    // What the last waited-for command printed (its output and errors, in the order printed),
    // when it was started with Capture::Output; empty otherwise.
    QByteArray capturedOutput() const { return m_output; }
    // The face and size of the text in the terminal windows, for the terminals that take one.
    void setTerminalFont(const TerminalLookup::Font &font) { m_font = font; }
    // The terminal program in use, its links followed; empty until one has been found.
    QString terminal() const { return m_terminal; }
    // Whether a terminal program can be found; looks for one while none has been found.
    bool hasTerminal();

    // Words that run the given ones exactly as they are: no shell reads them as text, whatever
    // they hold, and a terminal gets more than one word (xterm hands a single one to a shell).
    static QStringList runningAsGiven(const QStringList &words);
    // Words that run the given ones, write their exit code to statusFile and, when they fail,
    // keep the window open until Enter.
    static QStringList holdingOnFailure(const QStringList &words, const QString &statusFile);
    // Words that run the given ones, write their exit code to statusFile, tell in Russian how
    // they ended and keep the window open until Enter.
    static QStringList reportingEnd(const QStringList &words, const QString &statusFile);
    // Words that run the given ones showing their output and errors as usual and copying both
    // to outputFile; with a messagesLocale the compiler speaks that locale's language (Russian).
    static QStringList capturing(const QStringList &words, const QString &outputFile,
                                 const QString &messagesLocale);

signals:
    void lastFinished();

private:
    // The program and arguments that start() gives the system for the current command line.
    std::pair<QString, QStringList> programAndArguments(Hold hold, const QString &statusFile,
                                                        const QString &outputFile);
    QString terminalProgram();
    QString nextPrivateFile(const QString &kind);

    Console m_console;
    QString m_commandLine;
    QStringList m_parameters;
    QString m_terminal;
    TerminalLookup::Font m_font;
    QPointer<QProcess> m_last;
    qint64 m_pid = 0;
    bool m_lastEnded = false;
    int m_lastCode = -1;
    QString m_statusFile;
    QString m_outputFile;
    QByteArray m_output;
    std::optional<int> m_exitCode;
    QEventLoop *m_waitLoop = nullptr;
    std::unique_ptr<QTemporaryDir> m_statusDir;
    int m_starts = 0;
};
