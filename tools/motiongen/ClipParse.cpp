// Reads clip descriptions (the format is described at the top of content/motion/dog.clips).

#include "tools/motiongen/Clips.h"

#include "engine/XApex.h"
#include "tools/motiongen/Rig.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <sstream>

namespace motion {

namespace {

// Every complaint in the parser ends here. As it never returns, code after a failed check may
// count on what was checked.
[[noreturn]] void Bad(const std::string& path, int line, const std::string& why) {
    XTHROW(ErrDataCorruption, path, "line " + std::to_string(line) + ": " + why);
}

// The whole of text as a number.
bool ReadNumber(const std::string& text, double& value) {
    // stod throws when the text doesn't start with a number or the number is out of range, so an
    // empty VALUE as in "hip=" comes back as false.
    try {
        size_t used = 0;
        value = std::stod(text, &used);
        // A number with anything after it is refused: "8x" reads as 8 but uses one character of
        // two.
        return used == text.size();
    } catch (const std::exception&) {
        return false;
    }
}

// NAME=VALUE with the name handed back.
bool ReadOption(const std::string& word, std::string& name, double& value) {
    // The split is at the first equals sign, so in "hip=1=2" the value is "1=2", which ReadNumber
    // turns down.
    auto eq = word.find('=');
    if (eq == std::string::npos)
        return false;
    name = word.substr(0, eq);
    return ReadNumber(word.substr(eq + 1), value);
}

// On failure channel may be unset or -1 and value may already hold something, so callers must not
// use either one.
bool ReadAssignment(const std::string& word, int& channel, double& value) {
    std::string name;
    if (!ReadOption(word, name, value))
        return false;
    channel = FindChannel(name);
    return channel >= 0;
}

// PART=X,Y,Z for a reach: "mouth", or a leg's name followed by "Reach" ("flReach").
bool ReadReach(const std::string& word, Reach& reach) {
    // False means only that the word isn't a reach, and reach is then left untouched, so ParseKey
    // can go on to try the same word as a channel.
    auto eq = word.find('=');
    if (eq == std::string::npos)
        return false;
    std::string part = word.substr(0, eq);
    if (part != "mouth") {
        // Two letters of leg and five of "Reach" make seven. A leg channel such as "flForward"
        // drops out here.
        if (part.size() != 7 || part.substr(2) != "Reach")
            return false;
        part = part.substr(0, 2);
        bool leg = false;
        for (int l = 0; l < kLegs; ++l)
            leg = leg || part == LegName(l);
        if (!leg)
            return false;
    }
    // "flReach=3,0,-2" gives part "fl" and the point (3, 0, -2). Two numbers, another separator or
    // anything after the third number makes the word no reach.
    std::istringstream numbers(word.substr(eq + 1));
    double v[3];
    char comma1 = 0, comma2 = 0;
    if (!(numbers >> v[0] >> comma1 >> v[1] >> comma2 >> v[2]) || comma1 != ',' || comma2 != ',' ||
        numbers.peek() != EOF)
        return false;
    reach = {part, Vec3(v[0], v[1], v[2])};
    return true;
}

// Fills a book in two passes. ParseText takes the lines in order, with the last clip in the book
// as the current one, and Finish then checks what can only be known once all the text is in.
// ParseText must come first, and the book must outlive the parser.
class ClipParser {
public:
    explicit ClipParser(ClipBook& book) : itsBook(book) {}

