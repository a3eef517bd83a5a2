/*
 * Reads a rig, the tree of spheres a body is made of, from line-based text and checks it before
 * handing it over. ParseRig first gathers spheres, parent names and ranges as written, since a
 * line may name a sphere given further down, and turns names into indices once all are known. A
 * rig that passes has every index filled, no loop among its parents and each required role played
 * by exactly one sphere, so those roles can be looked up without testing for -1.
 */
#include "tools/motiongen/Rig.h"

#include "creature/BallFrameFile.h"
#include "engine/XApex.h"

#include <fstream>
#include <iterator>
#include <set>
#include <sstream>

namespace motion {

namespace {

// Never returns, so the checks in ParseRig can go on to use the value they have just tested.
[[noreturn]] void Bad(const std::string& path, int line, const std::string& why) {
    XTHROW(ErrDataCorruption, path, "line " + std::to_string(line) + ": " + why);
}

} // namespace

// 35 roles: the 19 listed and four joints for each of four legs, named like flRoot or hrPaw. Built
// on the first call and shared after that.
const std::vector<std::string>& RequiredRoles() {
    static const std::vector<std::string> roles = [] {
        std::vector<std::string> r = {"butt",  "belly",  "chest",   "neck",    "head",
                                      "jaw",   "mouth",  "tongue1", "tongue2", "earL",
                                      "earR",  "place1", "place2",  "tail1",   "tail2",
                                      "tail3", "tail4",  "tail5",   "tail6"};
        for (const char* leg : {"fl", "fr", "hl", "hr"})
            for (const char* joint : {"Root", "Mid", "Low", "Paw"})
                r.push_back(std::string(leg) + joint);
        return r;
    }();
    return roles;
}

// Gives -1 when no sphere has the role. An empty role would match the first sphere without one, so
// ParseRig tests for that before asking.
int Rig::Role(std::string_view role) const {
    for (const auto& s : spheres)
        if (s.role == role)
            return s.index;
    return -1;
}

int Rig::Find(std::string_view name) const {
    for (const auto& s : spheres)
        if (s.name == name)
            return s.index;
    return -1;
}

// Length in the rest pose, not in a posed frame; a sphere without a parent gives 0. The index must
// be valid.
double Rig::BoneLength(int sphere) const {
    const RigSphere& s = spheres[static_cast<size_t>(sphere)];
    if (s.parent < 0)
        return 0;
    return (s.rest - spheres[static_cast<size_t>(s.parent)].rest).Length();
}

// Binary mode passes line ends through unchanged; ParseRig reads by words, so a carriage return
// counts as white space.
std::string ReadTextFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        XTHROW(ErrFileNotFound, path);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

Rig LoadRig(const std::string& path) {
    return ParseRig(ReadTextFile(path), path);
}

Rig ParseRig(std::string_view text, const std::string& path) {
    constexpr int kCount = BallFrameFile::kMaxSpheres;
    Rig rig;
    // All slots exist from the start, so spheres may be listed in any order and each lands at its
    // own index. A slot with an empty name has not been given yet.
    rig.spheres.resize(kCount);
    std::vector<std::string> parentNames(kCount);
    // Kept so that a bad parent, found only after reading, is reported at its sphere's line.
    std::vector<int> parentLines(kCount);
    struct PendingRange {
        std::string sphere, from, to;
        double least, most;
        int line;
    };
    std::vector<PendingRange> ranges;

    std::istringstream lines{std::string(text)};
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        // A comment may follow values on the same line; a line left empty is skipped below.
        if (auto hash = line.find('#'); hash != std::string::npos)
            line.erase(hash);
        std::istringstream words(line);
        std::string word;
        if (!(words >> word))
            continue;
        if (word == "species") {
            if (!(words >> rig.species))
                Bad(path, number, "species needs a name");
        } else if (word == "sphere") {
            RigSphere s;
            std::string parent;
            if (!(words >> s.index >> s.name >> parent >> s.rest.x >> s.rest.y >> s.rest.z >>
                  s.diameter >> s.part))
                Bad(path, number, "sphere needs INDEX NAME PARENT X Y Z DIAMETER PART [ROLE]");
            // The role is optional: when the line ends here the read fails and the role stays
            // empty.
            words >> s.role;
            // Must come before the index is used as a subscript.
            if (s.index < 0 || s.index >= kCount)
                Bad(path, number, "sphere index out of 0.." + std::to_string(kCount - 1));
            if (!rig.spheres[static_cast<size_t>(s.index)].name.empty())
                Bad(path, number, "sphere " + std::to_string(s.index) + " given twice");
            if (s.diameter < 0 || s.diameter > 128)
                Bad(path, number, "diameter out of 0..128");
            // Asked before the sphere is stored, or it would find itself. The same holds for the
            // role.
            if (rig.Find(s.name) >= 0)
                Bad(path, number, "name " + s.name + " given twice");
            if (!s.role.empty() && rig.Role(s.role) >= 0)
                Bad(path, number, "role " + s.role + " given twice");
            // A dash means no parent, kept as an empty name, which the linking step below skips.
            parentNames[static_cast<size_t>(s.index)] = parent == "-" ? "" : parent;
            parentLines[static_cast<size_t>(s.index)] = number;
            rig.spheres[static_cast<size_t>(s.index)] = s;
        } else if (word == "range") {
            PendingRange r;
            // Equal bounds are accepted; only least above most is refused.
            if (!(words >> r.sphere >> r.from >> r.to >> r.least >> r.most) || r.least > r.most)
                Bad(path, number, "range needs SPHERE FROM TO LEAST MOST");
            r.line = number;
            ranges.push_back(r);
        } else {
            Bad(path, number, "unknown word " + word);
        }
    }
    // From here on the whole text has been read, so problems that belong to no single line are
    // reported at the last one.
    if (rig.species.empty())
        Bad(path, number, "no species line");
    for (int i = 0; i < kCount; ++i)
        if (rig.spheres[static_cast<size_t>(i)].name.empty())
            Bad(path, number, "sphere " + std::to_string(i) + " missing");
    // Only now are all names known, so a sphere may be listed before its parent.
    for (int i = 0; i < kCount; ++i) {
        const std::string& parent = parentNames[static_cast<size_t>(i)];
        if (parent.empty())
            continue;
        int p = rig.Find(parent);
        if (p < 0)
            Bad(path, parentLines[static_cast<size_t>(i)], "no sphere named " + parent);
        rig.spheres[static_cast<size_t>(i)].parent = p;
    }
    for (int i = 0; i < kCount; ++i) {
        // Walking up from any sphere must reach a root within the sphere count.
        int at = i;
        // A path without a loop visits each sphere at most once, so more than kCount steps prove
        // that one was repeated.
        for (int steps = 0; at >= 0; ++steps) {
            if (steps > kCount)
                Bad(path, parentLines[static_cast<size_t>(i)], "parents form a loop");
            at = rig.spheres[static_cast<size_t>(at)].parent;
        }
    }
    for (const auto& role : RequiredRoles())
        if (rig.Role(role) < 0)
            Bad(path, number, "no sphere plays the role " + role);
    // Only the butt is held to this; other spheres may also stand without a parent.
    if (rig.spheres[static_cast<size_t>(rig.Role("butt"))].parent >= 0)
        Bad(path, number, "the butt is the root and has no parent");
    // Ranges are resolved last and keep the order of the text. Several for one sphere are all
    // kept.
    for (const auto& r : ranges) {
        JointRange range{rig.Find(r.sphere), rig.Find(r.from), rig.Find(r.to), r.least, r.most};
        if (range.sphere < 0 || range.from < 0 || range.to < 0)
            Bad(path, r.line, "range names an unknown sphere");
        rig.ranges.push_back(range);
    }
    return rig;
}

} // namespace motion
