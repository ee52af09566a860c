// The progress window of a long export, with its cancel button.
#pragma once

#include <QElapsedTimer>
#include <QProgressDialog>

// Lets the window run between the steps of an export. The progress window shows only once
// the export has taken half a second: a short one passes without a flash.
class ExportProgress
{
public:
    explicit ExportProgress(QWidget *parent);

    // Runs what waits in the event loop (painting, scrolling, the cancel button) and shows how far
    // the export is; false once the pupil has cancelled.
    bool step(qint64 done, qint64 total);

private:
    QProgressDialog m_dialog;
    QElapsedTimer m_clock;
};
