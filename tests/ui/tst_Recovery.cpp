// Recovery copies of the open document: written while changes are unsaved, gone after a save,
// offered back at start-up and on opening their file, and restored as one edit that undo takes back.
#include "common/SharedState.h"
#include "documents/RecoveryStore.h"
#include "editor/SynChangeBar.h"
#include "editor/SynEdit.h"
#include "editor/SynEditLines.h"
#include "support/TestSupport.h"
#include "ui/DocumentRecovery.h"
#include "ui/Unit1.h"

#include <QDir>
#include <QFileInfo>
#include <QTest>
#include <sys/stat.h>

namespace {

using Action = RecoveryPrompt::Action;

DocumentRecovery *recoveryOf(const TavoFixture &tavo)
{
    return tavo.form()->findChild<DocumentRecovery *>();
}

QStringList copiesIn(const QString &folder)
{
    return QDir(folder).entryList({QStringLiteral("*.copy")}, QDir::Files, QDir::Name);
}

int modeOf(const QString &path)
{
    struct stat st;
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 0777) : -1;
}

// A copy left by another TAVO, under that program's name in the folder.
QString leaveCopy(RecoveryStore &other, const QString &fileName, const QByteArray &text,
                  const QDateTime &time)
{
    const QString path = other.newCopyPath();
    RecoveryStore::write(path, RecoveryCopy::headerBytes({fileName, QStringLiteral("c"), time}, text), text);
    return path;
}

void type(SynEdit *editor, const char *text)
{
    QTest::keyClicks(editor, text);
}

} // namespace

class TestRecovery : public QObject
{
    Q_OBJECT
private slots:
    // Typing into a new document leaves a copy about two seconds later: private to the user,
    // with every byte the editor holds and no file name.
    void typingLeavesCopy()
    {
        TavoFixture tavo;
        tavo.editor()->setFocus();
        type(tavo.editor(), "int x = 1;");
        QTRY_COMPARE_WITH_TIMEOUT(copiesIn(tavo.recoveryDir()).size(), 1, 6000);
        recoveryOf(tavo)->waitForWrites();
        const QString path = recoveryOf(tavo)->liveCopy();
        const auto copy = RecoveryStore::read(path);
        QVERIFY(copy);
        QCOMPARE(copy->text, tavo.editor()->lines().text());
        QCOMPARE(copy->text, QByteArray("int x = 1;\n"));
        QVERIFY(copy->header.fileName.isEmpty());
        QCOMPARE(copy->header.kind, QStringLiteral("cpp"));
        QCOMPARE(modeOf(path), 0600);
        QCOMPARE(modeOf(tavo.recoveryDir()), 0700);
    }

    // A large document is taken in steps; the copy still holds every byte, as a save would write them.
    void largeDocumentCopiedInSteps()
    {
        TavoFixture tavo;
        QByteArray file;
        for (int i = 0; file.size() < 3 * DocumentRecovery::kStepBytes; ++i)
            file += "int f" + QByteArray::number(i) + "(); // \xD0\xBF\xCF\xF0\r\n";
        tavo.openDocument(tavo.workDir() + QStringLiteral("/big.cpp"), file);
        tavo.editor()->SendScintilla(QsciScintillaBase::SCI_GOTOLINE, 1000L);
        tavo.editor()->setFocus();
        type(tavo.editor(), "x");
        tavo.editor()->SendScintilla(QsciScintillaBase::SCI_GOTOLINE, 50000L);
        type(tavo.editor(), "y");
        QTRY_COMPARE_WITH_TIMEOUT(copiesIn(tavo.recoveryDir()).size(), 1, 8000);
        recoveryOf(tavo)->waitForWrites();
        QCOMPARE(RecoveryStore::read(recoveryOf(tavo)->liveCopy())->text, tavo.editor()->lines().text());
    }

