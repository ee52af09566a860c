// A screen reader's client on the AT-SPI bus reads the real program as a pupil types in it: the text,
// the caret and every change, whether it was listening before TAVO started or came after.
#include "documents/Utf8.h"
#include "support/AtspiSession.h"
#include "support/X11Session.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QString kReader = QStringLiteral(TAVO_SOURCE_DIR "/tests/e2e/data/atspi_reader.py");
// Typed with the Russian layout active, key by key, as a pupil types it.
const QString kTyped = QStringLiteral("я = привет;");
const QStringList kKeys = {"Cyrillic_ya", "space",       "equal",      "space",
                           "Cyrillic_pe", "Cyrillic_er", "Cyrillic_i", "Cyrillic_ve",
                           "Cyrillic_ie", "Cyrillic_te", "semicolon"};

// The client (tests/e2e/data/atspi_reader.py): it finds the editor as a screen reader would and
// answers "state" with what it reads and the events it heard since the last answer.
class Reader
{
public:
    Reader()
    {
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(AtspiSession::python(), {kReader, QStringLiteral("60")});
    }
    ~Reader()
    {
        m_process.write("quit\n");
        if (!m_process.waitForFinished(5000)) {
            m_process.kill();
            m_process.waitForFinished();
        }
    }
    QString readLine(int timeoutMs)
    {
        QElapsedTimer clock;
        clock.start();
        while (!m_process.canReadLine() && clock.elapsed() < timeoutMs)
            m_process.waitForReadyRead(100);
        return QString::fromUtf8(m_process.readLine()).trimmed();
    }
    QJsonObject state()
    {
        m_process.write("state\n");
        return QJsonDocument::fromJson(readLine(20000).toUtf8()).object();
    }

private:
    QProcess m_process;
};

// A C source of about the given size, with Russian comments: each line "int vN = N; // строка N".
QByteArray source(qsizetype size)
{
    QByteArray bytes;
    bytes.reserve(size + 64);
    for (int n = 1; bytes.size() < size; ++n)
        bytes += "int v" + QByteArray::number(n) + " = " + QByteArray::number(n) + "; // строка " +
                 QByteArray::number(n) + "\n";
    return bytes;
}

QString windowOf(qint64 pid)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 30000) {
        const QString ids = X11Session::output(QStringLiteral("xdotool"),
                                               {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                                QStringLiteral("--pid"), QString::number(pid)});
        if (!ids.isEmpty())
            return ids.section(QLatin1Char('\n'), 0, 0);
        QTest::qWait(100);
    }
    return {};
}

} // namespace

class TestScreenReader : public QObject
{
    Q_OBJECT
    std::unique_ptr<X11Session::RussianLayout> m_layout;

private slots:
    void initTestCase()
    {
        if (!X11Session::available())
            QFAIL("these tests need an X server in DISPLAY");
        m_layout = std::make_unique<X11Session::RussianLayout>();
    }
    void cleanupTestCase()
    {
        m_layout.reset();
    }

    void typing_data()
    {
        QTest::addColumn<qsizetype>("size");
        QTest::addColumn<bool>("readerFirst");
        QTest::newRow("200 lines, reader listening before start") << qsizetype(200 * 36) << true;
        QTest::newRow("200 lines, reader coming after start") << qsizetype(200 * 36) << false;
        QTest::newRow("50 MB, reader listening before start") << qsizetype(50 << 20) << true;
        QTest::newRow("50 MB, reader coming after start") << qsizetype(50 << 20) << false;
    }
    // Ctrl+End, then a line of Russian and Latin typed at the end of the document.
    void typing()
    {
        QFETCH(qsizetype, size);
        QFETCH(bool, readerFirst);
        QTemporaryDir dir;
        const QByteArray bytes = source(size);
        const QString file = dir.filePath(QStringLiteral("prog.cpp"));
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size());
        f.close();
        // The document holds the file without its last line end.
        const int end = int(Utf8::decodeCharacters(QByteArrayView(bytes).chopped(1)).size());
        const QString lastLine =
            QString::fromUtf8(bytes.chopped(1).mid(bytes.chopped(1).lastIndexOf('\n') + 1));

        std::unique_ptr<Reader> reader;
        if (readerFirst)
            reader = std::make_unique<Reader>();
        const auto tavo = X11Session::start(QStringLiteral(TAVO_EXE), {file}, dir.path());
        const auto stopTavo = qScopeGuard([&] { X11Session::stop(*tavo); });
        const QString window = windowOf(tavo->processId());
        QVERIFY(!window.isEmpty());
        if (!readerFirst)
            reader = std::make_unique<Reader>();
        QCOMPARE(reader->readLine(60000), QStringLiteral("READY"));

        X11Session::output(QStringLiteral("xdotool"),
                           {QStringLiteral("windowfocus"), QStringLiteral("--sync"), window});
        X11Session::output(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("ctrl+End")});
        X11Session::output(
            QStringLiteral("xdotool"),
            QStringList{QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("40")} + kKeys);

        // What the reader hears arrives a moment later; it is collected until the caret has come.
        QJsonObject state;
        QJsonArray events;
        QElapsedTimer clock;
        clock.start();
        do {
            QTest::qWait(200);
            state = reader->state();
            for (const QJsonValue &e : state.value(QStringLiteral("events")).toArray())
                events.append(e);
        } while (state.value(QStringLiteral("caret")).toInt() != end + kTyped.size() &&
                 clock.elapsed() < 20000);

        QCOMPARE(state.value(QStringLiteral("caret")).toInt(), end + int(kTyped.size()));
        QCOMPARE(state.value(QStringLiteral("count")).toInt(), end + int(kTyped.size()));
        QCOMPARE(state.value(QStringLiteral("line")).toString(), lastLine + kTyped);
        QVERIFY(state.value(QStringLiteral("focused")).toBool());
        QVERIFY(state.value(QStringLiteral("editable")).toBool());
        // Every typed character was heard at its own offset, the Russian ones counted as one each.
        QString heard;
        int next = end;
        for (const QJsonValue &v : events) {
            const QJsonArray e = v.toArray();
            if (e[0].toString() != QStringLiteral("insert"))
                continue;
            QCOMPARE(e[1].toInt(), next);
            next += e[2].toInt();
            heard += e[3].toString();
        }
        QCOMPARE(heard, kTyped);
        QVERIFY(events.contains(QJsonArray{QStringLiteral("caret"), end + int(kTyped.size())}));
    }
};

// The session bus and the accessibility bus come first, for the program and the reader alike.
int main(int argc, char **argv)
{
    AtspiSession session;
    if (!session.error().isEmpty()) {
        qCritical("%s", qPrintable(session.error()));
        return 1;
    }
    QCoreApplication app(argc, argv);
    TestScreenReader test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_ScreenReader.moc"
