// Builds the exported HTML page from styled runs.
#include "documents/HtmlExport.h"

namespace HtmlExport {
namespace {

QByteArray hex(Rgb c)
{
    return "#" + QByteArray::number(c & 0xFFFFFF, 16).rightJustified(6, '0').toUpper();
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
    qsizetype textBytes = 0;
    for (const Run &run : runs)
        textBytes += run.text.size();
    QByteArray out;
    // One buffer for the whole page: a large source is never copied from part to part.
    out.reserve(textBytes + textBytes / 8 + runs.size() * 48 + 1024);
    out += "<!DOCTYPE html>\n"
           "<html>\n"
           "<head>\n"
           "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\">\n"
           "<title>";
    appendEscaped(out, settings.title.toUtf8());
    out += "</title>\n"
           "</head>\n"
           "<body text=\"" + hex(settings.text) + "\" bgcolor=\"" + hex(settings.background) + "\""
           " style=\"color: " + hex(settings.text) + "; background-color: " + hex(settings.background) +
           ";\">\n"
           "<pre><font face=\"";
    appendEscaped(out, settings.fontFace.toUtf8());
    out += "\" size=\"" + QByteArray::number(settings.fontSize) + "\">";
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
                out += "<span style=\"" + spanStyle(look) + "\">";
            for (; i < end; ++i)
                appendEscaped(out, runs[i].text);
            if (look != plain)
                out += "</span>";
        }
        i = end;
    }
    out += "</font></pre>\n"
           "</body>\n"
           "</html>\n";
    return out;
}

} // namespace HtmlExport
