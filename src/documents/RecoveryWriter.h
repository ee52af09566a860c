// Writes recovery copies on a thread of its own, so that typing never waits for the disk.
#pragma once

#include "documents/RecoveryCopy.h"

#include <QObject>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

class RecoveryWriter : public QObject
{
    Q_OBJECT
public:
    // freeSpace tells the bytes free in the copies' file system; a copy larger than that is skipped.
    explicit RecoveryWriter(std::function<qint64()> freeSpace, QObject *parent = nullptr);
    // Finishes the work queued so far, then stops the thread.
    ~RecoveryWriter() override;

    // Queues the copy; a copy of the same path still waiting is replaced, only the newest counts.
    void write(const QString &path, const RecoveryCopy::Header &header, const QByteArray &text);
    // Queues the removal of path after the writes queued before it.
    void remove(const QString &path);
    // Blocks until everything queued is done: used when the program is about to end.
    void waitUntilDone();

signals:
    // A copy was skipped or failed; the message is for the status line. Sent from the writer's thread.
    void failed(const QString &message);

private:
    struct Job
    {
        QString path;
        bool remove = false;
        RecoveryCopy::Header header;
        QByteArray text;
    };
    void run();
    void perform(const Job &job);

    std::function<qint64()> m_freeSpace;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    std::deque<Job> m_jobs;
    bool m_busy = false;
    bool m_stop = false;
    std::thread m_thread;
};
