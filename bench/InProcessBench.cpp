// In-process benchmarks of the editor on an X server: a keystroke, a new line and the completion
// pop-up until painted, HTML export, snippet insertion and CP1251 conversion on generated sources.
// Every figure runs once to warm up and then five times; each timed run prints "SAMPLE name ms".
#include "support/TestSupport.h"

#include "editor/SynChangeBar.h"
#include "editor/SynEdit.h"
#include "editor/SynEditLines.h"
#include "ui/DocumentRecovery.h"
#include "ui/Unit1.h"

#include <QAccessible>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <functional>

using S = QsciScintillaBase;

namespace {

constexpr int kWarmUps = 1;
constexpr int kRuns = 5;

// Sees every paint of the widgets it is asked about, so a run can end once the change is on screen.
class PaintWatch : public QObject
{
public:
    std::function<bool(QObject *)> target;
    bool painted = false;

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The paint itself happens right after this filter, inside the same event delivery,
        // so the processEvents call that delivered it returns only once it is drawn.
        if (event->type() == QEvent::Paint && target && target(watched))
            painted = true;
        return false;
    }
};

QString fixture(const QString &name)
{
    const QString dir = qEnvironmentVariable("TAVO_BENCH_FIXTURES");
    const QString path = dir + QLatin1Char('/') + name;
    if (dir.isEmpty() || !QFile::exists(path))
        qFatal("TAVO_BENCH_FIXTURES must name the folder of FixtureGen's files (missing %s)",
               qPrintable(path));
    return path;
}

QByteArray wordList()
{
    QFile f(QStringLiteral(TAVO_SOURCE_DIR "/resources/key_ccpp.ini"));
    if (!f.open(QIODevice::ReadOnly))
        qFatal("cannot read the default word list");
    return f.readAll();
}

// The main window with the file open, shown and exposed, as a pupil sees it after start-up.
std::unique_ptr<TavoFixture> openShown(const QString &file)
{
    auto tavo = std::make_unique<TavoFixture>(
        QStringList{file}, QList<std::pair<QString, QByteArray>>{{"key_ccpp.ini", wordList()}});
    // The document holds the file without its last line end; anything else means the load failed.
    if (tavo->editor()->SendScintilla(S::SCI_GETLENGTH) + 1 != QFileInfo(file).size())
        qFatal("%s was not loaded", qPrintable(file));
    tavo->form()->showMaximized();
    if (!QTest::qWaitForWindowExposed(tavo->form()))
        qFatal("the main window was not exposed");
    tavo->editor()->setFocus();
    QTest::qWait(100);
    return tavo;
}

void goToLine(SynEdit *editor, long line)
{
    editor->SendScintilla(S::SCI_GOTOLINE, line);
    editor->SendScintilla(S::SCI_CHOOSECARETX);
    // The scroll and its paint belong to the set-up, not to the run.
    QTest::qWait(50);
}

// Milliseconds from the start of action to the end of the watched widget's next paint (or to the
// end of action when no paint is awaited).
double timeUntilPainted(PaintWatch &watch, const std::function<void()> &action, bool waitForPaint = true)
{
    watch.painted = false;
    QElapsedTimer timer;
    timer.start();
    action();
    while (waitForPaint && !watch.painted) {
        if (timer.elapsed() > 30000)
            qFatal("nothing was painted within 30 s");
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    }
    return timer.nsecsElapsed() / 1e6;
}

// The figure's name for the current data row. TAVO_BENCH_TAG names a variant of the whole run
// (such as "a11y" with a screen reader listening), so its figures stand apart in the table.
QString figure(const char *name)
{
    const QString tag = qEnvironmentVariable("TAVO_BENCH_TAG");
    return QLatin1String(name) + (tag.isEmpty() ? QString() : QLatin1Char('-') + tag) + QLatin1Char(':') +
           QLatin1String(QTest::currentDataTag());
}

// Warm-up and runs of one figure; prints every timed sample. (Qt Test's own benchmark result is not
// used: reporting one makes Qt Test run the whole function twice.)
void measure(const QString &name, const std::function<void()> &setUp, const std::function<double()> &run)
{
    for (int i = 0; i < kWarmUps + kRuns; ++i) {
        setUp();
        const double ms = run();
        if (i >= kWarmUps) {
            std::printf("SAMPLE %s %.3f\n", qPrintable(name), ms);
            std::fflush(stdout);
        }
    }
}

} // namespace

