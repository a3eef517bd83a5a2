#include "tools/motiongen/Clips.h"

#include "engine/XApex.h"
#include "engine/XMath.h"
#include "tools/motiongen/Rig.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace motion {

namespace {

const char* const kNames[kLegChannels] = {
    "hip",  "chest", "forward", "side", "lift",    "pitch",    "yaw",    "arch",   "bend",
    "roll", "neck",  "neckYaw", "head", "headYaw", "headRoll", "jaw",    "tongue", "ears",
    "earL", "earR",  "tail",    "curl", "tailYaw", "tailWave", "breath", "free"};
const char* const kLegNames[kLegs] = {"fl", "fr", "hl", "hr"};
const char* const kLegFields[4] = {"Forward", "Up", "Out", "Heel"};

[[noreturn]] void Bad(const std::string& path, int line, const std::string& why) {
    XTHROW(ErrDataCorruption, path, "line " + std::to_string(line) + ": " + why);
}

// Leg phase offsets (fl, fr, hl, hr; a larger offset reaches each event sooner) and the
// share of the cycle a paw is down. The walk lifts left hind, left fore, right hind, right
// fore, a quarter cycle apart; the trot moves diagonal pairs together.
struct GaitPattern {
    double offset[kLegs];
    double duty;
};

GaitPattern PatternOf(GaitKind kind) {
    switch (kind) {
    case GaitKind::Walk:
        return {{0.75, 0.25, 0.0, 0.5}, 0.62};
    case GaitKind::Trot:
        return {{0.0, 0.5, 0.5, 0.0}, 0.5};
    case GaitKind::Run:
        return {{0.48, 0.60, 0.0, 0.1}, 0.38};
    case GaitKind::Bound:
        return {{0.5, 0.56, 0.0, 0.04}, 0.36};
    case GaitKind::Turn:
        return {{0.0, 0.5, 0.5, 0.0}, 0.55};
    }
    return {{0, 0, 0, 0}, 0.5};
}

double Fraction(double v) {
    return v - std::floor(v);
}

// Fades a layer in over its first frames and out over its last, unless it spans the clip.
double Envelope(int from, int to, int frame, int length) {
    constexpr double kFade = 3;
    double in = from > 0 ? Smooth((frame - from) / kFade) : 1.0;
    double out = to < length - 1 ? Smooth((to - frame) / kFade) : 1.0;
    return std::min(in, out);
}

// The whole of text as a number.
bool ReadNumber(const std::string& text, double& value) {
    try {
        size_t used = 0;
        value = std::stod(text, &used);
        return used == text.size();
    } catch (const std::exception&) {
        return false;
    }
}

// NAME=VALUE for a channel, or NAME=VALUE with the name handed back.
bool ReadOption(const std::string& word, std::string& name, double& value) {
    auto eq = word.find('=');
    if (eq == std::string::npos)
        return false;
    name = word.substr(0, eq);
    return ReadNumber(word.substr(eq + 1), value);
}

bool ReadAssignment(const std::string& word, int& channel, double& value) {
    std::string name;
    if (!ReadOption(word, name, value))
        return false;
    channel = FindChannel(name);
    return channel >= 0;
}

} // namespace

const char* LegName(int leg) {
    return kLegNames[leg];
}

const char* ChannelName(int channel) {
    static std::vector<std::string> legNames = [] {
        std::vector<std::string> names;
        for (int leg = 0; leg < kLegs; ++leg)
            for (const char* field : kLegFields)
                names.push_back(std::string(kLegNames[leg]) + field);
        return names;
    }();
    if (channel < kLegChannels)
        return kNames[channel];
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
    for (const auto& [channel, value] : postures.at(name).values)
        values[static_cast<size_t>(channel)] = value;
    return values;
}

