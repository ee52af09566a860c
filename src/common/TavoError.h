// The one error type of the program: a message in Russian that names the file or program and the reason.
#pragma once

#include <QString>
#include <stdexcept>

class TavoError : public std::runtime_error
{
public:
    explicit TavoError(const QString &message);
    QString message() const { return m_message; }

    // The system's reason for an errno value, in Russian where we know the words.
    static QString reason(int errnoValue);
    // "<what> «<path>»: <reason>" for a failed file or directory operation.
    static TavoError forPath(const QString &what, const QString &path, int errnoValue);

private:
    QString m_message;
};
