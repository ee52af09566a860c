// Builds the exported HTML page from styled runs.
#include "documents/HtmlExport.h"

namespace HtmlExport {
namespace {

QByteArray hex(const QColor &c)
{
    return c.name(QColor::HexRgb).toUpper().toLatin1();
}

QByteArray spanStyle(const Look &look)
{
    QByteArray style = "color: " + hex(look.colour) + ";";
    if (look.bold)
        style += " font-weight: bold;";
    if (look.italic)
        style += " font-style: italic;";
    if (look.underline || look.strikeOut) {
        style += " text-decoration:";
        if (look.underline)
            style += " underline";
        if (look.strikeOut)
            style += " line-through";
        style += ";";
    }
    return style;
}

void appendEscaped(QByteArray &out, QByteArrayView text)
{
    for (const char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        default:
            out += c;
        }
    }
}

} // namespace

QByteArray escaped(QByteArrayView text)
{
    QByteArray out;
    out.reserve(text.size() + text.size() / 16);
    appendEscaped(out, text);
    return out;
}

QByteArray page(const QList<Run> &runs, const Page &settings)
{
    const Look plain{settings.text};
    QByteArray body;
    // Runs are merged first so that one token split by the caller still gives one span.
    qsizetype i = 0;
    while (i < runs.size()) {
        const Look look = runs[i].look;
        qsizetype end = i;
        qsizetype bytes = 0;
        for (; end < runs.size() && runs[end].look == look; ++end)
            bytes += runs[end].text.size();
        if (bytes > 0) {
            if (look != plain)
                body += "<span style=\"" + spanStyle(look) + "\">";
            for (; i < end; ++i)
                appendEscaped(body, runs[i].text);
            if (look != plain)
                body += "</span>";
        }
        i = end;
    }
    const QByteArray title = escaped(settings.title.toUtf8());
    return "<!DOCTYPE html>\n"
           "<html>\n"
           "<head>\n"
           "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\">\n"
           "<title>" +
           title +
           "</title>\n"
           "</head>\n"
           "<body text=\"" +
           hex(settings.text) + "\" bgcolor=\"" + hex(settings.background) +
           "\""
           " style=\"color: " +
           hex(settings.text) + "; background-color: " + hex(settings.background) +
           ";\">\n"
           "<pre><font face=\"" +
           escaped(settings.fontFace.toUtf8()) + "\" size=\"" + QByteArray::number(settings.fontSize) +
           "\">" + body +
           "</font></pre>\n"
           "</body>\n"
           "</html>\n";
}

} // namespace HtmlExport
