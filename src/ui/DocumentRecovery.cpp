// Recovery copies of the open document: when to take them, and giving them back.
#include "ui/DocumentRecovery.h"

#include "common/SharedState.h"
#include "common/TavoError.h"
#include "documents/RecoveryStore.h"
#include "documents/RecoveryWriter.h"
#include "editor/SynEdit.h"
#include "editor/SynEditLines.h"
#include "ui/RecoveryPrompt.h"
#include "ui/Unit1.h"

#include <QEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScopedValueRollback>

namespace {

QString kindName(SourceKind kind)
{
    switch (kind) {
    case SourceKind::C:
        return QStringLiteral("c");
    case SourceKind::Header:
        return QStringLiteral("h");
    case SourceKind::Cpp:
        break;
    }
    return QStringLiteral("cpp");
}

std::optional<SourceKind> kindOf(const QString &name)
{
    if (name == QLatin1String("c"))
        return SourceKind::C;
    if (name == QLatin1String("cpp"))
        return SourceKind::Cpp;
    if (name == QLatin1String("h"))
        return SourceKind::Header;
    return std::nullopt;
}

// The name a copy keeps: absolute, since the working directory moves with every opened file.
QString absoluteName(const QString &name)
{
    return name.isEmpty() ? name : QFileInfo(name).absoluteFilePath();
}

} // namespace

DocumentRecovery::DocumentRecovery(TForm1 *form)
    : QObject(form), m_form(form), m_store(std::make_unique<RecoveryStore>()),
      m_prompt(RecoveryPrompt::create(form))
{
    setObjectName(QStringLiteral("DocumentRecovery"));
    RecoveryStore *store = m_store.get();
    m_writer = new RecoveryWriter([store] { return store->freeSpace(); }, this);
    connect(m_writer, &RecoveryWriter::failed, m_form, &TForm1::setStatusText, Qt::QueuedConnection);
    m_quiet.setSingleShot(true);
    m_quiet.setInterval(kQuietMs);
    connect(&m_quiet, &QTimer::timeout, this, &DocumentRecovery::startCopy);
    m_step.setInterval(0);
    connect(&m_step, &QTimer::timeout, this, &DocumentRecovery::copyStep);

    SynEdit *editor = m_form->editor();
    connect(editor, &QsciScintillaBase::SCN_MODIFIED, this,
            [this](int, int type, const char *, int, int, int, int, int, int, int) { onEdited(type); });
    connect(editor, &QsciScintillaBase::SCN_SAVEPOINTREACHED, this, &DocumentRecovery::onSaved);
    connect(&editor->lines(), &SynEditLines::aboutToReload, this, &DocumentRecovery::onReplacing);
    connect(m_form, &TForm1::documentOpened, this, [this] {
        if (!m_restoring)
            offer(absoluteName(CurrentFile));
    });
    m_form->installEventFilter(this);
    // Logging out asks the program to keep its data; quitting by any road passes aboutToQuit.
    if (auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        connect(app, &QGuiApplication::commitDataRequest, this, &DocumentRecovery::writeNow,
                Qt::DirectConnection);
        connect(app, &QCoreApplication::aboutToQuit, this, &DocumentRecovery::writeNow);
    }
}

DocumentRecovery::~DocumentRecovery()
{
    // The writer finishes its queue before the store lets its locks go.
    delete m_writer;
}

void DocumentRecovery::setPrompt(std::unique_ptr<RecoveryPrompt> prompt)
{
    m_prompt = std::move(prompt);
}

QString DocumentRecovery::folder() const
{
    return m_store->folder();
}

bool DocumentRecovery::modified() const
{
    return m_form->editor()->SendScintilla(QsciScintillaBase::SCI_GETMODIFY) != 0;
}

// Unsaved changes that their copy does not hold yet.
bool DocumentRecovery::copyNeeded() const
{
    return modified() && !(m_copyCurrent && !m_live.isEmpty());
}

bool DocumentRecovery::eventFilter(QObject *watched, QEvent *event)
{
    // Closing asks nothing: the changes go to their copy instead, before the program ends.
    if (watched == m_form && event->type() == QEvent::Close)
        writeNow();
    return QObject::eventFilter(watched, event);
}

void DocumentRecovery::onEdited(int type)
{
    if (!(type & (QsciScintillaBase::SC_MOD_BEFOREINSERT | QsciScintillaBase::SC_MOD_BEFOREDELETE)))
        return;
    m_current.fileName = CurrentFile;
    m_current.kind = kindName(m_form->sourceKind());
    m_copyCurrent = false;
    abandonCopy();
    m_quiet.start();
}

// Back at the saved state (a save, or undo back to it): the file holds the text, the copy may go.
void DocumentRecovery::onSaved()
{
    m_quiet.stop();
    abandonCopy();
    if (!m_live.isEmpty())
        m_writer->remove(m_live);
}

// Another document takes the editor's place: unsaved changes keep their copy, and the next
// document gets a copy of its own.
void DocumentRecovery::onReplacing()
{
    m_quiet.stop();
    if (modified())
        takeCopy();
    m_live.clear();
    m_copyCurrent = false;
}

void DocumentRecovery::abandonCopy()
{
    m_step.stop();
    m_taken = QByteArray();
    m_takenUpTo = -1;
}

