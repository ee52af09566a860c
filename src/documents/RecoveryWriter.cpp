// One worker thread takes jobs in order; the GUI thread only hands over shared byte arrays.
#include "documents/RecoveryWriter.h"

#include "common/TavoError.h"
#include "documents/RecoveryStore.h"

#include <QFile>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {
constexpr int kNice = 10;
}

RecoveryWriter::RecoveryWriter(std::function<qint64()> freeSpace, QObject *parent)
    : QObject(parent), m_freeSpace(std::move(freeSpace)), m_thread([this] { run(); })
{}

RecoveryWriter::~RecoveryWriter()
{
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_wake.notify_all();
    m_thread.join();
}

void RecoveryWriter::write(const QString &path, const RecoveryCopy::Header &header, const QByteArray &text)
{
    {
        std::lock_guard lock(m_mutex);
        // Only a job not yet started is replaced; the one being written finishes first.
        std::erase_if(m_jobs, [&](const Job &job) { return job.path == path && !job.remove; });
        m_jobs.push_back({path, false, header, text});
    }
    m_wake.notify_one();
}

void RecoveryWriter::remove(const QString &path)
{
    {
        std::lock_guard lock(m_mutex);
        std::erase_if(m_jobs, [&](const Job &job) { return job.path == path; });
        m_jobs.push_back({path, true, {}, {}});
    }
    m_wake.notify_one();
}

void RecoveryWriter::waitUntilDone()
{
    std::unique_lock lock(m_mutex);
    m_idle.wait(lock, [this] { return m_jobs.empty() && !m_busy; });
}

void RecoveryWriter::run()
{
    // The copies yield to the pupil: on a busy two-core school computer the GUI thread gets the
    // processor first, and a keystroke is painted while a large copy is hashed and written.
    ::setpriority(PRIO_PROCESS, pid_t(::syscall(SYS_gettid)), kNice);
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_stop || !m_jobs.empty(); });
        if (m_jobs.empty())
            return;
        const Job job = std::move(m_jobs.front());
        m_jobs.pop_front();
        m_busy = true;
        lock.unlock();
        perform(job);
        lock.lock();
        m_busy = false;
        if (m_jobs.empty())
            m_idle.notify_all();
    }
}

void RecoveryWriter::perform(const Job &job)
{
    if (job.remove) {
        QFile::remove(job.path);
        return;
    }
    const QByteArray header = RecoveryCopy::headerBytes(job.header, job.text);
    const qint64 needed = header.size() + job.text.size();
    const qint64 free = m_freeSpace ? m_freeSpace() : -1;
    if (free >= 0 && needed > free) {
        emit failed(QStringLiteral("Копия для восстановления не записана: на диске нет места (нужно %1 КБ)")
                        .arg((needed + 1023) / 1024));
        return;
    }
    try {
        RecoveryStore::write(job.path, header, job.text);
    } catch (const TavoError &e) {
        emit failed(e.message());
    }
}
