// The main window's starter programs, snippets and code page conversions.
#include "ui/Unit1.h"

#include "common/SharedState.h"
#include "config/UserFiles.h"
#include "documents/CodePages.h"
#include "documents/FileIO.h"
#include "documents/Snippets.h"
#include "documents/StarterPrograms.h"
#include "editor/SynEdit.h"
#include "editor/SynEditLines.h"

#include <QScopeGuard>

namespace {

// Runs the edits of one command as a single undo step, even when one of them throws.
template <typename Edits> void asOneUndoStep(SynEdit *editor, Edits edits)
{
    editor->beginUndoAction();
    const auto end = qScopeGuard([editor] { editor->endUndoAction(); });
    edits();
}

// Puts block lines directly below line caretLine (from 1), so the caret and its line stay as they were.
void insertBelow(SynEditLines &lines, int caretLine, const QByteArrayList &block)
{
    // With no lines at all the caret's line 1 lies past the end: the block then starts the document.
    const int at = qMin(caretLine, lines.count());
    // One edit for the whole block: the editor's cost of an edit grows with its distance from
    // the start of the document, so a block near the end of a large file must not pay it per line.
    lines.insert(at, block.join('\n'));
}

// The snippets of the "Вставить" menu also append one empty line at the end of the document.
void insertSnippet(Snippets::Snippet snippet, SourceKind kind)
{
    // The header kind takes the C++ body line, so that the block's braces balance.
    const auto language = kind == SourceKind::C ? Snippets::Language::C : Snippets::Language::Cpp;
    SynEdit *editor = Form1->editor();
    SynEditLines &lines = editor->lines();
    const int caretLine = lines.caretLine();
    asOneUndoStep(editor, [&] {
        lines.append(QByteArray());
        insertBelow(lines, caretLine, Snippets::block(snippet, language));
    });
}

void replaceWithProgram(const QByteArrayList &program)
{
    SynEditLines &lines = Form1->editor()->lines();
    lines.clear();
    lines.append(program.join('\n'));
}

// Reads CurrentFile again and shows its bytes read in the given code page. Each run starts again
// from the file on disk, so running it twice, or the other page after it, gives the same text.
// The file is read before the editor changes, so a failure leaves the text as it was; the new
// text then goes in as one edit that undo takes back, with its changed lines marked, and the
// document counts as changed until it is saved. Converting the bytes before they are split
// into lines gives the same lines as converting the loaded text, since the pages keep every
// byte below 0x80, line ends included.
void convertCurrentFile(CodePages::CodePage page)
{
    const QByteArray converted = CodePages::toUtf8(FileIO::readFile(CurrentFile), page);
    Form1->editor()->lines().replaceText(converted);
    // The editor holds that file's own text now, which a save may write back without asking.
    Form1->setDocumentNameConfirmed(true);
}

} // namespace

void TForm1::InsertCTemplate() { replaceWithProgram(StarterPrograms::cProgram()); }

void TForm1::InsertCppTemplate() { replaceWithProgram(StarterPrograms::cppProgram()); }

void TForm1::SpeedButton5Click()
{
    switch (sourceKind()) {
    case SourceKind::C:
        InsertCTemplate();
        break;
    case SourceKind::Cpp:
        InsertCppTemplate();
        break;
    case SourceKind::Header:
        return;
    }
    // The document keeps its name, but the file of that name holds the pupil's own program:
    // the first save shows the save dialog with the name filled in, where replacing it is a choice.
    if (!CurrentFile.isEmpty())
        setDocumentNameConfirmed(false);
}

void TForm1::SpeedButton10Click()
{
    QString path = UserFiles::readPath(UserFiles::File::FirstCpp);
    if (!FileIO::fileExists(path)) {
        // The program folder in a copy of the pupil's own, else the pupil's data folder.
        path = UserFiles::writePath(UserFiles::File::FirstCpp);
        FileIO::changeDirectory(path.left(path.lastIndexOf(QLatin1Char('/')) + 1));
        // The full name is the same file as "first.cpp" in the new working directory, and it tells
        // the pupil where the file is when the write fails.
        // Created, never replaced: a first.cpp that appeared meanwhile is left as it is.
        FileIO::createFile(path, StarterPrograms::fileBytes(StarterPrograms::cppProgram()));
    }
    // A pupil's saved edits live in this file: it is only ever loaded, never written here. It is
    // read before the editor changes, so a failure leaves the document as it was.
    QByteArray bytes = FileIO::readFile(path);
    SynEditLines &lines = editor()->lines();
    lines.clear();
    lines.setText(std::move(bytes));
    CurrentFile = path;
    setDocumentNameConfirmed(true);
}

void TForm1::MenuItem48Click() { insertSnippet(Snippets::Snippet::IncludeIostream, sourceKind()); }
void TForm1::MenuItem49Click() { insertSnippet(Snippets::Snippet::IncludeStdio, sourceKind()); }
void TForm1::MenuItem50Click() { insertSnippet(Snippets::Snippet::UsingNamespaceStd, sourceKind()); }
void TForm1::MenuItem51Click() { insertSnippet(Snippets::Snippet::Main, sourceKind()); }
void TForm1::MenuItem52Click() { insertSnippet(Snippets::Snippet::If, sourceKind()); }
void TForm1::MenuItem53Click() { insertSnippet(Snippets::Snippet::IfElse, sourceKind()); }
void TForm1::MenuItem54Click() { insertSnippet(Snippets::Snippet::For, sourceKind()); }
void TForm1::MenuItem55Click() { insertSnippet(Snippets::Snippet::While, sourceKind()); }
void TForm1::MenuItem56Click() { insertSnippet(Snippets::Snippet::DoWhile, sourceKind()); }
void TForm1::MenuItem57Click() { insertSnippet(Snippets::Snippet::Array, sourceKind()); }

void TForm1::MenuItem12Click() { Stop(); }

// Unlike the snippets, it appends no empty line, and the header kind inserts nothing.
void TForm1::Stop()
{
    const SourceKind kind = sourceKind();
    if (kind == SourceKind::Header)
        return;
    const auto language = kind == SourceKind::C ? Snippets::Language::C : Snippets::Language::Cpp;
    SynEditLines &lines = editor()->lines();
    insertBelow(lines, lines.caretLine(), Snippets::keepWindowOpen(language));
}

void TForm1::Button4Click() { convertCurrentFile(CodePages::CodePage::Cp866); }

void TForm1::Button1Click() { convertCurrentFile(CodePages::CodePage::Cp1251); }
