// In-process benchmarks of the editor on an X server: a keystroke, a new line and the completion
// pop-up until painted, the longest freeze of jumps, scroll-bar drags and edits that restyle large
// documents, HTML export, snippet insertion and CP1251 conversion on generated sources.
// Every figure runs once to warm up and then five times; each timed run prints "SAMPLE name value".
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
#include <QProgressDialog>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>
#include <QTimer>

#include <algorithm>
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

// Wakes the event loop every millisecond and keeps the longest gap between two wake-ups: the longest
// time the window could not have answered a key, a paint or the window system. The ticks also come
// through nested event loops, such as a modal dialog's.
class FreezeWatch : public QObject
{
public:
    FreezeWatch()
    {
        m_tick.setTimerType(Qt::PreciseTimer);
        connect(&m_tick, &QTimer::timeout, this, [this] { note(); });
        m_clock.start();
    }

    void start()
    {
        m_worst = 0;
        m_last = m_clock.nsecsElapsed();
        m_tick.start(1);
    }

    // The longest gap in milliseconds, counting the one still open.
    double stop()
    {
        note();
        m_tick.stop();
        return m_worst / 1e6;
    }

private:
    void note()
    {
        const qint64 now = m_clock.nsecsElapsed();
        m_worst = std::max(m_worst, now - m_last);
        m_last = now;
    }

    QTimer m_tick;
    QElapsedTimer m_clock;
    qint64 m_last = 0, m_worst = 0;
};

// Runs the event loop until done() holds; gives up after timeoutMs.
void waitUntil(const std::function<bool()> &done, const char *what, int timeoutMs = 60000)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > timeoutMs)
            qFatal("%s: not done within %d s", what, timeoutMs / 1000);
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    }
}

// Runs the event loop for ms milliseconds.
void runFor(int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
}

// Whether the file ends like a finished HTML page (the closing tag among its last bytes).
bool pageComplete(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly) || f.size() < 16)
        return false;
    f.seek(f.size() - 64 > 0 ? f.size() - 64 : 0);
    return f.readAll().contains("</html>");
}

bool progressShown()
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    return std::any_of(windows.begin(), windows.end(),
                       [](QWidget *w) { return qobject_cast<QProgressDialog *>(w) && w->isVisible(); });
}

// Exports the document through the menu command into out and waits until the page is complete on
// the disk and no progress window is left. The stand-in dialog is answered beforehand, so it does not
// matter whether the command asks for the name before or after its work, nor whether a modal dialog
// holds the command until the end or it goes on in the background.
void exportPage(TavoFixture &tavo, const QString &out)
{
    QFile::remove(out);
    tavo.dialogs().htmlAnswers.clear();
    tavo.dialogs().htmlAnswers.push_back(out);
    tavo.trigger("MenuItem44");
    waitUntil([&] { return pageComplete(out) && !progressShown(); }, "the HTML export", 300000);
    if (!tavo.messages.isEmpty())
        qFatal("the export reported: %s", qPrintable(tavo.messages.join(QLatin1Char(' '))));
}

// The process's peak resident memory in kB (VmHWM), or -1.
long peakRssKb()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}

// Starts the peak over from the present resident size; false where the kernel does not allow it.
bool resetPeakRss()
{
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    return f.open(QIODevice::WriteOnly) && f.write("5") == 1;
}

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

