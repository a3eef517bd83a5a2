// The adoption centre's set-up, its props, the breeds' thumbnails, its frame update and its
// drawing.
#include "playpen/AdoptSprite.h"

#include "engine/CShlGlobals.h"
#include "engine/XDownload.h"
#include "engine/XDrawPort.h"
#include "engine/XMemory.h"
#include "engine/XTrace.h"
#include "engine/Xdib.h"
#include "engine/Xflmstrp.h"
#include "orbo/StageQueries.h"
#include "orbo/ToyMaker.h"
#include "platform/Chance.h"
#include "playpen/DesktopSprite.h"
#include "playpen/DoorSprite.h"
#include "playpen/LimboSprite.h"
#include "playpen/LockSprite.h"

#include <cstdio>
#include <optional>
#include <string>

AdoptSprite* g_AdoptSprite = nullptr;

namespace {

// Indexed by button number. The same group gives a button its rectangle in ReadButtons and its
// frames in DrawButtons.
constexpr const char* kButtonGroups[AdoptSprite::kButtonCount] = {"ButtonA", "ButtonB", "ButtonC",
                                                                  "ButtonD", "ButtonE"};
// Indexed by slot. In each group the first frame is used for a dog and the next for a cat.
constexpr const char* kIconGroups[AdoptSprite::kSlots] = {"IconA", "IconB"};
constexpr const char* kSoundListPath = "\\Art\\Sprites\\Shelf\\Sounds_Shelf.txt";
constexpr int kNameTagTextColour = 244;
// The thumbnails' see-through colour shows as the menu's own.
constexpr int kThumbnailKey = 253;
constexpr int kThumbnailBackground = 243;

// A base position with the range of a random shift for each axis, both ends included.
struct PropPlace {
    const char* module;
    int x, xLow, xHigh;
    int y, yLow, yHigh;
};
// The row number is the prop's index in itsProps and PropPlaces, so the rows must keep the order
// that kPropBasket relies on. The first row lands at x 470 to 510 and y 260 to 280.
constexpr PropPlace kPropTable[AdoptSprite::kPropCount] = {
    {"\\Resource\\Plunx\\Reedcrib.toy", 490, -20, 20, 270, -10, 10},
    {"\\Resource\\Plunx\\Glimmerhop.toy", 400, -20, 20, 350, 0, 10},
    {"\\Resource\\Plunx\\Bone.toy", 390, -20, 20, 340, 0, 10},
    {"\\Resource\\Plunx\\Woolwhorl.toy", 550, -20, 20, 340, 0, 10},
    {"\\Resource\\Plunx\\Creamvial.toy", 540, -20, 20, 330, 0, 10},
};

// Kept outside the sprite, so a centre made anew finds its props at the same places until
// ForgetPropPlaces is called.
std::optional<std::array<XTPoint<int>, AdoptSprite::kPropCount>> s_propPlaces;

// The + 1 makes the high end reachable: for -20 to 20 the modulus is 41, so a remainder of 0 gives
// -20 and 40 gives 20. high must not be below low, or the modulus could be zero.
int Between(int low, int high) {
    return low + XRand() % (high - low + 1);
}

} // namespace

AdoptSprite::AdoptSprite() {
    g_AdoptSprite = this;
    PetDoorHolder::SetDoorShut(true);
}

AdoptSprite::~AdoptSprite() {
    DeleteKiboInfo();
    for (auto& prop : itsProps) {
        OrboSprite* made = prop.Get();
        // The slot is emptied first, so it does not refer to the prop while that is being deleted.
        prop = nullptr;
        if (made)
            DeleteSprite(made);
    }
    // If another centre has been made meanwhile, the global is already that one's and must stay.
    if (g_AdoptSprite == this)
        g_AdoptSprite = nullptr;
}

// ---- set-up -------------------------------------------------------------------------------

