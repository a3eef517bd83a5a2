// What the paired fights and the tugs share: the partner read through a lasting reference
// (a destroyed partner reads as one that left the pair), the once-only clean-up, the drawing
// order of a pair and the master's sway that the slave copies.

#include "pet/PetSprite.h"

#include "engine/XMath.h"
#include "orbo/StageQueries.h"
#include "pet/HuntingHelpers.h"

#include <algorithm>

PetSprite* PetSprite::PairPartner() {
    return dynamic_cast<PetSprite*>(targetSprite.Get());
}

int PetSprite::PairPartnerState() {
    PetSprite* partner = PairPartner();
    return partner ? partner->GetCurState() : kStateNone;
}

bool PetSprite::LeavingFamily(std::initializer_list<int> family) {
    const int next = GetNextState();
    return std::find(family.begin(), family.end(), next) == family.end();
}

void PetSprite::CleanUpAfterPair(vlbool& engaged, vlbool report) {
    if (!engaged)
        return;
    engaged = false;
    if (IsThisAPet(dynamic_cast<OrboSprite*>(GetControlSprite())))
        DetachSprites();
    wrestleSway = 0;
    if (report) {
        ResetStack(0, 5);
        SetPlanStepStatus(kPlanStepSucceeded);
    }
}

void PetSprite::DrawBelowPartner(OrboSprite* partner) {
    if (!partner || std::abs(MyRotation()) <= 64)
        return;
    partner->SetShuffleSprite(nullptr, kShuffleNone);
    SetShuffleSprite(partner, kShuffleBelow);
}

void PetSprite::FollowSway(int sway) {
    if (sway == 0)
        return;
    Fudger& rotation = GetFudger(FudgerId::rotation);
    rotation.SetFudgerNow(NormalizeAngleFunc(rotation.GetCurVal() + sway));
}

void PetSprite::RestoreUserTugPointer() {
    if (!pointerSlowedForTug)
        return;
    pointerSlowedForTug = false;
    hunting::SetPointerSpeed(hunting::kFullSpeed);
}