// Milliseconds from the start of action to the end of the watched widget's next paint.
double timeUntilPainted(PaintWatch &watch, const std::function<void()> &action)
{
    watch.painted = false;
    QElapsedTimer timer;
    timer.start();
    action();
    while (!watch.painted) {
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
    FreezeWatch m_freeze;
    // How long a freeze figure keeps watching after the paint: work that an action leaves for
    // later turns of the event loop (styling in pieces, say) is part of what the pupil waits for.
    static constexpr int kAfterPaintMs = 250;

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

    // The file loaded again, with nothing styled beyond the first screen that has just been painted,
    // as right after opening it. Each run of a freeze figure starts here.
    void reopen(TavoFixture &tavo)
    {
        tavo.form()->OpenFile();
        tavo.editor()->setFocus();
        QTest::qWait(100);
        if (tavo.editor()->SendScintilla(S::SCI_GETCURRENTPOS) != 0 ||
            tavo.editor()->SendScintilla(S::SCI_GETFIRSTVISIBLELINE) != 0)
            qFatal("the reopened document is not shown from its start");
    }

    // A key pressed and released, until the editor has painted.
    void pressUntilPainted(SynEdit *editor, Qt::Key key, Qt::KeyboardModifiers modifiers = {})
    {
        m_watch.painted = false;
        QTest::keyClick(editor, key, modifiers);
        waitUntil([&] { return m_watch.painted; }, "the paint after a key");
    }

    // The longest freeze from the start of action until the watched widget has painted, and for
    // kAfterPaintMs beyond.
    double freezeUntilPainted(const std::function<void()> &action)
    {
        m_watch.painted = false;
        m_freeze.start();
        action();
        waitUntil([&] { return m_watch.painted; }, "the paint");
        runFor(kAfterPaintMs);
        return m_freeze.stop();
    }

    // Back to the document as loaded, so that reloading it does not write a recovery copy.
    static void undoAll(SynEdit *editor)
    {
        while (editor->SendScintilla(S::SCI_CANUNDO))
            editor->SendScintilla(S::SCI_UNDO);
        if (editor->SendScintilla(S::SCI_GETMODIFY))
            qFatal("undo did not bring the document back to its loaded state");
        QTest::qWait(50);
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

    // Ctrl+End on a freshly opened document: the longest freeze until the end is painted.
    void ctrlEnd_data()
    {
        QTest::addColumn<QString>("file");
        QTest::newRow("10mb") << QStringLiteral("10mb.cpp");
        QTest::newRow("50mb") << QStringLiteral("50mb.cpp");
    }
    void ctrlEnd()
    {
        QFETCH(QString, file);
        auto tavo = openShown(fixture(file));
        SynEdit *editor = tavo->editor();
        watchViewport(editor);
        measure(
            QStringLiteral("freeze:end") + QTest::currentDataTag(), [&] { reopen(*tavo); },
            [&] {
                const double ms =
                    freezeUntilPainted([&] { QTest::keyClick(editor, Qt::Key_End, Qt::ControlModifier); });
                if (editor->SendScintilla(S::SCI_GETCURRENTPOS) != editor->SendScintilla(S::SCI_GETLENGTH))
                    qFatal("Ctrl+End did not reach the end");
                return ms;
            });
    }

    // Ctrl+Home right after Ctrl+End on a freshly opened 50 MB document.
    void ctrlHomeAfterEnd()
    {
        auto tavo = openShown(fixture(QStringLiteral("50mb.cpp")));
        SynEdit *editor = tavo->editor();
        watchViewport(editor);
        const auto toEnd = [&] {
            reopen(*tavo);
            pressUntilPainted(editor, Qt::Key_End, Qt::ControlModifier);
            QTest::qWait(50);
        };
        measure(QStringLiteral("freeze:home50mb"), toEnd, [&] {
            const double ms =
                freezeUntilPainted([&] { QTest::keyClick(editor, Qt::Key_Home, Qt::ControlModifier); });
            if (editor->SendScintilla(S::SCI_GETCURRENTPOS) != 0 ||
                editor->SendScintilla(S::SCI_GETFIRSTVISIBLELINE) != 0)
                qFatal("Ctrl+Home did not reach the start");
            return ms;
        });
    }

    // The vertical scroll bar's thumb dragged to the middle of its track on a freshly opened 50 MB
    // document: pressed, moved (painted there) and released, as the mouse does it.
    void scrollBarDrag()
    {
        auto tavo = openShown(fixture(QStringLiteral("50mb.cpp")));
        SynEdit *editor = tavo->editor();
        QScrollBar *bar = editor->verticalScrollBar();
        if (!bar || !bar->isVisible())
            qFatal("the editor shows no vertical scroll bar");
        watchViewport(editor);
        const long lines = editor->SendScintilla(S::SCI_GETLINECOUNT);
        measure(
            QStringLiteral("freeze:drag50mb"), [&] { reopen(*tavo); },
            [&] {
                QStyleOptionSlider opt;
                opt.initFrom(bar);
                opt.subControls = QStyle::SC_All;
                opt.orientation = bar->orientation();
                opt.minimum = bar->minimum();
                opt.maximum = bar->maximum();
                opt.sliderPosition = bar->sliderPosition();
                opt.sliderValue = bar->value();
                opt.singleStep = bar->singleStep();
                opt.pageStep = bar->pageStep();
                opt.upsideDown = bar->invertedAppearance();
                const QRect thumb =
                    bar->style()->subControlRect(QStyle::CC_ScrollBar, &opt, QStyle::SC_ScrollBarSlider, bar);
                const QRect groove =
                    bar->style()->subControlRect(QStyle::CC_ScrollBar, &opt, QStyle::SC_ScrollBarGroove, bar);
                // The thumb's centre on the groove's centre puts the view half way down.
                const QPoint from = thumb.center(), to(thumb.center().x(), groove.center().y());
                const double ms = freezeUntilPainted([&] {
                    QTest::mousePress(bar, Qt::LeftButton, {}, from);
                    QTest::mouseMove(bar, to);
                    waitUntil([&] { return m_watch.painted; }, "the paint after the drag");
                    QTest::mouseRelease(bar, Qt::LeftButton, {}, to);
                });
                const long first = editor->SendScintilla(S::SCI_GETFIRSTVISIBLELINE);
                if (first < lines * 4 / 10 || first > lines * 6 / 10)
                    qFatal("the drag showed line %ld of %ld, not the middle", first, lines);
                return ms;
            });
    }

    // "/*" typed at the very start of a freshly opened 50 MB document, each key until painted: all
    // below becomes a comment. The second row first goes to the end and back, as a pupil who looked
    // at the end of the file does.
    void commentAtStart_data()
    {
        QTest::addColumn<bool>("afterEnd");
        QTest::newRow("comment50mb") << false;
        QTest::newRow("commentafterend50mb") << true;
    }
    void commentAtStart()
    {
        QFETCH(bool, afterEnd);
        auto tavo = openShown(fixture(QStringLiteral("50mb.cpp")));
        SynEdit *editor = tavo->editor();
        watchViewport(editor);
        const auto setUp = [&] {
            reopen(*tavo);
            if (afterEnd) {
                pressUntilPainted(editor, Qt::Key_End, Qt::ControlModifier);
                QTest::qWait(50);
                pressUntilPainted(editor, Qt::Key_Home, Qt::ControlModifier);
                QTest::qWait(50);
            }
        };
        measure(QStringLiteral("freeze:") + QTest::currentDataTag(), setUp, [&] {
            const double ms = freezeUntilPainted([&] {
                QTest::keyClick(editor, '/');
                waitUntil([&] { return m_watch.painted; }, "the paint after '/'");
                m_watch.painted = false;
                QTest::keyClick(editor, '*');
            });
            char start[3] = {};
            editor->SendScintilla(S::SCI_GETTEXTRANGE, 0L, 2L, start);
            if (QByteArray(start) != "/*")
                qFatal("\"/*\" was not typed at the start");
            undoAll(editor);
            return ms;
        });
    }

    // HTML export of the 1 MB source to a file until it is complete; each run starts from a freshly
    // loaded, unstyled document.
    void htmlExport()
    {
        auto tavo = openShown(fixture(QStringLiteral("1mb.cpp")));
        const QString out = tavo->workDir() + QStringLiteral("/export.html");
        measure(
            QStringLiteral("export:1mb"), [&] { reopen(*tavo); },
            [&] {
                QElapsedTimer timer;
                timer.start();
                exportPage(*tavo, out);
                return timer.nsecsElapsed() / 1e6;
            });
        QVERIFY(QFileInfo(out).size() > 1024 * 1024);
    }

    // HTML export of the 50 MB source: how long it takes, the longest freeze meanwhile, and the
    // process's peak memory during it. The peak starts over before each run; bench/run.sh also gives
    // this figure a process of its own, so that the other figures' memory never counts.
    void htmlExportLarge()
    {
        auto tavo = openShown(fixture(QStringLiteral("50mb.cpp")));
        const QString out = tavo->workDir() + QStringLiteral("/export.html");
        bool peakReset = true;
        QList<double> totals, peaks;
        measure(
            QStringLiteral("freeze:export50mb"),
            [&] {
                QFile::remove(out);
                reopen(*tavo);
                peakReset = resetPeakRss() && peakReset;
            },
            [&] {
                QElapsedTimer timer;
                timer.start();
                m_freeze.start();
                exportPage(*tavo, out);
                const double total = timer.nsecsElapsed() / 1e6;
                runFor(kAfterPaintMs);
                const double freeze = m_freeze.stop();
                totals << total;
                peaks << peakRssKb() / 1024.0;
                return freeze;
            });
        // The warm-up's figures are left out, as measure() leaves out its freeze.
        for (qsizetype i = kWarmUps; i < totals.size(); ++i) {
            std::printf("SAMPLE export:50mb %.3f\n", totals[i]);
            std::printf("SAMPLE hwm:export50mb %.1f\n", peaks[i]);
        }
        std::fflush(stdout);
        if (!peakReset)
            qWarning("the peak memory cannot be reset here: it counts from the start of the process");
        QVERIFY(QFileInfo(out).size() > 50 * 1000 * 1000);
        QFile::remove(out);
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

    // CP1251 to UTF-8 of the 10 MB file open in the editor, until painted. The command reads the file
    // again, so the document is loaded afresh before each run: converting it a second time would
    // change nothing and paint nothing.
    void cp1251()
    {
        auto tavo = openShown(fixture(QStringLiteral("10mb-cp1251.cpp")));
        SynEdit *editor = tavo->editor();
        watchViewport(editor);
        const long before = editor->SendScintilla(S::SCI_GETLENGTH);
        measure(
            QStringLiteral("cp1251:10mb"), [&] { reopen(*tavo); },
            [&] {
                const double ms = timeUntilPainted(m_watch, [&] { tavo->form()->Button1Click(); });
                // Every Cyrillic letter took a second byte.
                if (editor->SendScintilla(S::SCI_GETLENGTH) <= before)
                    qFatal("the text was not converted");
                undoAll(editor);
                return ms;
            });
    }
};

QTEST_MAIN(InProcessBench)
#include "InProcessBench.moc"
