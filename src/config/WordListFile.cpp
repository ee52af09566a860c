// The word list file format: entries split at any line end, the byte-order mark kept for writing.
#include "config/WordListFile.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace WordListFile {
namespace {

// Each CR LF pair counts as one line end, and so does a lone CR or LF. For example "a\r\nb\rc\n"
// gives "a", "b", "c": the LF after the first CR is skipped, and the final LF leaves start equal
// to n. An empty line between two line ends stays as an empty entry.
QStringList splitLines(const QString &text)
{
    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\n') || c == QLatin1Char('\r')) {
            lines.append(text.mid(start, i - start));
            if (c == QLatin1Char('\r') && i + 1 < n && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
            start = i + 1;
        }
    }
    // Only text after the last line end adds an entry, so a trailing line end adds no empty entry
    // and empty text gives an empty list.
    if (start < n)
        lines.append(text.mid(start));
    return lines;
}

} // namespace

// The UTF-8 mark takes three bytes and a UTF-16 mark two. Without a mark, the bytes are read as
// UTF-8 and the encoding stays Utf8.
Contents parse(const QByteArray &file)
{
    Contents result;
    QByteArray body = file;
    QStringConverter::Encoding codec = QStringConverter::Utf8;
    if (file.startsWith("\xEF\xBB\xBF")) {
        result.encoding = Encoding::Utf8Bom;
        body = file.mid(3);
    } else if (file.startsWith("\xFF\xFE")) {
        result.encoding = Encoding::Utf16LeBom;
        codec = QStringConverter::Utf16LE;
        body = file.mid(2);
    } else if (file.startsWith("\xFE\xFF")) {
        result.encoding = Encoding::Utf16BeBom;
        codec = QStringConverter::Utf16BE;
        body = file.mid(2);
    }
    // The mark has been taken off already; a second one would belong to the first entry.
    QStringDecoder decoder(codec,
                           QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
    result.words = splitLines(decoder.decode(body));
    return result;
}

// Every entry gets its LF, the last one too, so parse of the result gives back the same list
// whenever no entry holds a CR or LF. An empty list gives only the mark, if any.
QByteArray serialize(const QStringList &words, Encoding encoding)
{
    QString text;
    for (const QString &w : words) {
        text += w;
        text += QLatin1Char('\n');
    }
    switch (encoding) {
    case Encoding::Utf8:
        return text.toUtf8();
    case Encoding::Utf8Bom:
        return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
    case Encoding::Utf16LeBom: {
        QStringEncoder enc(QStringConverter::Utf16LE, QStringConverter::Flag::Stateless);
        return QByteArray("\xFF\xFE") + QByteArray(enc.encode(text));
    }
    case Encoding::Utf16BeBom: {
        QStringEncoder enc(QStringConverter::Utf16BE, QStringConverter::Flag::Stateless);
        return QByteArray("\xFE\xFF") + QByteArray(enc.encode(text));
    }
    }
    // Reached only for a value outside the enumerators; it writes UTF-8 without a mark.
    return text.toUtf8();
}

} // namespace WordListFile
