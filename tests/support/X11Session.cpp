// xdotool and xprop around the real program.
#include "support/X11Session.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QThread>
#include <list>
#include <memory>

namespace X11Session {

bool available()
{
    return !qEnvironmentVariableIsEmpty("DISPLAY") && !output(QStringLiteral("xdpyinfo"), {}).isEmpty();
}

QString output(const QString &program, const QStringList &arguments, int timeoutMs)
{
    QProcess p;
    p.start(program, arguments);
    if (!p.waitForFinished(timeoutMs)) {
        p.kill();
        p.waitForFinished();
        return {};
    }
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

QString waitForWindow(const QString &titlePattern, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    do {
        const QString ids = output(QStringLiteral("xdotool"),
                                   {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                                    titlePattern});
        if (!ids.isEmpty())
            return ids.section(QLatin1Char('\n'), 0, 0);
        QThread::msleep(50);
    } while (clock.elapsed() < timeoutMs);
    return {};
}

std::unique_ptr<QProcess> start(const QString &program, const QStringList &arguments, const QString &folder)
{
    auto p = std::make_unique<QProcess>();
    // Unless the test chose a state folder, each program keeps its recovery copies in one of its
    // own: never in the real home, and never offered to the next program a test starts.
    if (qEnvironmentVariableIsEmpty("XDG_STATE_HOME")) {
        static std::list<QTemporaryDir> stateDirs;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_STATE_HOME"), stateDirs.emplace_back().path());
        p->setProcessEnvironment(env);
    }
    if (!folder.isEmpty())
        p->setWorkingDirectory(folder);
    p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p->start(program, arguments);
    p->waitForStarted();
    return p;
}

void stop(QProcess &process)
{
    process.terminate();
    if (!process.waitForFinished(5000)) {
        process.kill();
        process.waitForFinished();
    }
}

} // namespace X11Session
