#pragma once
// The tail of a pose moved by a small spring simulation instead of the recorded frames: a
// chain of up to six nodes hangs from a root sphere, each pulled towards the current
// neutral shape in the root sphere's frame, damped, kept inside its joint cone and shaken
// by an optional wag. DoIt computes the next state and writes it into the projected
// frame; SetForNextFrame commits it once a frame.

#include "creature/BallFrameFile.h"
#include "creature/XRotation.h"
#include "creature/XTailCordix.h"
#include "engine/XArray.h"
#include "engine/XStruct.h"

struct BallState;

struct TailSimulStateNode {
    XFloatVector position;
    XFloatVector velocity;  // node lengths per sub-step
    XFloatVector direction; // offset from the parent, of the node's length
    JointLimit limit;
};

struct TailSimulState {
    int counter = 0;
    int valid = 0;
    XFloatVector root;
    XFloatRotation bodyFrame;
    TailSimulStateNode nodes[TailNeutral::kMaxNodes] = {};

    bool operator==(const TailSimulState& other) const;
};

class XTailSimul {
public:
    // Refuses (error 9) a neutral number outside the description's list.
    XTailSimul(XTailCordix& description, int neutral);
    XTailSimul(const XTailSimul& other);
    XTailSimul& operator=(const XTailSimul& other);
    ~XTailSimul();

    void SetNeutral(XTailCordix& description, int neutral);
    void SetRestoreNeutral(XTailCordix& description, const BallState& pose,
                           const XTVector3<long, long>& scale,
                           const vlarray_dyn<XPointRot3_16>& records);
    // A negative wag stops wagging.
    void SetWag(XTailCordix& description, int wag);
    // Continues the tail where other's tail was when a pose replaces another.
    void MatchWorldOrigin(const XTailSimul* other);
    void ResetWorldOrigin();
    // Commits the next state; true when the pose has reached the restore frame.
    vlbool SetForNextFrame(const BallState& pose);
    vlbool AreBallStatesEqual(const XTailSimul* other) const;
    // One step: computes the next state and writes the tail spheres into records. A
    // description whose spheres lie outside records leaves them as recorded.
    void DoIt(const BallState& pose, const XTVector3<long, long>& scale,
              vlarray_dyn<XPointRot3_16>& records);

    const TailSimulState& GetCurrentState() const { return itsCurrent; }
    const TailSimulState& GetNextState() const { return itsNext; }
    const TailNeutral& GetCurrentNeutral() const { return itsNeutral; }
    int32_t GetRestoreFrame() const { return itsRestoreFrame; }
    const XFloatVector& GetOffset() const { return itsOffset; }
    XTailCordix* GetCordix() const { return itsCordix; }

protected:
    vlbool _updateTailCordix(XTailCordix& description);
    void _initState(TailSimulState& state, const BallState& pose, const XFloatVector& scale,
                    const vlarray_dyn<XPointRot3_16>& records);
    void _initCurJointsFromNeutral(TailSimulState& state) const;
    void _doIt();
    void _copyData(const XTailSimul& other);
    bool IsRestoring() const { return itsNeutral.restoreFlag != 0; }
    bool RecordsFit(const vlarray_dyn<XPointRot3_16>& records) const;

    XTailCordix* itsCordix = nullptr;
    TailNeutral itsNeutral{};
    WagInfo itsWag{};
    XFloatVector itsOffset;
    int32_t itsRestoreFrame = -1;
    TailSimulState itsCurrent;
    TailSimulState itsNext;
};
