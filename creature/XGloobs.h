#pragma once
// One creature's sphere model at run time: it owns the frame sets, reads its model text
// and projects a pose (frame, blend, added spheres, head turn, scale and rotation) into a
// frame of screen positions and radii with the creature's bounds.

#include "creature/BallState.h"
#include "creature/Cordix.h"
#include "creature/XGloobsDataBase.h"
#include "engine/XArray.h"

#include <memory>
#include <vector>

// One projected frame.
struct BallFrameEx {
    explicit BallFrameEx(int records) : records(records) { state.frame = -1; }

    int16_t bounds[6] = {}; // left, top, least depth, right, bottom, greatest depth
    BallState state;
    bool valid = false;
    int16_t radius[CordixLimits::kMaxBalls] = {};
    vlarray_dyn<XPointRot3_16> records; // base spheres, then the added spheres
};

class XGloobs : public XGloobsDataBase {
public:
    static constexpr int kFarAway = 20480; // where an absent added sphere is put
    static constexpr int kAfterTiltBase = -7;

    explicit XGloobs(const XLibraryList* modules);
    ~XGloobs() override;

    void InitGloobs(const char* folder, Cordix* cordix, const char* baseName);
    void SetupGloobsData();
    void FirstTimeBallMods();
    void InitAddedGloobs();
    void MorphAddedGloobs(int group, int percent, vlbool force);
    int GetMorphPercent(int group) const { return itsGroupPercent[group]; }
    void SetFatness(int fatness, vlbool force);
    int GetFatness() const { return itsFatness; }

    // The projected frame of pose; the pose receives its after-tilt and bounds. The frame
    // stays valid until the fourth following projection of another pose.
    const BallFrameEx& GetCartesianCoordinates(BallState& pose);
    int GetBallSize(const BallState& pose, int ball) const;
    int GetBaseSize(int ball) const { return itsBaseSizes[ball]; }
    int GetFatDelta(int ball) const { return itsFatDeltas[ball]; }
    int GetNumAddedToProject() const { return itsNumAddedToProject; }
    // rotation plus the facing of key sphere 1 in frame, turned into an after-tilt.
    int CalcAfterTilt(int rotation, const BallFrame* frame) const;

    // A cached frame of an unchanged pose would show the old sizes and added spheres.
    void ForgetProjections();

private:
    const BallFrame* GenerateBlendFrame(const BallFrame* first, const BallState& pose);
    // Adds the motion from frame a to frame b to raw, in the scratch frame.
    const BallFrame* GenerateDiffFrame(const BallFrame* raw, int32_t a, int32_t b, bool keepLocal);
    void TurnHead(BallFrameEx& out, const BallState& pose) const;
    bool IsPresent(int ball) const;

    Cordix* Model() const { return GetMainCordix(); }

    int itsGroupPercent[CordixLimits::kMaxAddGroups] = {};
    int itsPresence[CordixLimits::kMaxAddBalls] = {};
    int itsNumAddedToProject = 0;
    std::vector<std::unique_ptr<BallFrameEx>> itsCache;
    int itsCurrentSlot = 0;
    int itsRoundRobin = 0;
    int itsBaseSizes[CordixLimits::kMaxBalls] = {};
    int itsAddedOffsets[CordixLimits::kMaxAddBalls][3] = {};
    int itsFatness = -1;
    int itsFatDeltas[CordixLimits::kMaxBalls] = {};
    // Where blend frames are built: a frame record of 67 spheres and 67 size changes.
    std::vector<unsigned char> itsScratch;
};
