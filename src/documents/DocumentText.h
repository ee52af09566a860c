// How a document's bytes become the editor's buffer and back: the line-end rules of TAVO's files.
#pragma once

#include <QByteArray>

namespace DocumentText {

// The editor buffer holds the lines joined by LF, with no LF after the last one; a document
// with no lines at all differs from one holding a single empty line only by this flag.
struct Buffer
{
    QByteArray bytes;
    bool noLines = true;
};

// Lines end at LF, CR LF or a lone CR; a line end at the very end adds no empty line.
// Taken by value: a caller that moves the file's bytes in has them trimmed in place, not copied.
Buffer fromFile(QByteArray file);

// Every line followed by LF, the last one included; nothing at all for a document with no lines.
QByteArray toFile(const Buffer &buffer);

} // namespace DocumentText