    void ParseText(std::string_view text, const std::string& path, int depth) {
        // The top file has depth 0, so eight levels of include are allowed and the ninth fails.
        // This is also what stops a file that includes itself.
        if (depth > 8)
            Bad(path, 0, "includes nest too deep");
        std::istringstream lines{std::string(text)};
        std::string line;
        int number = 0;
        while (std::getline(lines, line)) {
            ++number;
            // The cut comes before any word is looked at, so a note can't hold a hash sign either.
            if (auto hash = line.find('#'); hash != std::string::npos)
                line.erase(hash);
            std::istringstream words(line);
            std::string word;
            if (!(words >> word))
                continue;
            // Set again for each line rather than once a file, because an include moves both to
            // the other file and they must point back here for the lines that follow it.
            itsPath = path;
            itsLine = number;
            if (word == "include") {
                std::string name;
                if (!(words >> name))
                    Bad(path, number, "include needs a file name");
                std::filesystem::path other = std::filesystem::path(path).parent_path() / name;
                // The other file is read in place into the same book. Its postures can be used by
                // the lines after the include, and the current clip and group carry over both
                // ways.
                ParseText(ReadTextFile(other.string()), other.string(), depth + 1);
                continue;
            }
            ParseLine(word, words);
        }
    }

    // Runs after all the text because next and meets may name clips that come later, and because a
    // clip's length depends on its keys, gaits and waves together.
    void Finish() {
        for (size_t i = 0; i < itsBook.clips.size(); ++i)
            FinishClip(itsBook.clips[i], itsClipLines[i]);
    }

private:
    struct Where {
        std::string path;
        int line;
    };

    [[noreturn]] void Fail(const std::string& why) const { Bad(itsPath, itsLine, why); }

    // The clip being read: a line that belongs to a clip needs one.
    Clip& Current() {
        if (itsBook.clips.empty())
            Fail("a clip line comes before any clip");
        // The reference points into the book's vector, so it holds only until the next clip line
        // adds to it.
        return itsBook.clips.back();
    }

    // Takes the rest of the line. A channel given twice keeps its last value.
    void ReadValues(std::istringstream& words, std::map<int, double>& values) const {
        std::string word;
        while (words >> word) {
            int channel;
            double value;
            if (!ReadAssignment(word, channel, value))
                Fail("expected CHANNEL=VALUE, not " + word);
            values[channel] = value;
        }
    }

    // Both ends belong to the range, so FROM may equal TO for a single frame.
    void ReadRange(std::istringstream& words, int& from, int& to) const {
        if (!(words >> from >> to) || from < 0 || to < from)
            Fail("expected FROM TO frames");
    }

    // The stream stands just after the first word, and each branch reads on from there. Species,
    // posture, spring and group lines may come before any clip; the others go through Current and
    // fail without one.
    void ParseLine(const std::string& word, std::istringstream& words) {
        if (word == "species")
            words >> itsBook.species;
        else if (word == "posture")
            ParsePosture(words);
        else if (word == "spring")
            ParseSpring(words);
        else if (word == "group")
            ParseGroup(words);
        else if (word == "clip")
            ParseClip(words);
        else if (word == "note") {
            // Leading blanks are dropped and the rest is kept as one string with its inner spaces.
            // A second note line replaces the first.
            std::getline(words >> std::ws, Current().note);
        } else if (word == "next") {
            // Several next lines add up. The names are looked up in FinishClip, so a clip may lead
            // to one further down or to itself.
            Clip& clip = Current();
            std::string name;
            while (words >> name)
                clip.next.push_back(name);
        } else if (word == "frames") {
            Clip& clip = Current();
            // The count is only recorded here; FinishClip takes the clip's length from its keys,
            // gaits and waves.
            if (!(words >> clip.wantedLength) || clip.wantedLength < 2)
                Fail("frames needs a count of 2 or more");
        } else if (word == "springs") {
            Clip& clip = Current();
            std::string state;
            if (!(words >> state) || (state != "on" && state != "off"))
                Fail("springs takes on or off");
            clip.springs = state == "on";
        } else if (word == "meets") {
            Meet meet;
            if (!(words >> meet.frame >> meet.sphere >> meet.clip >> meet.otherFrame))
                Fail("meets needs FRAME SPHERE CLIP FRAME");
            Current().meets.push_back(meet);
        } else if (word == "key")
            ParseKey(words);
        else if (word == "gait")
            ParseGait(words);
        else if (word == "wave")
            ParseWave(words);
        else
            Fail("unknown word " + word);
    }

