// The recovery copy format: a few "key: value" lines, a blank line, then the document's bytes.
#include "documents/RecoveryCopy.h"

#include <QCryptographicHash>
#include <QUrl>
#include <algorithm>

namespace RecoveryCopy {
namespace {

const QByteArray kMagic = QByteArrayLiteral("TAVO recovery copy 1");

QByteArray checksum(const QByteArray &text)
{
    return QCryptographicHash::hash(text, QCryptographicHash::Sha256).toHex();
}

// A file name may hold any byte but "/" and NUL, a line end included: it is kept percent-encoded.
QByteArray encodeName(const QString &name)
{
    return QUrl::toPercentEncoding(name);
}
QString decodeName(const QByteArray &value)
{
    return QUrl::fromPercentEncoding(value);
}

} // namespace

QByteArray headerBytes(const Header &header, const QByteArray &text)
{
    QByteArray out = kMagic + '\n';
    out += "file: " + encodeName(header.fileName) + '\n';
    out += "kind: " + header.kind.toUtf8() + '\n';
    out += "time: " + header.time.toUTC().toString(Qt::ISODateWithMs).toUtf8() + '\n';
    out += "size: " + QByteArray::number(text.size()) + '\n';
    out += "sha256: " + checksum(text) + '\n';
    out += '\n';
    return out;
}

namespace {

struct Parsed
{
    Header header;
    qsizetype textStart = 0;
    qsizetype textSize = 0;
    QByteArray sum;
};

std::optional<Parsed> parseFront(const QByteArray &bytes)
{
    const qsizetype end = bytes.indexOf("\n\n");
    if (end < 0 || !bytes.startsWith(kMagic + '\n'))
        return std::nullopt;
    QByteArray file, kind, time, size, sum;
    bool hasFile = false;
    const QList<QByteArray> lines = bytes.left(end).split('\n');
    for (const QByteArray &line : lines.mid(1)) {
        const qsizetype colon = line.indexOf(": ");
        if (colon < 0)
            return std::nullopt;
        const QByteArray key = line.left(colon), value = line.mid(colon + 2);
        if (key == "file")
            file = value, hasFile = true;
        else if (key == "kind")
            kind = value;
        else if (key == "time")
            time = value;
        else if (key == "size")
            size = value;
        else if (key == "sha256")
            sum = value;
    }
    Parsed parsed;
    bool sizeOk = false;
    parsed.textSize = size.toLongLong(&sizeOk);
    parsed.textStart = end + 2;
    parsed.sum = sum;
    parsed.header = {decodeName(file), QString::fromUtf8(kind),
                     QDateTime::fromString(QString::fromUtf8(time), Qt::ISODateWithMs)};
    if (!hasFile || !sizeOk || parsed.textSize < 0 || !parsed.header.time.isValid())
        return std::nullopt;
    return parsed;
}

} // namespace

std::optional<Header> parseHeader(const QByteArray &bytes)
{
    const std::optional<Parsed> parsed = parseFront(bytes);
    if (!parsed)
        return std::nullopt;
    return parsed->header;
}

std::optional<Copy> parse(const QByteArray &bytes)
{
    const std::optional<Parsed> parsed = parseFront(bytes);
    if (!parsed || bytes.size() - parsed->textStart != parsed->textSize)
        return std::nullopt;
    Copy copy{parsed->header, bytes.mid(parsed->textStart)};
    if (checksum(copy.text) != parsed->sum)
        return std::nullopt;
    return copy;
}

Plan choose(const QList<Found> &found, const std::optional<QString> &onlyFile, int limit)
{
    Plan plan;
    QList<qsizetype> kept; // sound copies that stay in the folder
    for (qsizetype i = 0; i < found.size(); ++i) {
        if (!found[i].header) {
            plan.setAside << i;
            continue;
        }
        kept << i;
    }
    const auto newestFirst = [&](qsizetype a, qsizetype b) {
        return found[a].header->time > found[b].header->time;
    };
    std::stable_sort(kept.begin(), kept.end(), newestFirst);

    // The oldest copies that nobody running keeps make room, so at most limit stay.
    qsizetype excess = kept.size() - limit;
    for (qsizetype k = kept.size() - 1; k >= 0 && excess > 0; --k) {
        if (found[kept[k]].owner != Owner::Free)
            continue;
        plan.drop << kept[k];
        kept.remove(k);
        --excess;
    }

    for (qsizetype i : std::as_const(kept)) {
        const Found &f = found[i];
        if (f.owner != Owner::Free)
            continue;
        if (onlyFile && f.header->fileName != *onlyFile)
            continue;
        // A file written after the copy was taken holds newer work than the copy. On a tie the
        // copy is offered: asking once too often loses nothing.
        if (f.fileTime && *f.fileTime > f.header->time)
            continue;
        plan.offer << i;
    }
    return plan;
}

} // namespace RecoveryCopy
