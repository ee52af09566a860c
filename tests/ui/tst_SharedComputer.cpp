// An installed program on a computer that pupils share: a program folder the pupil cannot write,
// and every file the pupil changes kept in the pupil's own folders.
#include "common/SharedState.h"
#include "editor/SynEdit.h"
#include "editor/SynEditLines.h"
#include "support/TestSupport.h"
#include "ui/Unit1.h"
#include "ui/Unit2.h"
#include "ui/Unit4.h"

#include <QCheckBox>
#include <QDir>
#include <QDirIterator>
#include <QEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <unistd.h>

namespace {

const uid_t kNobody = 65534;

void activate(QWidget *window)
{
    QEvent event(QEvent::WindowActivate);
    QCoreApplication::sendEvent(window, &event);
}

// Every file under the folder with its bytes, names relative to it.
QMap<QString, QByteArray> contentsOf(const QString &folder)
{
    QMap<QString, QByteArray> files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        files.insert(QDir(folder).relativeFilePath(path), TestFiles::read(path));
    }
    return files;
}

} // namespace

class TestSharedComputer : public QObject
{
    Q_OBJECT
private slots:
    // The pupil chooses a setting, adds a word, opens first.cpp and writes the launcher: each file
    // goes to the pupil's folders, read from the program's own copy first, and the program folder
    // stays as it was.
    void filesGoToThePupilsFolders()
    {
        if (::geteuid() != 0)
            QSKIP("needs root to act as another user");
        TavoFixture app({}, {{"key_ccpp.ini", "int\nwhile\n"}, {"gcc.ini", "[System]\ngtk_index=1\n"}});
        QVERIFY(::chown(QFile::encodeName(app.userDir()).constData(), kNobody, kNobody) == 0);
        if (!nobodyCanReach(app.userDir()) || !nobodyCanReach(app.programDir()))
            QSKIP("the folders above the test's own are closed to other users");
        const QMap<QString, QByteArray> before = contentsOf(app.programDir());
        const QString config = app.userDir() + "/XDG_CONFIG_HOME/tavo/";
        const QString data = app.userDir() + "/XDG_DATA_HOME/";
        {
            LockedFolder installed(app.programDir());

            Form2->show();
            activate(Form2);
            QVERIFY(Form2->findChild<QCheckBox *>("CheckBox1")->isChecked()); // the program's gcc.ini
            Form2->findChild<QCheckBox *>("CheckBox2")->click();
            Form2->findChild<QPushButton *>("Button3")->click();

            Form4->show();
            activate(Form4);
            Form4->findChild<QLineEdit *>("Edit1")->setText("printf");
            Form4->findChild<QPushButton *>("Button3")->click();
            Form4->findChild<QPushButton *>("Button2")->click();
            Form4->hide();

            app.trigger("MenuItem14");
            app.trigger("MenuItem58");
        }
        QVERIFY2(app.reports.isEmpty(), qPrintable(app.reports.join('\n')));
        QCOMPARE(TestFiles::read(config + "gcc.ini"), QByteArray("[System]\ngtk_index=2\n"));
        // A first edit of the word list starts from the program's list.
        QCOMPARE(TestFiles::read(config + "key_ccpp.ini"), QByteArray("int\nwhile\nprintf\n"));
        QCOMPARE(CurrentFile, data + "tavo/first.cpp");
        QVERIFY(app.editor()->lines().text().contains("main"));
        const QByteArray launcher = TestFiles::read(data + "applications/TAVO.desktop");
        QVERIFY2(launcher.contains("\nExec=" + QFile::encodeName(app.programDir()) + "tavo\n"), launcher);
        QCOMPARE(launcher.count('\n'), 13);
        QCOMPARE(contentsOf(app.programDir()), before);
        Form2->hide();
    }

    // Neither the program folder nor the pupil's folder can take the launcher: reported, nothing written.
    void noFolderToWriteIsReported()
    {
        if (::geteuid() != 0)
            QSKIP("needs root to act as another user");
        TavoFixture app;
        if (!nobodyCanReach(app.programDir()))
            QSKIP("the folders above the test's own are closed to other users");
        {
            LockedFolder installed(app.programDir());
            app.trigger("MenuItem58");
        }
        QCOMPARE(app.reports.size(), 1);
        QVERIFY2(app.reports.first().contains("нет прав доступа"), qPrintable(app.reports.first()));
        QVERIFY(contentsOf(app.programDir()).isEmpty());
        QVERIFY(contentsOf(app.userDir() + "/XDG_DATA_HOME").isEmpty());
    }
};

QTEST_MAIN(TestSharedComputer)
#include "tst_SharedComputer.moc"
