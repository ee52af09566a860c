// The HTML page of an exported source: styled runs of document bytes in, a standalone UTF-8 page out.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

namespace HtmlExport {

// A colour as 0xRRGGBB.
using Rgb = quint32;

// How a token looks: its colour and its font styles.
struct Look
{
    Rgb colour = 0x000000;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    bool operator==(const Look &) const = default;
};

// A piece of the document (raw bytes, line feeds included) drawn in one look; it views the
// caller's bytes, so a large document is not copied run by run.
struct Run
{
    QByteArrayView text;
    Look look;
};

struct Page
{
    QString title = QStringLiteral("File_export_html");
    Rgb background = 0xFFFFFF;
    Rgb text = 0x000000;
    QString fontFace = QStringLiteral("Courier New");
    int fontSize = 3;
};

// Adjacent runs of the same look are merged; text in the page's own look is written bare.
// HtmlPageWriter writes the same page in steps.
QByteArray page(const QList<Run> &runs, const Page &settings);

// "&", "<" and ">" as entities; every other byte unchanged.
QByteArray escaped(QByteArrayView text);
// The same, added to the end of out.
void appendEscaped(QByteArray &out, QByteArrayView text);

} // namespace HtmlExport
