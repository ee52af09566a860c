// Finds a program's tests: pairs of input and answer files beside the source and in its tests folder.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace TestDiscovery {

struct TestCase
{
    QString name;       // what the pupil sees: "prog", "prog.2", "prog.tests/3"
    QString inputPath;  // the .in file
    QString answerPath; // the .out file; empty when there is none, and the test gets no verdict
};

// The name that the test files share: the source name without its last extension.
QString stemOf(const QString &sourceName);

// The tests among the file names of the source's folder (besideSource) and of the folder
// "<stem>.tests" (inTestsFolder): <stem>.in first, then <stem>.N.in, then N.in of the tests
// folder, numbers in numeric order. sourceDir is joined to the names to make the paths.
QList<TestCase> fromListing(const QString &sourceDir, const QString &sourceName,
                            const QStringList &besideSource, const QStringList &inTestsFolder);

// The same, reading the two folders.
QList<TestCase> discover(const QString &sourceDir, const QString &sourceName);

} // namespace TestDiscovery
