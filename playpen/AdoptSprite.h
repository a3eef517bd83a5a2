#pragma once
// The adoption centre: a fixed panel over the whole playpen with five buttons (adopt now, the
// web site, back to the playpen and the two name tags), a yard in which up to two candidate
// pets walk, its own pet door and lock, and five props for the candidates to play with. The
// user picks a breed on a name tag, watches the candidate, and adopts it through the shell's
// naming and pledge dialogs; the adopted pets then move on into the playpen.

#include "orbo/OrboSprite.h"
#include "platform/Menus.h"
#include "playpen/PetDoorHolder.h"
#include "playpen/PushButtons.h"

#include <array>
#include <memory>
#include <vector>

class LockSprite;
class PetSprite;
class XDrawPort;

class AdoptSprite : public OrboSprite, public PetDoorHolder {
public:
    enum EButton : int {
        kButtonAdopt = 0,
        kButtonWeb,
        kButtonPlaypen,
        kNameTag0,
        kNameTag1,
        kButtonCount
    };
    enum EProp : int {
        kPropBasket = 0,
        kPropStarBall,
        kPropBone,
        kPropYarn,
        kPropMilk,
        kPropCount
    };
    static constexpr int kSlots = 2;
    static constexpr int kZOrder = -30000;
    static constexpr int kFirstBreedCommand = 3000;
    static constexpr const char* kAdoptPath = "\\Art\\Sprites\\Shelf\\Adopt.flm";
    static constexpr const char* kChooseABreed = "Choose A Breed";

    AdoptSprite();
    ~AdoptSprite() override;

    // ---- set-up -----------------------------------------------------------------------------
    void InitAdoptSprite(int16_t id, const char* name, XSprite* parent);

    // ---- replaced operations ------------------------------------------------------------
    void PreUpdate() override;
    vlbool Update(vlbool force) override;
    vlbool SetVisible(vlbool visible) override;
    void Draw(const XTRect<int>& clip, const XTRect<int>& spriteRect, XDrawPort* port,
              EStackDraw mode) override;
    // The door and lock come back and the props follow the panel onto the stage or away.
    void AddExtras() override;
    void GetPopUpText(char* buffer, int size) override;

    // ---- the slots ----------------------------------------------------------------------
    // The first empty slot becomes the one to load; false when both are taken.
    vlbool SetPetToLoad();
    int GetPetToLoad() const { return itsPetToLoad; }

    // ---- the breeds -----------------------------------------------------------------------
    // Makes a thumbnail for each entry of the breed catalogue as it is now; an entry whose
    // module does not load has none.
    void LoadKiboInfo();
    void DeleteKiboInfo();
    int GetThumbnailCount() const { return static_cast<int>(itsThumbnails.size()); }
    // Null past the thumbnails made, or for a breed without one.
    XDrawPort* GetThumbnail(int index) const;
    // The breed menu for a slot, shown by the shell after the frame.
    void PickPet(int slot);
    const platform::MenuItem& GetBreedMenu() const { return itsBreedMenu; }

    // ---- candidates ---------------------------------------------------------------------
    // Makes a candidate of the breed of command id (3000 + catalogue index) into the slot to
    // load; false when nothing came (no catalogue, no free slot, a module or data failure).
    vlbool LoadPet(uint32_t commandId, vlbool cameByItself);
    // Puts a pet its breed module made into a slot with its candidate record (the second half
    // of LoadPet, and how a test world brings its own pets in).
    void PlaceCandidate(int slot, PetSprite* pet, const LoadInfo& record);
    void KillPet(PetSprite* pet) override;
    // Back to the playpen without adopting, or shut-down in the adoption centre.
    void NukePet();
    // The adopted pets go to the shelf, which delivers them in its basket.
    void MovePet();
    // Offers each candidate not leaving through the door to the naming and pledge dialogs.
    void DoAdoptCertificate();
    void InvalidateButtons();
    PetSprite* GetPet(int slot) const;
    const LoadInfo& GetCandidateRecord(int slot) const { return itsRecords[slot]; }
    vlbool GetLeaveAfterAdoption() const { return itsLeaveAfterAdoption; }

    // ---- buttons and props ----------------------------------------------------------------
    const XTRect<int>& GetButtonRect(int button) const { return itsButtons.rects[button]; }
    int GetButtonState(int button) const { return itsButtons.state[button]; }
    OrboSprite* GetProp(int prop) const { return itsProps[prop].Get(); }
    // Where each prop stands: drawn once a run, the same for every adoption centre of it.
    static const std::array<XTPoint<int>, kPropCount>& PropPlaces();
    // A new run draws the places again.
    static void ForgetPropPlaces();
    static const char* PropModule(int prop);

private:
    void ReadButtons();
    void MakeProps();
    // Buttons.
    void PressButtons();
    auto RedrawButton() {
        return [this](const XTRect<int>& rect) { Invalidate(&rect, true); };
    }
    void CarryOutButton(int button);
    bool AnyCandidateToAdopt() const;
    void DrawButtons(XDrawPort* port, const XTRect<int>& clip);
    void DrawNameTag(XDrawPort* port, int slot, const XTRect<int>& clip);
    // Adoption.
    bool Adopt(int slot);

    using Buttons = PushButtons<kButtonCount>;
    Buttons itsButtons;
    XTSmartPtr<OrboSprite*> itsPets[kSlots];
    int itsPetToLoad = -1;
    // One per breed catalogue entry when they were made; the count is theirs, not the
    // catalogue's, which may have changed since.
    std::vector<std::unique_ptr<XDrawPort>> itsThumbnails;
    std::array<LoadInfo, kSlots> itsRecords{};
    LockSprite* itsLock = nullptr;
    std::array<XTSmartPtr<OrboSprite*>, kPropCount> itsProps;
    vlbool itsLeaveAfterAdoption = false;
    platform::MenuItem itsBreedMenu;
    // The pictures the breed menu's items draw with.
    std::vector<std::unique_ptr<platform::MenuItemDrawer>> itsBreedItemDrawers;
};

extern AdoptSprite* g_AdoptSprite;
