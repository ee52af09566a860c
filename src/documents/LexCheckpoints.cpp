// Checkpoints of the scanner's state: found on the way, moved with edits, checked again lazily.
#include "documents/LexCheckpoints.h"

#include <algorithm>

namespace {
// Past this many unchecked edits, the checkpoints after the first are dropped instead.
constexpr qsizetype kMaxEdits = 64;
} // namespace

LexCheckpoints::LexCheckpoints(qsizetype spacing) : m_spacing(spacing)
{
    clear();
}

void LexCheckpoints::clear()
{
    m_points = {Point{0, CppLexer::State{}}};
    m_sound = 1;
    m_edits.clear();
}

qsizetype LexCheckpoints::lastAtOrBefore(qsizetype pos) const
{
    const auto it = std::upper_bound(m_points.begin(), m_points.end(), pos,
                                     [](qsizetype p, const Point &point) { return p < point.pos; });
    return qsizetype(it - m_points.begin()) - 1;
}

qsizetype LexCheckpoints::firstAfter(qsizetype pos) const
{
    return lastAtOrBefore(pos) + 1;
}

void LexCheckpoints::confirm(qsizetype k, const CppLexer::State &state)
{
    // Every edit before this point has been scanned over now.
    while (!m_edits.isEmpty() && m_edits.first() < m_points[k].pos)
        m_edits.removeFirst();
    if (state == m_points[k].state) {
        // The text from here to the next edit is as it was when the points were found.
        m_sound = std::max(k + 1, m_edits.isEmpty() ? m_points.size() : firstAfter(m_edits.first()));
    } else {
        // The change goes on past this point: to the points after it, it is an edit made here.
        m_points[k].state = state;
        m_sound = k + 1;
        m_edits.prepend(m_points[k].pos);
    }
}

CppLexer::State LexCheckpoints::stateAt(qsizetype pos, qsizetype length, const Text &text)
{
    m_scanned = 0;
    qsizetype k = std::min(lastAtOrBefore(pos), m_sound - 1);
    CppLexer::State state = m_points[k].state;
    qsizetype at = m_points[k].pos;
    while (at < pos) {
        const bool toPoint = k + 1 < m_points.size() && m_points[k + 1].pos <= pos;
        qsizetype stop = pos;
        if (toPoint) {
            stop = m_points[k + 1].pos;
        } else if (at + m_spacing < pos) {
            // Past the known points: the first line start after one spacing becomes a new point.
            for (qsizetype from = at + m_spacing; from < pos; from += 4096) {
                const qsizetype nl = text(from, std::min(pos, from + 4096)).indexOf('\n');
                if (nl >= 0) {
                    stop = std::min(pos, from + nl + 1);
                    break;
                }
            }
        }
        state = CppLexer::lex(text(at, stop), state, nullptr, nullptr);
        m_scanned += stop - at;
        at = stop;
        if (toPoint) {
            ++k;
            if (k >= m_sound)
                confirm(k, state);
            // Sound points further on need no scan up to them.
            const qsizetype leap = std::min(lastAtOrBefore(pos), m_sound - 1);
            if (leap > k) {
                k = leap;
                state = m_points[k].state;
                at = m_points[k].pos;
            }
        } else if (k == m_points.size() - 1 && m_sound == m_points.size() && at < length &&
                   at - m_points[k].pos >= m_spacing) {
            m_points.append({at, state});
            ++k;
            ++m_sound;
        }
    }
    return state;
}

void LexCheckpoints::note(qsizetype pos, const CppLexer::State &state)
{
    if (m_sound == m_points.size() && pos - m_points.last().pos >= m_spacing) {
        m_points.append({pos, state});
        ++m_sound;
    }
}

void LexCheckpoints::edited(qsizetype pos, qsizetype inserted, qsizetype removed)
{
    const qsizetype delta = inserted - removed;
    // A point's state depends only on the text before it: those up to pos stay as they are.
    const qsizetype first = firstAfter(pos);
    qsizetype keep = first;
    for (qsizetype i = first; i < m_points.size(); ++i) {
        if (m_points[i].pos <= pos + removed)
            continue; // its line start went with the removed text
        m_points[keep] = m_points[i];
        m_points[keep].pos += delta;
        ++keep;
    }
    m_points.resize(keep);
    m_sound = std::min(m_sound, first);
    for (qsizetype &e : m_edits)
        if (e > pos)
            e = e <= pos + removed ? pos : e + delta;
    if (first < m_points.size())
        m_edits.insert(std::lower_bound(m_edits.begin(), m_edits.end(), pos), pos);
    m_edits.erase(std::unique(m_edits.begin(), m_edits.end()), m_edits.end());
    if (m_edits.size() > kMaxEdits) {
        m_points.resize(firstAfter(m_edits.first()));
        m_sound = std::min(m_sound, m_points.size());
        m_edits.clear();
    }
}