    void ParsePosture(std::istringstream& words) {
        Posture posture;
        if (!(words >> posture.name))
            Fail("posture needs a name");
        if (itsBook.postures.count(posture.name))
            Fail("posture " + posture.name + " given twice");
        // The word after the name is either "like" or already the first value, so the place is
        // kept to go back to.
        std::streampos at = words.tellg();
        std::string like;
        if (words >> like && like == "like") {
            std::string base;
            if (!(words >> base) || !itsBook.postures.count(base))
                Fail("like names no earlier posture");
            posture.values = itsBook.postures[base].values;
        } else {
            // With a single value, as in "posture sit hip=0.5", looking for "like" runs into the
            // end of the line. The stream's state has to be cleared before that word can be read
            // again as a value.
            words.clear();
            words.seekg(at);
        }
        // The posture's own values go over the copied ones: a base with hip=1 and a line with
        // hip=0.5 give 0.5, and the base's other channels stay.
        std::map<int, double> values;
        ReadValues(words, values);
        for (const auto& [c, v] : values)
            posture.values[c] = v;
        itsBook.postures[posture.name] = posture;
    }

    void ParseSpring(std::istringstream& words) {
        Spring spring;
        if (!(words >> spring.chain >> spring.stiffness >> spring.damping >> spring.gain))
            Fail("spring needs CHAIN STIFFNESS DAMPING GAIN");
        static const char* const kChains[] = {"ears", "tail", "cheeks", "belly"};
        if (std::none_of(std::begin(kChains), std::end(kChains),
                         [&](const char* c) { return spring.chain == c; }))
            Fail("no chain named " + spring.chain);
        // A stiffness of 1 is allowed but 0 is not, while damping may be at either end of its
        // range.
        if (spring.stiffness <= 0 || spring.stiffness > 1 || spring.damping < 0 ||
            spring.damping > 2)
            Fail("spring stiffness must be in 0..1 and damping in 0..2");
        itsBook.springs.push_back(spring);
    }

    void ParseGroup(std::istringstream& words) {
        std::string name;
        if (!(words >> name))
            Fail("group needs a name");
        if (std::find(itsBook.groupNames.begin(), itsBook.groupNames.end(), name) !=
            itsBook.groupNames.end())
            Fail("group " + name + " given twice");
        // The group gets its number only when its first clip comes, so a group line with no clip
        // after it adds nothing to the book.
        itsGroup = name;
        itsGroupNew = true;
    }

    void ParseClip(std::istringstream& words) {
        Clip c;
        if (!(words >> c.name))
            Fail("clip needs a name");
        if (itsBook.FindClip(c.name))
            Fail("clip " + c.name + " given twice");
        std::string flag;
        bool copied = false;
        while (words >> flag) {
            if (flag == "loop") {
                c.loop = true;
            } else if (flag == "mirror") {
                c.mirror = true;
            } else if (flag == "like") {
                std::string base;
                // This points into the vector that the new clip joins at the end, so everything
                // must be copied out of it before the push_back.
                const Clip* other = (words >> base) ? itsBook.FindClip(base) : nullptr;
                if (!other)
                    Fail("like names no earlier clip");
                // Only what shapes the motion is copied. The next clips, meets and note of the
                // base stay behind, so the new clip has to give its own.
                c.keys = other->keys;
                c.gaits = other->gaits;
                c.waves = other->waves;
                c.loop = c.loop || other->loop;
                c.springs = other->springs;
                c.mirror = c.mirror != other->mirror;
                c.wantedLength = other->wantedLength;
                copied = true;
            } else {
                Fail("unknown clip flag " + flag);
            }
        }
        // Without group lines every clip has a group of its own.
        if (itsGroup.empty() || itsGroupNew || itsBook.groupNames.empty()) {
            // With clips a and b, then a group line "walks", then clips c and d, the group numbers
            // are 0, 1, 2 and 2.
            itsBook.groupNames.push_back(itsGroup.empty() ? c.name : itsGroup);
            itsGroupNew = false;
        }
        c.group = static_cast<int>(itsBook.groupNames.size()) - 1;
        itsBook.clips.push_back(c);
        // Kept in step with the book's clips, one entry each, so that Finish can name the clip's
        // own line in a complaint.
        itsClipLines.push_back({itsPath, itsLine});
        itsCopied = {copied, copied, copied};
    }

