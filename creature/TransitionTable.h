#pragma once
// Which transition action carries a creature from one neutral posture to another, and the
// search for a chain of up to five of them. Neutrals are 0 to N-1 and the extra neutrals
// of downloaded scripts 20000 to 20000+X-1; a cell holds an action number, 0 for none.

#include <array>
#include <cstdint>
#include <vector>

// What the chain search needs to know of an action: where it starts and ends.
class ActionNeutrals {
public:
    virtual int32_t FromNeutral(int32_t action) const = 0;
    virtual int32_t ToNeutral(int32_t action) const = 0;

protected:
    ~ActionNeutrals() = default;
};

class TransitionTable {
public:
    static constexpr int kMaxChain = 5;
    using Chain = std::array<int32_t, kMaxChain>;

    // Sizes the table for n main and x extra neutrals, every cell empty.
    void Init(int n, int x);
    // Sizes the cells of extra neutrals for x of them, empty; the main cells stay.
    void SetExtraCount(int x);
    int GetNeutralCount() const { return itsN; }
    int GetExtraCount() const { return itsX; }
    bool IsNeutral(int32_t neutral) const;

    // 0 for an empty cell and for neutrals outside the table.
    int32_t Get(int32_t from, int32_t to) const;
    // Returns the cell's previous action; neutrals outside the table are refused (-1).
    int32_t Set(int32_t from, int32_t to, int32_t action);

    // Fills out with the first chain found from a to b (the rest -1): direct, then through
    // one, two, three and four intermediate neutrals in the order 0..N-1, 20000.... An empty
    // cell never joins a chain, so action 0 (whose number marks an empty cell) is never
    // taken for a transition.
    bool BuildTransition(Chain& out, int32_t a, int32_t b, const ActionNeutrals& actions) const;

private:
    int Index(int32_t neutral) const; // 0..N+X-1, or -1
    // The cell of two table indices.
    int32_t& Cell(int from, int to);
    int32_t Cell(int from, int to) const {
        return const_cast<TransitionTable*>(this)->Cell(from, to);
    }

    int itsN = 0;
    int itsX = 0;
    std::vector<int32_t> itsMain;      // N x N
    std::vector<int32_t> itsMainExtra; // N x X
    std::vector<int32_t> itsExtra;     // X x (N + X)
};
