#include "tools/viewer/CreaturePair.h"

#include "engine/XMath.h"
#include "pet/PairHold.h"
#include "pet/SpeciesBalls.h"
#include "pet/UActionTable.h"
#include "tools/viewer/ViewedCreature.h"

#include <cmath>
#include <cstdlib>

namespace {

constexpr UBall kHoldPoint = 20;
constexpr UBall kHeld = 16;
constexpr UBall kMouth = 3;

int32_t Mapped(ViewedCreature& creature, bool cat, UAction u, std::string& problem) {
    const UActionTable table = UActionTable::Load(
        cat ? UActionTable::kCatPath : UActionTable::kDogPath, nullptr, creature.Actions());
    const int32_t action = table[u];
    if (action == UActionTable::kNone && problem.empty())
        problem =
            "UAction " + std::to_string(u) + " maps to nothing for the " + (cat ? "cat" : "dog");
    return action;
}

} // namespace

CreaturePair::CreaturePair(ViewedCreature& master, bool masterCat, ViewedCreature& partner,
                           bool partnerCat, const PairMove& move)
    : itsMaster(master), itsPartner(partner), itsMasterCat(masterCat), itsPartnerCat(partnerCat),
      itsMove(move) {
    itsMasterAction = Mapped(master, masterCat, move.master, itsProblem);
    for (UAction answer : move.answer)
        itsPartnerActions.push_back(Mapped(partner, partnerCat, answer, itsProblem));
    master.SetLooping(false);
    partner.SetLooping(false);
}

void CreaturePair::Face(int rotation) {
    itsMaster.SetRotation(rotation, true);
    itsPartner.SetRotation(rotation + itsMove.turn, true);
}

void CreaturePair::Start() {
    itsMaster.Stop();
    itsPartner.Stop();
    itsMaster.Choose(itsMasterAction);
    itsAnswerQueued = false;
    itsMasterDone = itsPartnerDone = false;
    if (itsMove.answerAtWordsLeft == 0) {
        for (int32_t action : itsPartnerActions)
            itsPartner.Choose(action);
        itsAnswerQueued = true;
    }
    Join();
}

bool CreaturePair::Advance() {
    itsMasterDone = itsMaster.Advance().queueEnded || itsMasterDone;
    if (!itsAnswerQueued &&
        (itsMasterDone || itsMaster.Sprite().GetStackRemaining() == itsMove.answerAtWordsLeft)) {
        for (int32_t action : itsPartnerActions)
            itsPartner.Choose(action);
        itsAnswerQueued = true;
    }
    if (itsAnswerQueued)
        itsPartnerDone = itsPartner.Advance().queueEnded || itsPartnerDone;
    Join();
    return itsMasterDone && itsPartnerDone;
}

std::pair<XTPoint<int>, XTPoint<int>> CreaturePair::JoinPoints() {
    if (itsMove.join == PairMove::Join::held)
        return {HoldPoint(), itsPartner.Sprite().GetBallPoint(SpeciesBall(itsPartnerCat, kHeld))};
    return {itsMaster.Sprite().GetBallPoint(SpeciesBall(itsMasterCat, kMouth)),
            itsPartner.Sprite().GetBallPoint(SpeciesBall(itsPartnerCat, kMouth))};
}

XTPoint<int> CreaturePair::HoldPoint() {
    if (itsMove.atReach)
        return BellyHoldPoint(itsMaster.Sprite(), itsMasterCat, itsPartner.Sprite());
    return itsMaster.Sprite().GetBallPoint(SpeciesBall(itsMasterCat, kHoldPoint));
}

void CreaturePair::Join() {
    ScriptSprite& partner = itsPartner.Sprite();
    if (itsMove.join == PairMove::Join::held) {
        // As the stage stacks a held pet: its belly kept on the holder's hold point.
        partner.SetBallPoint(SpeciesBall(itsPartnerCat, kHeld), HoldPoint());
        return;
    }
    // Apart: the partner's mouth the move's distance ahead of the master's (the nose toward
    // -x side on, toward the viewer at rotation 0, drawn half as deep), both on one floor.
    const double unitsToPixels = itsMaster.Sprite().GetNextBallState().masterScale / 256.0;
    const double angle = itsMaster.Rotation() * TWO_PI / 256;
    const double reach = itsMove.apart * unitsToPixels;
    const XTPoint<int> mouth = itsMaster.Sprite().GetBallPoint(SpeciesBall(itsMasterCat, kMouth));
    const int dx = static_cast<int>(std::lround(-std::sin(angle) * reach));
    const int dy = static_cast<int>(std::lround(std::cos(angle) * reach / 2));
    partner.SetBallPoint(SpeciesBall(itsPartnerCat, kMouth), XTPoint<int>(mouth.x + dx, mouth.y));
    // Both stand on one floor: the lowest points of their pictures (the paws) level, the
    // partner's nearer or further by its depth.
    XTRect<int> rect = partner.GetDrawRect();
    rect.Offset(XTPoint<int>(0, itsMaster.Sprite().GetDrawRect().bottom + dy - rect.bottom));
    partner.SetDrawRect(rect);
}

std::vector<ScriptSprite*> CreaturePair::DrawOrder() {
    // As the stage orders sprites by depth: the one standing lower on the screen is nearer
    // and drawn over the other.
    ScriptSprite* master = &itsMaster.Sprite();
    ScriptSprite* partner = &itsPartner.Sprite();
    if (master->GetDrawRect().bottom > partner->GetDrawRect().bottom)
        return {partner, master};
    return {master, partner};
}
