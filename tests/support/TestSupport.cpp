// Test fixtures.
#include "support/TestSupport.h"

#include "app/ErrorReport.h"
#include "common/SharedState.h"
#include "app/Startup.h"
#include "ui/DocumentRecovery.h"
#include "ui/Unit1.h"

#include <QAbstractButton>
#include <QAction>
#include <QDir>
#include <QFile>
#include <QTest>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// Pops the front answer; an empty queue gives nullopt, as does a queued nullopt, so a test can put
// a cancel between real answers. Example: {"a.cpp", nullopt} answers "a.cpp", then nullopt, then
// nullopt again because the queue is empty.
std::optional<QString> take(std::deque<std::optional<QString>> &queue)
{
    if (queue.empty())
        return std::nullopt;
    // Taken apart and put together again: copying the optional whole trips a false
    // "may be used uninitialized" in GCC 12.
    const bool given = queue.front().has_value();
    const QString name = queue.front().value_or(QString());
    // Popped only after both parts are read, since the front reference is invalid once the element
    // is gone.
    queue.pop_front();
    return given ? std::optional<QString>(name) : std::nullopt;
}
} // namespace

// The filter is logged before the answer is taken, so cancelled dialogs are counted too.
std::optional<QString> FakeFileDialogs::open(const QString &filter)
{
    openFilters << filter;
    return take(openAnswers);
}

// Filter and proposal are appended together, so index i of saveFilters and saveProposals describes
// the same dialog.
std::optional<QString> FakeFileDialogs::save(const QString &filter, const QString &proposedName)
{
    saveFilters << filter;
    saveProposals << proposedName;
    return take(saveAnswers);
}

// Every question is logged; with no queued answer it returns Later with 0.
RecoveryPrompt::Answer FakeRecoveryPrompt::ask(const QList<Offer> &offers)
{
    asked << offers;
    if (answers.empty())
        return {Action::Later, 0};
    const Answer answer = answers.front();
    answers.pop_front();
    return answer;
}

std::optional<QString> FakeFileDialogs::saveHtml()
{
    ++htmlShown;
    return take(htmlAnswers);
}

// The order matters: the XDG variables and the program files must be in place before
// createWindows, because start-up runs inside it. The program folder needs no real tavo file.
TavoFixture::TavoFixture(const QStringList &arguments, const QList<std::pair<QString, QByteArray>> &programFiles)
    : m_savedCwd(QDir::currentPath())
{
    SharedState::reset();
    // Both sinks capture this; the destructor clears them, so no report can land in a fixture that
    // is gone.
    ErrorReport::setReportSink([this](const QString &text) { reports << text; });
    ErrorReport::setMessageSink([this](const QString &text) { messages << text; });
    // The user's own folders are scratch folders too: no test reads or writes the real ones.
    for (const char *variable : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME"})
        qputenv(variable, QFile::encodeName(userDir() + QLatin1Char('/') + QLatin1String(variable)));
    for (const auto &[name, bytes] : programFiles)
        TestFiles::write(programDir() + name, bytes);
    m_form = Startup::createWindows(arguments, programDir() + QStringLiteral("tavo"));
    auto dialogs = std::make_unique<FakeFileDialogs>();
    // The raw pointers are kept before the objects are moved into the form, which owns them; they
    // stay valid while m_form lives.
    m_dialogs = dialogs.get();
    m_form->setFileDialogs(std::move(dialogs));
    auto prompt = std::make_unique<FakeRecoveryPrompt>();
    m_prompt = prompt.get();
    // The result of findChild is used unchecked, so createWindows must have made a
    // DocumentRecovery child.
    m_form->findChild<DocumentRecovery *>()->setPrompt(std::move(prompt));
}

QString TavoFixture::recoveryDir() const { return m_form->findChild<DocumentRecovery *>()->folder(); }

TavoFixture::~TavoFixture()
{
    // The form goes first, while the sinks are still attached, so texts reported during teardown
    // are still collected.
    m_form.reset();
    ErrorReport::setReportSink({});
    ErrorReport::setMessageSink({});
    // The working directory is restored because commands run by the tests move it into the
    // document's folder.
    QDir::setCurrent(m_savedCwd);
    SharedState::reset();
}

SynEdit *TavoFixture::editor() const { return m_form->editor(); }

QObject *TavoFixture::control(const QString &objectName) const
{
    // Actions are searched first, so an action wins over a button with the same name.
    if (auto *action = m_form->findChild<QAction *>(objectName))
        return action;
    return m_form->findChild<QAbstractButton *>(objectName);
}

// qFail records the failure and returns, so the calling test goes on after an unknown name.
void TavoFixture::trigger(const char *objectName) const
{
    const QString name = QString::fromLatin1(objectName);
    QObject *found = control(name);
    if (auto *action = qobject_cast<QAction *>(found))
        action->trigger();
    else if (auto *button = qobject_cast<QAbstractButton *>(found))
        button->click();
    else
        QTest::qFail(qPrintable(QStringLiteral("no command %1").arg(name)), __FILE__, __LINE__);
}

// Both globals are set before OpenFile, which is given no path of its own.
void TavoFixture::openDocument(const QString &path, const QByteArray &bytes) const
{
    TestFiles::write(path, bytes);
    CurrentFile = path;
    FileExt = SharedState::extensionOf(path);
    m_form->OpenFile();
}

// m_root is read before anything changes. Mode 0555 takes write permission from everyone, but root
// would still be allowed to write, so root switches its effective uid to 65534.
LockedFolder::LockedFolder(const QString &folder) : m_name(QFile::encodeName(folder)), m_root(::geteuid() == 0)
{
    ::chmod(m_name.constData(), 0555);
    if (m_root && ::seteuid(65534) != 0)
        qFatal("cannot act as nobody");
}

LockedFolder::~LockedFolder()
{
    // Root must come back first: nobody does not own the folder and could not chmod it. The folder
    // always ends at 0700, whatever its mode was before.
    if (m_root && ::seteuid(0) != 0)
        qFatal("cannot return to root");
    ::chmod(m_name.constData(), 0700);
}

bool nobodyCanReach(const QString &path)
{
    // A non-root run is never checked and counts as reachable.
    if (::geteuid() != 0)
        return true;
    if (::seteuid(65534) != 0)
        qFatal("cannot act as nobody");
    struct stat st;
    // stat needs search permission on every folder down the path, so success means nobody can pass
    // through all of them.
    const bool reached = ::stat(QFile::encodeName(path).constData(), &st) == 0;
    if (::seteuid(0) != 0)
        qFatal("cannot return to root");
    return reached;
}

namespace TestFiles {

QByteArray read(const QString &path)
{
    QFile f(path);
    // On failure the test is marked failed, and the read of the unopened file returns empty bytes.
    if (!f.open(QIODevice::ReadOnly))
        QTest::qFail(qPrintable(QStringLiteral("cannot read %1").arg(path)), __FILE__, __LINE__);
    return f.readAll();
}

QByteArray readIfThere(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void write(const QString &path, const QByteArray &bytes)
{
    // Creates the parent folders first; section 0..-2 drops the last part, e.g. "/t/sub/prog.cpp"
    // gives "/t/sub".
    QDir().mkpath(path.section(QLatin1Char('/'), 0, -2));
    QFile f(path);
    // A short write counts as a failure too.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        QTest::qFail(qPrintable(QStringLiteral("cannot write %1").arg(path)), __FILE__, __LINE__);
}

} // namespace TestFiles
