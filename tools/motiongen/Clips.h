#pragma once
// Clip descriptions: named postures (values of the body's channels) and clips that key
// postures at frames, run gait cycles over the legs and lay waves over channels. The text
// format is described at the top of content/motion/dog.clips. Evaluating a clip at a frame
// gives the pose that the body solver turns into spheres.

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
    // middle of the body (turning left), the lift, and the distance forward.
    std::array<Vec3, kLegs> step{};
};

struct Posture {
    std::string name;
    std::map<int, double> values; // only those set; the rest take defaults
};

struct Key {
    int frame = 0;
    std::string posture;
    std::map<int, double> values; // overrides on top of the posture
};

enum class GaitKind { Walk, Trot, Run, Bound, Turn };

struct Gait {
    GaitKind kind = GaitKind::Walk;
    int from = 0;
    int to = 0;
    int period = 8;
    double stride = 0;
    double lift = 0;
    double bounce = 0; // body bob, units
    double turn = 0;   // sweep of each paw along its circle round the middle (+: turns left)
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

struct Clip {
    std::string name;
    bool loop = false;
    std::vector<std::string> next; // clips whose first frame this clip's last frame meets
    std::vector<Key> keys;
    std::vector<Gait> gaits;
    std::vector<Wave> waves;
    int length = 0;
    std::string note;
};

struct ClipBook {
    std::string species;
    std::map<std::string, Posture> postures;
    std::vector<Clip> clips;

    const Clip* FindClip(std::string_view name) const;
    // The clip's pose at frame (0 to length - 1).
    Pose Evaluate(const Clip& clip, int frame) const;
    // A posture's full values.
    Values PostureValues(const std::string& name) const;
};

// Reads clip descriptions; bad text raises error 9 naming the file and the line.
ClipBook ParseClips(std::string_view text, const std::string& path);
ClipBook LoadClips(const std::string& path);

} // namespace motion
