// gcc's and g++'s real output, English and Russian, read into the rows of the messages panel.
#include "toolchain/CompilerDiagnostics.h"

#include <QTest>

using namespace CompilerDiagnostics;

namespace {

// Builds a Diagnostic from its fields in order; context and notes default to empty, so rows with
// no heading line or no notes stay short.
Diagnostic at(Kind kind, const QString &file, int line, int column, const QString &message,
              const QString &context = {}, const QList<Diagnostic> &notes = {})
{
    // Aggregate initialisation: the order kind, file, line, column, message, context, notes must
    // match the field order of Diagnostic.
    return Diagnostic{kind, file, line, column, message, context, notes};
}

// Three hundred 'a' characters. The "long line" row adds them to both the message and the excerpt,
// so a message wider than any screen must come back whole and not be cut.
const QString kLong = QString(300, QLatin1Char('a'));

} // namespace

// Registering the list type lets QTest::addColumn and QFETCH carry whole expected diagnostic lists
// as row data.
Q_DECLARE_METATYPE(QList<CompilerDiagnostics::Diagnostic>)

class TestCompilerDiagnostics : public QObject
{
    Q_OBJECT
private slots:
    // Each row pairs a compiler's raw bytes with the top-level diagnostics it should yield. The
    // "In function …" heading gives no row of its own but becomes the context of every later row
    // until the next heading. Excerpt lines ("    6 |   return x;") and caret lines give nothing.
    // A note nests under the error just before it and carries the same context. Kinds are read in
    // either language, and "фатальная ошибка" counts as Error. Columns stay as gcc counted them,
    // so 13 after a tab.
    void parsesRealOutput_data()
    {
        // The raw bytes as the compiler wrote them, UTF-8 for the Russian rows.
        QTest::addColumn<QByteArray>("output");
        // The expected top-level rows, with notes inside their errors.
        QTest::addColumn<QList<Diagnostic>>("expected");

        // g++ e1.cpp under LC_ALL=ru_RU.UTF-8 LANGUAGE=ru with gcc-12-locales.
        QTest::newRow("g++, Russian: header, functions, note")
            << QByteArray(R"(In file included from e1.cpp:2:
h1.h: В функции «int g()»:
h1.h:1:18: ошибка: expected primary-expression before «}» token
    1 | int g() { return }
      |                  ^
e1.cpp: В функции «int f(int)»:
e1.cpp:6:3: ошибка: expected «,» or «;» before «return»
    6 |   return x;
      |   ^~~~~~
e1.cpp:7:1: предупреждение: в функции, которая должна возвращать значение, отсутствует оператор return [-Wreturn-type]
    7 | }
      | ^
e1.cpp: В функции «int main()»:
e1.cpp:11:23: ошибка: нет декларации «undefinedName» в этой области видимости
   11 |   cout << "Привет" << undefinedName << endl;
      |                       ^~~~~~~~~~~~~
e1.cpp:13:11: ошибка: слишком много аргументов для функции «int f(int)»
   13 |   return f(y, 2);
      |          ~^~~~~~
e1.cpp:4:5: замечание: объявлено здесь
    4 | int f(int a) {
      |     ^
)")
            << QList<Diagnostic>{
                   at(Kind::Error, "h1.h", 1, 18, "expected primary-expression before «}» token",
                      "В функции «int g()»"),
                   at(Kind::Error, "e1.cpp", 6, 3, "expected «,» or «;» before «return»",
                      "В функции «int f(int)»"),
                   at(Kind::Warning, "e1.cpp", 7, 1,
                      "в функции, которая должна возвращать значение, отсутствует оператор return "
                      "[-Wreturn-type]",
                      "В функции «int f(int)»"),
                   at(Kind::Error, "e1.cpp", 11, 23,
                      "нет декларации «undefinedName» в этой области видимости", "В функции «int main()»"),
                   at(Kind::Error, "e1.cpp", 13, 11, "слишком много аргументов для функции «int f(int)»",
                      "В функции «int main()»",
                      {at(Kind::Note, "e1.cpp", 4, 5, "объявлено здесь", "В функции «int main()»")}),
               };