    // A save, or undo back to the saved text, removes the copy; a pupil who saved is asked nothing.
    void savingRemovesCopy_data()
    {
        QTest::addColumn<bool>("byUndo");
        QTest::newRow("save") << false;
        QTest::newRow("undo to the saved text") << true;
    }
    void savingRemovesCopy()
    {
        QFETCH(bool, byUndo);
        TavoFixture tavo;
        const QString name = tavo.workDir() + QStringLiteral("/a.cpp");
        tavo.openDocument(name, "int a;\n");
        tavo.editor()->lines().append("int b;");
        recoveryOf(tavo)->writeNow();
        QCOMPARE(copiesIn(tavo.recoveryDir()).size(), 1);
        if (byUndo)
            tavo.trigger("MenuItem38");
        else
            tavo.trigger("MenuItem23");
        recoveryOf(tavo)->waitForWrites();
        QVERIFY(copiesIn(tavo.recoveryDir()).isEmpty());
        // The quiet time passes without a new copy.
        QTest::qWait(DocumentRecovery::kQuietMs + 300);
        recoveryOf(tavo)->writeNow();
        QVERIFY(copiesIn(tavo.recoveryDir()).isEmpty());
        QVERIFY(tavo.recoveryPrompt().asked.isEmpty());
    }

    // Opening another file keeps the unsaved changes in their copy; opening the first file again
    // offers them, and restoring brings them back as one edit with only the changed line marked.
    void reopeningOffersUnsavedChanges()
    {
        TavoFixture tavo;
        const QString a = tavo.workDir() + QStringLiteral("/a.c");
        const QString b = tavo.workDir() + QStringLiteral("/b.cpp");
        TestFiles::write(b, "int b;\n");
        tavo.openDocument(a, "one\ntwo\nthree\n");
        tavo.editor()->setFocus();
        tavo.editor()->SendScintilla(QsciScintillaBase::SCI_GOTOLINE, 1L);
        type(tavo.editor(), "2 ");
        const QByteArray typed = tavo.editor()->lines().text();
        QCOMPARE(typed, QByteArray("one\n2 two\nthree\n"));
        tavo.dialogs().openAnswers = {b, a};
        tavo.trigger("MenuItem22");
        QVERIFY(tavo.recoveryPrompt().asked.isEmpty());
        QCOMPARE(tavo.editor()->lines().text(), QByteArray("int b;\n"));

        tavo.recoveryPrompt().answers.push_back({Action::Restore, 0});
        tavo.trigger("MenuItem22");
        QCOMPARE(tavo.recoveryPrompt().asked.size(), 1);
        QCOMPARE(tavo.recoveryPrompt().asked[0].size(), 1);
        QCOMPARE(tavo.recoveryPrompt().asked[0][0].fileName, a);
        QCOMPARE(tavo.editor()->lines().text(), typed);
        QCOMPARE(CurrentFile, a);
        QCOMPARE(tavo.form()->sourceKind(), SourceKind::C);
        SynChangeBar &bar = tavo.editor()->changeBar();
        QCOMPARE(bar.markOf(0), 0);
        QCOMPARE(bar.markOf(1), int(SynChangeBar::kModifiedMarker));
        QCOMPARE(bar.markOf(2), 0);
        // Restoring saves nothing; one undo gives back the file as it is on the disk.
        QCOMPARE(TestFiles::read(a), QByteArray("one\ntwo\nthree\n"));
        tavo.trigger("MenuItem38");
        QCOMPARE(tavo.editor()->lines().text(), QByteArray("one\ntwo\nthree\n"));
    }

    // A copy older than its file (saved since) is not offered when the file is opened.
    void fileSavedAfterCopyIsNotOffered()
    {
        TavoFixture tavo;
        const QString a = tavo.workDir() + QStringLiteral("/a.cpp");
        {
            RecoveryStore ended(tavo.recoveryDir());
            leaveCopy(ended, a, "old\n", QDateTime::currentDateTimeUtc().addSecs(-60));
        }
        tavo.openDocument(a, "new\n");
        QVERIFY(tavo.recoveryPrompt().asked.isEmpty());
        QCOMPARE(copiesIn(tavo.recoveryDir()).size(), 1);
    }