class InProcessBench : public QObject
{
    Q_OBJECT

private:
    PaintWatch m_watch;

    void addFileRows()
    {
        QTest::addColumn<QString>("file");
        QTest::newRow("small") << QStringLiteral("small.cpp");
        QTest::newRow("1mb") << QStringLiteral("1mb.cpp");
        QTest::newRow("10mb") << QStringLiteral("10mb.cpp");
        QTest::newRow("50mb") << QStringLiteral("50mb.cpp");
    }

    void watchViewport(SynEdit *editor)
    {
        QWidget *viewport = editor->viewport();
        m_watch.target = [viewport](QObject *o) { return o == viewport; };
    }

private slots:
    void initTestCase()
    {
        qApp->installEventFilter(&m_watch);
        // The run with a screen reader is worth nothing if Qt's bridge never woke up.
        if (qEnvironmentVariable("TAVO_BENCH_TAG") == QLatin1String("a11y"))
            QTRY_VERIFY(QAccessible::isActive());
    }

    // A letter typed in the middle of the document, until the editor has painted it.
    void keystroke_data() { addFileRows(); }
    void keystroke()
    {
        QFETCH(QString, file);
        auto tavo = openShown(fixture(file));
        SynEdit *editor = tavo->editor();
        const long middle = editor->SendScintilla(S::SCI_GETLINECOUNT) / 2;
        watchViewport(editor);
        goToLine(editor, middle);
        const long before = editor->SendScintilla(S::SCI_GETLENGTH);
        measure(
            figure("key"), [] {},
            [&] { return timeUntilPainted(m_watch, [&] { QTest::keyClick(editor, Qt::Key_X); }); });
        QCOMPARE(editor->SendScintilla(S::SCI_GETLENGTH), before + kWarmUps + kRuns);
    }

    // A letter typed in the middle of the 50 MB document while its recovery copy is being written
    // (the bytes are taken just before, as the quiet time after typing does), until painted.
    void keystrokeWhileCopying()
    {
        auto tavo = openShown(fixture(QStringLiteral("50mb.cpp")));
        SynEdit *editor = tavo->editor();
        auto *recovery = tavo->form()->findChild<DocumentRecovery *>();
        watchViewport(editor);
        goToLine(editor, editor->SendScintilla(S::SCI_GETLINECOUNT) / 2);
        QTest::keyClick(editor, Qt::Key_X);
        measure(
            QStringLiteral("keycopy:50mb"), [&] { recovery->takeCopy(); },
            [&] { return timeUntilPainted(m_watch, [&] { QTest::keyClick(editor, Qt::Key_X); }); });
        recovery->waitForWrites();
        QVERIFY(QFileInfo(recovery->liveCopy()).size() > 50 * 1000 * 1000);
    }

    // The longest the event loop stands still from a keystroke until its copy is taken (two
    // seconds later) and written: the bytes are copied on the GUI thread, the rest is not.
    void freezeWhileCopying()
    {
        auto tavo = openShown(fixture(QStringLiteral("50mb.cpp")));
        SynEdit *editor = tavo->editor();
        auto *recovery = tavo->form()->findChild<DocumentRecovery *>();
        goToLine(editor, editor->SendScintilla(S::SCI_GETLINECOUNT) / 2);
        QTimer tick; // wakes the loop every millisecond, so a gap between wake-ups is a freeze
        tick.start(1);
        measure(
            QStringLiteral("freeze:copy50mb"), [] {},
            [&] {
                QTest::keyClick(editor, Qt::Key_X);
                const QString before =
                    QFileInfo(recovery->liveCopy()).lastModified().toString(Qt::ISODateWithMs);
                QElapsedTimer clock;
                clock.start();
                qint64 last = clock.nsecsElapsed(), worst = 0;
                while (clock.elapsed() < DocumentRecovery::kQuietMs + 1500) {
                    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
                    const qint64 now = clock.nsecsElapsed();
                    worst = std::max(worst, now - last);
                    last = now;
                }
                recovery->waitForWrites();
                if (QFileInfo(recovery->liveCopy()).lastModified().toString(Qt::ISODateWithMs) == before)
                    qFatal("no recovery copy was written");
                return worst / 1e6;
            });
    }

