// The line that a run window prints when the pupil's program has ended, and the wrapper that does it.
#pragma once

#include <QString>
#include <optional>

namespace RunReport {

// "Программа завершилась с кодом 0 за 1,25 с." for a program that ended by itself, or, when
// a signal ended it, what happened in a pupil's words: "Программа аварийно остановлена:
// обращение к чужой памяти (SIGSEGV)".
QString endLine(int exitCode, std::optional<int> signal, qint64 centiseconds);

// The fixed shell text that runs its arguments as they are (the status file first), writes the
// exit code to the status file, prints endLine's line and "Нажмите Enter, чтобы закрыть окно."
// and waits for Enter. A program ended by signal N is told from one that exited with 128 + N
// as the shell tells them: alike, so exit codes 129 to 192 read as signals.
QString script();

} // namespace RunReport
