/*
 * Turns a clip and a frame number into one full set of channel values. Evaluate starts from the
 * keyed postures, adds the waves, then the gaits' steps, travel and body motion, and swaps left
 * and right last if the clip is mirrored. Names and numbers of channels are matched here as well,
 * which is how the parser checks the words it reads. Nothing is kept between frames, so frames can
 * be evaluated in any order, but the clip must have its keys and length set first.
 */
#include "tools/motiongen/Clips.h"

#include "engine/XMath.h"

#include <algorithm>
#include <cmath>

namespace motion {

namespace {

// Indexed by Channel, so the order must follow the enum. A name left out would shift the later
// ones and leave a null pointer at the end.
const char* const kNames[kLegChannels] = {
    "hip",    "chest", "forward", "side",    "lift",        "pitch",   "yaw",      "arch",
    "bend",   "roll",  "neck",    "neckYaw", "head",        "headYaw", "headRoll", "jaw",
    "tongue", "ears",  "earL",    "earR",    "tail",        "curl",    "tailYaw",  "tailWave",
    "breath", "free",  "cheeks",  "belly",   "holdForward", "holdUp",  "holdSide"};
// Left and right sit side by side, which lets Mirrored find the opposite leg by flipping the
// lowest bit.
const char* const kLegNames[kLegs] = {"fl", "fr", "hl", "hr"};
const char* const kLegFields[4] = {"Forward", "Up", "Out", "Heel"};

// Channels whose sign turns with the pet's left and right.
constexpr int kSided[] = {kSide,    kYaw,      kBend,    kRoll,     kNeckYaw,
                          kHeadYaw, kHeadRoll, kTailYaw, kTailWave, kHoldSide};

} // namespace

const char* LegName(int leg) {
    return kLegNames[leg];
}

const char* ChannelName(int channel) {
    // Built on the first call and never changed afterwards, so the pointers handed out stay good.
    static std::vector<std::string> legNames = [] {
        std::vector<std::string> names;
        for (int leg = 0; leg < kLegs; ++leg)
            for (const char* field : kLegFields)
                names.push_back(std::string(kLegNames[leg]) + field);
        return names;
    }();
    if (channel < kLegChannels)
        return kNames[channel];
    // Follows the layout of LegChannel: leg 2 with field 1 is entry 9, "hlUp". The channel must be
    // below kChannelCount, as nothing checks it here.
    return legNames[static_cast<size_t>(channel - kLegChannels)].c_str();
}

int FindChannel(std::string_view name) {
    for (int c = 0; c < kChannelCount; ++c)
        if (name == ChannelName(c))
            return c;
    return -1;
}

double ChannelDefault(int channel) {
    return channel == kHip || channel == kChest ? 1.0 : 0.0;
}

// The pointer is good only until a clip is added to the book. Names are unique because ParseClip
// refuses a second clip of the same name.
const Clip* ClipBook::FindClip(std::string_view name) const {
    for (const auto& clip : clips)
        if (clip.name == name)
            return &clip;
    return nullptr;
}

Values ClipBook::PostureValues(const std::string& name) const {
    Values values;
    for (int c = 0; c < kChannelCount; ++c)
        values[static_cast<size_t>(c)] = ChannelDefault(c);
    // An unknown posture makes at() throw; ParseKey has already checked the names in keys.
    for (const auto& [channel, value] : postures.at(name).values)
        values[static_cast<size_t>(channel)] = value;
    return values;
}

Pose Mirrored(const Pose& pose) {
    Pose out = pose;
    // Values are read from pose and written to out, so no channel is overwritten before its
    // partner has been read.
    for (int c : kSided)
        out.values[static_cast<size_t>(c)] = -pose.values[static_cast<size_t>(c)];
    std::swap(out.values[kEarL], out.values[kEarR]);
    for (int leg = 0; leg < kLegs; ++leg) {
        // 0 pairs with 1 and 2 with 3, so front legs swap with front legs and hind with hind.
        const int other = leg ^ 1;
        for (int field = 0; field < 4; ++field)
            out.values[static_cast<size_t>(LegChannel(leg, static_cast<LegField>(field)))] =
                pose.values[static_cast<size_t>(LegChannel(other, static_cast<LegField>(field)))];
        Vec3 step = pose.step[static_cast<size_t>(other)];
        // Only the sweep round the body changes sign; lift and forward place are the same on both
        // sides. The leg's outward channel needs no change, as it is measured away from the body
        // on either side.
        step.x = -step.x;
        out.step[static_cast<size_t>(leg)] = step;
    }
    return out;
}

Pose ClipBook::Evaluate(const Clip& clip, int frame) const {
    Pose pose;
    // Keyed postures, eased from one key to the next and held beyond the ends.
    auto keyValues = [this](const Key& key) {
        // Reaches aren't looked at here, so they must have been turned into values beforehand.
        Values v = PostureValues(key.posture);
        for (const auto& [channel, value] : key.values)
            v[static_cast<size_t>(channel)] = value;
        return v;
    };
    const auto& keys = clip.keys;
    size_t next = 0;
    // Stops at the first key after the frame. A frame right on a key counts as past it and so
    // starts the next stretch at 0.
    while (next < keys.size() && keys[next].frame <= frame)
        ++next;
    if (next == 0) {
        pose.values = keyValues(keys.front());
    } else if (next == keys.size()) {
        pose.values = keyValues(keys.back());
    } else {
        const Key& a = keys[next - 1];
        const Key& b = keys[next];
        // The cast keeps the fraction: frame 15 between keys at 10 and 20 gives 0.5 before easing.
        double t = Smooth(static_cast<double>(frame - a.frame) / (b.frame - a.frame));
        Values va = keyValues(a), vb = keyValues(b);
        for (size_t c = 0; c < va.size(); ++c)
            pose.values[c] = va[c] + (vb[c] - va[c]) * t;
    }

    for (const auto& wave : clip.waves) {
        if (frame < wave.from || frame > wave.to)
            continue;
        double angle = TWO_PI * ((frame - wave.from) / wave.period + wave.phase);
        // A sine swings to both sides, while a pulse stays between 0 and 1. With period 8 and no
        // phase, four frames in the sine is back at 0 and the pulse is at its full 1.
        double shape =
            wave.shape == WaveShape::Sine ? std::sin(angle) : 0.5 - 0.5 * std::cos(angle);
        pose.values[static_cast<size_t>(wave.channel)] +=
            wave.amplitude * shape * Envelope(wave.from, wave.to, frame, clip.length);
    }

    for (const auto& gait : clip.gaits) {
        // Frames after the gait are not skipped here, because the body and paws must stay where it
        // carried them. Only the bobbing below stops at its end.
        if (frame < gait.from)
            continue;
        const GaitTrack track = TrackGait(gait, clip.length);
        for (int leg = 0; leg < kLegs; ++leg)
            pose.step[static_cast<size_t>(leg)] +=
                track.steps[static_cast<size_t>(frame)][static_cast<size_t>(leg)];
        const double travel = track.travel[static_cast<size_t>(frame)];
        pose.travel += travel;
        pose.values[kForward] += travel;
        if (frame > gait.to)
            continue;
        const double cycle = GaitCycle(gait, frame);
        const double weight = Envelope(gait.from, gait.to, frame, clip.length);
        double bob = 0, flex = 0, rock = 0;
        switch (gait.kind) {
        case GaitKind::Walk:
        case GaitKind::Trot:
        case GaitKind::Turn:
            // Two bobs a cycle, one for each half: 1 at cycle 0, -1 at 0.25 and 1 again at 0.5.
            // Run and bound rise once a cycle.
            bob = std::cos(2 * TWO_PI * cycle);
            break;
        case GaitKind::Run:
            bob = std::sin(TWO_PI * cycle);
            flex = 10 * std::sin(TWO_PI * (cycle + 0.2));
            rock = 6 * std::sin(TWO_PI * (cycle + 0.45));
            break;
        case GaitKind::Bound:
            bob = std::sin(TWO_PI * cycle);
            flex = 18 * std::sin(TWO_PI * (cycle + 0.2));
            rock = 7 * std::sin(TWO_PI * (cycle + 0.45));
            break;
        }
        // A gait of a single frame would divide by zero, so it stays at 0.
        const double t =
            gait.to > gait.from
                ? std::clamp(static_cast<double>(frame - gait.from) / (gait.to - gait.from), 0.0,
                             1.0)
                : 0.0;
        // Goes from 1 to the gait's ramp, and scales the bob but not flex or rock.
        const double ramp = 1 + (gait.ramp - 1) * Smooth(t);
        pose.values[kLift] += gait.bounce * ramp * bob * weight;
        pose.values[kArch] += flex * weight;
        pose.values[kPitch] += rock * weight;
    }
    // Mirroring comes last so that waves are swapped along with the keyed values.
    return clip.mirror ? Mirrored(pose) : pose;
}

} // namespace motion
