// Reading and writing whole files and entering folders, with errors that name the path and the reason.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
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
bool writeAll(int fd, QByteArrayView bytes, qsizetype *written = nullptr);

// Anything at all of that name: a file, a folder, a pipe, a device or a link, even a dangling one.
bool pathExists(const QString &path);

// writeFile for content that comes in pieces: the pieces gather in an unnamed temporary file,
// and only commit() puts them in the file, with all that writeFile keeps. Destroyed without a
// commit (a cancel, a failure), it leaves the file as it was and no temporary behind. A target
// that writeFile would refuse (a folder, a device, a read-only file) is refused at once.
class StagedWrite
{
public:
    // Throws TavoError when the file cannot be written.
    explicit StagedWrite(const QString &path);
    ~StagedWrite();
    StagedWrite(const StagedWrite &) = delete;
    StagedWrite &operator=(const StagedWrite &) = delete;

    // Throws TavoError (a full disk, say), naming the file.
    void append(QByteArrayView bytes);
    // Throws TavoError; the file then holds its old content, or the message says it does not.
    void commit();

private:
    bool linkIntoPlace();

    QString m_path;
    QByteArray m_target;
    int m_fd = -1;
    // The temporary lives in the file's own folder and can become the file itself.
    bool m_inFolder = false;
    qint64 m_size = 0;
    // What has been handed to the disk so far, so that the commit's sync has little left to do.
    qint64 m_flushed = 0;
};

} // namespace FileIO
