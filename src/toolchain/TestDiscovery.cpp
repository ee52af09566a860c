// Test discovery: the names of two folders turned into an ordered list of tests.
#include "toolchain/TestDiscovery.h"

#include <QDir>
#include <QSet>
#include <algorithm>

namespace TestDiscovery {

namespace {

const QString kIn = QStringLiteral(".in");
const QString kOut = QStringLiteral(".out");

bool isNumber(QStringView text)
{
    // Only ASCII digits, and at least one: "12" passes, while "", "1a" and "in" do not.
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) {
        return c >= QLatin1Char('0') && c <= QLatin1Char('9');
    });
}

// Numbers compare by value; "01" and "1" both stay, in a fixed order.
bool numericLess(const QString &a, const QString &b)
{
    // Leading zeros are dropped but one digit is kept, so "000" becomes "0"; then a shorter digit
    // string is a smaller number and equal lengths compare as text, so "9" comes before "10".
    const auto significant = [](const QString &n) {
        qsizetype zeros = 0;
        while (zeros + 1 < n.size() && n[zeros] == QLatin1Char('0'))
            ++zeros;
        return QStringView(n).mid(zeros);
    };
    const QStringView x = significant(a), y = significant(b);
    if (x.size() != y.size())
        return x.size() < y.size();
    if (x != y)
        return x < y;
    // Same value: the raw text decides, so "007" comes before "7" whatever order the listing had.
    return a < b;
}

// The numbers N of the files "<prefix>N.in" among names, in numeric order.
QStringList numbered(const QStringList &names, const QString &prefix)
{
    QStringList numbers;
    for (const QString &name : names) {
        if (!name.startsWith(prefix) || !name.endsWith(kIn))
            continue;
        // For the prefix "prog." the name "prog.12.in" gives "12"; a middle that is not a number,
        // as in "prog.a.in", is skipped below.
        const QString number = name.mid(prefix.size(), name.size() - prefix.size() - kIn.size());
        if (isNumber(number))
            numbers << number;
    }
    std::sort(numbers.begin(), numbers.end(), numericLess);
    return numbers;
}

TestCase pair(const QString &folder, const QString &shownFolder, const QString &stem,
              const QSet<QString> &names)
{
    TestCase test;
    test.name = shownFolder + stem;
    test.inputPath = folder + stem + kIn;
    // The answer is looked up in the same listing as the input, so a .out without its .in makes no
    // test and a .in without its .out makes a test with no verdict.
    if (names.contains(stem + kOut))
        test.answerPath = folder + stem + kOut;
    return test;
}

QStringList filesIn(const QString &folder)
{
    // Hidden files are listed too; a folder that does not exist lists nothing, so a missing tests
    // folder adds no tests.
    return QDir(folder).entryList(QDir::Files | QDir::Hidden);
}

QString withSlash(const QString &folder)
{
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

} // namespace

QString stemOf(const QString &sourceName)
{
    // A dot at position 0 is not an extension: ".prog" stays whole, "a.b.cpp" becomes "a.b", and a
    // name without a dot stays whole.
    const qsizetype dot = sourceName.lastIndexOf(QLatin1Char('.'));
    return dot > 0 ? sourceName.left(dot) : sourceName;
}

QList<TestCase> fromListing(const QString &sourceDir, const QString &sourceName,
                            const QStringList &besideSource, const QStringList &inTestsFolder)
{
    const QString stem = stemOf(sourceName);
    const QString folder = withSlash(sourceDir);
    const QSet<QString> beside(besideSource.begin(), besideSource.end());
    QList<TestCase> tests;
    if (beside.contains(stem + kIn))
        tests << pair(folder, QString(), stem, beside);
    for (const QString &number : numbered(besideSource, stem + QLatin1Char('.')))
        tests << pair(folder, QString(), stem + QLatin1Char('.') + number, beside);

    // Inside the tests folder the prefix is empty, so "3.in" there is the test shown as
    // "prog.tests/3".
    const QString testsFolder = stem + QStringLiteral(".tests/");
    const QSet<QString> inside(inTestsFolder.begin(), inTestsFolder.end());
    for (const QString &number : numbered(inTestsFolder, QString()))
        tests << pair(folder + testsFolder, testsFolder, number, inside);
    return tests;
}

QList<TestCase> discover(const QString &sourceDir, const QString &sourceName)
{
    const QString folder = withSlash(sourceDir);
    return fromListing(sourceDir, sourceName, filesIn(folder),
                       filesIn(folder + stemOf(sourceName) + QStringLiteral(".tests")));
}

} // namespace TestDiscovery
