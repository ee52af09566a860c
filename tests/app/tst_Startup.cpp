// Start-up: the shared state, the opened document and the settings that start-up leaves behind.
#include "common/SharedState.h"
#include "app/Startup.h"
#include "editor/SynCompletion.h"
#include "editor/SynEdit.h"
#include "editor/SynEditLines.h"
#include "support/TestSupport.h"
#include "ui/Unit1.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTest>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

Q_DECLARE_METATYPE(SourceKind)

class TestStartup : public QObject
{
    Q_OBJECT
private slots:
    void commandLine_data()
    {
        QTest::addColumn<QString>("argument"); // relative to a scratch folder; "" for none
        QTest::addColumn<QByteArray>("content"); // null: the file does not exist
        QTest::addColumn<SourceKind>("kind");
        QTest::addColumn<QByteArray>("editorText");
        QTest::addColumn<bool>("captionIsFile");
        QTest::addColumn<bool>("entersFolder");

        QTest::newRow("no argument") << QString() << QByteArray() << SourceKind::Cpp << QByteArray() << false
                                     << false;
        QTest::newRow("readable .c") << "prog.c" << QByteArray("int x;\r\n") << SourceKind::C
                                     << QByteArray("int x;\n") << true << true;
        QTest::newRow("missing .c selects C") << "prog.c" << QByteArray() << SourceKind::C << QByteArray() << false
                                              << false;
        QTest::newRow(".CPP keeps the kind") << "PROG.CPP" << QByteArray("a") << SourceKind::Cpp << QByteArray("a\n")
                                             << true << true;
        QTest::newRow(".h selects header") << "x.h" << QByteArray("h") << SourceKind::Header << QByteArray("h\n")
                                           << true << true;
        QTest::newRow(".hpp keeps the kind") << "x.hpp" << QByteArray("h") << SourceKind::Cpp << QByteArray("h\n")
                                             << true << true;
        QTest::newRow("relative folder part") << "sub/dir/prog.c" << QByteArray("s") << SourceKind::C
                                              << QByteArray("s\n") << true << true;
    }
    void commandLine()
    {
        QFETCH(QString, argument);
        QFETCH(QByteArray, content);
        QFETCH(SourceKind, kind);
        QFETCH(QByteArray, editorText);
        QFETCH(bool, captionIsFile);
        QFETCH(bool, entersFolder);

        QTemporaryDir scratch;
        const QString startDir = QDir::currentPath();
        QDir::setCurrent(scratch.path());
        const QString absolute = scratch.path() + QLatin1Char('/') + argument;
        if (!content.isNull())
            TestFiles::write(absolute, content);

        TavoFixture app(argument.isEmpty() ? QStringList() : QStringList{argument, QStringLiteral("ignored.c")});
        QCOMPARE(app.form()->sourceKind(), kind);
        QCOMPARE(app.editor()->lines().text(), editorText);
        // A relative name with a folder part is made absolute, so later commands still find it.
        QCOMPARE(CurrentFile, argument.contains(QLatin1Char('/')) ? absolute : argument);
        QCOMPARE(FileExt, SharedState::extensionOf(argument));
        QCOMPARE(app.form()->windowTitle(),
                 captionIsFile ? CurrentFile : QStringLiteral("Школьный редактор файлов (С++,  С, h)"));
        const QString folder = absolute.section(QLatin1Char('/'), 0, -2);
        QCOMPARE(QDir::currentPath(), entersFolder ? QDir(folder).canonicalPath() : QDir(scratch.path()).canonicalPath());
        QCOMPARE(ProgramDir, app.programDir());
        QVERIFY(app.reports.isEmpty());
        QDir::setCurrent(startDir);
    }

    // A missing file named at start-up is written by the first save, without a dialog.
    void missingFileIsSavedUnderItsName()
    {
        QTemporaryDir scratch;
        QDir::setCurrent(scratch.path());
        TavoFixture app({QStringLiteral("prog.c")});
        app.editor()->lines().append("int main(){}");
        app.trigger("SpeedButton4");
        QCOMPARE(TestFiles::read(scratch.path() + QStringLiteral("/prog.c")), QByteArray("int main(){}\n"));
        QCOMPARE(app.dialogs().saveFilters.size(), 0);
    }

