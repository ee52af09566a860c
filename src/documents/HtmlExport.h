// The HTML page of an exported source: styled runs of document bytes in, a standalone UTF-8 page out.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QColor>
#include <QList>
#include <QString>

namespace HtmlExport {

// How a token looks: its colour and its font styles.
struct Look
{
    QColor colour = Qt::black;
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
    QColor background = Qt::white;
    QColor text = Qt::black;
    QString fontFace = QStringLiteral("Courier New");
    int fontSize = 3;
};

// Adjacent runs of the same look are merged; text in the page's own look is written bare.
QByteArray page(const QList<Run> &runs, const Page &settings);

// "&", "<" and ">" as entities; every other byte unchanged.
QByteArray escaped(QByteArrayView text);

} // namespace HtmlExport
