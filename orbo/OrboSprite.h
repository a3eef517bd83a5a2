#pragma once
// The grabbable stage object: what the user can grab with the hand cursor, drag, drop and
// throw, what can hold other objects (its kids) and save them with itself, and what plays
// foley sounds and carries event banners. Every pet, mouse, toy and pen area derives from
// it. Its motion after a throw (friction, bounces, sub-pixel steps, prediction, keeping
// inside the screen) is in OrboMotion.cpp; saving and restoring kids in OrboToys.cpp.

#include "creature/ScriptSprite.h"
#include "engine/XArray.h"
#include "engine/XCursor.h"
#include "engine/XDownload.h"
#include "orbo/Banner.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

class Filmstrip;

// Indexes of the adjective values; those not named are kept for the derived classes.
enum EAdj : int32_t {
    kAdjType = 0,         // EType
    kAdjKind = 1,         // the toy kind
    kAdjOwnFilmstrip = 2, // non-zero: the class drives its filmstrip groups and hold point
    kAdjMaterial = 5,     // chooses the foley sounds
    kAdjSize = 6,         // 100: too big to pick up; a hole's depth
    kAdjBounce = 22,      // percent of the speed kept by a bounce
    kAdjCount = 30,
};

enum EType : int32_t {
    kTypeNone = -1,
    kTypeRoot = 0, // the desktop and the put-away space
    kTypeCursor = 1,
    kTypePen = 2, // the shelf and the toy box
    kTypeToy = 3,
    kTypeCat = 4,
    kTypeDog = 5,
    kTypeMouse = 6,
    kTypeOther = 7, // banners, pop-up help, titles, holes, utility sprites
};

// The answer of DroppedOn.
enum EDropped : int32_t {
    kNotDropped = 0,
    kDroppedOn = 1,   // it lies on this object; nothing more to do
    kDroppedInto = 2, // this object takes it in (AddSprite)
};

enum EFoleySound : int32_t {
    kFoleyGrab = 0, // grabbed or taken out
    kFoleyDrop = 1, // dropped gently or used
    kFoleyHit = 2,
    kFoleyRoll = 3,
    kFoleyNone = 4,
    kFoleyBounce = 5, // bounced off the screen edge
    kFoleyAction = 6, // the toy's own action (rolling, brushing, chewing); only kinds sound it
};

// How a pet takes hold of a 3-D toy (its mouth or its paws), as the toy kinds read it.
using E3DToyAttach = int32_t;

// The saved state of one object: its draw point and its adjectives. 128 bytes stored.
struct OrboInfo {
    static constexpr int kStoredSize = 128;

    XTPoint<int> drawPoint;
    int32_t adjectives[kAdjCount] = {};

    void InitOrboInfo() { *this = OrboInfo(); }
    void Write(std::span<unsigned char, kStoredSize> out) const;
    static OrboInfo Read(std::span<const unsigned char, kStoredSize> in);
};

class OrboSprite : public ScriptSprite {
public:
    static constexpr int kHistory = 10;
    static constexpr int kHeldZOrder = 10000;
    static constexpr double kMaxThrowSpeed = 200;
    static constexpr double kThrowSpeed = 30;  // a release this fast is a throw
    static constexpr int kClickCountdown = 10; // frames a grab keeps the cursor from clicking
    // The point of a filmstrip frame's bounds by which it is held.
    static constexpr int kFilmstripHoldX = 100;
    static constexpr int kFilmstripHoldY = 90;
    // LoadInfo flag: the object never saves what it holds.
    static constexpr uint32_t kNoSaveFlag = 4;

    OrboSprite();
    ~OrboSprite() override;

    // ---- replaced operations of the bases ------------------------------------------------
    void InitDownload(const char* path, int index, XLibraryList* list) override;
    void PreUpdate() override;
    vlbool Update(vlbool force) override;
    XTPoint<int> GetHoldPoint() const override;
    void Draw(const XTRect<int>& clip, const XTRect<int>& spriteRect, XDrawPort* port,
              EStackDraw mode) override;
    XSprite* GetSpritePtrFromGenericType(EScriptSpriteToken token) override;
    // The one-argument forms of the sprite base stay reachable.
    using XSprite::SetDrawPoint;
    using XSprite::SetDrawRect;
    using XSprite::SetHoldPoint;

