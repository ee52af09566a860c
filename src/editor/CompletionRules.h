// The completion pop-up's rules on bytes: identifier characters, the prefix, the entry it selects.
#pragma once

#include <QByteArray>
#include <QStringList>

namespace CompletionRules {

// Letters, digits and "_" of ASCII, and every non-ASCII letter or digit.
bool isIdentifierChar(char32_t c);

// The prefix that ends a caret line's text: the identifier characters just left of the caret,
// with a "#" right before them (a directive such as "#inc"). The five end-of-token characters
// "()[].", everything at or below the space and any other character stop it.
QByteArray prefix(const QByteArray &textBeforeCaret);
qsizetype prefixLength(const QByteArray &textBeforeCaret);

// How many bytes left of the caret an accepted entry replaces: the identifier there, and the
// "#" before it only when the entry is itself a directive, so "#inc" with "include" keeps its "#".
qsizetype replacedLength(const QByteArray &textBeforeCaret, const QByteArray &entry);

// Length in bytes of the identifier characters at the end of text, and at the start of text.
qsizetype identifierTailLength(const QByteArray &text);
qsizetype identifierHeadLength(const QByteArray &text);

// The first entry that begins with the prefix, byte for byte and case-sensitively; -1 for none.
int firstMatch(const QStringList &items, const QByteArray &prefix);

} // namespace CompletionRules
