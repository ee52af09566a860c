// Starting and stopping the session bus and the AT-SPI bus launcher for accessibility tests.
#include "support/AtspiSession.h"

#include "support/X11Session.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>

// Each step needs the one before it: the runtime folder, then the bus, whose address the launcher
// needs. A failed bus start sets m_error and returns before the launcher is started.
AtspiSession::AtspiSession()
{
    // The launcher keeps its socket under the runtime folder, which a CI shell may not have.
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        // The process id in the name keeps concurrent test runs apart.
        m_runtimeDir = QDir::tempPath() + QStringLiteral("/tavo-atspi-") +
                       QString::number(QCoreApplication::applicationPid());
        QDir().mkpath(m_runtimeDir);
        // Owner-only access, as the XDG base directory rules require of a runtime folder.
        QFile::setPermissions(m_runtimeDir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", m_runtimeDir.toLocal8Bit());
    }
    m_bus = std::make_unique<QProcess>();
    m_bus->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // --print-address=1 writes the bus address to standard output, read below as the first line;
    // --nofork keeps the daemon as this child so it can be stopped.
    m_bus->start(QStringLiteral("dbus-daemon"), {QStringLiteral("--session"), QStringLiteral("--nofork"),
                                                 QStringLiteral("--print-address=1")});
    if (!m_bus->waitForStarted() || !m_bus->waitForReadyRead(10000)) {
        m_error = QStringLiteral("dbus-daemon did not start");
        return;
    }
    const QByteArray address = m_bus->readLine().trimmed();
    // Set in this process's environment, so the launcher and later children inherit it.
    qputenv("DBUS_SESSION_BUS_ADDRESS", address);
    // Qt's bridge then serves a client at once, as it does for a screen reader in the desktop's settings.
    qputenv("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1");
    m_launcher = std::make_unique<QProcess>();
    m_launcher->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_launcher->start(QStringLiteral("/usr/libexec/at-spi-bus-launcher"),
                      {QStringLiteral("--launch-immediately")});
    // The launcher counts as up only once a client owns org.a11y.Bus on the session bus, waiting
    // at most 10 s.
    if (!m_launcher->waitForStarted() || !waitForName(QStringLiteral("org.a11y.Bus"), 10000))
        m_error = QStringLiteral("at-spi-bus-launcher did not start");
}

AtspiSession::~AtspiSession()
{
    // Stops the launcher before the bus it runs on; after a failed start the launcher may be null,
    // and either process may have ended.
    for (auto *p : {m_launcher.get(), m_bus.get()})
        if (p && p->state() != QProcess::NotRunning)
            X11Session::stop(*p);
    // Only when an X server is reachable.
    if (X11Session::available())
        X11Session::output(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("-remove"),
                                                     QStringLiteral("AT_SPI_BUS")});
    // Removes only a folder this object made; an XDG_RUNTIME_DIR set beforehand is left alone.
    if (!m_runtimeDir.isEmpty())
        QDir(m_runtimeDir).removeRecursively();
}

// Polls NameHasOwner through dbus-send every 50 ms; the do-while makes at least one query even
// with a zero timeout.
bool AtspiSession::waitForName(const QString &name, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    do {
        const QString reply = X11Session::output(
            QStringLiteral("dbus-send"),
            {QStringLiteral("--session"), QStringLiteral("--print-reply"),
             QStringLiteral("--dest=org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
             QStringLiteral("org.freedesktop.DBus.NameHasOwner"), QStringLiteral("string:") + name});
        if (reply.contains(QStringLiteral("boolean true")))
            return true;
        QThread::msleep(50);
    } while (clock.elapsed() < timeoutMs);
    return false;
}
