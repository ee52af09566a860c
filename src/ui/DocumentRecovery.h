// Keeps a recovery copy of the main window's document while it holds unsaved changes, and offers
// such copies back at start-up and when their file is opened.
#pragma once

#include "documents/RecoveryCopy.h"

#include <QObject>
#include <QTimer>
#include <memory>
#include <optional>

class TForm1;
class RecoveryPrompt;
class RecoveryStore;
class RecoveryWriter;

class DocumentRecovery : public QObject
{
    Q_OBJECT
public:
    // The copy is written this long after typing stops.
    static constexpr int kQuietMs = 2000;
    // Then the bytes are taken in steps of this size, one per turn of the event loop, so that a
    // large document never holds up a key; an edit in between starts the copy over.
    static constexpr long kStepBytes = 2 << 20;

    // Attaches to the window's editor and lives as its child.
    explicit DocumentRecovery(TForm1 *form);
    ~DocumentRecovery() override;

    // Tests answer the question themselves.
    void setPrompt(std::unique_ptr<RecoveryPrompt> prompt);

    // Offers every copy that no running TAVO keeps, newest first.
    void offerAtStartup();
    // Takes the document's bytes now, when it has unsaved changes, and hands them to the writer's
    // thread; the quiet time after typing does this.
    void takeCopy();
    // Takes the bytes now and waits until the copy is on the disk: for the window's close and the
    // end of the session.
    void writeNow();
    // Waits for the copies queued so far (tests look at the folder afterwards).
    void waitForWrites();

    // The open document's copy, empty while there is none.
    QString liveCopy() const { return m_live; }
    QString folder() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void onEdited(int type);
    void onSaved();
    void onReplacing();
    void startCopy();
    void copyStep();
    void abandonCopy();
    void queueCopy(QByteArray text);
    void offer(const std::optional<QString> &onlyFile);
    void restore(const QString &path);
    void reportDamaged(const QString &path);
    void prune();
    bool modified() const;
    bool copyNeeded() const;

    TForm1 *m_form;
    std::unique_ptr<RecoveryStore> m_store;
    RecoveryWriter *m_writer;
    std::unique_ptr<RecoveryPrompt> m_prompt;
    QTimer m_quiet;
    QTimer m_step;
    QByteArray m_taken; // the bytes taken so far by the steps
    long m_takenUpTo = -1;
    QString m_live;
    // The document's name and kind as of its last edit: when a load replaces it, CurrentFile
    // already names the file that comes next.
    RecoveryCopy::Header m_current;
    bool m_restoring = false;
    // The copy holds the document as it is now: no edit since it was taken.
    bool m_copyCurrent = false;
};
