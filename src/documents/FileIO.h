// Reading and writing whole files and entering folders, with errors that name the path and the reason.
#pragma once

#include <QByteArray>
#include <QString>

namespace FileIO {

// The file's bytes, unchanged. Only ordinary files are read: a pipe or a device is refused
// without being opened, so nothing can block. Throws TavoError when it cannot be read.
QByteArray readFile(const QString &path);

// Replaces the file's content with bytes, or creates it. The file stays the same file: its
// links, owner, group, permissions, ACLs and extended attributes are kept, a symbolic link
// stays a link, a read-only file refuses the save, and a pipe or a device is never written.
// A failed write leaves the old content, or says that the file holds only part of the new one.
// Throws TavoError on failure.
void writeFile(const QString &path, const QByteArray &bytes);

// Creates a new file with bytes; an existing file or link of that name is never touched, and a
// write that fails leaves no file behind. Throws TavoError on failure.
void createFile(const QString &path, const QByteArray &bytes);

// Makes dir the working directory of the process. Throws TavoError on failure.
void changeDirectory(const QString &dir);

// An existing file that is not a folder (symbolic links followed).
bool fileExists(const QString &path);
// Writes all of bytes to fd from its current offset, again after an interruption. written, when
// given, counts what reached the file, also when the write fails.
bool writeAll(int fd, const QByteArray &bytes, qsizetype *written = nullptr);

// Anything at all of that name: a file, a folder, a pipe, a device or a link, even a dangling one.
bool pathExists(const QString &path);

} // namespace FileIO
