// Verdicts of runs on tests and their Russian texts.
#include "toolchain/Verdicts.h"

#include <csignal>

namespace Verdicts {

namespace {

// The C++ library's last words when an allocation fails under the memory limit.
bool ranOutOfMemory(const RunOutcome &outcome)
{
    return outcome.errorOutput.contains("std::bad_alloc");
}

bool endedBadly(const RunOutcome &outcome)
{
    // Any signal counts as a bad end here; an exit counts only with a code other than 0.
    return outcome.end == RunOutcome::End::Signalled ||
           (outcome.end == RunOutcome::End::Exited && outcome.exitCode != 0);
}

} // namespace

Judgement judge(const RunOutcome &outcome, const std::optional<QByteArray> &expected)
{
    using End = RunOutcome::End;
    // Ends the runner decided settle the verdict without looking at the output; only a signal or
    // an exit goes on to the checks below.
    switch (outcome.end) {
    case End::FailedToStart:
    case End::Stopped:
        return {Verdict::NotRun, {}};
    case End::TimedOut:
        return {Verdict::TimeLimit, {}};
    case End::OutputTooLarge:
        return {Verdict::OutputLimit, {}};
    case End::TooBigToLoad:
        return {Verdict::MemoryLimit, {}};
    case End::Signalled:
        // SIGXCPU comes when the CPU time limit is passed and SIGXFSZ when the file size limit is,
        // so they are read as the time and output limits rather than a crash; other signals fall
        // through.
        if (outcome.signal == SIGXCPU)
            return {Verdict::TimeLimit, {}};
        if (outcome.signal == SIGXFSZ)
            return {Verdict::OutputLimit, {}};
        break;
    case End::Exited:
        break;
    }
    // A bad end is a memory limit only when standard error shows std::bad_alloc, otherwise a
    // runtime error; an exit with code 0 never reaches this test.
    if (endedBadly(outcome))
        return {ranOutOfMemory(outcome) ? Verdict::MemoryLimit : Verdict::RuntimeError, {}};
    // The run ended well but there is no answer to compare with.
    if (!expected)
        return {Verdict::NoAnswerFile, {}};
    const AnswerComparison::Comparison comparison = AnswerComparison::compare(*expected, outcome.answer);
    // The comparison is returned whether the answers are equal or not, so a wrong answer keeps its
    // details.
    return {comparison.equal ? Verdict::Accepted : Verdict::WrongAnswer, comparison};
}

QString text(Verdict verdict)
{
    switch (verdict) {
    case Verdict::Accepted:
        return QStringLiteral("Верно");
    case Verdict::WrongAnswer:
        return QStringLiteral("Неверный ответ");
    case Verdict::TimeLimit:
        return QStringLiteral("Превышено время");
    case Verdict::MemoryLimit:
        return QStringLiteral("Превышена память");
    case Verdict::RuntimeError:
        return QStringLiteral("Ошибка выполнения");
    case Verdict::OutputLimit:
        return QStringLiteral("Слишком большой вывод");
    case Verdict::NoAnswerFile:
        return QStringLiteral("Без проверки: нет файла с ответом");
    // NotRun, like any value outside the enum, falls through to the text after the switch.
    case Verdict::NotRun:
        break;
    }
    return QStringLiteral("Не запускался");
}

QString runtimeErrorReason(const RunOutcome &outcome)
{
    // Only an exit is told by its code, for example code 3 as ending with 3 instead of 0; any
    // other end is told by outcome.signal.
    if (outcome.end == RunOutcome::End::Exited)
        return QStringLiteral("программа завершилась с кодом %1, а не 0").arg(outcome.exitCode);
    switch (outcome.signal) {
    case SIGSEGV:
        return QStringLiteral("обращение к чужой памяти: выход за границы массива, "
                              "неверный указатель или слишком глубокая рекурсия");
    case SIGFPE:
        return QStringLiteral("деление на ноль");
    case SIGABRT:
        return QStringLiteral("программа прервана: не выполнено условие assert или не поймано исключение");
    case SIGBUS:
        return QStringLiteral("ошибка обращения к памяти");
    case SIGILL:
        return QStringLiteral("процессор встретил недопустимую команду");
    case SIGPIPE:
        return QStringLiteral("запись в закрытый канал");
    case SIGKILL:
        return QStringLiteral("программа остановлена системой");
    default:
        break;
    }
    // Signals without their own words are given by number.
    return QStringLiteral("программа остановлена сигналом %1").arg(outcome.signal);
}

QString describe(const Judgement &judgement, const RunOutcome &outcome)
{
    if (judgement.verdict == Verdict::RuntimeError)
        return text(judgement.verdict) + QStringLiteral(": ") + runtimeErrorReason(outcome);
    // A failed start with a reason shows that reason; one without a reason, and a stop, show the
    // plain NotRun text.
    if (judgement.verdict == Verdict::NotRun && outcome.end == RunOutcome::End::FailedToStart &&
        !outcome.startError.isEmpty())
        return QStringLiteral("Не запустился: ") + outcome.startError;
    return text(judgement.verdict);
}

QString progress(int current, int total)
{
    return QStringLiteral("Тест %1 из %2").arg(current).arg(total);
}

QString summary(int passed, int total)
{
    return QStringLiteral("Пройдено тестов: %1 из %2").arg(passed).arg(total);
}

QString seconds(qint64 milliseconds)
{
    // Two decimals with a decimal comma: 250 ms gives "0,25 с", and 1234 ms gives 1.234 rounded to
    // "1,23 с".
    return QStringLiteral("%1 с").arg(
        QString::number(double(milliseconds) / 1000.0, 'f', 2).replace(QLatin1Char('.'), QLatin1Char(',')));
}

} // namespace Verdicts