void DocumentRecovery::startCopy()
{
    if (!copyNeeded())
        return;
    abandonCopy();
    m_taken.reserve(m_form->editor()->lines().byteCount() + 1);
    m_takenUpTo = 0;
    m_step.start();
}

void DocumentRecovery::copyStep()
{
    SynEditLines &lines = m_form->editor()->lines();
    const long end = lines.byteCount();
    const long to = std::min(end, m_takenUpTo + kStepBytes);
    lines.appendBytes(m_taken, m_takenUpTo, to);
    m_takenUpTo = to;
    if (to < end)
        return;
    m_step.stop();
    // The file format, as SynEditLines::text() gives it: every line followed by LF.
    QByteArray text = lines.isEmpty() ? QByteArray() : std::move(m_taken).append('\n');
    abandonCopy();
    queueCopy(std::move(text));
}

void DocumentRecovery::takeCopy()
{
    m_quiet.stop();
    abandonCopy();
    // Closing the window and quitting both ask: a copy that is up to date is not written twice.
    if (!copyNeeded())
        return;
    // One copy of the bytes here; the checksum and the disk are the writer's thread's work.
    queueCopy(m_form->editor()->lines().text());
}

void DocumentRecovery::queueCopy(QByteArray text)
{
    if (m_live.isEmpty()) {
        m_live = m_store->newCopyPath();
        prune();
    }
    RecoveryCopy::Header header = m_current;
    header.fileName = absoluteName(header.fileName);
    header.time = QDateTime::currentDateTimeUtc();
    m_writer->write(m_live, header, text);
    m_copyCurrent = true;
}

void DocumentRecovery::writeNow()
{
    takeCopy();
    m_writer->waitUntilDone();
}

void DocumentRecovery::waitForWrites()
{
    m_writer->waitUntilDone();
}

void DocumentRecovery::offerAtStartup()
{
    offer(std::nullopt);
}

// Copies beyond the limit go, oldest first, when a new one starts.
void DocumentRecovery::prune()
{
    const QList<RecoveryCopy::Found> found = m_store->scan(m_live);
    // The new copy is not on the disk yet but counts.
    const RecoveryCopy::Plan plan = RecoveryCopy::choose(found, std::nullopt, RecoveryCopy::kMaxCopies - 1);
    for (qsizetype i : plan.drop)
        m_store->remove(found[i].path);
}

void DocumentRecovery::reportDamaged(const QString &path)
{
    m_store->setAside(path);
    m_form->setStatusText(
        QStringLiteral("Копия для восстановления повреждена и отложена в сторону: %1").arg(path));
}

void DocumentRecovery::offer(const std::optional<QString> &onlyFile)
{
    m_writer->waitUntilDone();
    const QList<RecoveryCopy::Found> found = m_store->scan(m_live);
    const RecoveryCopy::Plan plan = RecoveryCopy::choose(found, onlyFile);
    for (qsizetype i : plan.drop)
        m_store->remove(found[i].path);
    for (qsizetype i : plan.setAside)
        reportDamaged(found[i].path);
    QStringList paths;
    QList<RecoveryPrompt::Offer> offers;
    for (qsizetype i : plan.offer) {
        // Only a whole, undamaged copy is offered; reading it now finds the damage before the question.
        if (!RecoveryStore::read(found[i].path)) {
            reportDamaged(found[i].path);
            continue;
        }
        paths << found[i].path;
        offers << RecoveryPrompt::Offer{found[i].header->fileName, found[i].header->time};
    }
    while (!offers.isEmpty()) {
        const RecoveryPrompt::Answer answer = m_prompt->ask(offers);
        const qsizetype i = qBound<qsizetype>(0, answer.index, offers.size() - 1);
        switch (answer.action) {
        case RecoveryPrompt::Action::Later:
            return;
        case RecoveryPrompt::Action::Restore:
            restore(paths[i]);
            return;
        case RecoveryPrompt::Action::Remove:
            m_store->remove(paths[i]);
            paths.remove(i);
            offers.remove(i);
            break;
        }
    }
}

void DocumentRecovery::restore(const QString &path)
{
    const std::optional<RecoveryCopy::Copy> copy = RecoveryStore::read(path);
    if (!copy) {
        reportDamaged(path);
        return;
    }
    const QScopedValueRollback restoring(m_restoring, true);
    SynEditLines &lines = m_form->editor()->lines();
    CurrentFile = copy->header.fileName;
    bool loaded = false;
    if (!CurrentFile.isEmpty() && QFileInfo(CurrentFile).isFile()) {
        FileExt = SharedState::extensionOf(CurrentFile);
        // The file as on the disk first, so that undo leads back to it and only the lines the copy
        // changes are marked. This runs outside the command map, so it meets its own errors: a file
        // that cannot be read any more leaves the copy's text alone in the editor.
        try {
            m_form->OpenFile();
            loaded = true;
        } catch (const TavoError &) {
        }
    }
    if (!loaded)
        lines.clear();
    if (const auto kind = kindOf(copy->header.kind))
        m_form->setSourceKind(*kind);
    lines.replaceText(copy->text);
    // The copy becomes this document's own: it is kept up to date from here and goes on a save.
    m_live = m_store->adopt(path);
    m_current = copy->header;
    takeCopy();
}
