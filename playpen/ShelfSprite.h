#pragma once
// The supply shelf: a movable wooden panel that holds up to 20 toys in a grid of spots and
// carries the pet door with its lock, the mouse hole, a window onto the yard, twelve
// command buttons and the two name tags through which adopted pets come out. It keeps its
// size and place across runs, fills itself with the default toys on a first run, and
// delivers the pets adopted in the adoption centre in a basket.

#include "orbo/OrboSprite.h"
#include "orbo/PenLinks.h"
#include "platform/Menus.h"
#include "playpen/DoorSprite.h"
#include "playpen/PetDoorHolder.h"
#include "playpen/PushButtons.h"

#include <array>
#include <memory>

class LockSprite;
class PetSprite;

class ShelfSprite : public OrboSprite, public OrboShelf, public PetDoorHolder {
public:
    // Named after the filmstrip groups that draw each size.
    enum ESize : int32_t { kShelfA = 0, kShelfB, kShelfC, kShelfD, kShelfE };
    enum EArea : int {
        kToysArea = 0,
        kIconAArea,
        kIconBArea,
        kDoorArea,
        kLockArea,
        kMiceArea,
        kYardArea,
        kAreaCount
    };
    enum EButton : int {
        kButtonGrow = 0,
        kButtonShrink,
        kButtonExit,
        kButtonWeb,
        kButtonAdoption,
        kButtonToyBox,
        kButtonFullScreen,
        kButtonCamera,
        kButtonHelp,
        kButtonKit,
        kNameTag0,
        kNameTag1,
        kButtonCount
    };
    static constexpr int kColumns = 5;
    static constexpr int kRows = 4;
    static constexpr int kSpots = kColumns * kRows;
    static constexpr int kZOrder = -20000;
    static constexpr int kToyZOrder = -10000;
    static constexpr int kBasketToyNumber = 5;
    static constexpr const char* kShelfPath = "\\Art\\Sprites\\Shelf\\Shelf.flm";
    static constexpr const char* kYardPath = "\\Art\\Sprites\\Shelf\\ShelfYard.flm";
    static constexpr const char* kBasketPath = "\\Resource\\Plunx\\Reedcrib.toy";

    ShelfSprite();
    ~ShelfSprite() override;

    // ---- set-up and persistence ----------------------------------------------------------
    void InitShelfSprite(int16_t id, const char* name, XSprite* parent);
    // The default toys by "Last Run Mode", then the toy box's list brought up to date.
    void InitToys();
    // Stores "Shelf Point" and "Shelf Size" (the destructor does it too).
    void SaveShelfPlace();

    // ---- replaced operations ------------------------------------------------------------
    void PreUpdate() override;
    vlbool Update(vlbool force) override;
    vlbool SetVisible(vlbool visible) override;
    void Draw(const XTRect<int>& clip, const XTRect<int>& spriteRect, XDrawPort* port,
              EStackDraw mode) override;
    void UpdateRects(vlbool force) override;
    EDropped DroppedOn(OrboSprite* sprite) override;
    void AddSprite(OrboSprite* sprite, OrboSprite* adder) override;
    void RemSprite(OrboSprite* sprite, OrboSprite* remover) override;
    void AddExtras() override;
    vlbool SetGrabable(vlbool b) override;
    void SetUsed(OrboSprite* user) override;
    void GetPopUpText(char* buffer, int size) override;

    // ---- accessors ----------------------------------------------------------------------
    int GetSize() const override { return itsSize; }
    int SetSize(int size);
    // The next AddSprite puts its toy at that spot.
    void AddToSpot(int spot) { itsRequestedSpot = spot; }
    int SetRequestedSpot(int spot) override { return itsRequestedSpot = spot; }
    int GetRequestedSpot() const { return itsRequestedSpot; }
    // The first empty name tag becomes the one to load; false when both are taken.
    vlbool SetPetToLoad();
    int GetPetToLoad() const { return itsPetToLoad; }
    XTPoint<int> GetMicePoint() const { return itsAreas[kMiceArea].Center(); }
    XTRect<int> GetMiceRect() const { return itsAreas[kMiceArea]; }
    void SetMiceShut(vlbool shut);
    // Covered, or no hole at all while the shelf is closed.
    vlbool GetMiceShut() const { return itsMiceShut || itsSize == kShelfA; }
    vlbool GetShutToMice() const override { return GetMiceShut(); }
    XTPoint<int> GetDoorPoint() const { return itsAreas[kDoorArea].Center(); }
    XTRect<int> GetDoorRect() const { return itsAreas[kDoorArea]; }
    LockSprite* GetLockSprite() const { return itsLock; }
    void OpenDoor(EOpenAngle angle, EOpenSpeed speed);
    void ShutDoor();
    vlbool IsSpriteAccessible(OrboSprite* sprite) const;
    void SetDoorUsed(vlbool used) override;
    vlbool SetDoorShut(vlbool shut) override;

