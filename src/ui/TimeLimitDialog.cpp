// The time limit dialog over the user's check settings.
#include "ui/TimeLimitDialog.h"

#include "app/ErrorReport.h"
#include "config/CheckSettings.h"

#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLabel>

TimeLimitDialog::TimeLimitDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TimeLimitDialog"));
    setWindowTitle(QStringLiteral("Лимит времени"));
    m_seconds = new QDoubleSpinBox(this);
    m_seconds->setObjectName(QStringLiteral("TimeLimitSeconds"));
    m_seconds->setAccessibleName(QStringLiteral("Время на один тест, секунд"));
    m_seconds->setDecimals(1);
    m_seconds->setSingleStep(0.5);
    // The spin box works in seconds while the settings keep milliseconds, so both bounds are
    // divided by 1000, and typed values are clamped to them.
    m_seconds->setRange(CheckSettings::kMinTimeLimitMs / 1000.0, CheckSettings::kMaxTimeLimitMs / 1000.0);
    m_seconds->setSuffix(QStringLiteral(" с"));
    // The range is set first so that the stored limit is held to the real bounds, not the spin
    // box's default ones; 2500 ms shows as 2.5 s.
    m_seconds->setValue(CheckSettings::timeLimitMs() / 1000.0);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &TimeLimitDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &TimeLimitDialog::reject);
    auto *layout = new QFormLayout(this);
    layout->addRow(QStringLiteral("Время на один тест:"), m_seconds);
    layout->addRow(buttons);
}

void TimeLimitDialog::accept()
{
    // Seconds go back to milliseconds with rounding: 2.5 gives 2500.
    if (!CheckSettings::setTimeLimitMs(qRound(m_seconds->value() * 1000)))
        ErrorReport::message(
            QStringLiteral("Не удалось сохранить лимит времени в файл «%1»").arg(CheckSettings::filePath()));
    // The dialog closes as accepted even when the save failed and was reported.
    QDialog::accept();
}