        // The same under LANG=C.
        QTest::newRow("g++, English: note under its error")
            << QByteArray(R"(e1.cpp: In function 'int main()':
e1.cpp:13:11: error: too many arguments to function 'int f(int)'
   13 |   return f(y, 2);
      |          ~^~~~~~
e1.cpp:4:5: note: declared here
    4 | int f(int a) {
      |     ^
)")
            << QList<Diagnostic>{
                   at(Kind::Error, "e1.cpp", 13, 11, "too many arguments to function 'int f(int)'",
                      "In function 'int main()'",
                      {at(Kind::Note, "e1.cpp", 4, 5, "declared here", "In function 'int main()'")})};

        // g++ -Wall w1.cpp: a tab before "int unused" makes gcc count 8 columns for it.
        QTest::newRow("warnings, column after a tab")
            << QByteArray(R"(w1.cpp: In function 'int main()':
w1.cpp:5:12: warning: suggest parentheses around assignment used as truth value [-Wparentheses]
    5 |   if (a[0] = 1) return 0;
      |       ~~~~~^~~
w1.cpp:3:13: warning: unused variable 'unused' [-Wunused-variable]
    3 |         int unused;
      |             ^~~~~~
)")
            << QList<Diagnostic>{
                   at(Kind::Warning, "w1.cpp", 5, 12,
                      "suggest parentheses around assignment used as truth value [-Wparentheses]",
                      "In function 'int main()'"),
                   at(Kind::Warning, "w1.cpp", 3, 13, "unused variable 'unused' [-Wunused-variable]",
                      "In function 'int main()'"),
               };

        // gcc c1.c, Russian: a C note printed with no excerpt of its own.
        QTest::newRow("gcc, Russian: C undeclared name")
            << QByteArray(R"(c1.c: В функции «main»:
c1.c:5:3: ошибка: «retur» не описан (первое использование в этой функции)
    5 |   retur 0;
      |   ^~~~~
c1.c:5:3: замечание: сообщение о каждом неописанном идентификаторе выдается один раз в каждой функции, где он встречается
c1.c:5:8: ошибка: expected «;» before numeric constant
    5 |   retur 0;
      |        ^~
      |        ;
)")
            << QList<Diagnostic>{
                   at(Kind::Error, "c1.c", 5, 3, "«retur» не описан (первое использование в этой функции)",
                      "В функции «main»",
                      {at(Kind::Note, "c1.c", 5, 3,
                          "сообщение о каждом неописанном идентификаторе выдается один раз в каждой функции, "
                          "где он "
                          "встречается",
                          "В функции «main»")}),
                   at(Kind::Error, "c1.c", 5, 8, "expected «;» before numeric constant", "В функции «main»"),
               };

        // g++ -fno-show-column: a line and no column.
        QTest::newRow("no column") << QByteArray(R"(nocol.cpp: In function 'int main()':
nocol.cpp:3: error: expected ',' or ';' before '}' token
    3 | }
      | ^
)")
                                   << QList<Diagnostic>{at(Kind::Error, "nocol.cpp", 3, 0,
                                                           "expected ',' or ';' before '}' token",
                                                           "In function 'int main()'")};

        // A missing include, Russian: a fatal error, then gcc's closing words.
        QTest::newRow("fatal error, Russian")
            << QByteArray(R"(inc.cpp:1:10: фатальная ошибка: nothere.h: Нет такого файла или каталога
    1 | #include <nothere.h>
      |          ^~~~~~~~~~~
компиляция прервана.
)") << QList<Diagnostic>{at(Kind::Error, "inc.cpp", 1, 10, "nothere.h: Нет такого файла или каталога")};

        // The driver and the linker, English and Russian.
        QTest::newRow("linker, English")
            << QByteArray(R"(/usr/bin/ld: /tmp/ccSntTHX.o: in function `main':
l1.cpp:(.text+0x5): undefined reference to `foo()'
collect2: error: ld returned 1 exit status
)")
            << QList<Diagnostic>{
                   at(Kind::Error, "l1.cpp", 0, 0, "undefined reference to `foo()'", "in function `main'"),
                   at(Kind::Error, "", 0, 0, "ld returned 1 exit status", "in function `main'")};
        // The "/usr/bin/ld: …: в функции «main»:" line only sets the context.
        // "l1.cpp:(.text+0x5):" gives file l1.cpp with line and column 0, and the collect2 line
        // gives an empty file that still keeps the context.
        QTest::newRow("linker, Russian")
            << QByteArray(R"(/usr/bin/ld: /tmp/ccNRL4ao.o: в функции «main»:
l1.cpp:(.text+0x5): неопределённая ссылка на «foo()»
collect2: ошибка: выполнение ld завершилось с кодом возврата 1
)")
            << QList<Diagnostic>{
                   at(Kind::Error, "l1.cpp", 0, 0, "неопределённая ссылка на «foo()»", "в функции «main»"),
                   at(Kind::Error, "", 0, 0, "выполнение ld завершилось с кодом возврата 1",
                      "в функции «main»")};
        // The cc1plus prefix is not taken as a file name, so the file stays empty. The closing
        // "компиляция прервана." line gives no row.
        QTest::newRow("no such source, Russian")
            << QByteArray("cc1plus: фатальная ошибка: nofile.cpp: Нет такого файла или каталога\n"
                          "компиляция прервана.\n")
            << QList<Diagnostic>{at(Kind::Error, "", 0, 0, "nofile.cpp: Нет такого файла или каталога")};

