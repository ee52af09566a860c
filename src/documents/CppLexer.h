// The C/C++ highlighter's scanner: bytes in, one token class per byte and fold levels per line out.
#pragma once

#include <QByteArrayView>
#include <QtGlobal>

#include <cstring>

namespace CppLexer {

// The token classes, as style numbers of the editor and the export.
enum Style : char { Plain = 0, Comment = 1, Preprocessor = 2, Keyword = 3, Number = 4, String = 5 };
constexpr int kStyleCount = 6;

// Fold levels as the editor stores them: the level at the line's start, the level after it in
// the upper half, and flags for a line that opens a block and for a blank line.
constexpr int kLevelBase = 0x400;
constexpr int kLevelNumberMask = 0x0FFF;
constexpr int kLevelWhite = 0x1000;
constexpr int kLevelHeader = 0x2000;

// What the scanner carries from one line to the next: a construct that goes on (a block comment,
// a string or directive continued with a backslash, a raw string and its delimiter) and the
// fold level. Two lines with equal states style the same from there on.
struct State
{
    enum Mode : quint8 {
        Code,
        BlockComment,
        LineComment,
        StringLiteral,
        CharLiteral,
        RawString,
        Directive,
        DirectiveComment,
    };
    quint8 mode = Code;
    quint8 delimiterLength = 0;
    char delimiter[16] = {};
    qint32 level = kLevelBase;

    friend bool operator==(const State &a, const State &b)
    {
        return a.mode == b.mode && a.level == b.level && a.delimiterLength == b.delimiterLength &&
               std::memcmp(a.delimiter, b.delimiter, a.delimiterLength) == 0;
    }
};

// Scans text, which starts at a line start in state. styles, when given, receives one style per
// byte of text; levels, when given, one fold level word for every line that ends in text (at its
// line feed) and, when last is true, for the line that text ends in. Returns the state after text.
State lex(QByteArrayView text, State state, char *styles, int *levels, bool last = false);

// The number of level words lex gives for text.
qsizetype lineCount(QByteArrayView text, bool last);

// A reserved word of the highlighter.
bool isKeyword(QByteArrayView word);

} // namespace CppLexer
