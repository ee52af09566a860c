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
