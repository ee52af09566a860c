// The ready-made pieces of C and C++ that the "Вставить" menu and the pop-up menu put into a document.
#pragma once

#include <QByteArrayList>

namespace Snippets {

// The blocks of the "Вставить" menu, in menu order.
enum class Snippet {
    IncludeIostream,
    IncludeStdio,
    UsingNamespaceStd,
    Main,
    If,
    IfElse,
    For,
    While,
    DoWhile,
    Array
};

// Which variant a body line takes: a printf line for C, a cout line for C++.
enum class Language { C, Cpp };

// The block's lines, top to bottom.
QByteArrayList block(Snippet snippet, Language language);

// The three lines that keep the program's terminal window open until the user answers.
QByteArrayList keepWindowOpen(Language language);

} // namespace Snippets
