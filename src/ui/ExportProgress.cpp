// Shows a long export's progress and lets the pupil cancel it.
#include "ui/ExportProgress.h"

#include <QCoreApplication>
#include <climits>

namespace {
constexpr int kShowAfterMs = 500;
constexpr int kSteps = 1000;
} // namespace

ExportProgress::ExportProgress(QWidget *parent)
    : m_dialog(QStringLiteral("Экспорт в html…"), QStringLiteral("Отмена"), 0, kSteps, parent)
{
    m_dialog.setObjectName(QStringLiteral("ExportProgress"));
    m_dialog.setWindowTitle(QStringLiteral("Экспорт в html"));
    m_dialog.setAccessibleName(QStringLiteral("Экспорт в html"));
    // The editor stays readable and scrollable meanwhile; the lock keeps the document as it is.
    m_dialog.setWindowModality(Qt::NonModal);
    // Shown by step() alone, never by the dialog's own estimate.
    m_dialog.setMinimumDuration(INT_MAX);
    m_dialog.hide();
    m_clock.start();
}

bool ExportProgress::step(qint64 done, qint64 total)
{
    if (!m_dialog.isVisible() && m_clock.elapsed() >= kShowAfterMs)
        m_dialog.show();
    if (m_dialog.isVisible())
        m_dialog.setValue(total > 0 ? int(done * kSteps / total) : kSteps);
    QCoreApplication::processEvents();
    return !m_dialog.wasCanceled();
}
