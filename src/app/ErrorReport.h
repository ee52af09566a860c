// The standard report of an unhandled error, the program's plain message box, and the guards
// through which every command runs, so that no exception ever crosses Qt's event loop.
#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace ErrorReport {

// How a command treats an error that ends it.
enum class Guard {
    Silent,     // dropped without a word (compile, run, the open at start-up)
    Report,     // shown in the standard report of an unhandled error
    OwnMessage, // the command's own text in a plain message box (the HTML export)
};

// Runs one command under its guard. Every exception stops here; ownMessage is what an
// OwnMessage guard shows instead of the error's text.
void guarded(Guard guard, const std::function<void()> &command, const QString &ownMessage = {});

// The modal report: the error's text, with the choice to go on working or to end the program.
void report(const QString &message);

// A message box with one OK button, for the commands that speak for themselves.
void message(const QString &text);

// Tests replace the boxes: each receives the text instead of a box being shown.
using Sink = std::function<void(const QString &)>;
void setReportSink(Sink sink);
void setMessageSink(Sink sink);

} // namespace ErrorReport
