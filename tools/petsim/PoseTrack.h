#pragma once
// Where every sphere of each pet is on the stage, frame by frame, and the largest jumps of a
// sphere between two frames. A pop (a clip whose first frame doesn't start where the last one
// ended, a pair joined again at a new place, a facing flipping) shows as a jump far beyond
// what the pet's spheres move elsewhere.

#include "tools/petsim/Scenario.h"

#include <cstdint>
#include <map>
#include <ostream>
#include <string>
#include <vector>

struct PetPose {
    int frame = 0;
    int state = 0;
    int32_t action = 0;     // the script action playing
    int32_t modelFrame = 0; // the frame of the frame set drawn
    std::vector<XTPoint<int>> spheres;
    std::vector<bool> drawn; // a placement or omitted sphere is not
};

// One sphere's move between a frame and the next.
struct SphereJump {
    std::string pet;
    int frame = 0; // the frame it arrived in
    int sphere = 0;
    double distance = 0;
    PetPose from; // the poses either side, spheres left out
    PetPose to;
};

class PoseTrack {
public:
    // Records each pet's spheres as the stage last drew them.
    void Take(int frame, const ScenarioPets& pets);
    // A line a pet and frame: "FRAME PET STATE ACTION MODELFRAME x0 y0 x1 y1 ..." (a sphere
    // not drawn as "- -").
    void Write(std::ostream& out) const;
    // The pet's count largest jumps of a drawn sphere, largest first, at most one a frame
    // (its largest sphere).
    std::vector<SphereJump> LargestJumps(const std::string& pet, size_t count) const;
    const std::map<std::string, std::vector<PetPose>>& Poses() const { return itsPoses; }

private:
    std::map<std::string, std::vector<PetPose>> itsPoses;
};

// "PET f<FRAME> sphere S jumps D (STATE action A frame M -> STATE action A frame M)".
std::string DescribeJump(const SphereJump& jump);
