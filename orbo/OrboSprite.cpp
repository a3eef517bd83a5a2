/*
 * Runs a grabbable object on the stage: picking it up and letting it go with the mouse, moving it,
 * animating its filmstrip, playing its sounds and telling the pets what happened. In each frame
 * PreUpdate first notes the holder and parent as the previous ones and then handles the mouse
 * buttons; Update compares old and new to react once to a take-out, a grab or a drop. The static
 * grabbing and blocking sprites are shared between objects, so that one held or pointed at keeps
 * others from being grabbed. The position setters keep the stored record in step with the sprite.
 */
#include "orbo/OrboSprite.h"

#include "engine/CShlGlobals.h"
#include "engine/XApex.h"
#include "engine/XDrawPort.h"
#include "engine/XMemory.h"
#include "engine/XStage.h"
#include "engine/XSystem.h"
#include "engine/XTrace.h"
#include "engine/Xflmstrp.h"
#include "orbo/PenLinks.h"
#include "orbo/StageQueries.h"
#include "platform/Chance.h"
#include "platform/Keyboard.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

// The object in the cursor's hand; SetGrabbing keeps it in step with itsGrabbing.
XTSmartPtr<OrboSprite*> OrboSprite::s_GrabbingSprite;
XTSmartPtr<OrboSprite*> OrboSprite::s_BlockingSprite;
Banner OrboSprite::s_BEvent;

namespace {

// The pen objects are null until the playpen exists, so "is it the cursor" must not match
// a null sprite.
bool IsCursor(const XSprite* s) {
    return IsPenSprite(s, PenRole::Cursor);
}

bool IsDesktop(const XSprite* s) {
    return IsPenSprite(s, PenRole::Desktop);
}

bool IsLimbo(const XSprite* s) {
    return IsPenSprite(s, PenRole::Limbo);
}

OrboSprite* Cursor() {
    return GetPenSprite(PenRole::Cursor);
}

OrboSprite* Shelf() {
    return GetPenSprite(PenRole::Shelf);
}

// Edges included.
bool Inside(const XTPoint<int>& p, const XTRect<int>& r) {
    return p.x >= r.left && p.x <= r.right && p.y >= r.top && p.y <= r.bottom;
}

XTPoint<int> Mouse(int age) {
    // Age 0 is the newest position and 1 the one before it.
    return g_ShlGlobals ? g_ShlGlobals->mousePosition[age] : XTPoint<int>();
}

// The stage's grabbable objects in drawing order, copied so that handlers may change the
// tree while the caller walks it.
std::vector<OrboSprite*> StageOrbos() {
    std::vector<OrboSprite*> list;
    if (!XStage::theirStage)
        return list;
    XSprite* const* sprites = XStage::theirStage->GetSpriteList();
    for (int i = 0; i < XStage::theirStage->GetSpriteNum(); ++i)
        if (sprites[i]->GetIsOrboSprite())
            if (auto* orbo = dynamic_cast<OrboSprite*>(sprites[i]))
                list.push_back(orbo);
    return list;
}

int Random(int n) {
    // n must not be zero.
    return XRand() % n;
}

// The global sound list's entry for a material and a foley sound, or -1 for none.
int FoleyIndex(int material, EFoleySound sound) {
    if (sound == kFoleyNone || sound < kFoleyGrab || sound > kFoleyBounce)
        return -1;
    switch (material) {
    case 0:
        switch (sound) {
        case kFoleyGrab:
            // The random part picks one of several neighbouring entries: here 40, 41 or 42.
            return 40 + Random(3);
        case kFoleyHit:
            return 10 + Random(6);
        case kFoleyRoll:
            return 48 + Random(8);
        default:
            return 27 + Random(3);
        }
    case 2:
    case 9:
    case 11:
    case 13:
        switch (sound) {
        case kFoleyGrab:
            return 33 + Random(4);
        case kFoleyHit:
            return Random(5);
        case kFoleyRoll:
            return 46 + Random(2);
        default:
            return 16 + Random(7);
        }
    case 3:
    case 4:
    case 18:
        switch (sound) {
        case kFoleyGrab:
            return 43 + Random(3);
        case kFoleyHit:
            return 10 + Random(6);
        case kFoleyRoll:
            return 56 + Random(4);
        default:
            return 30 + Random(3);
        }
    case 5:
        switch (sound) {
        case kFoleyGrab:
            return 37 + Random(3);
        case kFoleyHit:
            return 5 + Random(5);
        case kFoleyRoll:
            return -1;
        default:
            return 23 + Random(3);
        }
    default:
        switch (sound) {
        case kFoleyHit:
            return -1;
        case kFoleyRoll:
            return 46 + Random(2);
        default:
            // Grabbing has no case of its own here, so for these materials it shares entry 26 with
            // the remaining sounds.
            return 26;
        }
    }
}

void PutInt(unsigned char* at, int32_t v) {
    // Unsigned, so that shifting a negative value is well defined. The lowest byte comes first:
    // 258 is stored as 2, 1, 0, 0.
    const auto u = static_cast<uint32_t>(v);
    for (int i = 0; i < 4; ++i)
        at[i] = static_cast<unsigned char>(u >> (8 * i));
}

int32_t GetInt(const unsigned char* at) {
    uint32_t u = 0;
    for (int i = 0; i < 4; ++i)
        u |= static_cast<uint32_t>(at[i]) << (8 * i);
    return static_cast<int32_t>(u);
}

} // namespace