void AdoptSprite::InitAdoptSprite(int16_t id, const char* name, XSprite* parent) {
    // 1. The panel: a dead sprite at the bounds of its picture.
    InitOrboSprite(id, name, parent, kTypePen);
    // The strip has to be loaded before anything else here, because the panel, the buttons and the
    // door area all take their rectangles from its groups.
    auto* strip = new Filmstrip(GetLibraryList());
    SetFilmstrip(strip);
    strip->LoadFilmstrip(kAdoptPath, false);
    strip->JumpCut("PanelA");
    SetDrawRect(strip->GetBounds("PanelA"), false);
    InitDeadSprite();
    // 2. The buttons and the door area.
    ReadButtons();
    SetDoorRect(strip->GetBounds("DoorA"));
    // 3. The door just above the panel and the lock just above the door.
    MakeDoorAndLock(this);
    // Fetched only after MakeDoorAndLock has run. SetVisible uses it and copes with a null.
    itsLock = PetDoorHolder::GetLockSprite();
    // 4. The props; 5. the sounds.
    MakeProps();
    XSoundInit(kSoundListPath);
}

void AdoptSprite::ReadButtons() {
    Filmstrip* strip = GetFilmstrip();
    for (int b = 0; b < kButtonCount; ++b)
        itsButtons.rects[b] = strip->GetBounds(kButtonGroups[b]);
}

// Gives an empty string for a number outside the table, never null.
const char* AdoptSprite::PropModule(int prop) {
    return prop >= 0 && prop < kPropCount ? kPropTable[prop].module : "";
}

// Draws the places on the first call and returns the same ones afterwards. The reference points
// into the cache, so it must not be used after ForgetPropPlaces.
const std::array<XTPoint<int>, AdoptSprite::kPropCount>& AdoptSprite::PropPlaces() {
    if (!s_propPlaces) {
        std::array<XTPoint<int>, kPropCount> places;
        for (int i = 0; i < kPropCount; ++i) {
            const PropPlace& p = kPropTable[i];
            // x is drawn in a statement of its own, so the random numbers are used up in a fixed
            // order, x before y.
            const int x = p.x + Between(p.xLow, p.xHigh);
            places[i] = XTPoint<int>(x, p.y + Between(p.yLow, p.yHigh));
        }
        s_propPlaces = places;
    }
    return *s_propPlaces;
}

void AdoptSprite::ForgetPropPlaces() {
    s_propPlaces.reset();
}

// Needs g_DesktopSprite to be set already, as it is handed to each toy. An entry left out stays
// empty, which AddExtras and the destructor allow for.
void AdoptSprite::MakeProps() {
    const auto& places = PropPlaces();
    for (int i = 0; i < kPropCount; ++i) {
        // A prop whose module is missing or refused is left out: the candidates do without.
        OrboSprite* prop = MakeModuleToy(kPropTable[i].module, 0, GetNewUniqueID(GetUniqueID()),
                                         nullptr, g_DesktopSprite);
        if (!prop) {
            XTrace("###WARNING: the adoption centre's prop %s can't be made; left out",
                   kPropTable[i].module);
            continue;
        }
        XTrace("the adoption centre's prop %s is made", kPropTable[i].module);
        prop->SetDrawPoint(places[static_cast<size_t>(i)], false);
        // The centre makes its props anew each time it is set up, so they are not to be saved with
        // whatever holds them.
        prop->itsSavedWithHolder = false;
        itsProps[static_cast<size_t>(i)] = prop;
    }
}

// ---- on and off the stage -------------------------------------------------------------------

vlbool AdoptSprite::SetVisible(vlbool visible) {
    const vlbool result = OrboSprite::SetVisible(visible);
    // Door and lock are sprites of their own and don't follow the panel's visibility by
    // themselves.
    if (DoorSprite* door = GetDoorSprite())
        door->SetVisible(visible);
    if (itsLock)
        itsLock->SetVisible(visible);
    Invalidate(nullptr, true);
    return result;
}

