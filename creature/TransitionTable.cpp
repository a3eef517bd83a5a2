/*
 * Stores the transition actions between neutrals in three flat arrays and finds the shortest chain
 * of them that links two neutrals. Index maps neutral numbers, main or extra, to one dense range,
 * and Cell picks the array for a pair of such indices. Init has to size the table before cells are
 * set, and the chain search only reads them.
 */
#include "creature/TransitionTable.h"

#include "creature/ScriptFile.h"
#include "engine/XTrace.h"

// itsN must be set first, because SetExtraCount sizes its arrays from it.
void TransitionTable::Init(int n, int x) {
    itsN = n;
    itsMain.assign(static_cast<size_t>(n) * n, 0);
    SetExtraCount(x);
}

// Transitions to or from extra neutrals are lost even if x stays the same, so they must be set
// again afterwards. Rows are as wide as x, so old cells would not line up.
void TransitionTable::SetExtraCount(int x) {
    itsX = x;
    itsMainExtra.assign(static_cast<size_t>(itsN) * x, 0);
    itsExtra.assign(static_cast<size_t>(x) * (itsN + x), 0);
}

// With N = 10 and X = 3, neutral 20001 becomes index 11, while 12 and 20003 give -1.
int TransitionTable::Index(int32_t neutral) const {
    if (neutral >= 0 && neutral < itsN)
        return neutral;
    if (neutral >= ScriptFile::kFirstExtraNeutral &&
        neutral - ScriptFile::kFirstExtraNeutral < itsX)
        return itsN + (neutral - ScriptFile::kFirstExtraNeutral);
    return -1;
}

bool TransitionTable::IsNeutral(int32_t neutral) const {
    return Index(neutral) >= 0;
}

// Expects results of Index that are not -1. With N = 10 and X = 3, the pair (2, 11) is
// itsMainExtra[7] and (11, 4) is itsExtra[17].
int32_t& TransitionTable::Cell(int from, int to) {
    if (from < itsN)
        return to < itsN ? itsMain[static_cast<size_t>(from) * itsN + to]
                         : itsMainExtra[static_cast<size_t>(from) * itsX + (to - itsN)];
    return itsExtra[static_cast<size_t>(from - itsN) * (itsN + itsX) + to];
}

int32_t TransitionTable::Get(int32_t from, int32_t to) const {
    const int f = Index(from);
    const int t = Index(to);
    return f < 0 || t < 0 ? 0 : Cell(f, t);
}

// Setting action 0 empties the cell. A previous value of 0 means it was empty before.
int32_t TransitionTable::Set(int32_t from, int32_t to, int32_t action) {
    const int f = Index(from);
    const int t = Index(to);
    if (f < 0 || t < 0)
        return -1;
    const int32_t previous = Cell(f, t);
    Cell(f, t) = action;
    return previous;
}

// Shorter chains are tried first, so longer searches run only when those fail. On failure out
// holds only -1.
bool TransitionTable::BuildTransition(Chain& out, int32_t a, int32_t b,
                                      const ActionNeutrals& actions) const {
    out.fill(-1);
    const int from = Index(a);
    const int to = Index(b);
    if (from < 0 || to < 0)
        return false;
    // Both cells hold an action and the first ends where the second starts.
    auto joins = [&](int32_t first, int32_t second) {
        // The test for a negative neutral keeps two actions without a valid one from matching as
        // -1 and -1.
        return first != 0 && second != 0 && actions.ToNeutral(first) >= 0 &&
               actions.ToNeutral(first) == actions.FromNeutral(second);
    };
    const int count = itsN + itsX;

    // A direct action is taken as it stands, without asking actions about its ends.
    if (int32_t direct = Cell(from, to); direct != 0) {
        out[0] = direct;
        return true;
    }
    for (int i = 0; i < count; ++i) {
        const int32_t ai = Cell(from, i);
        if (ai != 0 && joins(ai, Cell(i, to))) {
            out = {ai, Cell(i, to), -1, -1, -1};
            return true;
        }
    }
    for (int i = 0; i < count; ++i) {
        const int32_t ai = Cell(from, i);
        if (ai == 0)
            continue;
        for (int j = 0; j < count; ++j) {
            const int32_t ij = Cell(i, j);
            const int32_t jb = Cell(j, to);
            if (jb != 0 && joins(ai, ij) && joins(ij, jb)) {
                out = {ai, ij, jb, -1, -1};
                return true;
            }
        }
    }
    for (int i = 0; i < count; ++i) {
        const int32_t ai = Cell(from, i);
        if (ai == 0)
            continue;
        // The last intermediate k is chosen before the middle one, so an empty cell into the
        // target skips a whole inner loop. Among equal lengths, the lowest i wins, then k, then j.
        for (int k = 0; k < count; ++k) {
            const int32_t kb = Cell(k, to);
            if (kb == 0)
                continue;
            for (int j = 0; j < count; ++j) {
                const int32_t ij = Cell(i, j);
                const int32_t jk = Cell(j, k);
                if (joins(ai, ij) && joins(ij, jk) && joins(jk, kb)) {
                    XTrace("###OPTIMIZATION:  Just did a 3-deep search");
                    out = {ai, ij, jk, kb, -1};
                    return true;
                }
            }
        }
    }
    for (int i = 0; i < count; ++i) {
        const int32_t ai = Cell(from, i);
        if (ai == 0)
            continue;
        for (int m = 0; m < count; ++m) {
            const int32_t mb = Cell(m, to);
            if (mb == 0)
                continue;
            for (int j = 0; j < count; ++j) {
                const int32_t ij = Cell(i, j);
                // Testing the first join here spares the innermost loop, which could otherwise run
                // count to the fourth power times: 160,000 for 20 neutrals.
                if (!joins(ai, ij))
                    continue;
                for (int k = 0; k < count; ++k) {
                    const int32_t jk = Cell(j, k);
                    const int32_t km = Cell(k, m);
                    if (joins(ij, jk) && joins(jk, km) && joins(km, mb)) {
                        XTrace("###OPTIMIZATION:  Just did a 4-deep search");
                        out = {ai, ij, jk, km, mb};
                        return true;
                    }
                }
            }
        }
    }
    XTrace("###OPTIMIZATION:  Failed to find transition");
    return false;
}