// ---- OrboInfo ---------------------------------------------------------------------------

void OrboInfo::Write(std::span<unsigned char, kStoredSize> out) const {
    // The layout is fixed: x at 0, y at 4, then four bytes per adjective from 8, so adjective 3
    // lies at 20. Read uses the same offsets, and the two must change together.
    PutInt(out.data(), drawPoint.x);
    PutInt(out.data() + 4, drawPoint.y);
    for (int i = 0; i < kAdjCount; ++i)
        PutInt(out.data() + 8 + 4 * i, adjectives[i]);
}

OrboInfo OrboInfo::Read(std::span<const unsigned char, kStoredSize> in) {
    OrboInfo info;
    info.drawPoint = XTPoint<int>(GetInt(in.data()), GetInt(in.data() + 4));
    for (int i = 0; i < kAdjCount; ++i)
        info.adjectives[i] = GetInt(in.data() + 8 + 4 * i);
    return info;
}

// ---- set-up and identity ----------------------------------------------------------------

OrboSprite::OrboSprite() {
    // StageOrbos and the parent checks test this flag before they try a dynamic_cast.
    SetIsOrboSprite(true);
    itsOrboInfo.InitOrboInfo();
    itsEventBanners.SetGrowStep(20);
}

// By now a derived class's part is gone, so virtual calls made from here reach this class's
// versions or those of its bases.
OrboSprite::~OrboSprite() {
    if (g_ShlGlobals && g_ShlGlobals->shuttingDown) {
        if (!IsLimbo(this)) {
            SaveToys();
            KillKids(true);
        }
    } else {
        // Pets and mice drop their references before the object goes.
        PushEventToAllKibo(kEventDestroyed, this, this, this);
        // Stored values go only once the message loop has been reached, so an object destroyed
        // during start-up keeps them.
        if (!(GetLoadInfo().flags & kNoSaveFlag) && g_ShlGlobals &&
            g_ShlGlobals->messageLoopReached)
            DeleteToyValues();
        KillKids(false);
    }
}

void OrboSprite::InitOrboSprite(int16_t uniqueID, const char* name, XSprite* parent, EType type) {
    InitSprite(uniqueID, name, parent);
    SetPartialSpriteUpdate(true);
    SetAdjValue(kAdjType, type);
}

void OrboSprite::InitDownload(const char* path, int index, XLibraryList* list) {
    XDownload::InitDownload(path, index, list);
    SetDName(path ? path : "");
    SetDIndex(index);
}

OrboInfo& OrboSprite::SetOrboInfo(const OrboInfo& info) {
    // Moves the sprite first. The setter writes the draw point into the record, and the assignment
    // after it then makes the record equal to info.
    SetDrawPoint(info.drawPoint, false);
    itsOrboInfo = info;
    return itsOrboInfo;
}

