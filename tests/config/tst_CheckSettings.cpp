// The check's time limit is the user's own: kept under $XDG_CONFIG_HOME/tavo/, within its bounds.
#include "config/CheckSettings.h"

#include "support/TestSupport.h"

#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

// XDG_CONFIG_HOME points into one temporary folder that lasts for the whole class, so the user's
// real settings file is not read or written.
class TestCheckSettings : public QObject
{
    Q_OBJECT
    QTemporaryDir m_home;

private slots:
    void init()
    {
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_home.path()));
        // The folder outlives single tests, so removing the file gives every test the default
        // limit.
        QFile::remove(CheckSettings::filePath());
    }

    void storedPerUser()
    {
        QCOMPARE(CheckSettings::filePath(), m_home.filePath("tavo/checking.ini"));
        // With no file present, the default of 2000 ms is read.
        QCOMPARE(CheckSettings::timeLimitMs(), 2000);
        QVERIFY(CheckSettings::setTimeLimitMs(3500));
        QCOMPARE(CheckSettings::timeLimitMs(), 3500);
        QVERIFY(QFile::exists(m_home.filePath("tavo/checking.ini")));
    }

    void bounded_data()
    {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<int>("read");
        // Stored values are clamped to 100 through 60000 ms; text that is not a number falls back
        // to the 2000 ms default.
        QTest::newRow("too small") << QByteArray("5") << 100;
        QTest::newRow("too large") << QByteArray("999999") << 60000;
        QTest::newRow("not a number") << QByteArray("fast") << 2000;
    }
    void bounded()
    {
        QFETCH(QByteArray, stored);
        QFETCH(int, read);
        TestFiles::write(CheckSettings::filePath(), "[check]\ntime_limit_ms=" + stored + "\n");
        QCOMPARE(CheckSettings::timeLimitMs(), read);
    }
};

QTEST_GUILESS_MAIN(TestCheckSettings)
#include "tst_CheckSettings.moc"
