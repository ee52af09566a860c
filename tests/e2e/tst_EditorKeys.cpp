// The editor's keys on a real X server with the Russian layout active: real key codes, not synthetic ones.
#include "editor/SynCompletion.h"
#include "editor/SynEditCommands.h"
#include "support/EditorProbe.h"
#include "support/TestSupport.h"
#include "support/X11Session.h"
#include "ui/Unit1.h"

#include <QWindow>

class TestEditorKeys : public QObject
{
    Q_OBJECT
    std::unique_ptr<TavoFixture> m_app;
    std::unique_ptr<X11Session::RussianLayout> m_layout;

    SynEdit *editor() const { return m_app->editor(); }

    // Sends keys with xdotool (XTEST, as a keyboard would) and lets the editor take them.
    void press(const QString &keys)
    {
        X11Session::output(
            QStringLiteral("xdotool"),
            QStringList{QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("40")} +
                keys.split(QLatin1Char(' ')));
        QTest::qWait(300);
    }

private slots:
    void initTestCase()
    {
        if (!X11Session::available())
            QFAIL("these tests need an X server in DISPLAY");
        // Russian first, so it is the active group; the Latin one is there as on a pupil's desktop.
        m_layout = std::make_unique<X11Session::RussianLayout>();
        m_app = std::make_unique<TavoFixture>();
        m_app->form()->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_app->form()));
        X11Session::output(QStringLiteral("xdotool"),
                           {QStringLiteral("windowfocus"), QStringLiteral("--sync"),
                            QString::number(m_app->form()->windowHandle()->winId())});
        editor()->setFocus();
        QTest::qWait(300);
        QVERIFY(editor()->hasFocus());
    }
    void cleanupTestCase()
    {
        m_app.reset();
        m_layout.reset();
    }

    // Keys as xdotool names them, Cyrillic letters standing where the pupil's keyboard has them.
    void keys_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QByteArray>("after");
        QTest::newRow("typing Russian")
            << QByteArray("|") << "Cyrillic_pe Cyrillic_er" << QByteArray("\xD0\xBF\xD1\x80|");
        QTest::newRow("Ctrl+C, Ctrl+V")
            << QByteArray("^ab|c") << "ctrl+Cyrillic_es End ctrl+Cyrillic_em" << QByteArray("abcab|");
        QTest::newRow("Ctrl+X") << QByteArray("^ab|c") << "ctrl+Cyrillic_che" << QByteArray("|c");
        QTest::newRow("Ctrl+Z") << QByteArray("ab|") << "Cyrillic_a ctrl+Cyrillic_ya" << QByteArray("ab|");
        QTest::newRow("Ctrl+Shift+Z")
            << QByteArray("ab|") << "Cyrillic_a ctrl+Cyrillic_ya ctrl+shift+Cyrillic_ya"
            << QByteArray("ab\xD0\xB0|");
        QTest::newRow("Ctrl+Y") << QByteArray("a\nb|\nc") << "ctrl+Cyrillic_en" << QByteArray("a\n|c");
        QTest::newRow("Alt+letter types nothing")
            << QByteArray("ab|") << "alt+Cyrillic_ze" << QByteArray("ab|");
        QTest::newRow("Shift+Tab") << QByteArray("    |x") << "shift+Tab" << QByteArray("  |x");
        QTest::newRow("keypad Enter") << QByteArray("  a|") << "KP_Enter" << QByteArray("  a\n  |");
        QTest::newRow("bookmark keys on shifted digits")
            << QByteArray("a|b\ncd") << "ctrl+shift+3 Down ctrl+3" << QByteArray("a|b\ncd");
        QTest::newRow("Ctrl+Space") << QByteArray("std::cou|") << "ctrl+space Return"
                                    << QByteArray("std::cout|");
    }
    void keys()
    {
        QFETCH(QByteArray, before);
        QFETCH(QString, keys);
        QFETCH(QByteArray, after);
        editor()->completion().ItemList = QStringList{"cin", "cout", "endl"};
        EditorProbe::set(editor(), before);
        press(keys);
        QCOMPARE(EditorProbe::get(editor()), after);
    }

    // With no Latin layout loaded at all, the keys are found by their place on the keyboard.
    void russianLayoutAlone()
    {
        X11Session::output(QStringLiteral("setxkbmap"), {QStringLiteral("-layout"), QStringLiteral("ru")});
        QTest::qWait(300);
        EditorProbe::set(editor(), "^ab|c");
        press(QStringLiteral("ctrl+Cyrillic_es End ctrl+Cyrillic_em"));
        const QByteArray pasted = EditorProbe::get(editor());
        press(QStringLiteral("ctrl+Cyrillic_ya"));
        const QByteArray undone = EditorProbe::get(editor());
        X11Session::output(QStringLiteral("setxkbmap"), {QStringLiteral("-layout"), QStringLiteral("ru,us")});
        QTest::qWait(300);
        QCOMPARE(pasted, QByteArray("abcab|"));
        QCOMPARE(undone, QByteArray("abc|"));
    }

    void altMMarksWords()
    {
        EditorProbe::set(editor(), "ab| ab");
        const bool was = editor()->commands().markupOn();
        press(QStringLiteral("alt+Cyrillic_softsign"));
        QCOMPARE(editor()->commands().markupOn(), !was);
        QCOMPARE(EditorProbe::get(editor()), QByteArray("ab| ab"));
    }

    void foldKeys()
    {
        EditorProbe::set(editor(), "int f() {\n  x|;\n}");
        press(QStringLiteral("alt+shift+KP_Subtract"));
        QVERIFY(!editor()->SendScintilla(QsciScintillaBase::SCI_GETFOLDEXPANDED, 0L));
        press(QStringLiteral("alt+shift+KP_Add"));
        QVERIFY(editor()->SendScintilla(QsciScintillaBase::SCI_GETFOLDEXPANDED, 0L));
        press(QStringLiteral("alt+shift+1"));
        QVERIFY(!editor()->SendScintilla(QsciScintillaBase::SCI_GETFOLDEXPANDED, 0L));
        press(QStringLiteral("alt+shift+0"));
        QVERIFY(editor()->SendScintilla(QsciScintillaBase::SCI_GETFOLDEXPANDED, 0L));
    }

    // The menu's Ctrl+keypad plus and minus reach past the editor to the font size commands;
    // the main block's minus, equals and plus keys with Ctrl leave the size alone.
    void fontSizeShortcuts()
    {
        EditorProbe::set(editor(), "a|");
        const int size = editor()->fontSize();
        press(QStringLiteral("ctrl+KP_Add ctrl+KP_Add"));
        QCOMPARE(editor()->fontSize(), size + 2);
        press(QStringLiteral("ctrl+KP_Subtract"));
        QCOMPARE(editor()->fontSize(), size + 1);
        press(QStringLiteral("ctrl+minus ctrl+equal ctrl+shift+equal ctrl+plus"));
        QCOMPARE(editor()->fontSize(), size + 1);
        QCOMPARE(EditorProbe::get(editor()), QByteArray("a|"));
    }
};

QTEST_MAIN(TestEditorKeys)
#include "tst_EditorKeys.moc"