        // A line far wider than a screen, with gcc's UTF-8 quotes, kept whole.
        QTest::newRow("long line") << (QByteArray("long.cpp: In function ‘int main()’:\n"
                                                  "long.cpp:2:11: error: invalid conversion from "
                                                  "‘const char*’ to ‘int’ "
                                                  "[-fpermissive] ") +
                                       kLong.toUtf8() + "\n    2 |   int x = \"" + kLong.toUtf8() + "\";\n")
                                   << QList<Diagnostic>{at(Kind::Error, "long.cpp", 2, 11,
                                                           "invalid conversion from ‘const char*’ to ‘int’ "
                                                           "[-fpermissive] " +
                                                               kLong,
                                                           "In function ‘int main()’")};
        // Empty input must yield an empty list, not one blank row.
        QTest::newRow("nothing") << QByteArray() << QList<Diagnostic>{};
    }
    // Fields are compared one at a time so that a failure names the field that differs. The final
    // == also covers kind and notes, which are not compared on their own.
    void parsesRealOutput()
    {
        QFETCH(QByteArray, output);
        QFETCH(QList<Diagnostic>, expected);
        const QList<Diagnostic> parsed = parse(output);
        // Checking the size first keeps expected[i] in range for the loop below.
        QCOMPARE(parsed.size(), expected.size());
        for (qsizetype i = 0; i < parsed.size(); ++i) {
            QCOMPARE(parsed[i].message, expected[i].message);
            QCOMPARE(parsed[i].file, expected[i].file);
            QCOMPARE(parsed[i].line, expected[i].line);
            QCOMPARE(parsed[i].column, expected[i].column);
            QCOMPARE(parsed[i].context, expected[i].context);
            // Catches a difference in kind or in the nested notes, which the QCOMPAREs above skip.
            QVERIFY(parsed[i] == expected[i]);
        }
    }

    void rows_data()
    {
        QTest::addColumn<int>("line");
        QTest::addColumn<int>("column");
        QTest::addColumn<bool>("otherFile");
        QTest::addColumn<QString>("text");
        QTest::newRow("line and column") << 5 << 3 << false << "ошибка, строка 5, столбец 3: нет «;»";
        QTest::newRow("no column") << 5 << 0 << false << "ошибка, строка 5: нет «;»";
        QTest::newRow("no line") << 0 << 0 << false << "ошибка: нет «;»";
        // The file is named only for a file other than the one being edited, and it comes before
        // the line and column.
        QTest::newRow("a header") << 1 << 18 << true << "ошибка, файл h1.h, строка 1, столбец 18: нет «;»";
    }
    void rows()
    {
        QFETCH(int, line);
        QFETCH(int, column);
        QFETCH(bool, otherFile);
        QFETCH(QString, text);
        // The diagnostic's file is always h1.h, so only otherFile decides whether the file name
        // appears.
        QCOMPARE(rowText(at(Kind::Error, "h1.h", line, column, "нет «;»"), otherFile), text);
    }

    // summary counts the top-level errors and warnings. A fatal error counts as an error and a
    // note counts as neither, so warning, error, note and fatal error give "Ошибок: 2,
    // предупреждений: 1".
    void summaries()
    {
        // No diagnostics and no exit code give the no-errors text.
        QCOMPARE(summary({}), QStringLiteral("Ошибок нет"));
        QCOMPARE(summary(parse("a.cpp:1:1: warning: w\na.cpp:2:1: error: e\na.cpp:2:1: note: n\n"
                               "a.cpp:3:1: fatal error: f\n")),
                 QStringLiteral("Ошибок: 2, предупреждений: 1"));
        // A Russian warning word is counted just like "warning".
        QCOMPARE(summary(parse("a.cpp:1:1: предупреждение: w\n")),
                 QStringLiteral("Ошибок: 0, предупреждений: 1"));
        // A compiler that is missing or killed prints nothing to read; the pass still failed.
        QCOMPARE(summary({}, 127),
                 QStringLiteral("Компиляция не удалась (код 127): причина — в окне терминала"));
        // With exit code 1 and one parsed error, the counts are reported, not the failure text
        // used for code 127 with nothing parsed.
        QCOMPARE(summary(parse("a.cpp:2:1: error: e\n"), 1), QStringLiteral("Ошибок: 1, предупреждений: 0"));
    }
};

// No application object is created; parsing and formatting need no event loop.
QTEST_APPLESS_MAIN(TestCompilerDiagnostics)
#include "tst_CompilerDiagnostics.moc"
