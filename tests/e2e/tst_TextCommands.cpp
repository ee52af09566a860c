// Starter programs, snippets and code page conversion in the real tavo on a real X server,
// reached through its menus with the mouse and keyboard as a pupil would.
#include "documents/Snippets.h"
#include "documents/StarterPrograms.h"
#include "support/RealTavo.h"
#include "support/TestSupport.h"
#include "support/X11Session.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QTest>
#include <QThread>

namespace {

// The file's bytes once they equal `expected`, or what it holds after a few seconds.
QByteArray waitForContent(const QString &path, const QByteArray &expected)
{
    QElapsedTimer clock;
    clock.start();
    QByteArray bytes;
    do {
        QFile f(path);
        if (f.open(QIODevice::ReadOnly))
            bytes = f.readAll();
        if (bytes == expected)
            break;
        QThread::msleep(100);
    } while (clock.elapsed() < 5000);
    return bytes;
}

QByteArray fileOf(const QByteArrayList &lines)
{
    return lines.join('\n') + '\n';
}

} // namespace

class TestTextCommands : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        if (!X11Session::available())
            QFAIL("these tests need an X server in DISPLAY (scripts/test.sh starts Xvfb)");
    }

    // All ten snippets and the keep-window-open lines, each below line 1, in the kind of the file.
    void snippets_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("language");
        QTest::newRow("C++") << QStringLiteral("prog.cpp") << int(Snippets::Language::Cpp);
        QTest::newRow("C") << QStringLiteral("prog.c") << int(Snippets::Language::C);
    }
    void snippets()
    {
        QFETCH(QString, name);
        QFETCH(int, language);
        const auto lang = Snippets::Language(language);
        QTemporaryDir work;
        const QString path = work.path() + QLatin1Char('/') + name;
        TestFiles::write(path, "A\nB\n");
        RealTavo tavo(path);
        QVERIFY(tavo.started());

        QByteArrayList expected{"A"};
        expected += Snippets::keepWindowOpen(lang);
        for (int item = 10; item >= 1; --item)
            expected += Snippets::block(Snippets::Snippet(item - 1), lang);
        expected += "B";
        expected += QByteArrayList(10, QByteArray());

        for (int item = 1; item <= 10; ++item)
            tavo.menu(2, item);
        tavo.popupKeepWindowOpen();
        tavo.save();
        QCOMPARE(waitForContent(path, fileOf(expected)), fileOf(expected));
    }

    // "Создать" in a C file, saved through the save dialog, which proposes the file's name and
    // asks before replacing it; then first.cpp is created in the program folder, loaded and
    // becomes the document that a save writes.
    void starterPrograms()
    {
        QTemporaryDir work;
        const QString path = work.path() + QStringLiteral("/new.c");
        TestFiles::write(path, "old\n");
        RealTavo tavo(path);
        QVERIFY(tavo.started());
        const QByteArray c = StarterPrograms::fileBytes(StarterPrograms::cProgram());
        const QByteArray cpp = StarterPrograms::fileBytes(StarterPrograms::cppProgram());

        tavo.menu(0, 2);
        tavo.save();
        tavo.acceptProposedName();
        QThread::msleep(500);
        QCOMPARE(TestFiles::read(path), QByteArray("old\n"));
        tavo.confirmReplace();
        QCOMPARE(waitForContent(path, c), c);

        const QString first = tavo.programDir() + QStringLiteral("first.cpp");
        tavo.menu(0, 1);
        QCOMPARE(waitForContent(first, cpp), cpp);
        QVERIFY(cpp.endsWith(" }\n\n"));
        // The caption still names the file opened first.
        QVERIFY(
            !X11Session::waitForWindow(QLatin1Char('^') + QRegularExpression::escape(path) + QLatin1Char('$'))
                 .isEmpty());
    }

    // A DOS and a Windows Cyrillic file become readable UTF-8 that a save keeps.
    void codePages_data()
    {
        QTest::addColumn<int>("item");
        QTest::addColumn<QByteArray>("file");
        QTest::newRow("CP866") << 4 << QByteArray("// \x8F\xE0\xA8\xA2\xA5\xE2\r\nint a;\r\n");
        QTest::newRow("CP1251") << 5 << QByteArray("// \xCF\xF0\xE8\xE2\xE5\xF2\r\nint a;\r\n");
    }
    void codePages()
    {
        QFETCH(int, item);
        QFETCH(QByteArray, file);
        QTemporaryDir work;
        const QString path = work.path() + QStringLiteral("/dos.cpp");
        TestFiles::write(path, file);
        RealTavo tavo(path);
        QVERIFY(tavo.started());
        tavo.menu(4, item);
        tavo.save();
        const QByteArray expected = "// Привет\nint a;\n";
        QCOMPARE(waitForContent(path, expected), expected);
    }
};

QTEST_MAIN(TestTextCommands)
#include "tst_TextCommands.moc"
