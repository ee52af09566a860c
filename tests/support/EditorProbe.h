// Writes and reads an editor's text with its caret "|" and selection anchor "^" marked in it.
#pragma once

#include "editor/SynEdit.h"
#include "editor/SynEditLines.h"

#include <QByteArray>
#include <QKeySequence>
#include <QRegularExpression>
#include <QTest>
#include <memory>

namespace EditorProbe {

using S = QsciScintillaBase;

// A bare editor in a window of its own, shown at 600 x 400; the caller checks that it is exposed
// (QTest::qWaitForWindowExposed) before typing into it.
inline std::unique_ptr<SynEdit> shownEditor()
{
    auto editor = std::make_unique<SynEdit>();
    editor->resize(600, 400);
    editor->show();
    return editor;
}

// "ab|c": the text "abc" with the caret after "b"; "^ab|c" also selects "ab".
inline void set(SynEdit *e, QByteArray marked)
{
    const qsizetype caret = marked.indexOf('|');
    marked.remove(caret, 1);
    qsizetype anchor = marked.indexOf('^');
    if (anchor >= 0)
        marked.remove(anchor, 1);
    long c = long(caret);
    if (anchor >= 0 && anchor < caret)
        --c;
    e->lines().setText(marked + "\n");
    e->SendScintilla(S::SCI_SETSEL, anchor >= 0 ? long(anchor) : c, c);
    e->SendScintilla(S::SCI_CHOOSECARETX);
}

inline QByteArray get(SynEdit *e)
{
    const long length = e->SendScintilla(S::SCI_GETLENGTH);
    QByteArray text = e->bytesBetween(0, length);
    const long caret = e->SendScintilla(S::SCI_GETCURRENTPOS);
    const long anchor = e->SendScintilla(S::SCI_GETANCHOR);
    if (anchor != caret && anchor > caret)
        text.insert(anchor, '^');
    text.insert(caret, '|');
    if (anchor != caret && anchor < caret)
        text.insert(anchor, '^');
    return text;
}

// Plays "Ctrl+Shift+Left Insert 'x y'": key names as QKeySequence reads them, text in quotes.
inline void play(QWidget *w, const QString &script)
{
    static const QRegularExpression token(QStringLiteral("'[^']*'|\\S+"));
    for (const QRegularExpressionMatch &m : token.globalMatch(script)) {
        const QString part = m.captured();
        if (part.startsWith(QLatin1Char('\''))) {
            for (const QChar ch : part.mid(1, part.size() - 2))
                QTest::keyClick(w, ch.toLatin1());
            continue;
        }
        const QKeyCombination keys = QKeySequence::fromString(part)[0];
        QTest::keyClick(w, keys.key(), keys.keyboardModifiers());
    }
}

} // namespace EditorProbe
