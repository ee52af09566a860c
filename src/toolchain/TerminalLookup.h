// Which terminal emulator opens the windows of the build commands, and how it is told what to run.
#pragma once

#include <QString>
#include <QStringList>

namespace TerminalLookup {

// The names to try, in order: the desktop's own terminal first, then the usual ones.
QStringList candidates(const QString &desktopSession);

// The first candidate found on pathVariable; empty when there is none.
QString find(const QString &desktopSession, const QString &pathVariable);

// The terminal's arguments that make it run words as a program and its arguments, each word
// one argument: "-e" for most, "--wait --" for gnome-terminal, "--disable-server -x" for
// xfce4-terminal (both of which would otherwise return before the command has ended).
QStringList arguments(const QString &terminal, const QStringList &words);

} // namespace TerminalLookup
