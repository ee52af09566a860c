// The recovery copy of an unsaved document: its file format, and which copies to offer back.
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

namespace RecoveryCopy {

// What a copy says about itself. fileName is absolute, or empty for a document without a name;
// kind is the source kind ("c", "cpp" or "h"); time is when the bytes were taken.
struct Header
{
    QString fileName;
    QString kind;
    QDateTime time;
};

// The file's first lines, up to and including the blank line after which the text follows.
// The size and checksum of text are part of them, so a copy cut short or damaged is known.
QByteArray headerBytes(const Header &header, const QByteArray &text);

// A whole copy read back: its header and the document's bytes, or none when the bytes are not a
// complete, undamaged copy.
struct Copy
{
    Header header;
    QByteArray text;
};
std::optional<Copy> parse(const QByteArray &bytes);
// Only the header, from the first bytes of a copy (kHeaderLimit are enough); the text is not checked.
std::optional<Header> parseHeader(const QByteArray &bytes);
constexpr qsizetype kHeaderLimit = 64 * 1024;

// One copy found in the recovery folder, as the choice below needs it.
enum class Owner {
    ThisDocument, // the copy this program keeps for its open document
    Running,      // kept by another TAVO that is still running
    Free          // its program has ended, or it is one of ours for an earlier document
};
struct Found
{
    QString path;
    std::optional<Header> header; // none: damaged or unreadable
    Owner owner = Owner::Free;
    // When the copy's file was last written; none when it has no name or the file is gone.
    std::optional<QDateTime> fileTime;
};

// What to do with the copies found: indices into the list given.
struct Plan
{
    QList<qsizetype> offer;    // newest first
    QList<qsizetype> setAside; // damaged: reported once and moved away
    QList<qsizetype> drop;     // beyond the limit, oldest first
};

constexpr int kMaxCopies = 20;

// Copies that another running TAVO keeps and the open document's own copy are never offered,
// nor a copy older than its file on disk (the file was written after it). With onlyFile, only the
// copies of that absolute file name are offered. Beyond limit copies, the oldest that no running
// program keeps are dropped.
Plan choose(const QList<Found> &found, const std::optional<QString> &onlyFile = std::nullopt,
            int limit = kMaxCopies);

} // namespace RecoveryCopy
