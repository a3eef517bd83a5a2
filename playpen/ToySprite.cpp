/*
 * Provides what toys share apart from their alignment: the live count, the shelf frame, the
 * tugging pet, stored angles and the setup of sphere models. Shelf drawing looks its frame up
 * through FindInShelfIndex and falls back to a transparent fill. Filmstrip kinds advance through
 * AdvanceFilmstrip, which stands aside in frames where an event may have started its own groups
 * with PlayEventGroups.
 */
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
    // An unknown frame set gives -1 just as a missing filmstrip does, and DrawInShelfFrame then
    // clears the rectangle.
    if (!strip || frameSet < 0 || frameSet >= static_cast<int>(std::size(kInShelf)))
        return -1;
    return strip->GetCommentIndex(kInShelf[frameSet]);
}

// A null port draws nothing, but the filmstrip still switches to the shelf frame.
void ToySprite::DrawInShelfFrame(XDrawPort* port, int frameSet) {
    XTRect<int> rect = GetDrawRect();
    if (Filmstrip* strip = GetFilmstrip()) {
        const int index = FindInShelfIndex(frameSet);
        if (index >= 0) {
            const int current = strip->GetCurIndex();
            if (index != current) {
                // The rectangle is carried over from the old frame before the index changes; at -1
                // there is no old frame to move from.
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
    // Read through the smart pointer each time, so callers must test for null.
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

void ToySprite::LeaveForPlaypen(OrboSprite* sprite, OrboSprite* helper) {
    // The shuffle link is cleared before the sprite gets its new place, on either path.
    sprite->SetShuffleSpriteNull();
    OrboSprite* desktop = GetPenSprite(PenRole::Desktop);
    if (helper && desktop)
        desktop->AddSprite(sprite, helper);
    else
        sprite->SetParent(desktop);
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

// Ownership stays with model; InitScriptSprite gets only the raw pointer. Calling this again
// replaces the model held before.
void ToySprite::LoadSphereModel(std::unique_ptr<Cordix>& model, const char* folder,
                                const char* name, int spriteSize) {
    const std::string base = std::string(folder) + name;
    model = std::make_unique<Cordix>(GetLibraryList());
    model->LoadCordixFile((base + ".crd").c_str(), nullptr, 0);
    InitScriptSprite(folder, model.get(), name, spriteSize, nullptr, kScriptSpriteLight);
    LoadScripts((base + ".scp").c_str(), nullptr);
    for (FudgerId id : {FudgerId::tilt, FudgerId::rotation, FudgerId::roll}) {
        GetFudger(id).SetLowerLim(-128);
        GetFudger(id).SetUpperLim(128);
    }
    const CordixExtensions& sizes = model->Growth().extensions;
    for (BallState* pose : {&GetCurBallState(), &GetNextBallState()}) {
        // Percentages become 256ths: 100 gives 256, 150 gives 384, and 85 gives 217 with the
        // fraction dropped. Both poses get the scales, and this must precede CenterFrameOnBall,
        // which sizes the rectangle from the next pose.
        pose->masterScale = sizes.defaultScales[0] * 256 / 100;
        pose->ballScale = sizes.defaultScales[1] * 256 / 100;
    }
    XTRect<int> rect;
    GetGloobs()->CenterFrameOnBall(rect, GetNextBallState(), GetDrawPoint());
    SetDrawRect(rect, false);
    PopScript();
}