// An adjective outside the table reads as 0, which a caller can't tell from a stored 0.
int32_t OrboSprite::GetAdjValue(EAdj adj) const {
    return adj >= 0 && adj < kAdjCount ? itsOrboInfo.adjectives[adj] : 0;
}

// Returns the value even when adj is out of range and nothing was stored.
int32_t OrboSprite::SetAdjValue(EAdj adj, int32_t value) {
    if (adj >= 0 && adj < kAdjCount)
        itsOrboInfo.adjectives[adj] = value;
    return value;
}

void OrboSprite::GetPopUpText(char* buffer, int size) {
    if (buffer && size > 0)
        std::snprintf(buffer, static_cast<size_t>(size), "%s", GetSName());
}

// Tokens 0 to 6 have fixed meanings, with 4 to 6 giving spare sprites 0 to 2, so a sprite whose
// unique id lies in that range can't be reached through here.
XSprite* OrboSprite::GetSpritePtrFromGenericType(EScriptSpriteToken token) {
    const int t = static_cast<int>(token);
    switch (t) {
    case 0:
    case 3:
        return nullptr;
    case 1:
        return Cursor();
    case 2:
        return Shelf();
    case 4:
    case 5:
    case 6:
        return GetSpareSprite(t - 4);
    default:
        // Any other value names a stage sprite by its 16-bit unique id.
        if (t < INT16_MIN || t > INT16_MAX)
            return nullptr;
        // The range check keeps this cast from wrapping: 65537 finds nothing instead of sprite 1.
        return GetSpriteByUniqueID(static_cast<int16_t>(t));
    }
}

// ---- rectangles and points --------------------------------------------------------------

void OrboSprite::NoteMoved() {
    // The setters below run this once the sprite has moved. It drops the grab rectangle, so
    // GetGrabRect falls back to the new draw rectangle; a caller that wants its own grab area has
    // to set it after the move.
    itsMoved = true;
    itsGrabRect = XTRect<int>();
    itsOrboInfo.drawPoint = GetDrawPoint();
}

// Returns the rectangle after clipping, which may differ from r. ClipToPlaypen moves the object
// through this method with clip false, which keeps the two from calling each other for ever.
XTRect<int> OrboSprite::SetDrawRect(XTRect<int> r, vlbool clip) {
    XSprite::SetDrawRect(r);
    NoteMoved();
    if (clip)
        ClipToPlaypen();
    return GetDrawRect();
}

XTPoint<int> OrboSprite::SetDrawPoint(XTPoint<int> p, vlbool clip) {
    XSprite::SetDrawPoint(p);
    NoteMoved();
    if (clip)
        ClipToPlaypen();
    return GetDrawRect().Center();
}

XTPoint<int> OrboSprite::SetHoldPoint(XTPoint<int> p, vlbool clip) {
    XSprite::SetHoldPoint(p);
    // The record keeps the draw point, so that a restored object lies where it was.
    NoteMoved();
    if (clip)
        ClipToPlaypen();
    return ScriptSprite::GetHoldPoint();
}

// Without a filmstrip, with kAdjOwnFilmstrip set or with no current frame, the base class's hold
// point stands.
XTPoint<int> OrboSprite::GetHoldPoint() const {
    if (!itsFilmstrip || GetAdjValue(kAdjOwnFilmstrip) != 0)
        return ScriptSprite::GetHoldPoint();
    auto* holder = dynamic_cast<ScriptSprite*>(GetShifting());
    // The pet is cast from holder, so a non-null pet means holder can be used too. On that one
    // ball the object is held at its horizontal middle, ten pixels below its top edge, whatever
    // the frame.
    if (auto* pet = dynamic_cast<OrboPet*>(holder);
        pet && holder->GetShiftBall() == pet->MapFromUBall(3)) {
        const XTRect<int> r = GetDrawRect();
        return XTPoint<int>((r.left + r.right) / 2, r.top + 10);
    }
    const int frame = itsFilmstrip->GetCurIndex();
    if (frame < 0)
        return ScriptSprite::GetHoldPoint();
    const XTPoint<int> centre = itsFilmstrip->GetBounds(frame).Center();
    const XTPoint<int> draw = GetDrawPoint();
    // The hold spot is fixed in the filmstrip's coordinates; taking off the frame's centre and
    // adding the draw point carries it to the stage. With a draw x of 200 and a frame centre at 60
    // it lies at 140 plus kFilmstripHoldX.
    return XTPoint<int>(draw.x - centre.x + kFilmstripHoldX, draw.y - centre.y + kFilmstripHoldY);
}

