// Line-end conversion between file bytes and the editor buffer.
#include "documents/DocumentText.h"

#include <utility>

namespace DocumentText {

Buffer fromFile(QByteArray file)
{
    Buffer result;
    if (file.isEmpty())
        return result;
    result.noLines = false;
    if (file.contains('\r')) {
        // One pass: CR LF and lone CR become LF. The result is never longer than the file.
        QByteArray out(file.size(), Qt::Uninitialized);
        char *w = out.data();
        const char *p = file.constData();
        const char *end = p + file.size();
        for (; p < end; ++p) {
            if (*p == '\r') {
                *w++ = '\n';
                if (p + 1 < end && p[1] == '\n')
                    ++p;
            } else {
                *w++ = *p;
            }
        }
        out.truncate(w - out.constData());
        result.bytes = std::move(out);
    } else {
        result.bytes = std::move(file);
    }
    if (result.bytes.endsWith('\n'))
        result.bytes.chop(1);
    return result;
}

QByteArray toFile(const Buffer &buffer)
{
    if (buffer.noLines && buffer.bytes.isEmpty())
        return {};
    QByteArray out;
    out.reserve(buffer.bytes.size() + 1);
    out.append(buffer.bytes);
    out.append('\n');
    return out;
}

LineChange changedLines(const QByteArray &oldBuffer, const QByteArray &newBuffer)
{
    if (oldBuffer == newBuffer)
        return {};
    const qsizetype oldSize = oldBuffer.size();
    const qsizetype newSize = newBuffer.size();
    const char *o = oldBuffer.constData();
    const char *n = newBuffer.constData();
    qsizetype same = 0;
    const qsizetype shorter = qMin(oldSize, newSize);
    while (same < shorter && o[same] == n[same])
        ++same;
    // The change starts at the start of the line where the first difference is.
    qsizetype from = same;
    while (from > 0 && o[from - 1] != '\n')
        --from;
    // The common end may not reach into the common start.
    qsizetype tail = 0;
    while (tail < shorter - same && o[oldSize - 1 - tail] == n[newSize - 1 - tail])
        ++tail;
    // It ends where a line of the common end starts.
    qsizetype oldTo = oldSize - tail;
    while (oldTo < oldSize && (oldTo == oldSize - tail || o[oldTo - 1] != '\n'))
        ++oldTo;
    if (tail == 0)
        oldTo = oldSize;
    qsizetype newTo = newSize - (oldSize - oldTo);
    // The line end that both sides share stays: the change then ends on its own last line.
    if (oldTo > from && newTo > from && oldTo < oldSize && o[oldTo - 1] == '\n') {
        --oldTo;
        --newTo;
    }
    return {from, oldTo, newTo};
}

} // namespace DocumentText
