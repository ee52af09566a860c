// Which terminal emulator opens the windows of the build commands, and how it is told what to run.
#pragma once

#include <QString>
#include <QStringList>

namespace TerminalLookup {

// The names to try, in order: the desktop's own terminal first, then the usual ones.
QStringList candidates(const QString &desktopSession);

// The first candidate found on pathVariable; empty when there is none.
QString find(const QString &desktopSession, const QString &pathVariable);

// The program that really runs for an executable found on the search path: its links followed
// (x-terminal-emulator is usually a chain of them), and a Debian ".wrapper" script replaced by
// the terminal it wraps, whose own options are then used. Empty when the file does not exist.
QString realProgram(const QString &executable);

// The face and size of the text in a terminal window, for terminals whose own default cannot
// show Cyrillic (xterm's bitmap font); empty for the terminal's own.
struct Font
{
    QString face;
    int points = 0;
};

// The terminal's arguments that make it run words as a program and its arguments, each word
// one argument, and stay until that program has ended; chosen by the program's file name.
// Terminals that hand windows to a server are told not to; an unknown one gets "-e". xterm
// (and uxterm, lxterm) runs in UTF-8 mode whatever the locale, with the given scalable face when there is
// one.
QStringList arguments(const QString &terminal, const QStringList &words, const Font &font = {});

} // namespace TerminalLookup