    // ---- operations of this class, in slot order ----------------------------------------
    virtual void InitOrboSprite(int16_t uniqueID, const char* name, XSprite* parent, EType type);
    virtual void UpdateTakeOutStuff();
    virtual void UpdateGrabbedStuff();
    virtual void UpdateDroppedStuff();
    virtual void UpdateRects(vlbool) {}
    virtual void UpdateFilmstripAndRect();
    virtual XTRect<int> SetDrawRect(XTRect<int> r, vlbool clip);
    virtual XTPoint<int> SetDrawPoint(XTPoint<int> p, vlbool clip);
    virtual XTPoint<int> SetHoldPoint(XTPoint<int> p, vlbool clip);
    virtual void ClipToPlaypen();
    virtual vlbool SetShouldIBeDeleted(vlbool b);
    virtual OrboInfo& SetOrboInfo(const OrboInfo& info);
    virtual OrboInfo& GetOrboInfo() { return itsOrboInfo; }
    virtual int32_t GetAdjValue(EAdj adj) const;
    virtual int32_t SetAdjValue(EAdj adj, int32_t value);
    virtual void LoadToys();
    virtual void SaveToys();
    virtual void KillKids(vlbool now);
    virtual EDropped DroppedOn(OrboSprite* s);
    virtual void AddSprite(OrboSprite*, OrboSprite*) {}
    virtual void RemSprite(OrboSprite*, OrboSprite*) {}
    virtual void AddExtras() {}
    virtual int GetAddSize() { return itsAddSize; }
    virtual OrboSprite** GetAddList() { return itsAddList.data(); }
    virtual vlbool GetSpaceInside() { return false; }
    virtual vlbool GetContainsPet();
    virtual void ShelveContents() {}
    virtual vlbool GetClipable() const { return itsClipable; }
    virtual vlbool SetClipable(vlbool b) { return itsClipable = b; }
    virtual vlbool GetGrabable() const { return itsGrabable; }
    virtual vlbool SetGrabable(vlbool b) { return itsGrabable = b; }
    virtual OrboSprite* GetGrabbing() const { return itsGrabbing; }
    virtual OrboSprite* SetGrabbing(OrboSprite* grabbing, OrboSprite* previous);
    virtual void AttachedToGrabbing();
    virtual XTRect<int> GetGrabRect() const;
    virtual XTRect<int> SetGrabRect(const XTRect<int>& r) { return itsGrabRect = r; }
    virtual XTRect<int> SetGrabDraw() { return itsGrabRect = GetDrawRect(); }
    virtual XTRect<int> SetGrabNull() { return itsGrabRect = XTRect<int>(); }
    virtual XTPoint<int> GetGrabPoint() const { return GetGrabRect().Center(); }
    virtual XTPoint<int> SetGrabPoint(XTPoint<int> p);
    virtual vlbool GetMoved() const { return itsMoved; }
    virtual vlbool SetMoved(vlbool b) { return itsMoved = b; }
    virtual vlbool JustGrabbed() const;
    virtual vlbool JustDropped() const;
    virtual vlbool JustTakeOut() const;
    virtual vlbool JustPutAway() const;
    virtual vlbool JustBounced() const { return itsBounced; }
    virtual void SetUsed(OrboSprite* user);
    virtual double GetSpeed() const { return itsSpeed; }
    virtual double SetSpeed(double s) { return itsSpeed = s; }
    virtual double GetAngle() const { return itsAngle; }
    virtual double SetAngle(double a) { return itsAngle = a; }
    virtual double GetFriction() const { return itsFriction; }
    virtual double SetFriction(double f) { return itsFriction = f; }
    virtual double GetSpin() const { return itsSpin; }
    virtual double SetSpin(double s) { return itsSpin = s; }
    virtual XTPoint<double> GetVelocity() const;
    virtual XTPoint<double> SetVelocity(double speed, double angle);
    virtual XTPoint<double> SetVelocity(XTPoint<double> v);
    virtual XTPoint<int> SetVelocity(XTPoint<int> v);
    virtual XTPoint<double> AddVelocity(double speed, double angle);
    virtual XTPoint<double> AddVelocity(XTPoint<double> d);
    virtual Filmstrip* GetFilmstrip() const { return itsFilmstrip.get(); }
    virtual Filmstrip* SetFilmstrip(Filmstrip* strip);
    virtual vlbool GetSnapToMouth() { return false; }
    virtual void PlaySoundIndex(int index);
    virtual void PlayFoleySound(EFoleySound sound);
    virtual void SetDownloadedBehavior(DownloadedBehavior* behavior);
    // Which sphere of a 3-D toy a pet's mouth or paw takes, and at what angle; a plain
    // object leaves both as they are.
    virtual void GetFreeBallToAttachTo(E3DToyAttach, int, int*, int*) {}
    virtual void GetBannerDataFromFile(const char* path, vlvector<Banner>& list);
    virtual void SetBannerToDisplayNow(int index);
    virtual void SetBannerToDisplayNow(const Banner& banner);
    virtual Banner& GetBannerToDisplayNow() { return s_BEvent; }
    virtual void GetPopUpText(char* buffer, int size);
    virtual void PreUpdateRightClick() {}
    virtual XTPoint<int> GetFuturePoint(int frames);
    virtual void DoPhysics();
    virtual void SmoothPolarOffset(double distance, double angle);
    // The object's picture for lying in the shelf in a frame set (0 to 3): none here.
    virtual void DrawInShelfFrame(XDrawPort*, int) {}
    virtual int FindInShelfIndex(int) { return -1; }

