// How one run of a program on a test ended, the verdict that follows, and its words in Russian.
#pragma once

#include "toolchain/AnswerComparison.h"

#include <QByteArray>
#include <QString>
#include <optional>

namespace Verdicts {

// What the limited runner saw of one run.
struct RunOutcome
{
    enum class End {
        Exited,         // the program ended by itself with exitCode
        Signalled,      // a signal ended it (signal)
        TimedOut,       // the wall clock ran out and the runner stopped it
        OutputTooLarge, // it wrote more than the output limit and the runner stopped it
        TooBigToLoad,   // its own image needs more memory than the limit: it was never started
        FailedToStart,  // it could not be started at all (startError says why)
        Stopped,        // the pupil stopped the check
    };
    End end = End::FailedToStart;
    int exitCode = 0;
    int signal = 0;
    qint64 wallMs = 0;
    qint64 processId = 0; // also its process group
    QByteArray answer;    // output.txt when the program wrote one, else its standard output
    bool answerFromFile = false;
    QByteArray errorOutput; // the beginning of its standard error
    QString startError;
};

enum class Verdict {
    Accepted,
    WrongAnswer,
    TimeLimit,
    MemoryLimit,
    RuntimeError,
    OutputLimit,
    NoAnswerFile, // the test has no .out: the output is shown without a verdict
    NotRun,       // never started, or stopped before it ended
};

struct Judgement
{
    Verdict verdict = Verdict::NotRun;
    AnswerComparison::Comparison comparison; // filled when the answers were compared
};

// The verdict of one run; expected is the .out file's bytes, none when the test has no answer.
Judgement judge(const RunOutcome &outcome, const std::optional<QByteArray> &expected);

// "Верно", "Неверный ответ", "Превышено время", "Превышена память", "Ошибка выполнения",
// "Слишком большой вывод", and the words of the two cases without a verdict.
QString text(Verdict verdict);

// What went wrong at a runtime error, in a pupil's words: the exit code or the signal.
QString runtimeErrorReason(const RunOutcome &outcome);

// The verdict as a row of the results shows it, with the reason of a runtime error.
QString describe(const Judgement &judgement, const RunOutcome &outcome);

// "Тест 3 из 10".
QString progress(int current, int total);
// "Пройдено тестов: 7 из 10".
QString summary(int passed, int total);
// "0,25 с".
QString seconds(qint64 milliseconds);

} // namespace Verdicts
