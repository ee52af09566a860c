// The signals a pupil's program meets, in words, and the shell text that reports them.
#include "toolchain/RunReport.h"

#include <csignal>

namespace RunReport {
namespace {

struct SignalWords
{
    int number;
    const char *name;
    const char *words;
};

const SignalWords kSignals[] = {
    {SIGSEGV, "SIGSEGV", "обращение к чужой памяти"},
    {SIGFPE, "SIGFPE", "деление на ноль"},
    {SIGABRT, "SIGABRT", "вызвана abort()"},
    {SIGINT, "SIGINT", "прервана"},
    {SIGKILL, "SIGKILL", "убита"},
    {SIGTERM, "SIGTERM", "остановлена извне"},
    {SIGQUIT, "SIGQUIT", "прервана с клавиатуры"},
    {SIGBUS, "SIGBUS", "ошибка обращения к памяти"},
    {SIGILL, "SIGILL", "недопустимая команда процессора"},
    {SIGPIPE, "SIGPIPE", "запись в закрытый канал"},
    {SIGXCPU, "SIGXCPU", "превышено время процессора"},
    {SIGXFSZ, "SIGXFSZ", "превышен размер файла"},
    {SIGTRAP, "SIGTRAP", "точка останова"},
    {SIGALRM, "SIGALRM", "сработал таймер"},
};

const QString kEnter = QStringLiteral("Нажмите Enter, чтобы закрыть окно.");

QString crashLine(int signal)
{
    for (const SignalWords &s : kSignals)
        if (s.number == signal)
            return QStringLiteral("Программа аварийно остановлена: %1 (%2)")
                .arg(QString::fromUtf8(s.words), QString::fromLatin1(s.name));
    return QStringLiteral("Программа аварийно остановлена сигналом %1").arg(signal);
}

// A line of the script that prints text as it is (it holds no single quote).
QString printLine(const QString &text)
{
    return QStringLiteral("printf '%s\\n' '") + text + QStringLiteral("'");
}

} // namespace

QString endLine(int exitCode, std::optional<int> signal, qint64 centiseconds)
{
    if (signal)
        return crashLine(*signal);
    return QStringLiteral("Программа завершилась с кодом %1 за %2,%3 с.")
        .arg(exitCode)
        .arg(centiseconds / 100)
        .arg(centiseconds % 100, 2, 10, QLatin1Char('0'));
}

QString script()
{
    // Linux's signals reach 64: a code of 193 and more (return -1 gives 255) is the program's.
    // The trap keeps this shell alive when Ctrl+C or Ctrl+\ stops the program (the program
    // gets the default action back when it starts), so that the report still comes.
    QString text = QStringLiteral("status_file=$1\n"
                                  "shift\n"
                                  "trap : INT QUIT TERM\n"
                                  "start=$(date +%s%N)\n"
                                  "\"$@\"\n"
                                  "status=$?\n"
                                  "end=$(date +%s%N)\n"
                                  "printf '%s\\n' \"$status\" > \"$status_file\"\n"
                                  "echo\n"
                                  "case $status in\n");
    for (const SignalWords &s : kSignals)
        text += QStringLiteral("  %1) ").arg(128 + s.number) + printLine(crashLine(s.number)) +
                QStringLiteral(" ;;\n");
    text +=
        QStringLiteral("  129|1[3-8][0-9]|19[0-2])\n"
                       "    printf '%s\\n' \"Программа аварийно остановлена сигналом $((status - 128))\" ;;\n"
                       "  *)\n"
                       "    cs=$(( (end - start) / 10000000 ))\n"
                       "    printf 'Программа завершилась с кодом %s за %d,%02d с.\\n' \"$status\" "
                       "$((cs / 100)) $((cs % 100)) ;;\n"
                       "esac\n") +
        printLine(kEnter) +
        QStringLiteral("\n"
                       "read answer\n"
                       "exit \"$status\"\n");
    return text;
}

} // namespace RunReport
