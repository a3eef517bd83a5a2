/*
 * Ties a fill level in percent to a stage number, whose letter picks the frame group shown. Eat
 * lowers the level and raises the stage; RefillOrRegrow, run by Update while nothing holds the
 * bowl, takes them the other way. Each works out one value from the other, so a change to either
 * has to keep the pair in step. SetRush shortens the wait between regrowth steps.
 */
#include "playpen/Sprite_Bowl.h"

#include "engine/XDrawPort.h"
#include "engine/Xflmstrp.h"

#include <algorithm>

Sprite_Bowl::Sprite_Bowl() {
    itsShelvable = true;
    itsBasketable = true;
    itsBuryable = true;
    itsSavedWithHolder = true;
    SetGrabCursorType(5);
}

int Sprite_Bowl::GetStageCount() const {
    // Set by a module: no more stages than the filmstrip's letters.
    return std::clamp(itsStageCount, 0, kMaxStages);
}

std::string Sprite_Bowl::StageGroup(const char* group) const {
    return group + std::string(1, static_cast<char>('A' + std::clamp(itsStage, 0, kMaxStages)));
}

void Sprite_Bowl::PushStageGroup(const char* group) {
    if (Filmstrip* strip = GetFilmstrip())
        strip->PushGroup(StageGroup(group).c_str());
}

void Sprite_Bowl::RestartRegrowTimer() {
    itsRegrowTimer = itsRush > 0 ? kRushedInterval : itsRegrowInterval;
}

void Sprite_Bowl::RefillOrRegrow() {
    const bool onShelf = IsPenSprite(GetParent(), PenRole::Shelf);
    if (onShelf) {
        if (!itsRegrows) {
            itsSize = kFull;
            itsStage = 0;
        }
        if (GetAdjValue(kAdjMaterial) == kPlantMaterial)
            SetAdjValue(kAdjWatered, 0);
    }
    itsRegrowTimer = std::max(itsRegrowTimer - 1, 0);
    const int stages = GetStageCount();
    if (stages == 0 || itsStage == 0 || !itsRegrows || itsRegrowTimer != 0)
        return;
    itsStage = std::max(itsStage - 1, 0);
    // With five stages, going from stage 3 to 2 gives (5 - 2) * 100 / 5 = 60 percent.
    itsSize = (stages - itsStage) * kFull / stages;
    RestartRegrowTimer();
    itsRush = std::max(itsRush - 1, 0);
    if (onShelf)
        if (auto* shelf = dynamic_cast<OrboSprite*>(GetParent()))
            shelf->UpdateRects(true);
    if (GetVisible())
        PushStageGroup("Used");
}

vlbool Sprite_Bowl::Update(vlbool force) {
    // Runs before the base update and whatever that returns, so the timer also counts frames in
    // which nothing else is due.
    if (!GetGrabbing())
        RefillOrRegrow();
    if (!ToySprite::Update(force))
        return false;
    HandleDownloadedBehavior();
    if (Filmstrip* strip = GetFilmstrip(); strip && GetGrabbing() && strip->GetDone())
        PushStageGroup("Grabbed");
    AdvanceFilmstrip();
    return true;
}

vlbool Sprite_Bowl::Eat() {
    const int stages = GetStageCount();
    // Also keeps the division below from dividing by zero.
    if (stages == 0)
        return false;
    itsSize = std::max(itsSize - itsBite, 0);
    // With five stages each spans 20 percent: 97 left gives 5 - 1 - 4 = 0, and 79 left gives 5 - 1
    // - 3 = 1. The stage equal to the count is reached only at a level of 0. With three stages, 99
    // / 33 is 3, which would give -1 without the clamp.
    if (itsSize > 0)
        itsStage = std::clamp(stages - 1 - itsSize / (kFull / stages), 0, stages);
    else
        itsStage = stages;
    RestartRegrowTimer();
    if (Filmstrip* strip = GetFilmstrip(); strip && strip->GetDone())
        PushStageGroup("Used");
    return itsSize == 0;
}

int Sprite_Bowl::SetRush(int rush) {
    if (!itsRegrows)
        return 0;
    PushStageGroup("Used");
    itsRegrowTimer = kRushedInterval;
    // No more steps can be hurried than stages have been eaten; at stage 0 nothing is left to
    // hurry.
    itsRush = std::min(itsStage, rush);
    return itsRush;
}

XTPoint<int> Sprite_Bowl::GetEatOffset(int angle) {
    // A pet at a quarter turn or more eats as one at +-50.
    if (angle >= 64)
        angle = 50;
    else if (angle <= -64)
        angle = -50;
    // The division drops the fraction: an angle of 90 becomes 50 and gives (-12, -5).
    return XTPoint<int>(-(angle / 4), -5);
}

void Sprite_Bowl::SetUsed(OrboSprite*) {
    if (Filmstrip* strip = GetFilmstrip(); strip && strip->GetDone()) {
        PushStageGroup("Used");
        PushStageGroup("Resting");
    }
    PlayFoleySound(kFoleyDrop);
}

void Sprite_Bowl::UpdateTakeOutStuff() {
    PlayEventGroups({StageGroup("Grabbed").c_str()});
    SendTakeOutEvents();
}

void Sprite_Bowl::UpdateGrabbedStuff() {
    PlayEventGroups({StageGroup("Grabbed").c_str()});
    SendGrabbedEvents();
}

void Sprite_Bowl::UpdateDroppedStuff() {
    const std::string dropped = StageGroup("Dropped");
    const std::string resting = StageGroup("Resting");
    // The list holds bare pointers, so both strings have to live through the call.
    PlayEventGroups({dropped.c_str(), resting.c_str()});
    SendDroppedEvents();
}

void Sprite_Bowl::Draw(const XTRect<int>& clip, const XTRect<int>& spriteRect, XDrawPort* port,
                       EStackDraw mode) {
    if (mode < kStackDrawNormal || mode > kDrawFront)
        return;
    if (mode != kDrawFront) {
        OrboSprite::Draw(clip, spriteRect, port, mode);
        return;
    }
    // The rim drawn over a pet that eats, only while the bowl stands (not while it is held).
    Filmstrip* strip = GetFilmstrip();
    if (!strip || !port)
        return;
    const int current = strip->GetCurIndex();
    // One front frame serves every stage, and frames ahead of RestingA get no rim.
    const int resting = strip->GetCommentIndex("RestingA");
    const int front = strip->GetCommentIndex("FrontA");
    if (current < 0 || resting < 0 || front < 0 || current < resting)
        return;
    XTRect<int> rect = spriteRect;
    strip->MoveFrameRect(rect, front, current);
    strip->DrawFilmstripImage(front, port, rect, &clip, XDrawPort::kTransparentIndex, false);
}
