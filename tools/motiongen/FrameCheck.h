#pragma once
// Checks generated frames against the rig: bones keep their lengths, planted paws rest on
// the floor and nothing sinks below it, joints stay in their ranges, the body faces the
// authored way (so that the program's rotation turns it correctly), no sphere jumps between
// neighbouring frames, every run is flagged, each clip ends where its next clips start (as
// the program joins them, sphere 0 kept in place), a loop's cycle carries the body by its
// travel and no higher, clips have the frame counts they ask for, and reach targets and
// meeting spheres are met within a unit.

#include "tools/motiongen/FrameSet.h"

#include <string>
#include <vector>

namespace motion {

struct CheckLimits {
    double boneSlack = 1.5;     // units, beyond integer rounding
    double floorSlack = 1.0;    // units a planted paw may sit off the floor
    double rangeSlack = 2.0;    // degrees, beyond integer rounding
    double joinDistance = 2.0;  // largest sphere gap where two clips meet
    double stepDistance = 22.0; // largest sphere move from one frame to the next, beyond
                                // the body's own
    int facing = 64;            // alignment (butt to neck) of a pet facing the viewer
    int facingSlack = 10;
    double travelSlack = 1.0; // units a loop's cycle may miss its travel by
    double reachSlack = 1.0;  // units a reach target or a meeting sphere may be missed by
};

// Every problem found, one line each ("clip frame: what"); empty when all is well.
std::vector<std::string> CheckSet(const Rig& rig, const GeneratedSet& set,
                                  const CheckLimits& limits = {});

// The frame's alignment as the program works it out from butt and neck, or 9999.
int FrameAlignment(const FrameImage& frame, int butt, int neck);

} // namespace motion
