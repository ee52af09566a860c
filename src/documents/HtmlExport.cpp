// Builds the exported HTML page from styled runs.
#include "documents/HtmlExport.h"

#include "documents/HtmlPageWriter.h"

namespace HtmlExport {

void appendEscaped(QByteArray &out, QByteArrayView text)
{
    // Stretches without a special byte go in whole: most of a source has none.
    const char *const end = text.data() + text.size();
    const char *from = text.data();
    for (const char *p = from; p != end; ++p) {
        const char *entity = nullptr;
        switch (*p) {
        case '&':
            entity = "&amp;";
            break;
        case '<':
            entity = "&lt;";
            break;
        case '>':
            entity = "&gt;";
            break;
        default:
            continue;
        }
        out.append(from, p - from);
        out += entity;
        from = p + 1;
    }
    out.append(from, end - from);
}

QByteArray escaped(QByteArrayView text)
{
    QByteArray out;
    out.reserve(text.size() + text.size() / 16);
    appendEscaped(out, text);
    return out;
}

QByteArray page(const QList<Run> &runs, const Page &settings)
{
    qsizetype textBytes = 0;
    for (const Run &run : runs)
        textBytes += run.text.size();
    HtmlPageWriter writer(settings);
    // One buffer for the whole page: a large source is never copied from part to part.
    writer.reserve(textBytes + textBytes / 8 + runs.size() * 48 + 1024);
    for (const Run &run : runs)
        writer.append(run.text, run.look);
    writer.finish();
    return writer.take();
}

} // namespace HtmlExport
