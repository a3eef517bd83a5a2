/*
 * Plays a clod's two throws on a sphere model. A throw first places the clod and sets its
 * rotation, then pushes the stored action that moves it. The update pops the script after the base
 * update and keeps drift from turning the clod.
 */
#include "playpen/Sprite_Dirt.h"

Sprite_Dirt::~Sprite_Dirt() = default;

void Sprite_Dirt::InitToy(int16_t uniqueID, const char*, XSprite* parent) {
    InitOrboSprite(uniqueID, "Dirt", parent, kTypeToy);
    SetVisible(true);
    SetGrabable(false);
    SetFriction(0);
    const struct {
        int adjective, value;
    } adjectives[] = {{1, 8}, {2, 1}, {6, 60}, {7, 60}, {4, 9}, {5, 7}};
    for (const auto& [adjective, value] : adjectives)
        SetAdjValue(static_cast<EAdj>(adjective), value);
    LoadSphereModel(itsCordix, kFolder, "Dirt", static_cast<int>(sizeof(*this)));
}

vlbool Sprite_Dirt::Update(vlbool force) {
    if (!ToySprite::Update(force))
        return false;
    // A drifting fudger would slowly turn the clod away from the angle a throw gave it, so drift
    // is stopped on all three axes after the base update. Fudgers of another type are left
    // running.
    for (FudgerId id : {FudgerId::tilt, FudgerId::rotation, FudgerId::roll})
        if (GetFudger(id).GetFudgerType() == kFudgeDrift)
            GetFudger(id).DeactivateFudger();
    PopScript();
    return true;
}

void Sprite_Dirt::Draw(const XTRect<int>& clip, const XTRect<int>& spriteRect, XDrawPort* port,
                       EStackDraw mode) {
    ScriptSprite::Draw(clip, spriteRect, port, mode);
}

void Sprite_Dirt::PlaceForThrow(XTPoint<int> point, int angle) {
    SetDrawPoint(point, false);
    GetFudger(FudgerId::rotation).SetFudgerNow(angle);
}

void Sprite_Dirt::DoDirtDigAnimation(XTPoint<int> point, int angle) {
    // A dig during a running throw is dropped, not queued, so the clod does not jump in
    // mid-flight.
    if (GetNumFramesRemainingInCurAction() > 0)
        return;
    PlaceForThrow(point, angle);
    PushStoredAction(kDigThrow, -1, false);
}

void Sprite_Dirt::DoDirtFillAnimation(XTPoint<int> point, int angle) {
    ResetStack(2, 5);
    PlaceForThrow(point, angle);
    PushStoredAction(kFillThrow, -1, false);
}
