// A stand-in terminal on PATH that records the argument list of every call it gets.
#pragma once

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>

struct TerminalCall
{
    QString pid;
    QStringList arguments;
};

class StandInTerminal
{
public:
    // delaySeconds: how long each call lasts, so that the order of starts and ends shows waits.
    explicit StandInTerminal(const QString &name = QStringLiteral("x-terminal-emulator"),
                             double delaySeconds = 0, bool keepSystemPath = true)
        : m_savedPath(qgetenv("PATH")), m_savedSession(qgetenv("DESKTOP_SESSION"))
    {
        add(name, delaySeconds);
        qputenv("PATH",
                (m_dir.path() +
                 (keepSystemPath ? QStringLiteral(":") + QString::fromLocal8Bit(m_savedPath) : QString()))
                    .toLocal8Bit());
        qputenv("DESKTOP_SESSION", "");
    }
    ~StandInTerminal()
    {
        // Calls that nobody waited for finish before their folder goes.
        (void)QTest::qWaitFor([this] { return allEnded(); }, 10000);
        qputenv("PATH", m_savedPath);
        qputenv("DESKTOP_SESSION", m_savedSession);
    }

    // One more recording program of that name in the stand-ins' folder.
    void add(const QString &name, double delaySeconds = 0)
    {
        // It runs nothing it is given; where the runner's wrapper would record the command's exit
        // code it records the one set by setExitCode (0 unless set).
        const QString script =
            QStringLiteral(
                "#!/bin/sh\n"
                "log='%1'\n"
                "printf '%s\\0' \"BEGIN $$\" \"$@\" ARGS-END >> \"$log\"\n"
                "prev=\n"
                "for a in \"$@\"; do\n"
                "  if [ \"$prev\" = tavo ]; then\n"
                "    case \"$a\" in */status-*) cat '%3' > \"$a\" 2>/dev/null || echo 0 > \"$a\";; esac\n"
                "    break\n"
                "  fi\n"
                "  prev=$a\n"
                "done\n"
                "/bin/sleep %2\n"
                "printf '%s\\0' \"END $$\" >> \"$log\"\n")
                .arg(logPath())
                .arg(delaySeconds)
                .arg(m_dir.filePath(QStringLiteral("exit-code")));
        QFile file(m_dir.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(script.toUtf8());
        file.close();
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    // A real program made reachable through the stand-ins' folder, for a PATH without the system's.
    void link(const QString &name, const QString &target) { QFile::link(target, m_dir.filePath(name)); }

    // The exit code that every later call reports for the command it was given.
    void setExitCode(int code)
    {
        QFile file(m_dir.filePath(QStringLiteral("exit-code")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray::number(code) + '\n');
    }

    // A call's arguments with the runner's status file (which differs at every start) named STATUS
    // and its output file named OUTPUT.
    static QStringList withoutStatusFile(QStringList arguments)
    {
        const qsizetype at = arguments.indexOf(QStringLiteral("tavo")) + 1;
        if (at > 0 && at < arguments.size() && arguments[at].contains(QStringLiteral("/status-")))
            arguments[at] = QStringLiteral("STATUS");
        // The compile pass's copy of its output, likewise named anew at every start.
        for (QString &argument : arguments)
            if (argument.contains(QStringLiteral("/output-")))
                argument = QStringLiteral("OUTPUT");
        return arguments;
    }

    QString dir() const { return m_dir.path(); }
    QString logPath() const { return m_dir.filePath(QStringLiteral("calls.log")); }

    QList<TerminalCall> calls() const
    {
        QList<TerminalCall> result;
        const QStringList tokens = this->tokens();
        for (qsizetype i = 0; i < tokens.size(); ++i) {
            if (!tokens[i].startsWith(QLatin1String("BEGIN ")))
                continue;
            TerminalCall call{tokens[i].mid(6), {}};
            while (++i < tokens.size() && tokens[i] != QLatin1String("ARGS-END"))
                call.arguments << tokens[i];
            result << call;
        }
        return result;
    }

    // "begin N" and "end N" in the order they happened, N counting the calls from 0.
    QStringList events() const
    {
        QStringList pids, result;
        bool inArguments = false;
        for (const QString &token : tokens()) {
            if (token.startsWith(QLatin1String("BEGIN "))) {
                pids << token.mid(6);
                result << QStringLiteral("begin %1").arg(pids.size() - 1);
                inArguments = true;
            } else if (token == QLatin1String("ARGS-END")) {
                inArguments = false;
            } else if (!inArguments && token.startsWith(QLatin1String("END "))) {
                result << QStringLiteral("end %1").arg(pids.indexOf(token.mid(4)));
            }
        }
        return result;
    }

private:
    bool allEnded() const
    {
        const QStringList all = events();
        return std::count_if(all.begin(), all.end(),
                             [](const QString &e) { return e.startsWith("begin"); }) ==
               std::count_if(all.begin(), all.end(), [](const QString &e) { return e.startsWith("end"); });
    }

    QStringList tokens() const
    {
        QFile file(logPath());
        if (!file.open(QIODevice::ReadOnly))
            return {};
        QStringList tokens = QString::fromUtf8(file.readAll()).split(QChar(0));
        tokens.removeLast();
        return tokens;
    }

    QTemporaryDir m_dir;
    QByteArray m_savedPath;
    QByteArray m_savedSession;
};
