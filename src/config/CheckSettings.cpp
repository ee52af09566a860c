// The check's settings file: a per-user INI file, apart from gcc.ini, whose format is fixed.
#include "config/CheckSettings.h"

#include "common/XdgFolders.h"

#include <QSettings>

namespace CheckSettings {

namespace {
const QString kTimeLimitKey = QStringLiteral("check/time_limit_ms");
}

QString filePath()
{
    return XdgFolders::config() + QStringLiteral("/tavo/checking.ini");
}

int timeLimitMs()
{
    const QSettings settings(filePath(), QSettings::IniFormat);
    bool ok = false;
    const int value = settings.value(kTimeLimitKey).toInt(&ok);
    return ok ? std::clamp(value, kMinTimeLimitMs, kMaxTimeLimitMs) : kDefaultTimeLimitMs;
}

bool setTimeLimitMs(int milliseconds)
{
    QSettings settings(filePath(), QSettings::IniFormat);
    settings.setValue(kTimeLimitKey, std::clamp(milliseconds, kMinTimeLimitMs, kMaxTimeLimitMs));
    settings.sync();
    return settings.status() == QSettings::NoError;
}

} // namespace CheckSettings
