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
    // Both conditions must hold: DISPLAY must be set and xdpyinfo must print something before the
    // default 10 s timeout.
    return !qEnvironmentVariableIsEmpty("DISPLAY") && !output(QStringLiteral("xdpyinfo"), {}).isEmpty();
}

QString output(const QString &program, const QStringList &arguments, int timeoutMs)
{
    QProcess p;
    p.start(program, arguments);
    // On timeout the process is killed and reaped before returning empty. The exit code is never
    // looked at, so a command that printed nothing looks the same as one that failed.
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
    // A do-while, so the search runs at least once even when timeoutMs is 0. It retries every 50
    // ms.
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
        // A std::list, so emplace_back never moves earlier QTemporaryDirs. Each stays on disk
        // until the test process exits, after the program that used it.
        static std::list<QTemporaryDir> stateDirs;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_STATE_HOME"), stateDirs.emplace_back().path());
        p->setProcessEnvironment(env);
    }
    if (!folder.isEmpty())
        p->setWorkingDirectory(folder);
    // The child's stderr goes straight to the test's own stderr.
    p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p->start(program, arguments);
    p->waitForStarted();
    return p;
}

void stop(QProcess &process)
{
    // terminate sends a request first; kill follows only if the process is still running after 5
    // s.
    process.terminate();
    if (!process.waitForFinished(5000)) {
        process.kill();
        process.waitForFinished();
    }
}

RussianLayout::RussianLayout()
{
    // Takes the text after "layout:" up to the line's end, e.g. "layout:     us,de" gives "us,de".
    m_before = output(QStringLiteral("setxkbmap"), {QStringLiteral("-query")})
                   .section(QStringLiteral("layout:"), 1)
                   .section(QLatin1Char('\n'), 0, 0)
                   .trimmed();
    output(QStringLiteral("setxkbmap"), {QStringLiteral("-layout"), QStringLiteral("ru,us")});
    // Clients read the new keymap when the server tells them; keys sent before that are misread.
    QThread::msleep(300);
}

RussianLayout::~RussianLayout()
{
    // If the old layout could not be read, "us" is set.
    output(QStringLiteral("setxkbmap"), {QStringLiteral("-layout"), m_before.isEmpty() ? QStringLiteral("us") : m_before});
    QThread::msleep(300);
}

QString cyrillicKeysym(QChar letter)
{
    static const char *const kNames[] = {"a",  "be", "ve",  "ghe",   "de",       "ie",   "zhe",      "ze",
                                         "i",  "shorti", "ka", "el", "em",       "en",   "o",        "pe",
                                         "er", "es", "te",  "u",     "ef",       "ha",   "tse",      "che",
                                         "sha", "shcha", "hardsign", "yeru", "softsign", "e", "yu", "ya"};
    // toLower lets capital letters map to the same names.
    const char16_t c = letter.toLower().unicode();
    // ё lies outside the а..я range in Unicode, so it is handled before the range check.
    if (c == u'ё')
        return QStringLiteral("Cyrillic_io");
    if (c < u'а' || c > u'я')
        return {};
    // The 32 names follow а..я in order, e.g. п is 15 places after а, so kNames[15] gives "pe".
    return QStringLiteral("Cyrillic_") + QLatin1String(kNames[c - u'а']);
}

} // namespace X11Session
