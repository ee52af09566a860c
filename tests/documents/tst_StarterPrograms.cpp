// The starter programs: "Создать" under each source kind and the starter file first.cpp.
#include "common/SharedState.h"
#include "editor/SynEdit.h"
#include "editor/SynEditLines.h"
#include "support/TestSupport.h"
#include "ui/Unit1.h"

#include <QAction>
#include <QDir>
#include <QTest>

Q_DECLARE_METATYPE(SourceKind)

namespace {

// The files byte for byte: Cyrillic С at the end of the C greeting and at the start of
// "С++-программа", one trailing space after "std;", an empty last line.
const QByteArray kCProgram = "//Шаблон C\n"
                             "#include <stdio.h>\n"
                             " int main(){\n"
                             "    printf(\"Добро пожаловать в язык программирования \xD0\xA1\");\n"
                             "    char ch; scanf(\"%s\",&ch);\n"
                             "    return 0;\n"
                             " }\n"
                             "\n";
const QByteArray kCppProgram = "//Шаблон C++\n"
                               " #include <iostream>\n"
                               " using namespace std; \n"
                               " int main(){\n"
                               "    cout << \"Это моя первая \xD0\xA1++-программа.\";\n"
                               "    char ch;\n"
                               "    cin >> ch;\n"
                               "    return 0;\n"
                               " }\n"
                               "\n";


} // namespace

class TestStarterPrograms : public QObject
{
    Q_OBJECT
private slots:
    void create_data()
    {
        QTest::addColumn<SourceKind>("kind");
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("C") << SourceKind::C << kCProgram;
        QTest::newRow("C++") << SourceKind::Cpp << kCppProgram;
        QTest::newRow("header: untouched") << SourceKind::Header << QByteArray("keep\n");
    }
    // "Создать" replaces the text, caret at the start; name, caption and kind stay.
    void create()
    {
        QFETCH(SourceKind, kind);
        QFETCH(QByteArray, text);
        TavoFixture app;
        app.form()->setSourceKind(kind);
        SynEditLines &lines = app.editor()->lines();
        lines.setText("keep\n");
        app.editor()->setCursorPosition(0, 3);
        const QString caption = app.form()->windowTitle();
        app.trigger("MenuItem21");
        QCOMPARE(lines.text(), text);
        QCOMPARE(lines.count(), text.count('\n'));
        if (kind != SourceKind::Header)
            QCOMPARE(app.editor()->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS), 0L);
        QCOMPARE(app.form()->sourceKind(), kind);
        QCOMPARE(app.form()->windowTitle(), caption);
        QVERIFY(CurrentFile.isEmpty());
    }

    // The starter program replaces the pupil's open file only by the pupil's choice: the first
    // save shows the save dialog with that name filled in; cancelled, it writes nothing.
    void createThenSave_data()
    {
        QTest::addColumn<QString>("command");
        QTest::newRow("save") << "MenuItem23";
        QTest::newRow("compile") << "MenuItem28";
        QTest::newRow("compile and run script") << "MenuItem29";
    }
    void createThenSave()
    {
        QFETCH(QString, command);
        TavoFixture app;
        const QString name = app.workDir() + QStringLiteral("/old.c");
        TestFiles::write(name, "old\n");
        app.dialogs().openAnswers.push_back(name);
        app.trigger("MenuItem22");
        app.trigger("MenuItem21");
        app.trigger(qPrintable(command));
        QCOMPARE(app.dialogs().saveProposals, QStringList{name});
        QCOMPARE(TestFiles::read(name), QByteArray("old\n"));
        QCOMPARE(CurrentFile, name);
        // Chosen in the dialog, the name is the document's again, and later saves ask no more.
        app.dialogs().saveAnswers.push_back(name);
        app.trigger("MenuItem23");
        QCOMPARE(TestFiles::read(name), kCProgram);
        app.trigger("MenuItem23");
        QCOMPARE(app.dialogs().saveProposals, QStringList({name, name}));
    }

    // Missing first.cpp: created in the program folder with the C++ program, loaded, made
    // current; the folder becomes the working directory; caption and kind stay.
    void firstCppCreated()
    {
        TavoFixture app;
        app.form()->setSourceKind(SourceKind::C);
        const QString caption = app.form()->windowTitle();
        const QString path = app.programDir() + QStringLiteral("first.cpp");
        QVERIFY(!QFile::exists(path));
        app.trigger("MenuItem14");
        QVERIFY(app.reports.isEmpty());
        QCOMPARE(TestFiles::read(path), kCppProgram);
        QVERIFY(TestFiles::read(path).endsWith(" }\n\n"));
        QCOMPARE(app.editor()->lines().text(), kCppProgram);
        QCOMPARE(CurrentFile, path);
        QCOMPARE(QDir::currentPath() + QLatin1Char('/'), app.programDir());
        QCOMPARE(app.form()->windowTitle(), caption);
        QCOMPARE(app.form()->sourceKind(), SourceKind::C);
    }

    // An existing first.cpp is loaded and never overwritten; the working directory stays.
    void firstCppExisting()
    {
        const QByteArray pupils = "// my edits\r\nint main() {}\n";
        TavoFixture app({}, {{QStringLiteral("first.cpp"), pupils}});
        QDir::setCurrent(app.workDir());
        app.trigger("MenuItem14");
        QVERIFY(app.reports.isEmpty());
        QCOMPARE(TestFiles::read(app.programDir() + QStringLiteral("first.cpp")), pupils);
        QCOMPARE(app.editor()->lines().text(), QByteArray("// my edits\nint main() {}\n"));
        QCOMPARE(CurrentFile, app.programDir() + QStringLiteral("first.cpp"));
        QCOMPARE(QDir::currentPath(), app.workDir());
    }

    // A program folder that cannot be entered is reported; editor and CurrentFile stay.
    void programFolderMissing()
    {
        TavoFixture app;
        app.editor()->lines().setText("keep\n");
        ProgramDir = app.workDir() + QStringLiteral("/gone/");
        app.trigger("MenuItem14");
        QCOMPARE(app.reports.size(), 1);
        QVERIFY2(app.reports.first().contains(QStringLiteral("gone")), qPrintable(app.reports.first()));
        QCOMPARE(app.editor()->lines().text(), QByteArray("keep\n"));
        QVERIFY(CurrentFile.isEmpty());
    }
};

QTEST_MAIN(TestStarterPrograms)
#include "tst_StarterPrograms.moc"