// Moves the props to match the panel's own parent: out of limbo when it is on the desktop, into
// limbo when it is put away. With any other parent they stay where they are.
void AdoptSprite::AddExtras() {
    ReattachDoorAndLock();
    if (!g_LimboSprite)
        return;
    // The second test matters when there is no desktop: a panel without a parent would otherwise
    // compare equal to the null global and count as on stage.
    const bool onStage = GetParent() == g_DesktopSprite && g_DesktopSprite;
    const bool putAway = GetParent() == g_LimboSprite;
    if (!onStage && !putAway)
        return;
    for (int i = 0; i < kPropCount; ++i) {
        OrboSprite* prop = itsProps[static_cast<size_t>(i)].Get();
        if (!prop)
            continue;
        // The basket always follows; the others only from where the centre left them, so a
        // prop a pet carries off stays with it.
        if (onStage && (i == kPropBasket || prop->GetParent() == g_LimboSprite))
            g_LimboSprite->RemSprite(prop);
        else if (putAway && (i == kPropBasket || prop->GetParent() == g_DesktopSprite))
            g_LimboSprite->AddSprite(prop, nullptr);
    }
}

// ---- the breeds' thumbnails -------------------------------------------------------------------

void AdoptSprite::DeleteKiboInfo() {
    itsThumbnails.clear();
}

// Null means either an index out of range or a breed without a thumbnail; PickPet treats both
// alike and leaves the species' icon.
XDrawPort* AdoptSprite::GetThumbnail(int index) const {
    if (index < 0 || index >= GetThumbnailCount())
        return nullptr;
    return itsThumbnails[static_cast<size_t>(index)].get();
}

// Rebuilds the thumbnails from the breeds' modules. A breed that fails at any step is skipped, so
// one bad module doesn't cost the others their pictures.
void AdoptSprite::LoadKiboInfo() {
    DeleteKiboInfo();
    if (!g_ShlGlobals)
        return;
    const vlvector<LoadInfo>& breeds = g_ShlGlobals->breedList;
    // One entry for each breed, null at first, so that thumbnail i belongs to breed i even when
    // earlier ones are missing.
    itsThumbnails.resize(static_cast<size_t>(breeds.GetSize()));
    for (int i = 0; i < breeds.GetSize(); ++i) {
        const LoadInfo& entry = breeds[i];
        HINSTANCE module = nullptr;
        try {
            module = CShlGlobals::LoadAndCheckLibrary(entry.modulePath, false);
        } catch (ErrorType) {
            // A module that can't be loaded only costs its thumbnail, so the error is cleared and
            // not left for later code to find. module is still null and the test below skips the
            // breed.
            XApex::theirError = ErrNone;
        }
        if (!module) {
            XTrace("no thumbnail for %s: its module %s does not load", entry.kindName,
                   entry.modulePath);
            continue;
        }
        // The list frees the module again once the program no longer needs it.
        XLibraryList list(module, nullptr);
        // The spare 8 characters hold the ending and the closing zero: "Tabby" becomes
        // "Tabby.bmp". A longer result is cut, not written past the end.
        char path[LoadInfo::kTextSize + 8];
        std::snprintf(path, sizeof path, "%s.bmp", entry.displayName);
        std::unique_ptr<XMemory> dib(LoadDIBFile(path, &list, false));
        // A missing picture is no error either; the null result is enough to tell.
        XApex::theirError = ErrNone;
        if (!dib) {
            XTrace("no thumbnail for %s: %s is missing", entry.kindName, path);
            continue;
        }
        // Must come before the conversion, as it changes the colours of the DIB from which the
        // bitmap is made.
        RemapDIBColor(dib.get(), kThumbnailKey, kThumbnailBackground);
        itsThumbnails[static_cast<size_t>(i)].reset(XMemoryDIBToBitmap(dib.get()));
    }
}

// ---- the frame ------------------------------------------------------------------------------