XTRect<int> OrboSprite::GetGrabRect() const {
    return stagerect::IsEmpty(itsGrabRect) ? GetDrawRect() : itsGrabRect;
}

// Shifts only the grab rectangle, not the object, and lasts until the next move or the end of
// PreUpdate.
XTPoint<int> OrboSprite::SetGrabPoint(XTPoint<int> p) {
    XTRect<int> r = GetGrabRect();
    const XTPoint<int> centre = r.Center();
    r.Offset(p - centre);
    itsGrabRect = r;
    return GetGrabPoint();
}

void OrboSprite::Draw(const XTRect<int>& clip, const XTRect<int>& spriteRect, XDrawPort* port,
                      EStackDraw) {
    if (itsFilmstrip && port)
        itsFilmstrip->DrawFilmstripImage(port, spriteRect, &clip, XDrawPort::kTransparentIndex,
                                         false);
}

// ---- grabbing state ---------------------------------------------------------------------

OrboSprite* OrboSprite::SetGrabbing(OrboSprite* grabbing, OrboSprite* previous) {
    // The shared pointer follows the cursor's hold only. It is cleared for the old holder before
    // it is set for the new one, so grabbing again with the cursor leaves it set.
    if (IsCursor(itsGrabbing))
        s_GrabbingSprite = nullptr;
    if (IsCursor(grabbing)) {
        s_GrabbingSprite = this;
        itsDragStarted = false;
    }
    itsGrabbing = grabbing;
    // Not applied now: BeginFrameHistory takes it up in the next PreUpdate.
    itsPendingPrevGrabbing = previous;
    return grabbing;
}

// Puts the object in the cursor's hand without a click. Unlike GrabByCursor it asks no container
// to let go and leaves the cursor's picture alone.
void OrboSprite::AttachedToGrabbing() {
    SetZOrderOffset(kHeldZOrder);
    SetGrabbing(Cursor(), nullptr);
    SetHoldPoint(Mouse(0), false);
}

// The previous holder is the one noted at the start of PreUpdate, so this turns false again in the
// following frame.
vlbool OrboSprite::JustGrabbed() const {
    return itsGrabbing.Get() != nullptr && itsPrevGrabbing.Get() == nullptr;
}

vlbool OrboSprite::JustDropped() const {
    return itsGrabbing.Get() == nullptr && itsPrevGrabbing.Get() != nullptr;
}

vlbool OrboSprite::JustTakeOut() const {
    return IsDesktop(GetParent()) && !IsDesktop(itsPrevParent);
}

vlbool OrboSprite::JustPutAway() const {
    return !IsDesktop(GetParent()) && IsDesktop(itsPrevParent);
}

void OrboSprite::SetUsed(OrboSprite* user) {
    // An object with a UsedA group stays with its holder and plays the group, unless itsUseDrops
    // is set. The group is pushed only when the strip has finished, so repeated use doesn't pile
    // up animations, while the sound plays every time.
    if (itsFilmstrip && itsFilmstrip->GetCommentIndex("UsedA") >= 0 && !itsUseDrops) {
        if (itsFilmstrip->GetDone()) {
            itsFilmstrip->PushGroup("UsedA");
            itsFilmstrip->PushGroup("RestingA");
        }
        PlayFoleySound(kFoleyDrop);
    } else if (user && (!itsGrabbing.Get() || IsCursor(itsGrabbing))) {
        // The next frame sees the object as just dropped by the user. What a pet or mouse
        // holds in its mouth stays held, whoever uses it (the holder itself, or another pet
        // swatting it): dropping the hold there would leave the object carried by a holder
        // it no longer names.
        SetGrabbing(nullptr, user);
    }
}