    // Another TAVO's copies wait while it runs and are offered once it has ended; with several,
    // the newest comes first. "Удалить" removes one, "Позже" keeps the rest for the next start.
    void copiesOfARunningTavoWait()
    {
        TavoFixture tavo;
        auto other = std::make_unique<RecoveryStore>(tavo.recoveryDir());
        const QDateTime now = QDateTime::currentDateTimeUtc();
        const QString older = leaveCopy(*other, {}, "older\n", now.addSecs(-120));
        const QString newer =
            leaveCopy(*other, tavo.workDir() + QStringLiteral("/n.c"), "newer\n", now.addSecs(-60));
        recoveryOf(tavo)->offerAtStartup();
        QVERIFY(tavo.recoveryPrompt().asked.isEmpty());

        other.reset();
        tavo.recoveryPrompt().answers = {{Action::Remove, 1}, {Action::Later, 0}};
        recoveryOf(tavo)->offerAtStartup();
        QCOMPARE(tavo.recoveryPrompt().asked.size(), 2);
        const auto first = tavo.recoveryPrompt().asked[0];
        QCOMPARE(first.size(), 2);
        QCOMPARE(first[0].fileName, tavo.workDir() + QStringLiteral("/n.c"));
        QVERIFY(first[1].fileName.isEmpty());
        QCOMPARE(RecoveryPrompt::describe(first[1]).section(QStringLiteral(" — "), 0, 0),
                 QStringLiteral("новый документ"));
        QCOMPARE(tavo.recoveryPrompt().asked[1].size(), 1);
        QVERIFY(!QFileInfo::exists(older));
        QVERIFY(QFileInfo::exists(newer));
        QVERIFY(tavo.editor()->lines().isEmpty());
    }

    // Restoring a new document's copy at start-up: its text, its kind, no name, nothing saved.
    void restoreNewDocument()
    {
        TavoFixture tavo;
        {
            RecoveryStore ended(tavo.recoveryDir());
            leaveCopy(ended, {}, "int main()\n{\n}\n", QDateTime::currentDateTimeUtc());
        }
        tavo.recoveryPrompt().answers.push_back({Action::Restore, 0});
        recoveryOf(tavo)->offerAtStartup();
        QCOMPARE(tavo.editor()->lines().text(), QByteArray("int main()\n{\n}\n"));
        QVERIFY(CurrentFile.isEmpty());
        QCOMPARE(tavo.form()->sourceKind(), SourceKind::C);
        // The copy is now this document's own, kept up to date under this program's name.
        recoveryOf(tavo)->writeNow();
        QCOMPARE(copiesIn(tavo.recoveryDir()),
                 QStringList{QFileInfo(recoveryOf(tavo)->liveCopy()).fileName()});
        QCOMPARE(RecoveryStore::read(recoveryOf(tavo)->liveCopy())->text, QByteArray("int main()\n{\n}\n"));
    }

    // A damaged copy is never loaded: it is set aside and the status line says so, once.
    void damagedCopyIsSetAside()
    {
        TavoFixture tavo;
        const QString bad = tavo.recoveryDir() + QStringLiteral("/1-dead.1.copy");
        {
            RecoveryStore ended(tavo.recoveryDir());
            const QString path = leaveCopy(ended, {}, "int x;\n", QDateTime::currentDateTimeUtc());
            QByteArray bytes = TestFiles::read(path);
            bytes.chop(2);
            TestFiles::write(bad, bytes);
            QFile::remove(path);
        }
        recoveryOf(tavo)->offerAtStartup();
        QVERIFY(tavo.recoveryPrompt().asked.isEmpty());
        QVERIFY2(tavo.form()->statusText().contains(QStringLiteral("повреждена")),
                 qPrintable(tavo.form()->statusText()));
        QVERIFY(tavo.editor()->lines().isEmpty());
        QVERIFY(QFileInfo::exists(tavo.recoveryDir() + QStringLiteral("/damaged/1-dead.1.copy")));
        tavo.form()->setStatusText({});
        recoveryOf(tavo)->offerAtStartup();
        QVERIFY(tavo.form()->statusText().isEmpty());
    }

    // At most twenty copies are kept: a new one makes the oldest go.
    void twentyCopiesAtMost()
    {
        TavoFixture tavo;
        QString oldest;
        {
            RecoveryStore ended(tavo.recoveryDir());
            const QDateTime now = QDateTime::currentDateTimeUtc();
            for (int i = 0; i < 20; ++i) {
                const QString path = leaveCopy(ended, {}, QByteArray::number(i), now.addSecs(-100 + i));
                if (i == 0)
                    oldest = path;
            }
        }
        tavo.editor()->lines().append("int x;");
        recoveryOf(tavo)->writeNow();
        QCOMPARE(copiesIn(tavo.recoveryDir()).size(), 20);
        QVERIFY(!QFileInfo::exists(oldest));
        QVERIFY(QFileInfo::exists(recoveryOf(tavo)->liveCopy()));
    }
};

QTEST_MAIN(TestRecovery)
#include "tst_Recovery.moc"
