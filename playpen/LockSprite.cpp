#include "playpen/LockSprite.h"

#include "engine/CShlGlobals.h"
#include "engine/XStrings.h"
#include "engine/XTrace.h"
#include "engine/Xflmstrp.h"
#include "platform/Chance.h"
#include "playpen/PetDoorClicks.h"

#include <algorithm>

namespace {

constexpr const char* kRest = "LockA";
constexpr const char* kBolt = "OpenA";
constexpr int kClickCountdown = 10;
constexpr int kLockingSounds = 3;   // 0 to 2
constexpr int kUnlockingSounds = 3; // 3 to 5

} // namespace

void LockSprite::InitOrboSprite(int16_t id, const char* name, XSprite* parent, EType) {
    OrboSprite::InitOrboSprite(id, name, parent, kTypeOther);
    if (!itsOwner)
        itsOwner = dynamic_cast<PetDoorHolder*>(parent);
    auto* strip = new Filmstrip(GetLibraryList());
    SetFilmstrip(strip);
    const bool shelf = PetDoorHolder::ArtOf(parent) == PetDoorArt::Shelf;
    strip->LoadFilmstrip(shelf ? kShelfFilmstrip : kAdoptFilmstrip, false);
    SetDrawRect(strip->GetBounds(kRest), false);
    strip->JumpCut(kRest);
    SetVisible(true);
    const int first = std::max(strip->GetCommentIndex(kBolt), 0);
    itsCurFrame = itsFirstFrame = static_cast<int16_t>(first);
    itsLastFrame = static_cast<int16_t>(first + std::max(strip->GetGroupCount(kBolt), 1) - 1);
    XSoundInit(kSoundList);
}

void LockSprite::PreUpdate() {
    // Not the objects' own input handling: the lock is never grabbed.
    if (petdoor::TakesClick(*this)) {
        if (g_ShlGlobals)
            g_ShlGlobals->clickCountdown = kClickCountdown;
        // Toggled where the bolt stands, so a second click turns it round mid-way.
        itsLocked = !itsLocked;
        // The setting is written with the others at the end of the run.
        if (g_ShlGlobals)
            g_ShlGlobals->wantDoorLocked = itsLocked;
        if (itsOwner)
            itsOwner->SetLockShut(itsLocked);
        XTrace("the pet door's lock is %s", itsLocked ? "shut" : "open");
    }
    petdoor::EndPreUpdate(*this);
}

vlbool LockSprite::Update(vlbool) {
    // A child of its owner, not of the desktop, that moves every frame all the same.
    if (!OrboSprite::Update(true))
        return false;
    int next = itsLocked ? std::max<int>(itsCurFrame - 1, itsFirstFrame)
                         : std::min<int>(itsCurFrame + 1, itsLastFrame);
    // A request starts its animation from the far end.
    if (itsLockRequest) {
        itsLocked = true;
        next = itsLastFrame;
    }
    if (itsUnlockRequest) {
        itsLocked = false;
        next = itsFirstFrame;
    }
    itsLockRequest = itsUnlockRequest = false;
    if (next == itsCurFrame)
        return true;
    // The sound comes with the second step, when the bolt is seen to move.
    if (itsCurFrame == itsLastFrame - 1 && itsLocked)
        PlaySoundIndex(XRand() % kLockingSounds);
    else if (itsCurFrame == itsFirstFrame + 1 && !itsLocked)
        PlaySoundIndex(kLockingSounds + XRand() % kUnlockingSounds);
    if (Filmstrip* strip = GetFilmstrip()) {
        XTRect<int> r = GetDrawRect();
        strip->MoveFrameRect(r, next, itsCurFrame);
        strip->SetCurIndex(next);
        SetDrawRect(r, false);
    }
    itsCurFrame = static_cast<int16_t>(next);
    Invalidate(nullptr, false);
    return true;
}

void LockSprite::Draw(const XTRect<int>& clip, const XTRect<int>& spriteRect, XDrawPort* port,
                      EStackDraw mode) {
    if (itsOwner && !itsOwner->GetDoorShut())
        return;
    if (itsCurFrame == itsLastFrame)
        return;
    OrboSprite::Draw(clip, spriteRect, port, mode);
}

void LockSprite::GetPopUpText(char* buffer, int size) {
    if (buffer && size > 0)
        GetKiboString(kPopUpString, buffer, static_cast<unsigned>(size));
}