    // Enter in the middle: a new line, its change mark and the line numbers, until painted.
    void changeBar_data() { addFileRows(); }
    void changeBar()
    {
        QFETCH(QString, file);
        auto tavo = openShown(fixture(file));
        SynEdit *editor = tavo->editor();
        const long middle = editor->SendScintilla(S::SCI_GETLINECOUNT) / 2;
        watchViewport(editor);
        goToLine(editor, middle);
        measure(
            figure("enter"), [] {},
            [&] { return timeUntilPainted(m_watch, [&] { QTest::keyClick(editor, Qt::Key_Return); }); });
        QCOMPARE(editor->changeBar().markOf(int(middle + 1)), int(SynChangeBar::kModifiedMarker));
    }

    // Ctrl+Space in the middle of the document, until the pop-up has painted its list.
    void completion_data() { addFileRows(); }
    void completion()
    {
        QFETCH(QString, file);
        auto tavo = openShown(fixture(file));
        SynEdit *editor = tavo->editor();
        goToLine(editor, editor->SendScintilla(S::SCI_GETLINECOUNT) / 2);
        QTest::keyClicks(editor, "pr");
        QTest::qWait(50);
        m_watch.target = [](QObject *o) {
            return o->isWidgetType() &&
                   static_cast<QWidget *>(o)->window()->objectName() == "SynCompletionPopup";
        };
        const auto closePopup = [&] {
            QTest::keyClick(editor, Qt::Key_Escape);
            QTest::qWait(30);
        };
        measure(QStringLiteral("completion:") + QTest::currentDataTag(), closePopup, [&] {
            return timeUntilPainted(m_watch,
                                    [&] { QTest::keyClick(editor, Qt::Key_Space, Qt::ControlModifier); });
        });
        closePopup();
    }

    // HTML export of the 1 MB source to a file; each run starts from a freshly loaded, unstyled document.
    void htmlExport()
    {
        auto tavo = openShown(fixture(QStringLiteral("1mb.cpp")));
        const QString out = tavo->workDir() + QStringLiteral("/export.html");
        const auto reload = [&] {
            tavo->form()->OpenFile();
            QTest::qWait(50);
            tavo->dialogs().htmlAnswers.push_back(out);
        };
        measure(QStringLiteral("export:1mb"), reload, [&] {
            return timeUntilPainted(
                m_watch, [&] { tavo->form()->MenuItem44Click(); }, false);
        });
        QVERIFY(QFileInfo(out).size() > 1024 * 1024);
        QVERIFY(tavo->messages.isEmpty());
    }

    // The main() snippet at line 1 of the 50 MB source, until painted; undo restores the document between
    // runs.
    void snippet()
    {
        auto tavo = openShown(fixture(QStringLiteral("50mb.cpp")));
        SynEdit *editor = tavo->editor();
        watchViewport(editor);
        const long lines = editor->SendScintilla(S::SCI_GETLINECOUNT);
        const auto toTop = [&] {
            editor->SendScintilla(S::SCI_GOTOPOS, 0L);
            editor->SendScintilla(S::SCI_CHOOSECARETX);
            QTest::qWait(50);
        };
        measure(QStringLiteral("snippet:50mb"), toTop, [&] {
            const double ms = timeUntilPainted(m_watch, [&] { tavo->form()->MenuItem51Click(); });
            if (editor->SendScintilla(S::SCI_GETLINECOUNT) <= lines)
                qFatal("the snippet was not inserted");
            editor->undo();
            return ms;
        });
        QCOMPARE(editor->SendScintilla(S::SCI_GETLINECOUNT), lines);
    }

    // CP1251 to UTF-8 of the 10 MB file open in the editor, until painted.
    void cp1251()
    {
        auto tavo = openShown(fixture(QStringLiteral("10mb-cp1251.cpp")));
        SynEdit *editor = tavo->editor();
        watchViewport(editor);
        const long before = editor->SendScintilla(S::SCI_GETLENGTH);
        measure(
            QStringLiteral("cp1251:10mb"), [] { QTest::qWait(50); },
            [&] { return timeUntilPainted(m_watch, [&] { tavo->form()->Button1Click(); }); });
        // Every Cyrillic letter took a second byte.
        QVERIFY(editor->SendScintilla(S::SCI_GETLENGTH) > before);
    }
};

QTEST_MAIN(InProcessBench)
#include "InProcessBench.moc"
