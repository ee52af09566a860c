// The snippet blocks as tables: one row per line, with a second text where C++ differs from C.
#include "documents/Snippets.h"

#include <span>

namespace Snippets {
namespace {

struct Line
{
    const char *c;
    const char *cpp = nullptr; // the C++ text of a body line; null where both kinds agree
};
using Block = std::span<const Line>;

// One row per line, so that each table reads like the inserted text.
// clang-format off
const Line kIncludeIostream[] = {
    {"#include <iostream>"},
};

const Line kIncludeStdio[] = {
    {"#include <stdio.h>"},
};

const Line kUsingNamespaceStd[] = {
    {"using namespace std;"},
};

// The third line is two spaces, where the pupil starts typing.
const Line kMain[] = {
    {"int main()"},
    {"  {"},
    {"  "},
    {"  }"},
};

const Line kIf[] = {
    {"  int a;"},
    {"  if(a == 8)"},
    {"  {"},
    {"    printf(\"a == 8\");", "    cout << \"a == 8\";"},
    {"  }"},
};

const Line kIfElse[] = {
    {"  int a;"},
    {"  if(a == 8)"},
    {"  {"},
    {"    printf(\"a == 8\");", "    cout << \"a == 8\";"},
    {"  }"},
    {"  else"},
    {"  {"},
    {"    printf(\"a == 21\");", "    cout << \"a == 21\";"},
    {"  }"},
};

const Line kFor[] = {
    {"  for (int i = 0; i < 15; i++)"},
    {"  {"},
    {"    printf(\"%d\", i);", "    cout << i;"},
    {"  }"},
};

const Line kWhile[] = {
    {"  int i = 1;"},
    {"  while(i < 10)"},
    {"  {"},
    {"    printf(\"%d\", i);", "    cout << i;"},
    {"    i++;"},
    {"  }"},
};

const Line kDoWhile[] = {
    {"  int i = 1;"},
    {"  do"},
    {"  {"},
    {"    printf(\"%d\", i);", "    cout << i;"},
    {"    i++;"},
    {"  } while(i < 10);"},
};

// The line ends in one space after the semicolon.
const Line kArray[] = {
    {"  int numbers[4] {1, 2, 3, 4}; "},
};

const Line kKeepWindowOpen[] = {
    {"    //остановка закрытия окна"},
    {"    char ch;"},
    {"    scanf(\"%s\",&ch);", "    cin >> ch;"},
};
// clang-format on

QByteArrayList linesOf(Block block, Language language)
{
    QByteArrayList lines;
    lines.reserve(qsizetype(block.size()));
    for (const Line &line : block)
        lines << QByteArray(language == Language::Cpp && line.cpp ? line.cpp : line.c);
    return lines;
}

Block blockOf(Snippet snippet)
{
    switch (snippet) {
    case Snippet::IncludeIostream:
        return kIncludeIostream;
    case Snippet::IncludeStdio:
        return kIncludeStdio;
    case Snippet::UsingNamespaceStd:
        return kUsingNamespaceStd;
    case Snippet::Main:
        return kMain;
    case Snippet::If:
        return kIf;
    case Snippet::IfElse:
        return kIfElse;
    case Snippet::For:
        return kFor;
    case Snippet::While:
        return kWhile;
    case Snippet::DoWhile:
        return kDoWhile;
    case Snippet::Array:
        break;
    }
    return kArray;
}

} // namespace

QByteArrayList block(Snippet snippet, Language language)
{
    return linesOf(blockOf(snippet), language);
}

QByteArrayList keepWindowOpen(Language language)
{
    return linesOf(kKeepWindowOpen, language);
}

} // namespace Snippets