    // ---- plain members ------------------------------------------------------------------
    // Sounds that only some kinds make.
    void PlayCollideSound() {}
    void PlayGnawingSound() {}
    void PlayChewingSound() {}
    void PlayClawingSound() {}
    // Gives toy a new id from 2000, sets it up and takes it in; cIndex goes to its
    // LoadInfo, shelfSpot (0 or more) is the shelf's requested spot when this is the shelf.
    void InitAndAddToy(OrboSprite* toy, int cIndex, int shelfSpot);
    DownloadedBehavior* GetDownloadedBehavior() const { return itsBehavior.get(); }
    // Who held the object in the previous frame, and where it lay then.
    OrboSprite* GetPrevGrabbing() const { return itsPrevGrabbing.Get(); }
    XSprite* GetPrevParent() const { return itsPrevParent.Get(); }
    vlvector<Banner>& GetEventBanners() { return itsEventBanners; }
    // The position history, newest first.
    const XTPoint<double>& GetHistoryPoint(int i) const { return itsHistory[i]; }
    const XTPoint<int>& GetHistoryIntPoint(int i) const { return itsIntHistory[i]; }
    XTPoint<double> GetRemainder() const { return itsRemainder; }
    vlbool GetPhysics() const { return itsPhysics; }
    vlbool SetPhysics(vlbool b) { return itsPhysics = b; }
    vlbool GetSnapToCursor() const { return itsSnapToCursor; }
    vlbool SetSnapToCursor(vlbool b) { return itsSnapToCursor = b; }
    CursorType GetGrabCursorType() const { return itsGrabCursorType; }
    CursorType SetGrabCursorType(CursorType t) { return itsGrabCursorType = t; }
    const XTRect<int>& GetInsideRect() const { return itsInsideRect; }
    void SetInsideRect(const XTRect<int>& r) { itsInsideRect = r; }
    int GetPhotoChance() const { return itsPhotoChance; }
    void SetPhotoChance(int percent) { itsPhotoChance = percent; }
    vlbool GetCleanUp() const { return itsCleanUp; }
    void SetCleanUp(vlbool b) { itsCleanUp = b; }
    int32_t GetShelfCompanionKind() const { return itsShelfCompanionKind; }
    int32_t GetShelfContainerKind() const { return itsShelfContainerKind; }

