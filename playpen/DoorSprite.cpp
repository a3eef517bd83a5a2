/*
 * Runs the flap as a small state machine over its filmstrip. An accepted click queues the opening
 * frames and tells the owner that the door is open; the frame update waits for the strip to
 * finish, queues the closing frames, and reports the door shut once those have played too. The
 * open state already reads kShutOrClosing when closing begins, so the owner's flag, not this
 * state, tells whether the flap has really shut.
 */
#include "playpen/DoorSprite.h"

#include "engine/XCursor.h"
#include "engine/XStrings.h"
#include "engine/Xflmstrp.h"
#include "platform/Chance.h"
#include "playpen/LockSprite.h"
#include "playpen/PanelInput.h"
#include "playpen/PetDoorClicks.h"

namespace {

constexpr const char* kShut = "ShutA";
constexpr CursorType kDoorCursor = 7;
constexpr CursorType kNeutralCursor = 0;

void CursorToNeutral(CursorType from) {
    if (XCursor::theirCursor)
        XCursor::theirCursor->PushTransitionToNeutral(from);
}

} // namespace

void DoorSprite::InitOrboSprite(int16_t id, const char* name, XSprite* parent, EType) {
    OrboSprite::InitOrboSprite(id, name, parent, kTypeOther);
    if (!itsOwner)
        itsOwner = dynamic_cast<PetDoorHolder*>(parent);
    auto* strip = new Filmstrip(GetLibraryList());
    SetFilmstrip(strip);
    const bool shelf = PetDoorHolder::ArtOf(parent) == PetDoorArt::Shelf;
    strip->LoadFilmstrip(shelf ? kShelfFilmstrip : kAdoptFilmstrip, false);
    // Needs the loaded strip, which supplies the bounds of the shut frame.
    SetDrawRect(strip->GetBounds(kShut), false);
    strip->JumpCut(kShut);
    SetVisible(true);
    XSoundInit(kSoundList);
}

void DoorSprite::PreUpdate() {
    // Not the objects' own input handling: the door is never grabbed.
    if (petdoor::TakesClick(*this) && itsOwner && itsOwner->GetDoorShut()) {
        LockSprite* lock = itsOwner->GetLockSprite();
        // A click inside the lock's rectangle leaves the flap alone; an owner without a lock skips
        // this test.
        if (!lock || !panelinput::Within(panelinput::MouseNow(), lock->GetDrawRect())) {
            CursorToNeutral(kDoorCursor);
            OpenDoor(kOpenBack, 2);
        }
    }
    petdoor::EndPreUpdate(*this);
}

vlbool DoorSprite::HeldDownOnMe() const {
    return petdoor::LeftHeld() && panelinput::Within(panelinput::MouseNow(), GetDrawRect());
}

vlbool DoorSprite::Update(vlbool) {
    // A child of its owner, not of the desktop, that moves every frame all the same.
    if (!OrboSprite::Update(true))
        return false;
    Filmstrip* strip = GetFilmstrip();
    // Nothing changes while queued frames are still playing.
    if (strip && strip->GetDone()) {
        if (itsOpenState == kShutOrClosing) {
            if (itsOwner && !itsOwner->GetDoorShut())
                itsOwner->SetDoorShut(true);
        } else if (!itsKeepOpen && !HeldDownOnMe()) {
            // The state picks the closing group that matches the way the flap opened, so it is
            // read here before being overwritten below. While a pet or the held button keeps the
            // flap open, this step is tried again on later frames.
            strip->PushGroup(itsOpenState == kOpenBack ? "ShutBackA" : "ShutForwA");
            CursorToNeutral(kNeutralCursor);
            itsOpenState = kShutOrClosing;
        }
    }
    UpdateFilmstripAndRect();
    return true;
}

void DoorSprite::Draw(const XTRect<int>& clip, const XTRect<int>& spriteRect, XDrawPort* port,
                      EStackDraw mode) {
    OrboSprite::Draw(clip, spriteRect, port, mode);
}

void DoorSprite::GetPopUpText(char* buffer, int size) {
    if (buffer && size > 0)
        GetKiboString(kPopUpString, buffer, static_cast<unsigned>(size));
}

void DoorSprite::ShutNow() {
    // No closing frames play here, so the owner is told directly instead of by Update.
    itsOpenState = kShutOrClosing;
    itsKeepOpen = false;
    if (Filmstrip* strip = GetFilmstrip()) {
        strip->Reset(false);
        strip->JumpCut(kShut);
        SetDrawRect(strip->GetBounds(kShut), false);
    }
    if (itsOwner) {
        itsOwner->SetDoorShut(true);
        itsOwner->SetDoorUsed(false);
    }
}

void DoorSprite::OpenDoor(EOpenAngle angle, EOpenSpeed) {
    // The owner hears of an opening before its first frame plays, but of a closing in Update only
    // after the last.
    if (itsOwner && itsOwner->GetDoorShut())
        itsOwner->SetDoorShut(false);
    // Any angle other than kOpenBack counts as forward.
    itsOpenState = angle == kOpenBack ? kOpenBack : kOpenForward;
    if (Filmstrip* strip = GetFilmstrip()) {
        strip->Reset(true);
        strip->PushGroup(itsOpenState == kOpenBack ? "OpenBackA" : "OpenForwA");
    }
    // The remainder picks the sound: a random 13 gives index 5 of 0 to 7.
    PlaySoundIndex(XRand() % kOpeningSounds);
}
