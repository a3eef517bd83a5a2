#pragma once
// Exchanges: a master's clip and its partner's answer played together, the partner placed
// as the program places it: held by an attachment (one of its spheres kept on one of the
// master's, its facing turned by a set offset), gripped (the same, the two spheres being the
// bite itself), standing a set distance ahead of the master, or set beside it once (a sphere
// of each joined on the screen, the partner's depth free). Each species authors its own clip of
// each role under the exchange's clip names, so that every pairing of species (and of young and
// adult sizes) can be posed from the two frame sets and checked: spheres meant to touch stay within
// a few units of touching, no sphere of one body sinks into the other, neither sinks into the
// floor. The text format is described at the top of content/motion/pairs.exchanges.

#include "tools/motiongen/FrameSet.h"
#include "tools/motiongen/Preview.h"

#include <string>
#include <string_view>
#include <vector>

namespace motion {

// Spheres of the two bodies that must touch from frame from to frame to of the master's
// clip: their surfaces at most gap units apart (or into each other). Either side may name
// several spheres ("head|neck"), of which the nearest two count.
struct Touch {
    int from = 0;
    int to = 0;
    std::string master; // a role or name of the master's rig
    std::string slave;
    double gap = 4;
    // The sizes it is held at, master's and partner's; every mix the exchange poses if empty.
    std::vector<std::pair<double, double>> sizes;
};

struct Exchange {
    std::string name;
    std::string master; // the clip each species plays as the master
    std::string slave;  // and as the partner
    bool attached = true;
    std::string masterSphere = "place2"; // with attached: the partner's sphere is kept on it
    std::string slaveSphere = "belly";
    // With attached: the two spheres are a bite (a mouth on a scruff) and are left out of the
    // check of bodies sinking into each other; every other pair is held to it.
    bool grip = false;
    // With attached: the partner's sphere hangs this many of its own diameters lower.
    double below = 0;
    // With attached by the belly on place2: a partner of another size is held at the reach its
    // size gives, as the program holds it in the wrestle's holds: place2's reach from between
    // the master's forepaws scaled by the partner's size against the master's.
    bool reach = false;
    // With grip: before this frame of the master's clip the partner stands where the grip
    // at it puts it (the grab), and hangs from the master from it on.
    int gripFrom = 0;
    // Beside: the partner is set down once, its sphere (in the first frame of the dock clip,
    // or of its own) joined on the screen to the master's at frame at of the master's clip,
    // side units to the master's left and up units below it; its depth, which the screen
    // does not give, is the master's sphere's and depth units further from the viewer.
    // Both then stay where they lie and play their clips.
    bool beside = false;
    double side = 0;
    double up = 0;
    double depth = 0;
    int at = 0;
    std::string dock;
    double apart = 0; // without: the partner stands this far ahead of the master
    // With apart: the distance is from the master's mouth to the partner's, at the master's
    // size, set once at the first frame (the program's join for pets face to face), rather
    // than from frame to frame at the mean of the two sizes.
    bool mouths = false;
    int turn = 0;     // the partner's facing less the master's, 256ths of a turn
    int offset = 0;   // frames of the master's clip before the partner's starts
    double floor = 3; // units a sphere may sink into the floor
    // With attached: from this frame of the master's clip on, the partner holds the master
    // (the master's sphere of the slave's name on the partner's sphere of the master's),
    // as a reversal turns the hold round; -1 for none.
    int reverse = -1;
    std::vector<std::pair<std::string, std::string>> pairings; // master, partner species
    // The sizes posed and checked, master's and partner's (each 1 or kYoungScale); every mix
    // unless the exchange names some.
    std::vector<std::pair<double, double>> sizes;
    std::vector<Touch> touches;
    int line = 0;
};

std::vector<Exchange> ParseExchanges(std::string_view text, const std::string& path);
std::vector<Exchange> LoadExchanges(const std::string& path);

// A species' rig and generated frames.
struct SpeciesMotion {
    const Rig* rig = nullptr;
    const GeneratedSet* set = nullptr;
};

struct PairPose {
    PosedBody master;
    PosedBody slave;
};

// The pair frame by frame over the master's clip (the partner's clip held on its first
// frame before it starts and on its last after it ends), the master at masterScale and the
// partner at slaveScale times their rigs' size. Error 9 names a missing clip or sphere.
std::vector<PairPose> PoseExchange(const Exchange& exchange, const SpeciesMotion& master,
                                   const SpeciesMotion& slave, double masterScale = 1,
                                   double slaveScale = 1);

// Sizes the checks pose every pairing at: the adult's and the youngest pet's relative to
// it.
constexpr double kYoungScale = 0.6;

// Where a reversal hands the hold over, how far the master's sphere lies from the
// partner's that takes hold of it, in the partner's axes (x to its left, y down, z away
// from its nose); zero without a reversal. The two should meet.
Vec3 ReversalJump(const Exchange& exchange, const std::vector<PairPose>& frames,
                  const SpeciesMotion& master, const SpeciesMotion& slave);

// For a held partner, how far the master's hold must move at each frame (x to its left, y
// up, z forward, in units at the adult's size, in the master's frame: the hold channels'
// own senses while it does not turn) for the partner to stay standing where the first
// frame puts it, its own clip keeping it on the floor: what the hold channels need so that
// two pets tumbling together neither lift nor push each other about. Empty unless
// attached.
std::vector<Vec3> HoldDrift(const Exchange& exchange, const SpeciesMotion& master,
                            const SpeciesMotion& slave);

// Every problem of the exchange in every pairing it names and every mix of sizes ("name
// master/partner sizes frame: what"); touches are held only between equal sizes. species
// lists the frame sets by rig species name.
std::vector<std::string> CheckExchange(const Exchange& exchange,
                                       const std::vector<SpeciesMotion>& species);

// Draws the pair, a row per view (names of PreviewViews()), the master turned as the view
// says; long clips are sampled to columns cells.
void WriteExchangePreview(const std::string& path, const std::vector<PairPose>& frames,
                          const PreviewOptions& options);

} // namespace motion