vlbool AdoptSprite::Update(vlbool force) {
    // When the base class refuses the update, the order on stage and the lock are left as they
    // were.
    if (!OrboSprite::Update(force))
        return false;
    SetZOrderOffset(kZOrder);
    // The lock follows the setting wherever it was changed; the stage animates door and lock.
    FollowLockSetting();
    return true;
}

// ---- drawing --------------------------------------------------------------------------------

void AdoptSprite::Draw(const XTRect<int>& clip, const XTRect<int>& spriteRect, XDrawPort* port,
                       EStackDraw mode) {
    Filmstrip* strip = GetFilmstrip();
    if (!strip || !strip->GetFilmstripLoaded() || !port)
        return;
    // Painted from back to front: the yard, then the sprite's own picture, then the buttons with
    // their name tags.
    strip->DrawFilmstripImage("YardA", port, strip->GetBounds("YardA"), &clip,
                              XDrawPort::kTransparentIndex, false);
    OrboSprite::Draw(clip, spriteRect, port, mode);
    DrawButtons(port, clip);
}

void AdoptSprite::DrawButtons(XDrawPort* port, const XTRect<int>& clip) {
    Filmstrip* strip = GetFilmstrip();
    for (int b = 0; b < kButtonCount; ++b) {
        const int first = strip->GetCommentIndex(kButtonGroups[b]);
        const int count = strip->GetGroupCount(kButtonGroups[b]);
        // A strip without this group has nothing to draw, and a count of 0 would make the
        // remainder below divide by zero.
        if (first < 0 || count <= 0)
            continue;
        // The remainder keeps the frame inside the button's own group. With the group at 12 and 2
        // frames, offset 1 draws frame 13; with a single frame it draws 12 again.
        strip->DrawFilmstripImage(first + itsButtons.pressedOffset[b] % count, port,
                                  itsButtons.rects[b], &clip, XDrawPort::kTransparentIndex, false);
    }
    DrawNameTag(port, 0, clip);
    DrawNameTag(port, 1, clip);
}

// Shows the candidate's species icon and name, or the invitation to choose a breed while the slot
// is empty. It relies on Draw having checked the strip and the port.
void AdoptSprite::DrawNameTag(XDrawPort* port, int slot, const XTRect<int>& clip) {
    const XTRect<int>& button = itsButtons.rects[kNameTag0 + slot];
    XTRect<int> textRect = button;
    const char* text = kChooseABreed;
    if (OrboSprite* pet = itsPets[slot].Get()) {
        Filmstrip* strip = GetFilmstrip();
        const int first = strip->GetCommentIndex(kIconGroups[slot]);
        if (first >= 0) {
            const int frame = first + (IsThisACat(pet) ? 1 : 0);
            const XTRect<int> icon = strip->GetBounds(frame);
            strip->DrawFilmstripImage(frame, port, icon, &clip, XDrawPort::kTransparentIndex,
                                      false);
            // The name is centred in what the icon leaves free, not in the whole button.
            textRect.left = icon.right;
        }
        text = pet->GetBName();
    }
    const int width = port->GetTextW(text, 0, 0);
    const int height = port->GetTextH(text, 0, 0);
    // For a space from 100 to 180 and a text 40 wide this gives 100 + 20 - 1 = 119. A text 100
    // wide would start at 89, over the icon, so it is moved back to 100.
    int left = textRect.left + (textRect.Width() - width) / 2 - 1;
    if (left < textRect.left)
        left = textRect.left;
    const int top = textRect.top + (textRect.Height() - height) / 2 - 1;
    // The last argument is the width left for the text, ending one pixel short of the right edge:
    // 180 - 1 - 119 = 60 in the example above.
    port->XDrawText(text, XTRect<int>(left, top, textRect.right, textRect.bottom),
                    kNameTagTextColour, -1, 0, 0, textRect.right - 1 - left);
}
