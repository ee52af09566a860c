// Runs a program once on one test, inside limits of time, memory and output, in a private folder.
#pragma once

#include "toolchain/Verdicts.h"

#include <QElapsedTimer>
#include <QObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <memory>

class LimitedRun : public QObject
{
    Q_OBJECT
public:
    struct Limits
    {
        int timeMs = 2000;                // CPU and wall clock
        qint64 memoryBytes = 256LL << 20; // address space
        qint64 outputBytes = 64LL << 20;  // standard output and any file it writes
    };

    // program: an absolute path; inputPath: the test's input, given as standard input and as
    // input.txt in the run's own folder.
    LimitedRun(const QString &program, const QString &inputPath, const Limits &limits,
               QObject *parent = nullptr);
    // Whatever still runs of the program's process group is killed.
    ~LimitedRun() override;

    // Starts the run and returns at once; finished() follows from the event loop, always.
    void start();
    // Ends the run early; finished() reports it as stopped.
    void stop();

    // The bytes of memory the program's own image asks for before it runs a single instruction
    // (its ELF loadable segments); 0 when the header cannot be read.
    static qint64 imageSize(const QByteArray &head);

signals:
    void finished(const Verdicts::RunOutcome &outcome);

private:
    void readOutput();
    void readErrors();
    void processEnded(int exitCode, QProcess::ExitStatus status);
    void processFailed(QProcess::ProcessError error);
    void killGroup();
    void finish(Verdicts::RunOutcome::End end);
    void takeOutputFile();

    QString m_program;
    QString m_inputPath;
    QString m_mark; // NAME=value put into the program's environment
    Limits m_limits;
    std::unique_ptr<QTemporaryDir> m_folder;
    QProcess m_process;
    QTimer m_clock;
    QElapsedTimer m_elapsed;
    Verdicts::RunOutcome m_outcome;
    bool m_timedOut = false;
    bool m_tooMuchOutput = false;
    bool m_stopped = false;
    bool m_done = false;
    bool m_groupGone = false;
};