// Tests the draw point of s, so overlapping edges are not enough. This version never answers
// kDroppedInto: it ends the search in ReleaseByCursor without taking s in.
EDropped OrboSprite::DroppedOn(OrboSprite* s) {
    if (s && s != this && GetVisible() && Inside(s->GetDrawPoint(), GetDrawRect()))
        return kDroppedOn;
    return kNotDropped;
}

// Looks at direct contents only, and the shelf answers false even when a pet is in it. The loop is
// bounded by both the count and the list's real length, in case they differ.
vlbool OrboSprite::GetContainsPet() {
    if (IsPenSprite(this, PenRole::Shelf))
        return false;
    for (int i = 0; i < itsAddSize && i < static_cast<int>(itsAddList.size()); ++i)
        if (IsThisAPet(itsAddList[static_cast<size_t>(i)]))
            return true;
    return false;
}

// Only the base class sees b: leaving the holders, moving to limbo and hiding happen for false as
// well.
vlbool OrboSprite::SetShouldIBeDeleted(vlbool b) {
    for (OrboSprite* holder : StageOrbos())
        holder->RemSprite(this, nullptr);
    OrboSprite* limbo = GetPenSprite(PenRole::Limbo);
    // Limbo must not become its own child, and an object already there is not moved again.
    if (limbo && !IsLimbo(GetParent()) && this != limbo)
        SetParent(limbo);
    SetShuffleSpriteNull();
    SetGrabable(false);
    SetVisible(false); // its area is repainted
    return XSprite::SetShouldIBeDeleted(b);
}

// ---- filmstrip ----------------------------------------------------------------------------

Filmstrip* OrboSprite::SetFilmstrip(Filmstrip* strip) {
    // Takes ownership of strip and releases the one held before.
    itsFilmstrip.reset(strip);
    return strip;
}

void OrboSprite::UpdateFilmstripAndRect() {
    if (!itsFilmstrip)
        return;
    XTRect<int> r = GetDrawRect();
    if (!itsFilmstrip->Update(r))
        return;
    SetDrawRect(r, true);
    XSprite* parent = GetParent();
    // The object's new rectangle may change its container's layout, so a holder other than the
    // desktop updates its rectangles too.
    if (parent && parent->GetIsOrboSprite() && !IsDesktop(parent))
        if (auto* holder = dynamic_cast<OrboSprite*>(parent))
            holder->UpdateRects(true);
}

void OrboSprite::UpdateTakeOutStuff() {
    // Update calls this before it sets the hold point, so the rectangle already belongs to the
    // grab picture by then.
    if (GetAdjValue(kAdjOwnFilmstrip) == 0 && itsFilmstrip) {
        itsFilmstrip->Reset(true);
        itsFilmstrip->PushGroup("GrabbedA");
        UpdateFilmstripAndRect();
    }
    SendTakeOutEvents();
}

void OrboSprite::UpdateGrabbedStuff() {
    if (GetAdjValue(kAdjOwnFilmstrip) == 0 && itsFilmstrip) {
        itsFilmstrip->Reset(true);
        itsFilmstrip->PushGroup("GrabbedA");
        UpdateFilmstripAndRect();
    }
    SendGrabbedEvents();
}

void OrboSprite::UpdateDroppedStuff() {
    if (GetAdjValue(kAdjOwnFilmstrip) == 0 && itsFilmstrip) {
        itsFilmstrip->Reset(true);
        itsFilmstrip->PushGroup("DroppedA");
        itsFilmstrip->PushGroup("RestingA");
        UpdateFilmstripAndRect();
    }
    SendDroppedEvents();
}

void OrboSprite::SendTakeOutEvents() {
    PlayFoleySound(kFoleyGrab);
    // Only leaving the shelf is reported; an object from another container just makes the sound.
    if (IsPenSprite(itsPrevParent.Get(), PenRole::Shelf))
        PushEventToAllKibo(kEventTakenOut, this, itsGrabbing, nullptr);
}

void OrboSprite::SendGrabbedEvents() {
    PlayFoleySound(kFoleyGrab);
    PushEventToAllKibo(kEventGrabbed, this, itsGrabbing, nullptr);
}