    // A "like" clip's own keys, gaits or waves replace the ones it copied.
    template <typename T>
    void Own(std::vector<T>& list, bool& copied) {
        // Only the first line of a kind clears the copy; later ones add to it. A clip that gives
        // new keys but no gait line keeps the copied gaits.
        if (copied)
            list.clear();
        copied = false;
    }

    void ParseKey(std::istringstream& words) {
        auto& keys = Current().keys;
        Own(keys, itsCopied[0]);
        Key key;
        if (!(words >> key.frame >> key.posture) || key.frame < 0)
            Fail("key needs FRAME POSTURE");
        // Postures are looked up at once, so unlike the clips named by next they must be defined
        // above the key.
        if (!itsBook.postures.count(key.posture))
            Fail("no posture named " + key.posture);
        // Frames must rise strictly, since Evaluate divides by the distance between two
        // neighbouring keys.
        if (!keys.empty() && key.frame <= keys.back().frame)
            Fail("keys must come in rising frame order");
        std::string word;
        while (words >> word) {
            Reach reach;
            int channel;
            double value;
            // The reach is tried first. A broken one such as "mouth=1,2" fails as a channel too,
            // as "1,2" isn't a number, and so ends in the error below.
            if (ReadReach(word, reach))
                key.reaches.push_back(reach);
            else if (ReadAssignment(word, channel, value))
                key.values[channel] = value;
            else
                Fail("expected CHANNEL=VALUE or PART=X,Y,Z, not " + word);
        }
        keys.push_back(key);
    }

    void ParseGait(std::istringstream& words) {
        auto& gaits = Current().gaits;
        Own(gaits, itsCopied[1]);
        Gait gait;
        std::string kind;
        // A missing kind leaves the string empty, which matches no entry and fails as an unknown
        // gait.
        words >> kind;
        static const std::pair<const char*, GaitKind> kKinds[] = {{"walk", GaitKind::Walk},
                                                                  {"trot", GaitKind::Trot},
                                                                  {"run", GaitKind::Run},
                                                                  {"bound", GaitKind::Bound},
                                                                  {"turn", GaitKind::Turn}};
        auto found = std::find_if(std::begin(kKinds), std::end(kKinds),
                                  [&](const auto& k) { return kind == k.first; });
        if (found == std::end(kKinds))
            Fail("unknown gait " + kind);
        gait.kind = found->second;
        ReadRange(words, gait.from, gait.to);
        if (!(words >> gait.period >> gait.stride >> gait.lift) || gait.period < 2)
            Fail("gait needs PERIOD STRIDE LIFT");
        std::string option, name;
        while (words >> option) {
            double value = 0;
            if (!ReadOption(option, name, value))
                Fail("bad gait option " + option);
            // Surge and ramp are factors where 1 changes nothing. Zero or less is turned down
            // through the same branch as an unknown name.
            if (name == "bounce")
                gait.bounce = value;
            else if (name == "turn")
                gait.turn = value;
            else if (name == "surge" && value > 0)
                gait.surge = value;
            else if (name == "ramp" && value > 0)
                gait.ramp = value;
            else
                Fail("unknown gait option " + name);
        }
        gaits.push_back(gait);
    }