    // ---- pets -----------------------------------------------------------------------------
    // Builds the menu of adopted pets for a name tag and asks the shell to show it.
    void PickPet(int tag);
    // Makes the adopted pet from its breed module into the name tag to load.
    vlbool LoadPet(int16_t uniqueID, vlbool cameByItself);
    void KillPet(PetSprite* pet) override;
    // The pets chosen in the adoption centre replace those out and are delivered.
    void MovePet(PetSprite* const pets[2]);
    PetSprite* GetPet(int tag) const;
    int GetBasketCountdown() const { return itsBasketCountdown; }
    OrboSprite* GetBasket() const { return itsBasket.Get(); }
    const platform::MenuItem& GetPetMenu() const { return itsPetMenu; }

    // ---- the playpen's toys ---------------------------------------------------------------
    // Puts the playpen's toys away (the menu command and the toy box).
    void CleanUpPlaypen();
    // Hands every toy in the shelf to the toy box (only in the toy box).
    void DestroyAllToys();

    // ---- buttons and spots ----------------------------------------------------------------
    // The frame that draws a button now; -1 in sizes above 2.
    int GetButtonIndex(int button) const;
    const XTRect<int>& GetButtonRect(int button) const { return itsButtons.rects[button]; }
    int GetButtonState(int button) const { return itsButtons.state[button]; }
    vlbool GetButtonMovedOut(int button) const { return itsButtons.movedOut[button]; }
    const XTRect<int>& GetSpotRect(int spot) const { return itsSpotRects[spot]; }
    const XTRect<int>& GetArea(EArea area) const { return itsAreas[area]; }
    // The toy in a spot, or null.
    OrboSprite* GetSpotToy(int spot) const;
    // The spot that holds sprite, or -1.
    int FindSpot(const OrboSprite* sprite) const;

private:
    void SetUpHeldList();
    void ReadAreas();
    XTRect<int> CurrentFrameBounds() const;
    XTPoint<int> ToyAreaOffset() const;
    void PlaceToyInSpot(OrboSprite* toy, int spot);
    // Spots a new toy may take: all, or columns 0 to 2 in sizes 1 and 3 for the user's.
    bool SpotAllowed(int spot, bool fromUser) const;
    int NearestFreeSpot(XTPoint<int> centre, bool fromUser) const;
    OrboSprite* NearestHeldOfKind(int32_t kind, XTPoint<int> centre, bool needSpace) const;
    void UpdateToyBoxList();
    void LoadDefaultToys(int lastRunMode);
    // Buttons.
    void PressButtons();
    auto RedrawButton() {
        return [this](const XTRect<int>& rect) { Invalidate(&rect, true); };
    }
    void CarryOutButton(int button);
    void NameTagPressed(int tag);
    void DrawButtons(XDrawPort* port, const XTRect<int>& clip);
    void DrawNameTag(XDrawPort* port, int tag);
    // The two frames of a delivery.
    void StartDelivery();
    void DeliverPets();
    void DrawYard(XDrawPort* port);

    int itsSize = kShelfB;
    int itsRequestedSpot = -1;
    int itsSpotWidth = 0;
    int itsSpotHeight = 0;
    std::array<XTRect<int>, kSpots> itsSpotRects{};
    std::array<int, kSpots> itsSpotJitter{};
    std::array<XTRect<int>, kAreaCount> itsAreas{};
    // The areas where the filmstrip's picture has them.
    std::array<XTRect<int>, kAreaCount> itsAreaPlacement{};
    using Buttons = PushButtons<kButtonCount>;
    Buttons itsButtons;
    XTSmartPtr<OrboSprite*> itsPets[2];
    int itsPetToLoad = -1;
    int itsBasketCountdown = 0;
    LockSprite* itsLock = nullptr;
    vlbool itsMiceShut = true;
    std::unique_ptr<Filmstrip> itsYardFilmstrip;
    XTSmartPtr<OrboSprite*> itsBasket;
    // The width of the toy area in use (0, 3 or 5 spots) and its offset from the frame.
    int itsToyAreaWidth = 0;
    XTPoint<int> itsToyAreaOffset;
    XTRect<int> itsLastPlacedRect;
    platform::MenuItem itsPetMenu;
    vlbool itsBasketMissingReported = false;
    vlbool itsSetUp = false;
};

extern ShelfSprite* g_ShelfSprite;
