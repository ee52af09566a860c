// Bracket highlight: the bracket beside the caret and its match drawn bold, looked for within a reach.
#pragma once

#include <QObject>
#include <utility>

class QsciScintilla;

class SynBracketHighlight : public QObject
{
    Q_OBJECT
public:
    // How far from a bracket its match is looked for, so a huge file costs no more than a small one.
    static constexpr long kReach = 200000;

    explicit SynBracketHighlight(QsciScintilla *editor);

    // The positions drawn bold, or {-1, -1}.
    std::pair<long, long> pair() const { return m_pair; }
    // Finds the pair at the caret and draws it.
    void update();

    // The match of the bracket at pos within the reach, or -1; the document must be styled there.
    static long match(QsciScintilla *editor, long pos);

private:
    void takeLooksOf(int style);

    QsciScintilla *m_editor;
    std::pair<long, long> m_pair{-1, -1};
    // The style whose looks the highlight wears now; -1 before the first pair.
    int m_looksOf = -1;
};