    // A name on the command line that is there but cannot be read is reported, why in Russian,
    // and nothing blocks. Its content, which TAVO never saw, is replaced only by the pupil's
    // choice: the first save shows the dialog with the name filled in, and cancelling it writes
    // nothing. A name whose bytes are not UTF-8 never leads to a file of another name.
    void unreadableNamedFile_data()
    {
        QTest::addColumn<QString>("thing");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<bool>("chosenNameIsWritten");
        QTest::newRow("pipe") << "pipe" << "это не обычный файл" << false;
        QTest::newRow("device") << "device" << "это не обычный файл" << false;
        QTest::newRow("folder") << "folder" << "это папка, а не файл" << false;
        QTest::newRow("write-only file") << "0200" << "нет прав доступа" << true;
        QTest::newRow("file without permissions") << "0000" << "нет прав доступа" << true;
        QTest::newRow("name not in UTF-8") << "badname" << "не в кодировке UTF-8" << false;
    }
    void unreadableNamedFile()
    {
        QFETCH(QString, thing);
        QFETCH(QString, reason);
        QFETCH(bool, chosenNameIsWritten);
        const bool permissions = thing.startsWith(QLatin1Char('0'));
        // Root reads every file: the editor then starts as an ordinary user.
        const bool asNobody = permissions && ::geteuid() == 0;
        QTemporaryDir scratch;
        QVERIFY(::chmod(QFile::encodeName(scratch.path()).constData(), 0777) == 0);
        const QString startDir = QDir::currentPath();
        QString name = scratch.path() + QStringLiteral("/prog.cpp");
        QByteArray rawName = QFile::encodeName(name);
        if (thing == QLatin1String("pipe"))
            QVERIFY(::mkfifo(rawName.constData(), 0666) == 0);
        if (thing == QLatin1String("device"))
            name = QStringLiteral("/dev/zero");
        if (thing == QLatin1String("folder"))
            QVERIFY(QDir().mkdir(name));
        if (permissions) {
            TestFiles::write(name, "pupil's text\n");
            if (asNobody)
                QVERIFY(::chown(rawName.constData(), 65534, 65534) == 0);
            QVERIFY(::chmod(rawName.constData(), mode_t(thing.toInt(nullptr, 8))) == 0);
        }
        if (thing == QLatin1String("badname")) {
            rawName = QFile::encodeName(scratch.path()) + "/prog\xFF.cpp";
            const int fd = ::open(rawName.constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
            QVERIFY(fd >= 0 && ::write(fd, "pupil's text\n", 13) == 13 && ::close(fd) == 0);
            name = QFile::decodeName(rawName);
        }
        const QStringList entries = QDir(scratch.path()).entryList(QDir::AllEntries | QDir::System | QDir::Hidden);

        if (asNobody && !nobodyCanReach(scratch.path()))
            QSKIP("the folders above the test's own are closed to other users");
        if (asNobody)
            QVERIFY(::seteuid(65534) == 0);
        std::unique_ptr<TavoFixture> app;
        app = std::make_unique<TavoFixture>(QStringList{name});
        if (asNobody)
            QVERIFY(::seteuid(0) == 0);
        if (thing == QLatin1String("badname") && QFile::encodeName(name) == rawName) {
            // The name's bytes came through: the file opens and saves under its own name.
            QCOMPARE(app->editor()->lines().text(), QByteArray("pupil's text\n"));
            app.reset();
            ::unlink(rawName.constData());
            QDir::setCurrent(startDir);
            return;
        }
        QTRY_COMPARE(app->reports.size(), 1);
        QVERIFY2(app->reports.first().contains(reason), qPrintable(app->reports.first()));
        QVERIFY(app->editor()->lines().isEmpty());

        app->editor()->lines().append("typed");
        app->trigger("SpeedButton4");
        QCOMPARE(app->dialogs().saveProposals, QStringList{name});
        QCOMPARE(QDir(scratch.path()).entryList(QDir::AllEntries | QDir::System | QDir::Hidden), entries);
        if (permissions) {
            QVERIFY(::chmod(rawName.constData(), 0600) == 0);
            QCOMPARE(TestFiles::read(name), QByteArray("pupil's text\n"));
        }
        // Chosen in the dialog, the name is written, or refused with a reason; nothing blocks.
        app->dialogs().saveAnswers.push_back(name);
        app->trigger("SpeedButton4");
        QCOMPARE(app->reports.size(), chosenNameIsWritten ? 1 : 2);
        if (chosenNameIsWritten)
            QCOMPARE(TestFiles::read(name), QByteArray("typed\n"));
        QCOMPARE(QDir(scratch.path()).entryList(QDir::AllEntries | QDir::System | QDir::Hidden), entries);
        app.reset();
        // Qt's own removal of the folder cannot name this file.
        ::unlink(rawName.constData());
        QDir::setCurrent(startDir);
    }

    void settings_data()
    {
        QTest::addColumn<QByteArray>("gccIni"); // null: no file
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("flags");
        QTest::newRow("no gcc.ini") << QByteArray() << 0 << QString();
        QTest::newRow("gtk 2") << QByteArray("[System]\ngtk_index=1\n") << 1
                               << "`pkg-config --cflags --libs gtk+-2.0`";
        QTest::newRow("gtk 3, names in other case") << QByteArray("[other]\nx=1\n[SYSTEM]\nGTK_Index=2\n") << 2
                                                    << "`pkg-config --cflags --libs gtk+-3.0`";
        QTest::newRow("7 kept, no flags") << QByteArray("[System]\ngtk_index=7\n") << 7 << QString();
        QTest::newRow("not a number") << QByteArray("[System]\ngtk_index=abc\n") << 0 << QString();
        QTest::newRow("key elsewhere") << QByteArray("[Other]\ngtk_index=2\n") << 0 << QString();
    }
    void settings()
    {
        QFETCH(QByteArray, gccIni);
        QFETCH(int, index);
        QFETCH(QString, flags);
        QList<std::pair<QString, QByteArray>> files;
        if (!gccIni.isNull())
            files.append({QStringLiteral("gcc.ini"), gccIni});
        TavoFixture app({}, files);
        QCOMPARE(GtkIndex, index);
        QCOMPARE(GtkFlags, flags);
        QCOMPARE(ScriptName, QStringLiteral("compile_run.sh"));
        QCOMPARE(VersionText, QStringLiteral("  [Версия " TAVO_VERSION "]  "));
        QCOMPARE(app.form()->findChild<QLabel *>(QStringLiteral("Label1"))->text(), VersionText);
    }

    void wordList_data()
    {
        QTest::addColumn<QByteArray>("file"); // null: no key_ccpp.ini
        QTest::addColumn<QStringList>("words");
        QTest::newRow("absent: empty list") << QByteArray() << QStringList();
        QTest::newRow("lines with an empty one") << QByteArray("int\r\n\nfor") << QStringList{"int", "", "for"};
        QTest::newRow("UTF-8 mark dropped") << QByteArray("\xEF\xBB\xBFпривет\n") << QStringList{"привет"};
    }
    void wordList()
    {
        QFETCH(QByteArray, file);
        QFETCH(QStringList, words);
        QList<std::pair<QString, QByteArray>> files;
        if (!file.isNull())
            files.append({QStringLiteral("key_ccpp.ini"), file});
        TavoFixture app({}, files);
        QCOMPARE(app.editor()->completion().ItemList, words);
    }

    // An unreadable word list is reported once the window is up; the version label keeps its text
    // and the later settings are skipped.
    void unreadableWordListIsReported()
    {
        TavoFixture app({}, {{QStringLiteral("gcc.ini"), QByteArray("[System]\ngtk_index=2\n")}});
        // Start again with a key_ccpp.ini that exists but fails to read (even for root).
        QVERIFY(QFile::link(QStringLiteral("/proc/self/mem"), app.programDir() + QStringLiteral("key_ccpp.ini")));
        auto form = Startup::createWindows({}, app.programDir() + QStringLiteral("tavo"));
        QTRY_COMPARE(app.reports.size(), 1);
        QVERIFY2(app.reports.first().contains(QStringLiteral("key_ccpp.ini")), qPrintable(app.reports.first()));
        QCOMPARE(form->findChild<QLabel *>(QStringLiteral("Label1"))->text(), QStringLiteral("Label1"));
        QCOMPARE(GtkFlags, QString());
    }
};

QTEST_MAIN(TestStartup)
#include "tst_Startup.moc"
