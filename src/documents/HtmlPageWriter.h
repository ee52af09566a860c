// The exported HTML page written piece by piece: head, styled text in any number of steps, end.
#pragma once

#include "documents/HtmlExport.h"

#include <utility>

// Gives byte for byte the page that HtmlExport::page gives for the same runs, however the
// runs are cut into appends: a look may go on from one append to the next.
class HtmlPageWriter
{
public:
    // The page's head is ready to take at once.
    explicit HtmlPageWriter(const HtmlExport::Page &settings);

    // Text in one look; adjacent text of the same look stays in one span.
    void append(QByteArrayView text, const HtmlExport::Look &look);
    // Closes the last span and the page.
    void finish();

    // The page's bytes written since the last take; the writer keeps none of them.
    QByteArray take();
    qsizetype pending() const { return m_out.size(); }
    void reserve(qsizetype bytes) { m_out.reserve(bytes); }

private:
    void closeSpan();
    const QByteArray &spanOpening(const HtmlExport::Look &look);

    HtmlExport::Look m_plain;
    QByteArray m_out;
    // The opening tag of every look met so far: a source has only a handful of looks.
    QList<std::pair<HtmlExport::Look, QByteArray>> m_openings;
    HtmlExport::Look m_look;
    // A look is current once any text was appended, even an empty one: an empty append of another
    // look ends the span of the look before it, as it does in a run list.
    bool m_hasLook = false;
    bool m_spanOpen = false;
    bool m_finished = false;
};