void OrboSprite::SendDroppedEvents() {
    // Clipped first, so that whoever handles the event finds the object in its final place.
    ClipToPlaypen();
    // A speed of exactly kThrowSpeed is a throw, which makes no sound here. ReleaseByCursor uses
    // the same bound, so only a slow release can land in a container.
    if (itsSpeed < kThrowSpeed) {
        PlayFoleySound(kFoleyDrop);
        PushEventToAllKibo(kEventDropped, this, itsPrevGrabbing, nullptr);
    } else {
        PushEventToAllKibo(kEventThrown, this, itsPrevGrabbing, nullptr);
    }
}

// ---- sounds and banners -------------------------------------------------------------------

void OrboSprite::PlaySoundIndex(int index) {
    if (index >= 0)
        XSoundPlay(static_cast<unsigned>(index), DefaultSoundFX());
}

void OrboSprite::PlayFoleySound(EFoleySound sound) {
    const int index = FoleyIndex(GetAdjValue(kAdjMaterial), sound);
    // The desktop plays the sound for the object, so nothing is heard while there is no desktop.
    OrboSprite* desktop = GetPenSprite(PenRole::Desktop);
    if (index >= 0 && desktop)
        desktop->PlaySoundIndex(index);
}

void OrboSprite::GetBannerDataFromFile(const char* path, vlvector<Banner>& list) {
    XMemory file(GetLibraryList());
    // Read as bytes: banner lines may end in a lone CR, which a text read would drop.
    if (!path || file.XLoadFromFile(path, "rb", 0, false) != ErrNone) {
        XTrace("OrboSprite::GetBannerFromTxt() - Unable to load banner file!");
        return;
    }
    const auto* bytes = static_cast<const char*>(file.XLock());
    // Copied to gain a closing null, which the file's bytes need not have, and so that the memory
    // can be unlocked before parsing. A zero byte within the file ends the text early.
    const std::string text(bytes, static_cast<size_t>(file.GetSize()));
    file.XUnlock();
    AddBannerLines(text.c_str(), list);
}

void OrboSprite::SetBannerToDisplayNow(int index) {
    // An index outside the list leaves the current banner in place.
    if (index >= 0 && index < itsEventBanners.GetSize())
        s_BEvent = itsEventBanners[index];
}

void OrboSprite::SetBannerToDisplayNow(const Banner& banner) {
    s_BEvent = banner;
}

// A new behaviour replaces the old one at once. Null only marks the old one, and Update removes it
// later, so a behaviour may ask for its own removal from UpdateSprite without being destroyed
// while it runs.
void OrboSprite::SetDownloadedBehavior(DownloadedBehavior* behavior) {
    if (behavior) {
        itsBehavior.reset(behavior);
        itsBehaviorRemovalPending = false;
    } else {
        itsBehaviorRemovalPending = true;
    }
}

// ---- per frame ----------------------------------------------------------------------------

vlbool OrboSprite::LeftWentDown() const {
    // True only in the frame in which the button goes down: pressed now and up before.
    return g_ShlGlobals && g_ShlGlobals->leftButton[0] && !g_ShlGlobals->leftButton[1];
}

vlbool OrboSprite::RightWentDown() const {
    return g_ShlGlobals && g_ShlGlobals->rightButton[0] && !g_ShlGlobals->rightButton[1];
}

vlbool OrboSprite::IsClickForContents() const {
    // A click inside a filled container is meant for what lies in it, so PreUpdate does not grab
    // the container.
    return GetVisible() && itsAddSize > 0 && Inside(Mouse(0), itsInsideRect);
}

// True means that a mouse was told to take the treat, and PreUpdate then leaves out the grab.
vlbool OrboSprite::MouseTakesTreat() {
    XSprite* parent = GetParent();
    auto* box = parent && parent->GetIsOrboSprite() ? dynamic_cast<OrboSprite*>(parent) : nullptr;
    if (GetAdjValue(kAdjKind) != 21 || !box || box->GetAdjValue(kAdjKind) != 20)
        return false;
    // One try in a hundred gets past this line; the others end in an ordinary grab.
    if (Random(100) != 0)
        return false;
    auto* shelf = dynamic_cast<OrboShelf*>(Shelf());
    if (!shelf || shelf->GetSize() <= 0 || shelf->GetShutToMice())
        return false;
    auto activeMouse = [](PenRole role) -> OrboMouse* {
        auto* mouse = dynamic_cast<OrboMouse*>(GetPenSprite(role));
        return mouse && mouse->GetActive() ? mouse : nullptr;
    };
    OrboMouse* first = activeMouse(PenRole::FirstMouse);
    OrboMouse* second = activeMouse(PenRole::SecondMouse);
    // Two active mice have even odds, a single one is taken as it is, and with none the taker is
    // null.
    OrboMouse* taker =
        first && second ? (Random(2) == 0 ? first : second) : (first ? first : second);
    if (!taker)
        return false;
    taker->SetTakeTreat(true);
    return true;
}

