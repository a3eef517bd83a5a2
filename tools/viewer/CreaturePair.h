#pragma once
// Two creatures playing a paired move as the program plays it: the master's action and the
// partner's answer, each mapped through its species' action table from the moves the pair
// code pairs, the partner joined to the master every frame as the program joins the pair:
// held by its belly (UB 16) on the master's hold point (UB 20; in the wrestle's holds its
// reach from the forepaws scaled by the partner's size), its facing turned by the move's
// offset, or standing apart, facing the master, its mouth the move's distance from
// the master's.

#include "engine/XStruct.h"
#include "pet/PairMoves.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class ScriptSprite;
class ViewedCreature;

class CreaturePair {
public:
    // Each species' table is loaded as a pet loads it; Problem() says what is missing.
    CreaturePair(ViewedCreature& master, bool masterCat, ViewedCreature& partner, bool partnerCat,
                 const PairMove& move);

    // Empty when both creatures have their actions.
    const std::string& Problem() const { return itsProblem; }
    int32_t MasterAction() const { return itsMasterAction; }
    const std::vector<int32_t>& PartnerActions() const { return itsPartnerActions; }
    const PairMove& Move() const { return itsMove; }
    ViewedCreature& Master() { return itsMaster; }
    ViewedCreature& Partner() { return itsPartner; }

    // The master faces rotation (256ths of a turn), the partner as the move turns it.
    void Face(int rotation);
    // Queues the move from where the two stand: the master's action, and the partner's
    // answer at once or once the master's stack is down to the move's words.
    void Start();
    // One frame of both, the partner joined after; true once both have run out.
    bool Advance();
    // Places the partner as the program joins it to the master.
    void Join();
    // The master's point the partner is joined to and the partner's joined point, on the
    // stage: the hold point and the held belly, or the two mouths.
    std::pair<XTPoint<int>, XTPoint<int>> JoinPoints();
    // The two in the order the stage draws them, the nearer (lower on the screen) last.
    std::vector<ScriptSprite*> DrawOrder();

private:
    // Where the master keeps a held partner's belly: its hold point, at the reach the
    // partner's size gives in the wrestle's holds.
    XTPoint<int> HoldPoint();

    ViewedCreature& itsMaster;
    ViewedCreature& itsPartner;
    bool itsMasterCat;
    bool itsPartnerCat;
    PairMove itsMove;
    int32_t itsMasterAction = -1;
    std::vector<int32_t> itsPartnerActions;
    std::string itsProblem;
    bool itsAnswerQueued = false;
    bool itsMasterDone = false;
    bool itsPartnerDone = false;
};