    void ParseWave(std::istringstream& words) {
        auto& waves = Current().waves;
        Own(waves, itsCopied[2]);
        Wave wave;
        std::string channel;
        words >> channel;
        // A missing channel reads as an empty name, which FindChannel doesn't know either.
        wave.channel = FindChannel(channel);
        if (wave.channel < 0)
            Fail("no channel named " + channel);
        ReadRange(words, wave.from, wave.to);
        if (!(words >> wave.amplitude >> wave.period) || wave.period <= 0)
            Fail("wave needs AMPLITUDE PERIOD");
        std::string option, name;
        while (words >> option) {
            double value = 0;
            // "pulse" stands alone without a value, so it is tested before the word is split as an
            // option.
            if (option == "pulse")
                wave.shape = WaveShape::Pulse;
            else if (ReadOption(option, name, value) && name == "phase")
                wave.phase = value;
            else
                Fail("unknown wave option " + option);
        }
        waves.push_back(wave);
    }

    void FinishClip(Clip& c, const Where& where) {
        // Puts the position back on the clip's own line, so that Fail points there and not at the
        // last line read.
        itsPath = where.path;
        itsLine = where.line;
        if (c.keys.empty())
            Fail("clip " + c.name + " has no key");
        // Keys rise, so the last one is the latest. A gait or wave may still run past it, and the
        // clip then lasts until that ends.
        int last = c.keys.back().frame;
        for (const auto& g : c.gaits)
            last = std::max(last, g.to);
        for (const auto& w : c.waves)
            last = std::max(last, w.to);
        // Frames count from 0, so a last frame of 24 makes 25 frames.
        c.length = last + 1;
        if (c.length < 2)
            Fail("clip " + c.name + " needs two frames at least");
        // A loop's last frame repeats its first, so every cycle must close on it.
        if (c.loop) {
            // With a last frame of 24 a period of 8 gives three whole cycles and passes, while a
            // period of 10 leaves 4 over and fails.
            for (const auto& g : c.gaits)
                if (g.from != 0 || g.to != last || last % g.period != 0)
                    Fail("loop " + c.name + ": a gait must span it in whole cycles");
            for (const auto& w : c.waves) {
                // The period is a double, so this division keeps its fraction: 24 frames at 9.6
                // give 2.5 cycles and fail. The tolerance lets rounding errors through. A wave
                // over part of the loop isn't held to whole cycles.
                double cycles = (w.to - w.from) / w.period;
                if (w.from == 0 && w.to == last && std::abs(cycles - std::round(cycles)) > 1e-9)
                    Fail("loop " + c.name + ": a wave must span it in whole cycles");
            }
        }
        // Copied gaits count too, so a mirrored clip can't be "like" one that steps.
        if (c.mirror && !c.gaits.empty())
            Fail("clip " + c.name +
                 ": a mirrored clip can't step (the cycle is timed on the "
                 "left hind paw)");
        for (const auto& n : c.next)
            if (!itsBook.FindClip(n))
                Fail("clip " + c.name + " names an unknown next clip " + n);
        for (const auto& m : c.meets) {
            const Clip* other = itsBook.FindClip(m.clip);
            if (!other)
                Fail("clip " + c.name + " meets an unknown clip " + m.clip);
            // The other clip's length may still be 0 here, as clips are finished in the order they
            // were read, so otherFrame is checked only at its lower end.
            if (m.frame < 0 || m.frame >= c.length || m.otherFrame < 0)
                Fail("clip " + c.name + ": meets names a frame outside the clip");
        }
    }

    ClipBook& itsBook;
    std::vector<Where> itsClipLines;
    std::array<bool, 3> itsCopied{}; // keys, gaits, waves of the current clip still copied
    std::string itsGroup;
    bool itsGroupNew = false;
    std::string itsPath;
    int itsLine = 0;
};

} // namespace

ClipBook LoadClips(const std::string& path) {
    return ParseClips(ReadTextFile(path), path);
}

ClipBook ParseClips(std::string_view text, const std::string& path) {
    ClipBook book;
    ClipParser parser(book);
    // The path serves both for error messages and as the place that includes are looked up from,
    // even when the text was handed in directly.
    parser.ParseText(text, path, 0);
    parser.Finish();
    // Keys still hold their reaches as points, and reachesResolved is still false.
    return book;
}

} // namespace motion
