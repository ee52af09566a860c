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

} // namespace DocumentText
