#include "playpen/ToySprite.h"

#include "engine/XDrawPort.h"
#include "engine/Xflmstrp.h"
#include "pet/PetSprite.h"

int ToySprite::s_ToyNum = 0;

namespace {

// The filmstrip groups of the shelf's four frame sets.
const char* const kInShelf[] = {"InShelfA", "InShelfB", "InShelfC", "InShelfD"};

} // namespace

ToySprite::ToySprite() {
    ++s_ToyNum;
}

ToySprite::~ToySprite() {
    --s_ToyNum;
}

vlbool ToySprite::Update(vlbool force) {
    if (!OrboSprite::Update(force))
        return false;
    // The user learns what a toy is the moment it is picked up.
    if (JustGrabbed() && GetEventBanners().GetSize() > 0)
        SetBannerToDisplayNow(0);
    return true;
}

int ToySprite::FindInShelfIndex(int frameSet) {
    Filmstrip* strip = GetFilmstrip();
    if (!strip || frameSet < 0 || frameSet >= static_cast<int>(std::size(kInShelf)))
        return -1;
    return strip->GetCommentIndex(kInShelf[frameSet]);
}

void ToySprite::DrawInShelfFrame(XDrawPort* port, int frameSet) {
    XTRect<int> rect = GetDrawRect();
    if (Filmstrip* strip = GetFilmstrip()) {
        const int index = FindInShelfIndex(frameSet);
        if (index >= 0) {
            const int current = strip->GetCurIndex();
            if (index != current) {
                if (current >= 0)
                    strip->MoveFrameRect(rect, index, current);
                strip->SetCurIndex(index);
            }
            if (port)
                strip->DrawFilmstripImage(index, port, rect, nullptr, XDrawPort::kTransparentIndex,
                                          false);
            return;
        }
    }
    if (port)
        port->XFillRect(rect, XDrawPort::kTransparentIndex);
}

PetSprite* ToySprite::SetTugging(PetSprite* pet) {
    itsTugging = pet;
    return pet;
}

PetSprite* ToySprite::GetTugging() const {
    return itsTugging.Get();
}

int ToySprite::GetSnapToUBall() {
    return GetAdjValue(kAdjKind) == 12 ? 19 : 3;
}

void ToySprite::SetRotationTriple(RotationTriple which, int preRotation, int preRoll, int preTilt) {
    itsPreRotation[which] = preRotation;
    itsPreRoll[which] = preRoll;
    itsPreTilt[which] = preTilt;
}

void ToySprite::GetRotationTriple(RotationTriple which, int& preRotation, int& preRoll,
                                  int& preTilt) const {
    preRotation = itsPreRotation[which];
    preRoll = itsPreRoll[which];
    preTilt = itsPreTilt[which];
}

void ToySprite::SetRestRotation(int tilt, int rotation, int roll) {
    itsRestTilt = tilt;
    itsRestRotation = rotation;
    itsRestRoll = roll;
}

void ToySprite::AdvanceFilmstrip() {
    if (!JustTakeOut() && !JustGrabbed() && !JustDropped())
        UpdateFilmstripAndRect();
}

void ToySprite::PlayEventGroups(std::initializer_list<const char*> groups) {
    Filmstrip* strip = GetFilmstrip();
    if (!strip)
        return;
    strip->Reset(false);
    for (const char* group : groups)
        strip->PushGroup(group);
    UpdateFilmstripAndRect();
}
