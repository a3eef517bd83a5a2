#pragma once
// Clip descriptions: named postures (values of the body's channels) and clips that key
// postures at frames, run gait cycles over the legs and lay waves over channels, with the
// springs of the chains that follow the body, the targets some keys reach and the checks a
// clip asks for. The text format is described at the top of content/motion/dog.clips.
// Evaluating a clip at a frame gives the pose that the body solver turns into spheres.

#include "tools/motiongen/Geometry.h"

#include <array>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace motion {

// The body's channels. Heights of hip and chest are fractions of the rest heights; lengths
// are model units; angles are degrees.
enum Channel : int {
    kHip,      // butt height, 1 = standing
    kChest,    // chest height, 1 = standing
    kForward,  // the trunk moved forward (toward the nose)
    kSide,     // the trunk moved to the pet's left
    kLift,     // the whole body raised off the floor
    kPitch,    // the whole body turned nose up about the middle of the trunk
    kYaw,      // the whole body turned to the pet's left about the same point
    kArch,     // spine arched upward
    kBend,     // spine bent to the pet's left (chest turned)
    kRoll,     // trunk rolled to its left
    kNeck,     // neck raised
    kNeckYaw,  // neck turned to the pet's left
    kHead,     // head raised (nose up)
    kHeadYaw,  // head turned to the pet's left
    kHeadRoll, // head cocked
    kJaw,      // mouth opened
    kTongue,   // tongue out, 0 to 1
    kEars,     // both ears laid back (negative: pricked forward)
    kEarL,
    kEarR,
    kTail,     // tail raised at its root
    kCurl,     // each further tail joint raised
    kTailYaw,  // tail swung to the pet's left at its root
    kTailWave, // each further tail joint swung to the left
    kBreath,   // breathing in, 0 to 1
    kFree,     // legs follow the body instead of the floor, 0 to 1
    kCheeks,   // jowls lifted (degrees about the snout)
    kBelly,    // belly swollen (diameter change, units)
    // Where paw-held things (and a partner held in a wrestle) lie: the point between the
    // forepaws moved toward the nose, up and to the pet's left (units).
    kHoldForward,
    kHoldUp,
    kHoldSide,
    kLegChannels,
    // Four per leg from here, legs in the order fl, fr, hl, hr: paw forward, up, outward,
    // and the heel (wrist or ankle) laid down toward the floor behind the paw, degrees.
    kChannelCount = kLegChannels + 16
};

constexpr int kLegs = 4;
enum LegField { kPawForward, kPawUp, kPawOut, kPawHeel };
constexpr int LegChannel(int leg, LegField field) {
    return kLegChannels + leg * 4 + field;
}
// "fl", "fr", "hl", "hr".
const char* LegName(int leg);
inline bool IsFrontLeg(int leg) {
    return leg < 2;
}
inline bool IsLeftLeg(int leg) {
    return leg % 2 == 0;
}

const char* ChannelName(int channel);
// -1 for an unknown name.
int FindChannel(std::string_view name);
double ChannelDefault(int channel);

using Values = std::array<double, kChannelCount>;

// One evaluated frame of a clip.
struct Pose {
    Values values{};
    // Gait steps on top of the leg channels: the sweep along the paw's circle round the
    // middle of the body (turning left), the lift, and the paw's place forward on the floor
    // (which includes the body's travel).
    std::array<Vec3, kLegs> step{};
    // How far the gaits have carried the body forward (already in values[kForward]).
    double travel = 0;
};

// Swaps the pose's left and right.
Pose Mirrored(const Pose& pose);

struct Posture {
    std::string name;
    std::map<int, double> values; // only those set; the rest take defaults
};

// A point a key puts the mouth or a paw on (model units, the frame's own axes).
struct Reach {
    std::string part; // "mouth", or a leg: "fl", "fr", "hl", "hr"
    Vec3 point;
};

struct Key {
    int frame = 0;
    std::string posture;
    std::map<int, double> values; // overrides on top of the posture
    std::vector<Reach> reaches;   // solved into values before the clip is evaluated
};

enum class GaitKind { Walk, Trot, Run, Bound, Turn };

struct Gait {
    GaitKind kind = GaitKind::Walk;
    int from = 0;
    int to = 0;
    int period = 8;
    double stride = 0; // the body's travel a cycle (negative: backward)
    double lift = 0;
    double bounce = 0; // body bob, units
    double turn = 0;   // sweep of each paw along its circle round the middle (+: turns left)
    double surge = 1;  // stride and lift in the middle of the gait, times the given
    double ramp = 1;   // stride, lift and bob at the gait's end, times the given
};

enum class WaveShape { Sine, Pulse };

struct Wave {
    int channel = 0;
    int from = 0;
    int to = 0;
    double amplitude = 0;
    double period = 8;
    double phase = 0; // in cycles
    WaveShape shape = WaveShape::Sine;
};

// A check that frame `frame`'s sphere lies within a unit of where another clip's frame
// puts it (a grab frame on its dock pose).
struct Meet {
    int frame = 0;
    std::string sphere; // a rig sphere's name or role
    std::string clip;
    int otherFrame = 0;
};

struct Clip {
    std::string name;
    bool loop = false;
    bool mirror = false;           // left and right swapped (a "like" clip)
    bool springs = true;           // the chains follow the body
    std::vector<std::string> next; // clips whose first frame this clip's last frame meets
    std::vector<Key> keys;
    std::vector<Gait> gaits;
    std::vector<Wave> waves;
    std::vector<Meet> meets;
    int length = 0;
    int wantedLength = 0; // the frame count a "frames" line asks for, or 0
    int group = 0;        // the frame group the clip is written into
    std::string note;
};

// A chain that follows the body with lag: a damped spring per chain, driven by how its
// root accelerates. Stiffness and damping are per frame; gain turns the spring's stretch
// into the chain's channels.
struct Spring {
    std::string chain; // ears, tail, cheeks or belly
    double stiffness = 0.3;
    double damping = 0.5;
    double gain = 1;
};

struct ClipBook {
    std::string species;
    std::map<std::string, Posture> postures;
    std::vector<Clip> clips;
    std::vector<Spring> springs;
    std::vector<std::string> groupNames; // by group number
    bool reachesResolved = false;        // keys' reach targets already turned into channels

    const Clip* FindClip(std::string_view name) const;
    // The clip's pose at frame (0 to length - 1).
    Pose Evaluate(const Clip& clip, int frame) const;
    // A posture's full values.
    Values PostureValues(const std::string& name) const;
};

// The travel (forward, units) a gait has carried the body by frame, and each paw's step.
struct GaitTrack {
    std::vector<double> travel;
    std::vector<std::array<Vec3, kLegs>> steps;
};
GaitTrack TrackGait(const Gait& gait, int length);
// What a gait's stride and lift are scaled by at frame: a surge swells them in the middle
// of the gait and leaves its ends alone; a ramp eases them to another size by its end.
double GaitScale(const Gait& gait, double frame);
// A gait's cycles at frame (whole numbers where the left hind paw is half way through its
// time on the floor).
double GaitCycle(const Gait& gait, double frame);
// How much of a layer (gait or wave) from FROM to TO plays at frame: fading in over its
// first frames and out over its last unless it reaches that end of the clip; 0 outside.
double Envelope(int from, int to, int frame, int length);

// Reads clip descriptions; bad text raises error 9 naming the file and the line. An
// "include NAME" line reads NAME from the folder of the file that names it.
ClipBook ParseClips(std::string_view text, const std::string& path);
ClipBook LoadClips(const std::string& path);

} // namespace motion
