// A private session bus with the AT-SPI accessibility bus on it, as a desktop with a screen reader has.
#pragma once

#include <QProcess>
#include <QString>
#include <memory>

class AtspiSession
{
public:
    // Starts dbus-daemon and at-spi-bus-launcher and points this process's environment (and so its
    // children's) at them. Call before the application object exists, so Qt's bridge finds the bus.
    AtspiSession();
    // Stops both, and takes the bus's address off the X server's root window for later clients.
    ~AtspiSession();

    // Empty when the session is up, else what went wrong.
    QString error() const { return m_error; }

    // The Python interpreter that has the AT-SPI client library (the system's, not a user's own).
    static QString python() { return QStringLiteral("/usr/bin/python3"); }

private:
    bool waitForName(const QString &name, int timeoutMs);

    std::unique_ptr<QProcess> m_bus;
    std::unique_ptr<QProcess> m_launcher;
    QString m_runtimeDir;
    QString m_error;
};
