// Reading and writing whole files and entering folders, with errors that name the path and the reason.
#pragma once

#include <QByteArray>
#include <QString>

namespace FileIO {

// The file's bytes, unchanged. Throws TavoError when it cannot be read.
QByteArray readFile(const QString &path);

// Replaces the file's content with bytes, or creates it. The new content is written in full
// before it takes the old one's place, so a failed write leaves the old file as it was; the
// file keeps its permissions. Throws TavoError on failure.
void writeFile(const QString &path, const QByteArray &bytes);

// Creates a new file with bytes; an existing file or link of that name is never touched, and a
// write that fails leaves no file behind. Throws TavoError on failure.
void createFile(const QString &path, const QByteArray &bytes);

// Makes dir the working directory of the process. Throws TavoError on failure.
void changeDirectory(const QString &dir);

bool fileExists(const QString &path);

} // namespace FileIO
