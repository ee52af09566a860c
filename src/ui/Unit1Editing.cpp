// The main window's editing commands, font size and HTML export.
#include "ui/Unit1.h"

#include "app/ErrorReport.h"
#include "common/TavoError.h"
#include "documents/FileIO.h"
#include "documents/HtmlExport.h"
#include "editor/SynCppSyn.h"
#include "editor/SynEdit.h"
#include "editor/SynEditLines.h"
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

// The document cut into runs of one look each, viewing text. Styles that look alike (plain
// identifiers, operators, blanks) form one run, which keeps the list short on large files.
QList<HtmlExport::Run> styledRuns(SynEdit *editor, QByteArray &text)
{
    QByteArray styles;
    text = editor->styledText(&styles);
    std::array<HtmlExport::Look, 256> looks;
    for (int style = 0; style < 256; ++style)
        looks[style] = SynCppSyn::lookOf(uchar(style));
    QList<HtmlExport::Run> runs;
    qsizetype start = 0;
    for (qsizetype i = 1; i <= text.size(); ++i) {
        const HtmlExport::Look &look = looks[uchar(styles[start])];
        if (i < text.size() && looks[uchar(styles[i])] == look)
            continue;
        runs.append({QByteArrayView(text).sliced(start, i - start), look});
        start = i;
    }
    return runs;
}

} // namespace

void TForm1::MenuItem44Click()
{
    SynEditLines &lines = editor()->lines();
    if (lines.isEmpty())
        return;
    QByteArray text;
    QList<HtmlExport::Run> runs = styledRuns(editor(), text);
    // The file holds every line followed by a line feed, as a save writes it.
    runs.append({QByteArrayView("\n"), HtmlExport::Look{}});
    HtmlExport::Page settings;
    // The page wears the colour of the desktop's text areas, as the editor's own background does.
    settings.background = QApplication::palette().color(QPalette::Base).rgb() & 0xFFFFFF;
    const QByteArray html = HtmlExport::page(runs, settings);
    const std::optional<QString> target = m_dialogs->saveHtml();
    if (!target)
        return;
    // A failure reaches the pupil as the command's own message, through its guard.
    FileIO::writeFile(*target, html);
}
