// Error messages for failed file, directory and process operations.
#include "common/TavoError.h"

#include <cerrno>
#include <cstring>

// The QString is kept beside the base's UTF-8 copy, so message() gives the text back without
// decoding what().
TavoError::TavoError(const QString &message) : std::runtime_error(message.toStdString()), m_message(message) {}

QString TavoError::reason(int e)
{
    // Codes with the same meaning for the user share one phrase: EACCES and EPERM, EMFILE and
    // ENFILE.
    switch (e) {
    case ENOENT:
        return QStringLiteral("нет такого файла или папки");
    case EACCES:
    case EPERM:
        return QStringLiteral("нет прав доступа");
    case ENOSPC:
        return QStringLiteral("на диске нет места");
    case EDQUOT:
        return QStringLiteral("превышена дисковая квота");
    case EISDIR:
        return QStringLiteral("это папка, а не файл");
    case ENOTDIR:
        return QStringLiteral("часть пути не является папкой");
    case EROFS:
        return QStringLiteral("файловая система доступна только для чтения");
    case ENAMETOOLONG:
        return QStringLiteral("слишком длинное имя");
    case ELOOP:
        return QStringLiteral("слишком много символических ссылок");
    case EIO:
        return QStringLiteral("ошибка ввода-вывода");
    case EFBIG:
        return QStringLiteral("файл слишком велик");
    case ENOMEM:
        return QStringLiteral("недостаточно памяти");
    case EMFILE:
    case ENFILE:
        return QStringLiteral("открыто слишком много файлов");
    case ETXTBSY:
        return QStringLiteral("файл занят выполняющейся программой");
    case EEXIST:
        return QStringLiteral("файл или папка с таким именем уже есть");
    case EINVAL:
        return QStringLiteral("недопустимое имя или действие");
    case EBUSY:
        return QStringLiteral("файл или папка заняты");
    // Any value not listed, 0 included, gets its number and the C library's text for it.
    default:
        // The system's own words may be English whatever the desktop's language.
        return QStringLiteral("системная ошибка %1 (%2)").arg(e).arg(QString::fromLocal8Bit(std::strerror(e)));
    }
}

TavoError TavoError::forPath(const QString &what, const QString &path, int errnoValue)
{
    // The multi-argument arg substitutes all three in one pass, so a "%1" inside a path is not
    // replaced again; what = "X", path "/tmp/a.c" and ENOENT give "X «/tmp/a.c»: нет такого файла
    // или папки." The final dot is added here.
    return TavoError(QStringLiteral("%1 «%2»: %3.").arg(what, path, reason(errnoValue)));
}
