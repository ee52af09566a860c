// The recovery copy format, and which copies are offered, kept, set aside or dropped.
#include "documents/RecoveryCopy.h"

#include <QTest>

using namespace RecoveryCopy;

namespace {

// A fixed UTC instant with milliseconds; the round trip compares the parsed time with it exactly,
// so the header must keep the 250 ms too.
const QDateTime kTime = QDateTime(QDate(2026, 3, 2), QTime(10, 15, 30, 250), Qt::UTC);

// A full copy is the header followed by the text; headerBytes also takes the text, so the header
// can describe the text it stands in front of.
QByteArray whole(const Header &header, const QByteArray &text)
{
    return headerBytes(header, text) + text;
}

} // namespace

// Each row feeds a header or a list of found copies to RecoveryCopy's functions and compares what
// they give back.
class TestRecoveryCopy : public QObject
{
    Q_OBJECT
private slots:
    // Every byte of the text and of the name comes back, whatever they hold.
    void roundTrip_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("new document") << QString() << QByteArray("int main() {}\n");
        QTest::newRow("no lines at all") << QStringLiteral("/home/u/a.cpp") << QByteArray();
        QTest::newRow("Cyrillic name, line end and percent in it")
            << QStringLiteral("/home/u/при вет\n%41.cpp") << QByteArray("// привет\n");
        // The explicit length keeps the bytes after the embedded NUL, which a plain literal would
        // cut off.
        QTest::newRow("NUL, CP1251, blank lines like the header's end")
            << QStringLiteral("/a.c") << QByteArray("\n\nx\0\xCF\xF0\n\n", 9);
    }
    void roundTrip()
    {
        QFETCH(QString, fileName);
        QFETCH(QByteArray, text);
        const Header header{fileName, QStringLiteral("c"), kTime};
        const std::optional<Copy> copy = parse(whole(header, text));
        QVERIFY(copy);
        QCOMPARE(copy->text, text);
        QCOMPARE(copy->header.fileName, fileName);
        QCOMPARE(copy->header.kind, QStringLiteral("c"));
        QCOMPARE(copy->header.time, kTime);
        // The header alone is enough to list a copy without reading its text.
        const std::optional<Header> front = parseHeader(headerBytes(header, text));
        QVERIFY(front);
        QCOMPARE(front->fileName, fileName);
    }

    // A copy cut short, changed, or not a copy at all is never taken for text.
    void damagedIsRefused_data()
    {
        const QByteArray good =
            whole({QStringLiteral("/a.cpp"), QStringLiteral("cpp"), kTime}, "int x;\nint y;\n");
        QByteArray flipped = good;
        // In "int x;\nint y;\n" the byte three from the end is 'y'; writing 'z' keeps the length
        // the same, so only the content differs.
        flipped[flipped.size() - 3] = 'z';
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("empty file") << QByteArray();
        QTest::newRow("cut short in the text") << good.left(good.size() - 1);
        QTest::newRow("cut short in the header") << good.left(30);
        QTest::newRow("a byte of the text changed") << flipped;
        QTest::newRow("bytes added") << good + "x";
        QTest::newRow("someone's source file") << QByteArray("int main() {}\n\n");
        // The header carries the date as text in this form; garbling one digit must make the whole
        // copy unreadable.
        QTest::newRow("time garbled") << QByteArray(good).replace("2026-03-02", "20x6-03-02");
    }
    void damagedIsRefused()
    {
        QFETCH(QByteArray, bytes);
        QVERIFY(!parse(bytes));
    }

    // The choice at start-up (no file given) and on opening a file, as a table.
    void choice_data()
    {
        QTest::addColumn<QList<Found>>("found");
        QTest::addColumn<QString>("onlyFile");
        QTest::addColumn<QList<qsizetype>>("offer");
        QTest::addColumn<QList<qsizetype>>("setAside");
        QTest::addColumn<int>("dropped");
        // The copy's time is given in minutes after kTime, e.g. at(5) is kTime plus 300 seconds.
        const auto at = [](int minutes) { return kTime.addSecs(60 * minutes); };
        // Without fileMinutes the Found's fileTime stays nullopt, the case of a file that no
        // longer exists; each copy's path is named after its minute.
        const auto copy = [&](const QString &file, int minutes, Owner owner = Owner::Free,
                              std::optional<int> fileMinutes = std::nullopt) {
            Found f{QStringLiteral("/r/%1.copy").arg(minutes),
                    Header{file, QStringLiteral("cpp"), at(minutes)}, owner, std::nullopt};
            if (fileMinutes)
                f.fileTime = at(*fileMinutes);
            return f;
        };
        const QString a = QStringLiteral("/w/a.cpp"), b = QStringLiteral("/w/b.cpp");
        QTest::newRow("unsaved new document")
            << QList<Found>{copy({}, 1)} << QString() << QList<qsizetype>{0} << QList<qsizetype>{} << 0;
        QTest::newRow("unsaved file: copy newer than the file")
            << QList<Found>{copy(a, 5, Owner::Free, 1)} << QString() << QList<qsizetype>{0}
            << QList<qsizetype>{} << 0;
        QTest::newRow("saved after the copy: file newer")
            << QList<Found>{copy(a, 5, Owner::Free, 6)} << QString() << QList<qsizetype>{}
            << QList<qsizetype>{} << 0;
        // When the file and the copy have equal times, the copy is still offered.
        QTest::newRow("file written in the same instant: offered")
            << QList<Found>{copy(a, 5, Owner::Free, 5)} << QString() << QList<qsizetype>{0}
            << QList<qsizetype>{} << 0;
        QTest::newRow("file deleted since")
            << QList<Found>{copy(a, 5)} << QString() << QList<qsizetype>{0} << QList<qsizetype>{} << 0;
        QTest::newRow("copy of a running TAVO") << QList<Found>{copy(a, 5, Owner::Running)} << QString()
                                                << QList<qsizetype>{} << QList<qsizetype>{} << 0;
        QTest::newRow("the open document's own copy")
            << QList<Found>{copy(a, 5, Owner::ThisDocument)} << QString() << QList<qsizetype>{}
            << QList<qsizetype>{} << 0;
        // A copy whose header could not be read has no header at all; it is set aside, and only
        // the readable copy at index 1 is offered.
        Found damaged{QStringLiteral("/r/bad.copy"), std::nullopt, Owner::Free, std::nullopt};
        QTest::newRow("damaged copy") << QList<Found>{damaged, copy(a, 2)} << QString() << QList<qsizetype>{1}
                                      << QList<qsizetype>{0} << 0;
        // Offer lists indexes by copy time, newest first: times 2, 9, 4 give 1, 2, 0.
        QTest::newRow("several: newest first")
            << QList<Found>{copy(a, 2), copy({}, 9), copy(b, 4)} << QString() << QList<qsizetype>{1, 2, 0}
            << QList<qsizetype>{} << 0;
        // With a file named, only copies of that file are offered, here the one at index 2,
        // although its file time (1) is older than the copy (4).
        QTest::newRow("opening a file: only its copies")
            << QList<Found>{copy(a, 2), copy({}, 9), copy(b, 4, Owner::Free, 1)} << b << QList<qsizetype>{2}
            << QList<qsizetype>{} << 0;
        // Minutes 0 to 20 give 21 free copies; 20 are offered, from index 20 down to 1, and one is
        // dropped.
        QList<Found> many;
        for (int i = 0; i < 21; ++i)
            many << copy({}, i);
        QList<qsizetype> newest;
        for (qsizetype i = 20; i >= 1; --i)
            newest << i;
        QTest::newRow("21 copies: the oldest goes") << many << QString() << newest << QList<qsizetype>{} << 1;
    }
    void choice()
    {
        QFETCH(QList<Found>, found);
        QFETCH(QString, onlyFile);
        QFETCH(QList<qsizetype>, offer);
        QFETCH(QList<qsizetype>, setAside);
        QFETCH(int, dropped);
        // An empty onlyFile stands for start-up with no file given, so choose gets nullopt.
        const Plan plan = choose(found, onlyFile.isEmpty() ? std::nullopt : std::optional<QString>(onlyFile));
        QCOMPARE(plan.offer, offer);
        QCOMPARE(plan.setAside, setAside);
        QCOMPARE(plan.drop.size(), qsizetype(dropped));
        // Drop holds indexes into found; the only dropped copy must be the one at minute 0, whose
        // time is kTime itself.
        if (dropped == 1)
            QCOMPARE(found[plan.drop[0]].header->time, kTime); // the oldest
    }

    // Copies of running programs count towards the limit but are never dropped.
    void runningCopiesAreNeverDropped()
    {
        // 22 copies a second apart, the three oldest owned by running programs.
        QList<Found> found;
        for (int i = 0; i < 22; ++i)
            found << Found{QString::number(i), Header{{}, QStringLiteral("c"), kTime.addSecs(i)},
                           i < 3 ? Owner::Running : Owner::Free, std::nullopt};
        const Plan plan = choose(found);
        // Two copies are over the limit, and the three oldest are running, so the two oldest free
        // ones, at indexes 3 and 4, go instead.
        QCOMPARE(plan.drop, (QList<qsizetype>{3, 4}));
    }
};

// The tests create no widgets and no application object.
QTEST_APPLESS_MAIN(TestRecoveryCopy)
#include "tst_RecoveryCopy.moc"
