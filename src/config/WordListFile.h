// The completion word list file key_ccpp.ini: one entry per line, with an optional byte-order mark.
#pragma once

#include <QByteArray>
#include <QStringList>

namespace WordListFile {

// The text encoding that a file was read in, which a save writes back.
enum class Encoding { Utf8, Utf8Bom, Utf16LeBom, Utf16BeBom };

struct Contents
{
    QStringList words;
    Encoding encoding = Encoding::Utf8;
};

// Lines end at LF, CR LF or CR; a line end at the very end adds no empty entry; a byte-order
// mark selects the encoding and is not part of the first entry.
Contents parse(const QByteArray &file);

// Each entry followed by LF, in the given encoding, with its mark when it has one.
QByteArray serialize(const QStringList &words, Encoding encoding);

} // namespace WordListFile
