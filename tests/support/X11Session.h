// For tests on a real X server: starting the real program and finding its windows with xdotool.
#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

namespace X11Session {

// True when DISPLAY names a server that answers.
bool available();

// Runs a command to its end and returns what it printed; empty on failure.
QString output(const QString &program, const QStringList &arguments, int timeoutMs = 10000);

// The id of the first visible window whose title matches the regular expression, waiting up to
// timeoutMs; empty when none appears.
QString waitForWindow(const QString &titlePattern, int timeoutMs = 10000);

// Starts program with arguments in folder; the process ends with the returned object. Without an
// XDG_STATE_HOME of the test's, the program gets a temporary one of its own.
std::unique_ptr<QProcess> start(const QString &program, const QStringList &arguments, const QString &folder = {});

// Ends a program started by start(): asked politely first, killed if it does not go.
void stop(QProcess &process);

// The Russian keyboard layout, first and active, with the Latin one beside it, as on a pupil's
// desktop, for as long as this lives; the layout before it comes back afterwards.
class RussianLayout
{
public:
    RussianLayout();
    ~RussianLayout();

private:
    QString m_before;
};

// The keysym name of a Russian letter ("Cyrillic_pe" for "п"); empty for any other character.
QString cyrillicKeysym(QChar letter);

} // namespace X11Session
