// The scanner's state at line starts spread through the document, so that styling any line
// scans a short way instead of from the top, and an edit is rescanned only until it stops mattering.
#pragma once

#include "documents/CppLexer.h"

#include <QList>

#include <functional>

class LexCheckpoints
{
public:
    // The document's bytes from `from` to `to`.
    using Text = std::function<QByteArrayView(qsizetype from, qsizetype to)>;

    explicit LexCheckpoints(qsizetype spacing = 64 * 1024);

    // The scanner's state at the line start pos of a document of length bytes. Scans from the
    // nearest sound checkpoint before pos; checkpoints an edit left in doubt are checked on the way,
    // and once one agrees, the scan leaps to the last one before pos that the edit cannot reach.
    CppLexer::State stateAt(qsizetype pos, qsizetype length, const Text &text);

    // A state found at the line start pos by a scan of the caller's own; kept when it extends
    // the sound checkpoints.
    void note(qsizetype pos, const CppLexer::State &state);

    // Bytes from pos on changed: inserted bytes came in, then removed bytes went.
    void edited(qsizetype pos, qsizetype inserted, qsizetype removed);

    void clear();

    // Bytes scanned by the last stateAt.
    qsizetype lastScanned() const { return m_scanned; }
    qsizetype count() const { return m_points.size(); }

private:
    struct Point
    {
        qsizetype pos;
        CppLexer::State state;
    };
    qsizetype lastAtOrBefore(qsizetype pos) const;
    qsizetype firstAfter(qsizetype pos) const;
    // After the scan reached point k with state: trusts it, and what follows while no edit intervenes.
    void confirm(qsizetype k, const CppLexer::State &state);

    qsizetype m_spacing;
    QList<Point> m_points;     // sorted by position; the first is the document's start
    qsizetype m_sound = 1;     // the leading points known to be right
    QList<qsizetype> m_edits;  // where edits happened that later points have not been checked against
    qsizetype m_scanned = 0;
};
