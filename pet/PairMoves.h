#pragma once
// The paired moves as the pair code plays them: the answer the partner plays to each move
// of the master, and how the program joins the two while they play. The pet's choosers map
// their moves through these, and the viewer plays pairs by them.

#include "pet/PetTypes.h"

#include <optional>
#include <vector>

struct PairMove {
    enum class Join {
        held,  // the master holds the partner's belly (UB 16) on its hold point (UB 20)
        apart, // the two stand apart, the partner facing the master
    };
    UAction master = 0;
    std::vector<UAction> answer; // what the partner plays, in order
    Join join = Join::held;
    int turn = 0; // the partner's facing less the master's, 256ths of a turn
    // With held: a partner of another size is kept at the reach its size gives (the wrestle's
    // holds, pet/PairHold.h) rather than on the hold point itself (a cat fight).
    bool atReach = false;
    // With apart: how far the partner's mouth stands from the master's, in the adult's units.
    int apart = 0;
    // The partner starts its answer once this many words are left on the master's script
    // stack (0: with the master).
    int answerAtWordsLeft = 0;
};

// A toss is caught in the frame in which this many words are left on the tosser's script
// stack: its last two frames, then the two words the engine ends every script with.
constexpr int kCatchAtWordsLeft = 4;

// The wrestle's hold moves and the slave's answers, 0 for a move that has none.
UAction WrestleAnswer(UAction master);
// A reversal of the pet underneath and what the pet it throws plays, 0 for none.
UAction WrestleReversalAnswer(UAction reversal);
// The cat fight's moves and answers, 0 for none.
UAction CatFightAnswer(UAction master);
// The nips and the nip that turns into a wrestle, with their answers; 0 for none.
UAction NipAnswer(UAction master);

// The pair a master's move makes, as the program joins it; nothing for a move that no pair
// code answers.
std::optional<PairMove> PairMoveFor(UAction master);
// Every master move of PairMoveFor, in order.
std::vector<UAction> PairMasterMoves();