void OrboSprite::GrabByCursor() {
    // Every object on the stage is asked to let go before the cursor becomes the holder, so a
    // container doesn't keep an object that is in the hand.
    std::vector<OrboSprite*> holders = StageOrbos();
    for (auto it = holders.rbegin(); it != holders.rend(); ++it)
        (*it)->RemSprite(this, Cursor());
    SetZOrderOffset(kHeldZOrder);
    SetShuffleSpriteNull();
    SetGrabbing(Cursor(), nullptr);
    SetShouldIZOrderNow(true);
    if (g_ShlGlobals)
        g_ShlGlobals->clickCountdown = kClickCountdown;
    if (XCursor::theirCursor) {
        XCursor::theirCursor->JumpCutToCursor(0, false);
        XCursor::theirCursor->PushTransitionToNeutral(itsGrabCursorType);
    }
}

void OrboSprite::ReleaseByCursor() {
    SetZOrderOffset(0);
    // No previous holder is needed: BeginFrameHistory noted the cursor earlier in this PreUpdate,
    // so the Update that follows sees a drop.
    SetGrabbing(nullptr, nullptr);
    // The throw takes the mouse's last movement.
    const XTPoint<int> now = Mouse(0);
    const XTPoint<int> before = Mouse(1);
    // A last movement of 3 across and 4 down gives a speed of 5.
    SetVelocity(XTPoint<int>(now.x - before.x, now.y - before.y));
    // Only the speed is cut; the angle stays, so a hard throw keeps its direction.
    if (itsSpeed > kMaxThrowSpeed)
        itsSpeed = kMaxThrowSpeed;
    if (itsSpeed < kThrowSpeed) {
        std::vector<OrboSprite*> holders = StageOrbos();
        // Goes from the topmost object down, and the first to accept ends the search. The object
        // itself is in the list too, but the base DroppedOn turns it away.
        for (auto it = holders.rbegin(); it != holders.rend(); ++it) {
            const EDropped answer = (*it)->DroppedOn(this);
            if (answer == kDroppedInto)
                (*it)->AddSprite(this, Cursor());
            if (answer == kDroppedOn || answer == kDroppedInto)
                break;
        }
    }
    Invalidate(nullptr, true);
    if (XCursor::theirCursor)
        XCursor::theirCursor->PushTransitionToNeutral(0);
}

void OrboSprite::BeginFrameHistory() {
    itsPrevGrabbing = itsGrabbing;
    itsPrevParent = GetParent();
    // A previous holder left by SetGrabbing wins over the copied one for a single frame. SetUsed
    // relies on this to make an object look as if its user had just dropped it.
    if (itsPendingPrevGrabbing) {
        itsPrevGrabbing = itsPendingPrevGrabbing;
        itsPendingPrevGrabbing = nullptr;
    }
}

void OrboSprite::EndFrameFlags() {
    itsBounced = false;
    itsGrabRect = XTRect<int>();
}