    // The kind flags the containers test.
    vlbool itsUseDrops = false;        // SetUsed makes the user drop it
    vlbool itsShelvable = false;       // the shelf and the toy box accept it
    vlbool itsBasketable = false;      // the basket accepts it
    vlbool itsBuryable = false;        // a hole accepts it
    vlbool itsPaintable = false;       // the paint pot accepts it
    vlbool itsSixthKindFlag = false;   // set by some kinds, read by nothing
    vlbool itsTreat = false;           // the treat box accepts it
    vlbool itsSavedWithHolder = false; // SaveToys saves it with its parent

    // ---- class-wide ---------------------------------------------------------------------
    static OrboSprite* GetGrabbingSprite() { return s_GrabbingSprite; }
    static OrboSprite* SetGrabbingSprite(OrboSprite* s) { return s_GrabbingSprite = s, s; }
    static OrboSprite* GetBlockingSprite() { return s_BlockingSprite; }
    static OrboSprite* SetBlockingSprite(OrboSprite* s) { return s_BlockingSprite = s, s; }

protected:
    // ---- the sounds and events of the three event steps, for kinds with frames of their own
    // Foley 0, and event 1 to every pet when the object came out of the shelf.
    void SendTakeOutEvents();
    // Foley 0 and event 3.
    void SendGrabbedEvents();
    // The two ends of PreUpdate that every object needs, for a kind that takes input its own
    // way: the start of the frame's grab and parent history, and the per-frame flags cleared.
    void BeginFrameHistory();
    void EndFrameFlags();
    // Kept inside the playpen; foley 1 and event 4, or event 6 when thrown.
    void SendDroppedEvents();

    // Where the kids list keeps its entries; containers size it in their set-up.
    int itsAddSize = 0;
    std::vector<OrboSprite*> itsAddList;
    int32_t itsShelfCompanionKind = -1;
    int32_t itsShelfContainerKind = -1;

private:
    // Moves the object after the draw rectangle changed through this class's setters.
    void NoteMoved();
    vlbool LeftWentDown() const;
    vlbool RightWentDown() const;
    vlbool IsClickForContents() const;
    // The treat snatch of a mouse; true when a mouse took the treat instead of the user.
    vlbool MouseTakesTreat();
    void GrabByCursor();
    void ReleaseByCursor();
    void PushHistory();
    // The three registry names of this holder's saved kids.
    struct ToyValueNames {
        char size[64], loadInfo[64], orboInfo[64];
    };
    ToyValueNames ToyValues() const;
    void DeleteToyValues() const;
    vlbool MaySaveToys() const;

    vlbool itsCleanUp = true;
    OrboInfo itsOrboInfo;
    int itsPhotoChance = 100;
    std::unique_ptr<Filmstrip> itsFilmstrip;
    vlbool itsClipable = true;
    vlbool itsGrabable = false;
    vlbool itsSnapToCursor = true;
    XTSmartPtr<OrboSprite*> itsGrabbing;
    XTSmartPtr<OrboSprite*> itsPrevGrabbing;
    XTSmartPtr<OrboSprite*> itsPendingPrevGrabbing;
    XTRect<int> itsGrabRect;
    vlbool itsDragStarted = false;
    XTPoint<int> itsDragPoint;
    CursorType itsGrabCursorType = 4;
    vlbool itsMoved = true;
    XTSmartPtr<XSprite*> itsPrevParent;
    XTRect<int> itsInsideRect;
    vlbool itsPhysics = true;
    double itsSpeed = 0;
    double itsAngle = 0;
    double itsFriction = 0.85;
    double itsSpin = 1.0;
    vlbool itsBounced = false;
    XTPoint<double> itsRemainder;
    XTPoint<double> itsHistory[kHistory];
    XTPoint<int> itsIntHistory[kHistory];
    std::unique_ptr<DownloadedBehavior> itsBehavior;
    vlbool itsBehaviorRemovalPending = false;
    vlvector<Banner> itsEventBanners;

    static XTSmartPtr<OrboSprite*> s_GrabbingSprite;
    static XTSmartPtr<OrboSprite*> s_BlockingSprite;
    static Banner s_BEvent;
};
