// The main window's editing commands, font size and HTML export.
#include "ui/Unit1.h"

#include "app/ErrorReport.h"
#include "common/TavoError.h"
#include "documents/FileIO.h"
#include "documents/HtmlExport.h"
#include "documents/HtmlPageWriter.h"
#include "editor/SynCppSyn.h"
#include "editor/SynEdit.h"
#include "editor/SynEditLines.h"
#include "ui/CommandLock.h"
#include "ui/ExportProgress.h"
#include "ui/FileDialogs.h"

#include <QApplication>
#include <array>

void TForm1::MenuItem1Click()
{
    editor()->undo();
}

void TForm1::MenuItem2Click()
{
    editor()->redo();
}

void TForm1::MenuItem3Click()
{
    editor()->cut();
}

void TForm1::MenuItem4Click()
{
    editor()->copy();
}

void TForm1::MenuItem5Click()
{
    editor()->paste();
}

// Scintilla's delete would take the character right of the caret when nothing is selected.
void TForm1::MenuItem34Click()
{
    if (editor()->hasSelectedText())
        editor()->removeSelectedText();
}

void TForm1::MenuItem6Click()
{
    editor()->selectAll();
}

void TForm1::Button2Click()
{
    editor()->setFontSize(editor()->fontSize() + 1);
}

void TForm1::Button3Click()
{
    editor()->setFontSize(editor()->fontSize() - 1);
}

namespace {

// The part of the document styled, read and written in one step of the export: a few
// milliseconds, so that the window answers between steps as it does while typing.
constexpr long kExportChunk = 256 * 1024;

// The looks of the style numbers, once per export.
using Looks = std::array<HtmlExport::Look, 256>;

Looks looksOfStyles()
{
    Looks looks;
    for (int style = 0; style < 256; ++style)
        looks[style] = SynCppSyn::lookOf(uchar(style));
    return looks;
}

// Gives the writer the text cut into runs of one look each; the writer joins runs of the same
// look across steps. Styles that look alike (plain identifiers, operators, blanks) form one run.
void appendRuns(HtmlPageWriter &page, const QByteArray &text, const QByteArray &styles, const Looks &looks)
{
    qsizetype start = 0;
    for (qsizetype i = 1; i <= text.size(); ++i) {
        const HtmlExport::Look &look = looks[uchar(styles[start])];
        if (i < text.size() && (styles[i] == styles[i - 1] || looks[uchar(styles[i])] == look))
            continue;
        page.append(QByteArrayView(text).sliced(start, i - start), look);
        start = i;
    }
}

} // namespace

// The name is asked for first and the page goes to the file as it is made, step by step: a large
// source is never held twice, and the window goes on meanwhile. The file gets its new content
// only when the page is whole; a cancel or a failure leaves the old one.
void TForm1::MenuItem44Click()
{
    SynEdit *edit = editor();
    if (edit->lines().isEmpty())
        return;
    const std::optional<QString> target = m_dialogs->saveHtml();
    if (!target)
        return;
    // A failure reaches the pupil as the command's own message, through its guard.
    FileIO::StagedWrite file(*target);
    CommandLock lock(*this, QStringLiteral("Экспорт в html…"), statusText());
    // Made after the lock, so that its cancel button is not among the commands the lock disables.
    ExportProgress progress(this);

    HtmlExport::Page settings;
    // The page wears the colour of the desktop's text areas, as the editor's own background does.
    settings.background = QApplication::palette().color(QPalette::Base).rgb() & 0xFFFFFF;
    HtmlPageWriter page(settings);
    const Looks looks = looksOfStyles();
    // The editor is read-only under the lock: the length read here holds to the end.
    const long length = edit->SendScintilla(SynEdit::SCI_GETLENGTH);
    QByteArray text, styles;
    for (long from = 0; from < length; from += kExportChunk) {
        const long to = qMin(length, from + kExportChunk);
        edit->styledRange(from, to, &text, &styles);
        appendRuns(page, text, styles, looks);
        file.append(page.take());
        if (!progress.step(to, length) || lock.closed())
            return;
    }
    // The file holds every line followed by a line feed, as a save writes it.
    page.append("\n", HtmlExport::Look{});
    page.finish();
    file.append(page.take());
    file.commit();
}
