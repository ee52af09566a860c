// Writes the exported HTML page in steps: the head, spans of styled text, the end.
#include "documents/HtmlPageWriter.h"

namespace {

// Masks to 24 bits and zero-pads to six upper-case digits: 0xFF gives "#0000FF", and 0x1FF0000
// gives "#FF0000".
QByteArray hex(HtmlExport::Rgb c)
{
    return "#" + QByteArray::number(c & 0xFFFFFF, 16).rightJustified(6, '0').toUpper();
}

QByteArray spanStyle(const HtmlExport::Look &look)
{
    QByteArray style = "color: " + hex(look.colour) + ";";
    if (look.bold)
        style += " font-weight: bold;";
    if (look.italic)
        style += " font-style: italic;";
    // Underline and strike-out share one text-decoration declaration, since a second declaration
    // of the same property would override the first.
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

} // namespace

// Writes the head up to the opening font tag inside pre, so a take() right away returns it; the
// colours go in both as legacy attributes and as inline style.
HtmlPageWriter::HtmlPageWriter(const HtmlExport::Page &settings) : m_plain{settings.text}
{
    m_out += "<!DOCTYPE html>\n"
             "<html>\n"
             "<head>\n"
             "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\">\n"
             "<title>";
    HtmlExport::appendEscaped(m_out, settings.title.toUtf8());
    m_out += "</title>\n"
             "</head>\n"
             "<body text=\"" +
             hex(settings.text) + "\" bgcolor=\"" + hex(settings.background) +
             "\""
             " style=\"color: " +
             hex(settings.text) + "; background-color: " + hex(settings.background) +
             ";\">\n"
             "<pre><font face=\"";
    HtmlExport::appendEscaped(m_out, settings.fontFace.toUtf8());
    m_out += "\" size=\"" + QByteArray::number(settings.fontSize) + "\">";
}

void HtmlPageWriter::append(QByteArrayView text, const HtmlExport::Look &look)
{
    Q_ASSERT(!m_finished);
    // The first append, or any change of look, ends the previous span, even with empty text.
    if (!m_hasLook || look != m_look) {
        closeSpan();
        m_look = look;
        m_hasLook = true;
    }
    // Empty text opens nothing, so no empty span pair is written.
    if (text.isEmpty())
        return;
    if (!m_spanOpen) {
        // Text in the page's own look stands bare; the flag then only marks the look as begun.
        if (look != m_plain)
            m_out += spanOpening(look);
        m_spanOpen = true;
    }
    HtmlExport::appendEscaped(m_out, text);
}

void HtmlPageWriter::finish()
{
    if (m_finished)
        return;
    // The span closes before font and pre so the tags nest; the m_finished guard makes a second
    // finish() write nothing.
    closeSpan();
    m_out += "</font></pre>\n"
             "</body>\n"
             "</html>\n";
    m_finished = true;
}

QByteArray HtmlPageWriter::take()
{
    QByteArray out;
    out.swap(m_out);
    // The next step's page is about as large as this one's: one allocation instead of many.
    if (!m_finished)
        m_out.reserve(out.size());
    return out;
}

const QByteArray &HtmlPageWriter::spanOpening(const HtmlExport::Look &look)
{
    // A linear search is enough for the few looks a source has; a new look's tag is built once and
    // cached.
    for (const auto &[known, opening] : m_openings)
        if (known == look)
            return opening;
    m_openings.append({look, "<span style=\"" + spanStyle(look) + "\">"});
    return m_openings.last().second;
}

void HtmlPageWriter::closeSpan()
{
    // Plain-look text was written without a tag, so there is nothing to close.
    if (m_spanOpen && m_look != m_plain)
        m_out += "</span>";
    m_spanOpen = false;
}