void OrboSprite::PreUpdate() {
    // Has to come before the grab and release below, since Update finds their changes by comparing
    // with what is noted here.
    BeginFrameHistory();
    if (itsGrabable) {
        // Once something is held or another object has claimed the pointer, this one ignores it,
        // so overlapping objects don't all react to one click.
        if (!itsGrabbing && !s_GrabbingSprite && !s_BlockingSprite &&
            Inside(Mouse(0), GetGrabRect())) {
            if (LeftWentDown() && !IsClickForContents() && !MouseTakesTreat())
                GrabByCursor();
            // Read after the grab, which may have changed the parent.
            XSprite* parent = GetParent();
            if (parent && !IsLimbo(parent) && !IsLimbo(parent->GetParent())) {
                s_BlockingSprite = this;
                if (RightWentDown())
                    PreUpdateRightClick();
            }
        }
        // Tests the button's state and not its change, so a release missed in one frame can't
        // leave the object stuck to the cursor.
        if (IsCursor(itsGrabbing) && g_ShlGlobals && !g_ShlGlobals->leftButton[0])
            ReleaseByCursor();
        if (KeyIsPressed(platform::VirtualKey::Delete) && XDrawPort::theirScreenDrawPort) {
            XDrawPort::theirScreenDrawPort->XFrameRect(GetLastDrawRect(), 0);
            XDrawPort::theirScreenDrawPort->XFrameRect(GetGrabRect(), 255);
        }
    }
    // The frame's flags start afresh for every object, grabbable or not.
    EndFrameFlags();
}

void OrboSprite::PushHistory() {
    // Shifts from the oldest end so that no entry is overwritten before it has moved on. Entry 0
    // is the newest. GetFuturePoint reads entries 0 to 8, so kHistory must stay at 9 or more.
    for (int i = kHistory - 1; i > 0; --i) {
        itsHistory[i] = itsHistory[i - 1];
        itsIntHistory[i] = itsIntHistory[i - 1];
    }
    const XTPoint<int> p = GetDrawPoint();
    // With the remainder added, movement of less than a pixel a frame still shows in the history:
    // pixel 40 with 0.3 left over is kept as 40.3.
    itsHistory[0] = XTPoint<double>(p.x + itsRemainder.x, p.y + itsRemainder.y);
    itsIntHistory[0] = p;
}

vlbool OrboSprite::Update(vlbool force) {
    if (itsBehaviorRemovalPending) {
        // Destroyed before the unload is requested, so that none of its code has to run
        // afterwards.
        itsBehavior.reset();
        itsBehaviorRemovalPending = false;
        RequestUnloadDownloadedScripts();
    }
    // A behaviour that returns true has handled the frame alone: dragging, physics and the
    // position history are all left out.
    if (itsBehavior && itsBehavior->UpdateSprite(this))
        return true;
    const vlbool scripted = ScriptSprite::Update(force);
    // An object inside a container stops here unless the update is forced.
    if (!(scripted && IsDesktop(GetParent())) && !force)
        return false;
    if (IsCursor(itsGrabbing)) {
        SetZOrderOffset(kHeldZOrder);
        // Tested first because an object just taken out is usually also just grabbed, and would
        // otherwise get the wrong reaction.
        if (JustTakeOut())
            UpdateTakeOutStuff();
        else if (JustGrabbed())
            UpdateGrabbedStuff();
        if (itsSnapToCursor) {
            XTPoint<int> p = Mouse(0);
            if (XCursor::theirCursor)
                XCursor::theirCursor->OffsetPointALittle(p);
            SetHoldPoint(p, true);
        } else {
            if (!itsDragStarted) {
                // The first frame of a drag starts from where the object lies, so it doesn't jump
                // to the cursor. SetGrabbing clears the flag for each new grab by the cursor.
                itsDragPoint = GetDrawPoint();
                itsDragStarted = true;
            }
            const XTPoint<int> move = Mouse(0) - Mouse(1);
            // The running point is never clipped. After a drag 30 pixels past the screen's edge,
            // the mouse has to come back those 30 before the object leaves the edge.
            itsDragPoint = XTPoint<int>(itsDragPoint.x + move.x, itsDragPoint.y + move.y);
            XTPoint<int> p = itsDragPoint;
            if (XCursor::theirCursor)
                XCursor::theirCursor->OffsetPointALittle(p);
            SetDrawPoint(p, true);
        }
    } else if (!itsGrabbing) {
        // Comes before DoPhysics, whose friction would lower the speed that decides between a drop
        // and a throw.
        if (JustDropped())
            UpdateDroppedStuff();
        if (itsPhysics && IsDesktop(GetParent()))
            DoPhysics();
    }
    // Also reached while a pet or mouse holds the object, so its history has no gap when it is let
    // go.
    PushHistory();
    return true;
}
