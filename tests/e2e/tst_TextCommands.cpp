// Starter programs, snippets and code page conversion in the real tavo on a real X server,
// reached through its menus with the mouse and keyboard as a pupil would.
#include "documents/Snippets.h"
#include "documents/StarterPrograms.h"
#include "support/TestSupport.h"
#include "support/X11Session.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QTest>
#include <QThread>

namespace {

// The real program in a program folder of its own, so that first.cpp lands there.
class Tavo
{
public:
    explicit Tavo(const QString &document)
    {
        const QString exe = m_programDir.path() + QStringLiteral("/tavo");
        QFile::copy(QStringLiteral(TAVO_EXE), exe);
        QFile::setPermissions(exe, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QFile::copy(QStringLiteral(TAVO_SOURCE_DIR "/resources/key_ccpp.ini"),
                    programDir() + QStringLiteral("key_ccpp.ini"));
        m_process = X11Session::start(exe, {document}, QFileInfo(document).path());
        m_window = X11Session::waitForWindow(QLatin1Char('^') + QRegularExpression::escape(document) +
                                             QLatin1Char('$'));
    }
    ~Tavo() { X11Session::stop(*m_process); }

    bool started() const { return !m_window.isEmpty(); }
    QString programDir() const { return m_programDir.path() + QLatin1Char('/'); }

    // Opens the menu that lies `right` titles after "Файл" and picks its item number `down`.
    void menu(int right, int down) const
    {
        click(20, 8, 1);
        QStringList keys(right, QStringLiteral("Right"));
        // A menu reached with Right opens with its first item already chosen.
        keys += QStringList(right > 0 ? down - 1 : down, QStringLiteral("Down"));
        key(keys + QStringList{QStringLiteral("Return")});
    }
    // The editor's pop-up menu; its last item keeps the program's window open.
    // "Остановить программу при закрытии": the last item but one, above "Проверить на тестах".
    void popupKeepWindowOpen() const
    {
        click(400, 120, 3);
        key({QStringLiteral("Up"), QStringLiteral("Up"), QStringLiteral("Return")});
    }
    void save() const { menu(0, 4); }

private:
    void click(int x, int y, int button) const
    {
        run({QStringLiteral("mousemove"), QStringLiteral("--window"), m_window, QString::number(x),
             QString::number(y), QStringLiteral("click"), QString::number(button)});
        QThread::msleep(300);
    }
    void key(const QStringList &keys) const
    {
        run(QStringList{QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("60")} + keys);
        QThread::msleep(300);
    }
    static void run(const QStringList &arguments) { QProcess::execute(QStringLiteral("xdotool"), arguments); }

    QTemporaryDir m_programDir;
    std::unique_ptr<QProcess> m_process;
    QString m_window;
};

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
        Tavo tavo(path);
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

    // "Создать" in a C file, saved; then first.cpp is created in the program folder, loaded
    // and becomes the document that a save writes.
    void starterPrograms()
    {
        QTemporaryDir work;
        const QString path = work.path() + QStringLiteral("/new.c");
        TestFiles::write(path, "old\n");
        Tavo tavo(path);
        QVERIFY(tavo.started());
        const QByteArray c = StarterPrograms::fileBytes(StarterPrograms::cProgram());
        const QByteArray cpp = StarterPrograms::fileBytes(StarterPrograms::cppProgram());

        tavo.menu(0, 2);
        tavo.save();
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
        Tavo tavo(path);
        QVERIFY(tavo.started());
        tavo.menu(4, item);
        tavo.save();
        const QByteArray expected = "// Привет\nint a;\n";
        QCOMPARE(waitForContent(path, expected), expected);
    }
};

QTEST_MAIN(TestTextCommands)
#include "tst_TextCommands.moc"
