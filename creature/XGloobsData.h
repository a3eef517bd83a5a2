#pragma once
// Frame sets: a header kept for the life of the set and group files loaded on demand,
// held together under one byte budget and dropped least recently used first.

#include "creature/BallFrameFile.h"
#include "engine/XDLink.h"
#include "engine/XDownload.h"
#include "engine/XMemory.h"

#include <memory>
#include <vector>

struct BallState;
class Cordix;
class XBallGroupMaster;
class XGloobsDataBase;

// One loaded group file. While linked into its master's ring its block size counts
// against the master's budget.
class XBallGroup : public XMemory, public XDLink {
public:
    XBallGroup(const XLibraryList* list, XBallGroupMaster* master);
    ~XBallGroup() override;

    void XAllocate(int32_t bytes, unsigned flags) override;
    void FreeMyMemory() override;
    void Detach() override;
    void AttachTo(XDLink& other) override;

    // Moves the group to the most recently used end, then frees unlocked groups from the
    // least recently used end while the master is over its budget.
    void Add();

protected:
    XBallGroupMaster* itsOwner;
};

class XBallGroupMaster : public XBallGroup {
public:
    explicit XBallGroupMaster(uint32_t budget);
    ~XBallGroupMaster() override;

    uint32_t GetUsed() const { return itsUsed; }
    uint32_t GetBudget() const { return itsBudget; }
    void SetBudget(uint32_t budget) { itsBudget = budget; }
    // The master counts what its linked groups hold.
    void Count(int64_t delta) { itsUsed = static_cast<uint32_t>(itsUsed + delta); }

    static XBallGroupMaster s_Global;

private:
    int itsSpare = 0;
    uint32_t itsUsed = 0;
    uint32_t itsBudget;
};

// A frame's alignment before it is worked out, and for a frame that has none.
constexpr int kAlignmentNotComputed = 9998;
constexpr int kNoAlignment = 9999;

// One frame set. Sets of one model form a ring, searched in the order they were added.
class XGloobsData : public XDLink {
public:
    XGloobsData(XGloobsDataBase* main, const XLibraryList* list);
    ~XGloobsData() override;

    int GetNumGloobs() const { return itsNumGloobs; }
    int32_t GetStartFrame() const { return itsStartFrame; }
    int32_t GetNumFrames() const { return itsNumFrames; }
    int GetNumGroups() const { return itsNumGroups; }

    vlbool IsOKFrameNum(int32_t frame);
    // The frame's record inside its locked group block; pair with ReleaseRawFramePtr.
    BallFrame* GetRawFramePtr(int32_t frame);
    void ReleaseRawFramePtr(int32_t frame);

    // The facing of a frame in the horizontal plane (256 a turn); 0 without one.
    int GetAlignment(int32_t frame);
    int GetAlignment(const BallState& state);
    int CheckAlignment(int32_t frame1, int32_t frame2);
    int CheckAlignment(const BallState& state1, const BallState& state2);
    // Stores a frame's alignment (the species routines work it out while a group loads).
    void SetAlignment(int32_t localFrame, int value);

    void InitGloobsData(const char* folder, Cordix* cordix, const char* baseName);
    void _LoadGloobsHeader();
    void InitBallSize(int (&sizes)[142]) const;
    void PurgeAllBallData();
    void _ClearBallDataMemory();

    static XGloobsDataBase* GetGloobsGeneratingLast_bdtFileNotFound_Error();
    static void ClearGloobsGeneratingLast_bdtFileNotFound_Error();

    Cordix* GetCordix() const;
    void assertCordixOK() const {}
    virtual vlbool _AmIChild() const { return true; }

    // The set covering frame, walking the ring from this set; null (or error 36).
    XGloobsData* _GetRealData(int32_t frame, vlbool raise);
    // Whether group g holds a loaded block (for tests and the dumper).
    vlbool IsGroupLoaded(int group) const;
    const char* GetFolder() const { return itsFolder; }
    const char* GetBaseName() const { return itsBaseName; }

protected:
    // Loads folder + base name + suffix into block, through modules then files.
    void _LoadData(const char* suffix, XMemory& block, unsigned flags);
    std::string GroupPath(int group) const;
    // The [Move] and [Project Ball] entries of the model text, applied once per load.
    void ModifyRawGloobsData(int group, unsigned char* block);

    XGloobsDataBase* itsMain;
    std::unique_ptr<XLibraryList> itsLibraryList;
    char itsFolder[260] = {};
    char itsBaseName[260] = {};
    std::vector<int> itsFrameToGroup;
    std::vector<int> itsAlignments;
    int itsNumGloobs = 0;
    int32_t itsNumFrames = 0;
    int32_t itsStartFrame = 0;
    int itsNumGroups = 0;
    std::unique_ptr<XMemory> itsHeader;
    FrameHeaderInfo itsInfo;
    // The group slots of the header, kept beside it rather than in its bytes.
    std::vector<std::unique_ptr<XBallGroup>> itsGroups;
    Cordix* itsCordix = nullptr;

    static XGloobsDataBase* theirMissingGroupSet;
};

// Rotates (x, y, z) by a sphere's angles (256 a turn) with the engine's tables: first in
// the x-z plane, then x-y, then y-z, then the optional fourth like the third; each step
// shifts right by 8 and an angle of 0 skips its step.
void RotateBallPoint(int& x, int& y, int& z, int first, int second, int third, int fourth = 0);