Pose ClipBook::Evaluate(const Clip& clip, int frame) const {
    Pose pose;
    // Keyed postures, eased from one key to the next and held beyond the ends.
    auto keyValues = [this](const Key& key) {
        Values v = PostureValues(key.posture);
        for (const auto& [channel, value] : key.values)
            v[static_cast<size_t>(channel)] = value;
        return v;
    };
    const auto& keys = clip.keys;
    size_t next = 0;
    while (next < keys.size() && keys[next].frame <= frame)
        ++next;
    if (next == 0) {
        pose.values = keyValues(keys.front());
    } else if (next == keys.size()) {
        pose.values = keyValues(keys.back());
    } else {
        const Key& a = keys[next - 1];
        const Key& b = keys[next];
        double t = Smooth(static_cast<double>(frame - a.frame) / (b.frame - a.frame));
        Values va = keyValues(a), vb = keyValues(b);
        for (size_t c = 0; c < va.size(); ++c)
            pose.values[c] = va[c] + (vb[c] - va[c]) * t;
    }

    for (const auto& wave : clip.waves) {
        if (frame < wave.from || frame > wave.to)
            continue;
        double angle = TWO_PI * ((frame - wave.from) / wave.period + wave.phase);
        double shape =
            wave.shape == WaveShape::Sine ? std::sin(angle) : 0.5 - 0.5 * std::cos(angle);
        pose.values[static_cast<size_t>(wave.channel)] +=
            wave.amplitude * shape * Envelope(wave.from, wave.to, frame, clip.length);
    }

    for (const auto& gait : clip.gaits) {
        if (frame < gait.from || frame > gait.to)
            continue;
        GaitPattern pattern = PatternOf(gait.kind);
        double cycle = static_cast<double>(frame - gait.from) / gait.period;
        double weight = Envelope(gait.from, gait.to, frame, clip.length);
        for (int leg = 0; leg < kLegs; ++leg) {
            double phase = Fraction(cycle + pattern.offset[leg]);
            double along, up = 0;
            if (phase < pattern.duty) {
                along = 0.5 - phase / pattern.duty;
            } else {
                double s = (phase - pattern.duty) / (1 - pattern.duty);
                along = Smooth(s) - 0.5;
                up = std::sin(PI * s);
            }
            // The turn sweeps each paw along its circle round the middle of the body.
            pose.step[static_cast<size_t>(leg)] +=
                Vec3(gait.turn * along, gait.lift * up, gait.stride * along) * weight;
        }
        double bob = 0, flex = 0, rock = 0;
        switch (gait.kind) {
        case GaitKind::Walk:
        case GaitKind::Trot:
        case GaitKind::Turn:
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
        pose.values[kLift] += gait.bounce * bob * weight;
        pose.values[kArch] += flex * weight;
        pose.values[kPitch] += rock * weight;
    }
    return pose;
}

ClipBook LoadClips(const std::string& path) {
    return ParseClips(ReadTextFile(path), path);
}

ClipBook ParseClips(std::string_view text, const std::string& path) {
    ClipBook book;
    std::istringstream lines{std::string(text)};
    std::string line;
    int number = 0;
    Clip* clip = nullptr;
    std::vector<int> clipLines;

    auto readValues = [&](std::istringstream& words, std::map<int, double>& values) {
        std::string word;
        while (words >> word) {
            int channel;
            double value;
            if (!ReadAssignment(word, channel, value))
                Bad(path, number, "expected CHANNEL=VALUE, not " + word);
            values[channel] = value;
        }
    };
    auto needClip = [&] {
        if (!clip)
            Bad(path, number, "a clip line comes before any clip");
    };
    auto readRange = [&](std::istringstream& words, int& from, int& to) {
        if (!(words >> from >> to) || from < 0 || to < from)
            Bad(path, number, "expected FROM TO frames");
    };

    while (std::getline(lines, line)) {
        ++number;
        if (auto hash = line.find('#'); hash != std::string::npos)
            line.erase(hash);
        std::istringstream words(line);
        std::string word;
        if (!(words >> word))
            continue;
        if (word == "species") {
            words >> book.species;
        } else if (word == "posture") {
            Posture posture;
            if (!(words >> posture.name))
                Bad(path, number, "posture needs a name");
            if (book.postures.count(posture.name))
                Bad(path, number, "posture " + posture.name + " given twice");
            std::streampos at = words.tellg();
            std::string like;
            if (words >> like && like == "like") {
                std::string base;
                if (!(words >> base) || !book.postures.count(base))
                    Bad(path, number, "like names no earlier posture");
                posture.values = book.postures[base].values;
            } else {
                words.clear();
                words.seekg(at);
            }
            std::map<int, double> values;
            readValues(words, values);
            for (const auto& [c, v] : values)
                posture.values[c] = v;
            book.postures[posture.name] = posture;
        } else if (word == "clip") {
            Clip c;
            if (!(words >> c.name))
                Bad(path, number, "clip needs a name");
            if (book.FindClip(c.name))
                Bad(path, number, "clip " + c.name + " given twice");
            std::string flag;
            while (words >> flag) {
                if (flag != "loop")
                    Bad(path, number, "unknown clip flag " + flag);
                c.loop = true;
            }
            book.clips.push_back(c);
            clip = &book.clips.back();
            clipLines.push_back(number);
        } else if (word == "note") {
            needClip();
            std::getline(words >> std::ws, clip->note);
        } else if (word == "next") {
            needClip();
            std::string name;
            while (words >> name)
                clip->next.push_back(name);
        } else if (word == "key") {
            needClip();
            Key key;
            if (!(words >> key.frame >> key.posture) || key.frame < 0)
                Bad(path, number, "key needs FRAME POSTURE");
            if (!book.postures.count(key.posture))
                Bad(path, number, "no posture named " + key.posture);
            if (!clip->keys.empty() && key.frame <= clip->keys.back().frame)
                Bad(path, number, "keys must come in rising frame order");
            readValues(words, key.values);
            clip->keys.push_back(key);
        } else if (word == "gait") {
            needClip();
            Gait gait;
            std::string kind;
            words >> kind;
            if (kind == "walk")
                gait.kind = GaitKind::Walk;
            else if (kind == "trot")
                gait.kind = GaitKind::Trot;
            else if (kind == "run")
                gait.kind = GaitKind::Run;
            else if (kind == "bound")
                gait.kind = GaitKind::Bound;
            else if (kind == "turn")
                gait.kind = GaitKind::Turn;
            else
                Bad(path, number, "unknown gait " + kind);
            readRange(words, gait.from, gait.to);
            if (!(words >> gait.period >> gait.stride >> gait.lift) || gait.period < 2)
                Bad(path, number, "gait needs PERIOD STRIDE LIFT");
            std::string option, name;
            while (words >> option) {
                double value = 0;
                if (!ReadOption(option, name, value))
                    Bad(path, number, "bad gait option " + option);
                if (name == "bounce")
                    gait.bounce = value;
                else if (name == "turn")
                    gait.turn = value;
                else
                    Bad(path, number, "unknown gait option " + name);
            }
            clip->gaits.push_back(gait);
        } else if (word == "wave") {
            needClip();
            Wave wave;
            std::string channel;
            words >> channel;
            wave.channel = FindChannel(channel);
            if (wave.channel < 0)
                Bad(path, number, "no channel named " + channel);
            readRange(words, wave.from, wave.to);
            if (!(words >> wave.amplitude >> wave.period) || wave.period <= 0)
                Bad(path, number, "wave needs AMPLITUDE PERIOD");
            std::string option, name;
            while (words >> option) {
                double value = 0;
                if (option == "pulse")
                    wave.shape = WaveShape::Pulse;
                else if (ReadOption(option, name, value) && name == "phase")
                    wave.phase = value;
                else
                    Bad(path, number, "unknown wave option " + option);
            }
            clip->waves.push_back(wave);
        } else {
            Bad(path, number, "unknown word " + word);
        }
    }

    for (size_t i = 0; i < book.clips.size(); ++i) {
        Clip& c = book.clips[i];
        number = clipLines[i];
        if (c.keys.empty())
            Bad(path, number, "clip " + c.name + " has no key");
        int last = c.keys.back().frame;
        for (const auto& g : c.gaits)
            last = std::max(last, g.to);
        for (const auto& w : c.waves)
            last = std::max(last, w.to);
        c.length = last + 1;
        if (c.length < 2)
            Bad(path, number, "clip " + c.name + " needs two frames at least");
        // A loop's last frame repeats its first, so every cycle must close on it.
        if (c.loop) {
            for (const auto& g : c.gaits)
                if (g.from != 0 || g.to != last || last % g.period != 0)
                    Bad(path, number, "loop " + c.name + ": a gait must span it in whole cycles");
            for (const auto& w : c.waves) {
                double cycles = (w.to - w.from) / w.period;
                if (w.from == 0 && w.to == last && std::abs(cycles - std::round(cycles)) > 1e-9)
                    Bad(path, number, "loop " + c.name + ": a wave must span it in whole cycles");
            }
        }
        for (const auto& n : c.next)
            if (!book.FindClip(n))
                Bad(path, number, "clip " + c.name + " names an unknown next clip " + n);
    }
    return book;
}

} // namespace motion
