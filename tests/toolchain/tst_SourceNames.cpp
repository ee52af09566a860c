// Source directory, source name and base name, and the guard that keeps files from the compiler.
#include "toolchain/OutputGuard.h"
#include "toolchain/SourceNames.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TestSourceNames : public QObject
{
    Q_OBJECT
private slots:
    void names_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("isC");
        QTest::addColumn<QString>("directory");
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("base");
        // The directory and name are cut at the last separator. The base name drops a fixed number
        // of bytes chosen by the language, not by the file's own extension: 2 bytes for C and 4
        // for C++.
        QTest::newRow("C file in a folder") << "/home/u/work/prog.c" << true << "/home/u/work"
                                            << "prog.c"
                                            << "prog";
        QTest::newRow("C++ file without a folder") << "prog.cpp" << false << ""
                                                   << "prog.cpp"
                                                   << "prog";
        // test.c has 6 bytes; C++ removes 4 of them, leaving te.
        QTest::newRow("test.c under C++ loses 4 bytes") << "/w/test.c" << false << "/w"
                                                        << "test.c"
                                                        << "te";
        // a.c has only 3 bytes, fewer than the 4 that C++ removes, so nothing is left.
        QTest::newRow("a.c under C++ leaves nothing") << "/w/a.c" << false << "/w"
                                                      << "a.c"
                                                      << "";
        // Under C only 2 bytes go, so a.cpp keeps a.c as its base name, a case the refusal table
        // handles below.
        QTest::newRow("a.cpp under C keeps a.c") << "/w/a.cpp" << true << "/w"
                                                 << "a.cpp"
                                                 << "a.c";
        // A file in the root keeps "/" as its directory, not an empty string.
        QTest::newRow("file in the root") << "/prog.c" << true << "/"
                                          << "prog.c"
                                          << "prog";
        // When splitting directory from name, a backslash counts as a separator just as a slash
        // does.
        QTest::newRow("backslash separates too") << "/w/sub\\prog.cpp" << false << "/w/sub"
                                                 << "prog.cpp"
                                                 << "prog";
        QTest::newRow("relative with a folder") << "sub/x.c" << true << "sub"
                                                << "x.c"
                                                << "x";
        // The cut works on UTF-8 bytes: .c is the last 2 bytes, so the Cyrillic stem stays whole.
        QTest::newRow("cut counts bytes, not letters") << "/w/привет.c" << true << "/w"
                                                       << "привет.c"
                                                       << "привет";
        // Under C++ 4 bytes go: the 2 of .c and the 2 of the UTF-8 letter т, which leaves приве.
        QTest::newRow("Cyrillic under C++") << "/w/привет.c" << false << "/w"
                                            << "привет.c"
                                            << "приве";
        // aпc is 4 bytes in UTF-8 (one for a, two for п, one for c). Removing 2 leaves a and half
        // of п, and the broken letter is dropped, leaving just a.
        QTest::newRow("a split letter is dropped whole") << "/w/aпc" << true << "/w"
                                                         << "aпc"
                                                         << "a";
        QTest::newRow("spaces are part of the name") << "/my work/my prog.cpp" << false << "/my work"
                                                     << "my prog.cpp"
                                                     << "my prog";
        QTest::newRow("empty path") << "" << false << ""
                                    << ""
                                    << "";
    }
    void names()
    {
        QFETCH(QString, path);
        QFETCH(bool, isC);
        QFETCH(QString, directory);
        QFETCH(QString, source);
        QFETCH(QString, base);
        QCOMPARE(SourceNames::sourceDirectory(path), directory);
        QCOMPARE(SourceNames::sourceName(path), source);
        // The base name is computed from the source name, not from the full path.
        QCOMPARE(SourceNames::baseName(source, isC ? Language::C : Language::Cpp), base);
    }

    void refusal_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("base");
        // Existing is stored as an int in the table and cast back in refusal().
        QTest::addColumn<int>("existing");
        QTest::addColumn<QString>("mentions"); // empty: the compile may go on
        using E = OutputGuard::Existing;
        QTest::newRow("new program") << "prog.c"
                                     << "prog" << int(E::Nothing) << "";
        QTest::newRow("earlier build replaced") << "prog.c"
                                                << "prog" << int(E::Program) << "";
        // An empty base name is refused even when nothing is in the way, and the message quotes
        // the source.
        QTest::newRow("empty base name") << "a.c"
                                         << "" << int(E::Nothing) << "«a.c»";
        // A base name equal to the source would mean writing the program over the source itself.
        QTest::newRow("base equals source") << "x"
                                            << "x" << int(E::Other) << "«x»";
        // a.cpp under C gives a.c, and an existing other file of that name would be overwritten,
        // so the message quotes a.c.
        QTest::newRow("another source would be lost") << "a.cpp"
                                                      << "a.c" << int(E::Other) << "«a.c»";
    }
    void refusal()
    {
        QFETCH(QString, source);
        QFETCH(QString, base);
        QFETCH(int, existing);
        QFETCH(QString, mentions);
        // An empty text means the compile may go on; otherwise the text starts with "Компиляция не
        // начата" and quotes the file in «».
        const QString text = OutputGuard::refusal(source, base, OutputGuard::Existing(existing));
        if (mentions.isEmpty())
            QVERIFY2(text.isEmpty(), qPrintable(text));
        else
            QVERIFY2(text.startsWith(QStringLiteral("Компиляция не начата")) && text.contains(mentions),
                     qPrintable(text));
    }

    // A backslash in the file's own name is refused; one in a folder's name is only a character.
    void backslashNames_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("refused");
        QTest::newRow("plain") << "/home/u/prog.cpp" << false;
        QTest::newRow("in the name") << "/home/u/p\\q.cpp" << true;
        QTest::newRow("relative name") << "p\\q.c" << true;
        // Only the part after the last slash is checked, so a backslash in a folder name is
        // allowed.
        QTest::newRow("in a folder") << "/home/u/a\\b/prog.cpp" << false;
        // With a trailing backslash, the part after the last slash is prog\, which is refused.
        QTest::newRow("at the end") << "/home/u/prog\\" << true;
    }
    void backslashNames()
    {
        QFETCH(QString, path);
        QFETCH(bool, refused);
        const QString text = SourceNames::refusal(path);
        QCOMPARE(!text.isEmpty(), refused);
        if (refused)
            QVERIFY(text.startsWith(QStringLiteral("Имя файла «")) &&
                    text.contains(QStringLiteral("обратную косую черту")));
    }

    // What lies in the folder decides: a program may go, anything else stays.
    void probe()
    {
        QTemporaryDir dir;
        const QString saved = QDir::currentPath();
        // probe is given names relative to the current folder, so the test moves into the
        // temporary folder and returns at the end.
        QDir::setCurrent(dir.path());
        const auto write = [](const char *name, const QByteArray &bytes) {
            QFile f(QString::fromLatin1(name));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(bytes);
        };
        // The literal is split after \x7F because a hex escape would otherwise swallow the E and F
        // that follow. The explicit length makes the file exactly these 7 bytes, which begin with
        // the ELF signature.
        write("prog", QByteArray("\x7F"
                                 "ELF\x02\x01\x01",
                                 7));
        write("a.c", "int main(){}\n");
        write("empty", "");
        QDir().mkdir(QStringLiteral("folder"));
        QCOMPARE(OutputGuard::probe(QStringLiteral("prog")), OutputGuard::Existing::Program);
        QCOMPARE(OutputGuard::probe(QStringLiteral("a.c")), OutputGuard::Existing::Other);
        // An empty file counts as Other, just as C text does, so the guard keeps it.
        QCOMPARE(OutputGuard::probe(QStringLiteral("empty")), OutputGuard::Existing::Other);
        // A folder is Other too, never a program that may be replaced.
        QCOMPARE(OutputGuard::probe(QStringLiteral("folder")), OutputGuard::Existing::Other);
        // A name with nothing on disk gives Nothing.
        QCOMPARE(OutputGuard::probe(QStringLiteral("none")), OutputGuard::Existing::Nothing);
        QDir::setCurrent(saved);
    }
};

QTEST_GUILESS_MAIN(TestSourceNames)
#include "tst_SourceNames.moc"
