// Open, save, save as and close through the main window's commands.
#include "common/SharedState.h"
#include "editor/SynEdit.h"
#include "editor/SynEditLines.h"
#include "support/TestSupport.h"
#include "ui/Unit1.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QTest>
#include <sys/stat.h>

// Registers SourceKind with Qt's metatype system, so that QTest::addColumn<SourceKind> and QFETCH
// can carry it in the rows of filters_data.
Q_DECLARE_METATYPE(SourceKind)

class TestFileCommands : public QObject
{
    Q_OBJECT
private slots:
    // What is opened and saved comes back byte for byte, every line then ending in LF.
    void roundTrip_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QByteArray>("saved");
        QTest::newRow("LF") << QByteArray("int a;\nint b;\n") << QByteArray("int a;\nint b;\n");
        QTest::newRow("CR LF") << QByteArray("a\r\nb\r\n") << QByteArray("a\nb\n");
        // A lone CR counts as a line end, and a missing final end is added, so "a\rb" is read as
        // two lines and saved as "a\nb\n".
        QTest::newRow("lone CR") << QByteArray("a\rb") << QByteArray("a\nb\n");
        QTest::newRow("no final line end") << QByteArray("a\n\nb") << QByteArray("a\n\nb\n");
        QTest::newRow("one empty line") << QByteArray("\n") << QByteArray("\n");
        QTest::newRow("byte-order mark") << QByteArray("\xEF\xBB\xBF//x\n") << QByteArray("\xEF\xBB\xBF//x\n");
        QTest::newRow("CP1251 text") << QByteArray("// \xCF\xF0\xE8\xE2\xE5\xF2\r\n") << QByteArray("// \xCF\xF0\xE8\xE2\xE5\xF2\n");
        // The explicit length of 6 keeps the NUL bytes; the constructor without a length stops at
        // the first NUL, which would leave only "a".
        QTest::newRow("NUL bytes") << QByteArray("a\0b\n\0\n", 6) << QByteArray("a\0b\n\0\n", 6);
        // The bytes are kept as they are and only a final LF is added, so 8 bytes come back as 9.
        QTest::newRow("UTF-16 bytes") << QByteArray("\xFF\xFEi\0n\0t\0", 8) << QByteArray("\xFF\xFEi\0n\0t\0\n", 9);
        // Each line is 1 << 20 = 1,048,576 bytes; only the second lacks a line end, so the saved
        // copy is one byte longer.
        QTest::newRow("1 MB line") << QByteArray(1 << 20, 'x') + "\n" + QByteArray(1 << 20, 'y')
                                   << QByteArray(1 << 20, 'x') + "\n" + QByteArray(1 << 20, 'y') + "\n";
    }
    void roundTrip()
    {
        QFETCH(QByteArray, file);
        QFETCH(QByteArray, saved);
        TavoFixture app;
        const QString name = app.workDir() + QStringLiteral("/prog.cpp");
        TestFiles::write(name, file);
        // The fixture's open dialog answers with this name instead of waiting for a user.
        app.dialogs().openAnswers.push_back(name);
        // MenuItem22 is the File menu's open item, as the main window test lists it.
        app.trigger("MenuItem22");
        // After a successful open, the caption is the full path that was opened.
        QCOMPARE(app.form()->windowTitle(), name);
        // MenuItem23 saves under the name just opened without a dialog, so the file is overwritten
        // in place.
        app.trigger("MenuItem23");
        // reports collects the messages the window shows; staying empty means neither the open nor
        // the save failed.
        QVERIFY(app.reports.isEmpty());
        QCOMPARE(TestFiles::read(name), saved);
    }

    void largeFileRoundTrip()
    {
        QByteArray file;
        // 50 << 20 is 52,428,800 bytes; reserving it up front lets the loop append without
        // repeated reallocation.
        file.reserve(50 << 20);
        // The loop stops only after the size has reached 50 MB, so the content always ends with a
        // whole line and its LF.
        for (int i = 0; file.size() < (50 << 20); ++i)
            file += "int f" + QByteArray::number(i) + "(int x) { return x * 2; } // \xD0\xBF\xD1\x80\xE8\n";
        TavoFixture app;
        const QString name = app.workDir() + QStringLiteral("/big.c");
        TestFiles::write(name, file);
        app.dialogs().openAnswers.push_back(name);
        // SpeedButton6 opens and SpeedButton4 saves, by the hints in the main window test.
        app.trigger("SpeedButton6");
        app.trigger("SpeedButton4");
        QVERIFY(TestFiles::read(name) == file);
    }

    // The dialogs' filters follow the source kind.
    void filters_data()
    {
        QTest::addColumn<SourceKind>("kind");
        QTest::addColumn<QString>("open");
        QTest::addColumn<QString>("save");
        // The open filter is the kind's pattern plus an all-files pair, while the save filter has
        // the pattern alone.
        QTest::newRow("C") << SourceKind::C << "СИ|*.c|Все(*.*)|*.*" << "c|*.c";
        QTest::newRow("C++") << SourceKind::Cpp << "С++|*.cpp|Все(*.*)|*.*" << "cpp|*.cpp";
        QTest::newRow("header") << SourceKind::Header << "h|*.h|Все(*.*)|*.*" << "h|*.h";
    }
    void filters()
    {
        QFETCH(SourceKind, kind);
        QFETCH(QString, open);
        QFETCH(QString, save);
        TavoFixture app;
        // A line is added because saving a document with no lines shows no dialog, which would
        // leave saveFilters empty.
        app.editor()->lines().append("x");
        app.form()->setSourceKind(kind);
        app.trigger("SpeedButton6");
        app.trigger("SpeedButton4");
        app.trigger("SpeedButton3");
        // No answers are queued, so each dialog is cancelled; one open dialog is recorded, and two
        // save dialogs, because save on an unnamed document asks for a name and save as always
        // asks.
        QCOMPARE(app.dialogs().openFilters, QStringList{open});
        QCOMPARE(app.dialogs().saveFilters, QStringList({save, save}));
    }

    // Cancelling the open dialog changes nothing but the kind, which follows the last name opened.
    void openCancelled()
    {
        QTemporaryDir scratch;
        // The fixture starts with the relative name prog.c, so the current folder is first moved
        // to an empty scratch folder.
        QDir::setCurrent(scratch.path());
        TavoFixture app({QStringLiteral("prog.c")});
        app.editor()->lines().append("kept");
        app.form()->setSourceKind(SourceKind::Header);
        app.trigger("SpeedButton6");
        // The kind set by hand to Header is replaced by C, the kind of the last name given,
        // prog.c, even though nothing was opened.
        QCOMPARE(app.form()->sourceKind(), SourceKind::C);
        QCOMPARE(app.editor()->lines().text(), QByteArray("kept\n"));
        // CurrentFile, shared through SharedState.h, still holds the name the fixture started
        // with.
        QCOMPARE(CurrentFile, QStringLiteral("prog.c"));
    }

    // A failed open is reported and changes nothing: the file is read before the editor, its
    // undo history, the document's name, its extension and the kind are touched.
    void openFailureKeepsDocument_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("reason");
        QTest::newRow("missing") << "nothing.c"
                                 << "нет такого файла или папки";
        QTest::newRow("pipe") << "pipe.c"
                              << "это не обычный файл";
        QTest::newRow("device") << "/dev/zero"
                                << "это не обычный файл";
        QTest::newRow("folder") << "folder.c"
                                << "это папка, а не файл";
    }
    void openFailureKeepsDocument()
    {
        QFETCH(QString, name);
        QFETCH(QString, reason);
        TavoFixture app;
        const QString kept = app.workDir() + QStringLiteral("/kept.cpp");
        app.openDocument(kept, "loaded\n");
        app.editor()->lines().append("typed");
        // /dev/zero is used as given; every other name is placed in the work folder.
        const QString path = name.startsWith(QLatin1Char('/')) ? name : app.workDir() + QLatin1Char('/') + name;
        if (name == QLatin1String("pipe.c"))
            QVERIFY(::mkfifo(QFile::encodeName(path).constData(), 0600) == 0);
        if (name == QLatin1String("folder.c"))
            QVERIFY(QDir().mkdir(path));
        app.dialogs().openAnswers.push_back(path);
        app.trigger("MenuItem22");
        QCOMPARE(app.reports.size(), 1);
        // The report must quote the path in guillemets followed by the row's reason.
        QVERIFY2(app.reports.first().contains(QStringLiteral("«%1»: %2").arg(path, reason)),
                 qPrintable(app.reports.first()));
        QCOMPARE(CurrentFile, kept);
        QCOMPARE(FileExt, QStringLiteral(".cpp"));
        QCOMPARE(app.form()->sourceKind(), SourceKind::Cpp);
        QCOMPARE(app.form()->windowTitle(), kept);
        QCOMPARE(app.editor()->lines().text(), QByteArray("loaded\ntyped\n"));
        // The undo history survived the failed open: one undo removes only the typed line and
        // leaves the loaded text.
        app.editor()->undo();
        QCOMPARE(app.editor()->lines().text(), QByteArray("loaded\n"));
        // The next save goes where the document came from, not to the failed name.
        app.trigger("MenuItem23");
        // The saved file lacks "typed" because undo removed it before the save.
        QCOMPARE(TestFiles::read(kept), QByteArray("loaded\n"));
        // Saving under the kept name needed no dialog, so no save filter was recorded.
        QVERIFY(app.dialogs().saveFilters.isEmpty());
    }

    void saveWithoutLinesDoesNothing()
    {
        TavoFixture app;
        // With no lines at all, both save and save as return before any dialog is shown.
        app.trigger("SpeedButton4");
        app.trigger("SpeedButton3");
        QVERIFY(app.dialogs().saveFilters.isEmpty());
        // One empty line is a document: it is saved.
        app.editor()->lines().append("");
        const QString name = app.workDir() + QStringLiteral("/empty.cpp");
        app.dialogs().saveAnswers.push_back(name);
        app.trigger("SpeedButton4");
        // A single empty line is written as one LF.
        QCOMPARE(TestFiles::read(name), QByteArray("\n"));
    }

    void saveCancelledWritesNothing()
    {
        TavoFixture app;
        app.editor()->lines().append("x");
        app.trigger("SpeedButton4");
        app.trigger("SpeedButton3");
        // Both dialogs were shown and, with no answer queued, both were cancelled.
        QCOMPARE(app.dialogs().saveFilters.size(), 2);
        QCOMPARE(CurrentFile, QString());
        // The cancelled dialogs left the work folder without any file.
        QVERIFY(QDir(app.workDir()).isEmpty());
    }

    // Save as writes under the new name and leaves caption, extension, kind and folder alone.
    void saveAsKeepsTheRest()
    {
        TavoFixture app;
        const QString first = app.workDir() + QStringLiteral("/a.cpp");
        TestFiles::write(first, "int a;\n");
        app.dialogs().openAnswers.push_back(first);
        app.trigger("SpeedButton6");
        // The current folder is recorded to show that save as into another folder does not change
        // it.
        const QString cwd = QDir::currentPath();
        QTemporaryDir other;
        const QString second = other.path() + QStringLiteral("/b.c");
        app.dialogs().saveAnswers.push_back(second);
        app.trigger("SpeedButton3");
        QCOMPARE(TestFiles::read(second), QByteArray("int a;\n"));
        QCOMPARE(CurrentFile, second);
        // The caption keeps the opened name, even though CurrentFile has moved to the new one.
        QCOMPARE(app.form()->windowTitle(), first);
        QCOMPARE(FileExt, QStringLiteral(".cpp"));
        QCOMPARE(app.form()->sourceKind(), SourceKind::Cpp);
        QCOMPARE(QDir::currentPath(), cwd);
        // The next save goes to the new name without a dialog.
        app.editor()->lines().append("int b;");
        app.trigger("SpeedButton4");
        QCOMPARE(TestFiles::read(second), QByteArray("int a;\nint b;\n"));
        // Only the save as showed a dialog; the save after it went straight to CurrentFile.
        QCOMPARE(app.dialogs().saveFilters.size(), 1);
    }

    // A target that cannot be written is reported; the confirmed name stays the document's.
    void unwritableTarget()
    {
        TavoFixture app;
        app.editor()->lines().append("x");
        // The intermediate folders do not exist, so writing must fail.
        const QString name = app.workDir() + QStringLiteral("/no/such/folder/x.cpp");
        app.dialogs().saveAnswers.push_back(name);
        // MenuItem24 is save as.
        app.trigger("MenuItem24");
        QCOMPARE(app.reports.size(), 1);
        QVERIFY2(app.reports.first().contains(name), qPrintable(app.reports.first()));
        // The name confirmed in the dialog becomes CurrentFile even though nothing could be
        // written there.
        QCOMPARE(CurrentFile, name);
    }

    void closeEndsTheWindow()
    {
        TavoFixture app;
        app.form()->show();
        app.editor()->lines().append("unsaved");
        // MenuItem25 closes the window; unsaved text produces no report.
        app.trigger("MenuItem25");
        QVERIFY(!app.form()->isVisible());
        QVERIFY(app.reports.isEmpty());
    }
};

QTEST_MAIN(TestFileCommands)
#include "tst_FileCommands.moc"
