/*
 * Reads a text list of two-pet exchanges, places the two clips of an exchange against each other
 * frame by frame, tests the result and draws it. ParseExchanges turns the text into exchanges with
 * their touches; PoseExchange takes one of these with two species and gives a pair of bodies for
 * each frame of the master's clip. CheckExchange poses each pairing at each mix of sizes and
 * returns its findings as text, while WriteExchangePreview draws frames that are already posed.
 * Positions are in the master's axes with y down, so the partner's spheres are turned first and
 * shifted after. Bad input ends in a throw, except a species without a frame set, which
 * CheckExchange reports.
 */
#include "tools/motiongen/Pairs.h"

#include "engine/XApex.h"
#include "engine/XMath.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <sstream>

namespace motion {

namespace {

// Marked noreturn because callers go straight on after a failed test: Side, for one, uses the
// colon's position without an else.
[[noreturn]] void Refuse(const std::string& path, int line, const std::string& why) {
    XTHROW(ErrDataCorruption, path, "line " + std::to_string(line) + ": " + why);
}

// The whole word must be a number: strtod stops at the first character it can't use, so "12x"
// leaves end on the x and is refused.
double Number(const std::string& text, const std::string& path, int line) {
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    // Empty text needs its own test, as end then stands on the terminator and the word would pass
    // as 0.
    if (text.empty() || *end)
        Refuse(path, line, "not a number: " + text);
    return value;
}

// Reads through Number, so "4.0" and "1e2" are whole and "2.5" is refused. Negative values pass; a
// caller that needs a lower bound, as for offset or from, tests it itself.
int Whole(const std::string& text, const std::string& path, int line) {
    const double value = Number(text, path, line);
    if (value != std::floor(value))
        Refuse(path, line, "not a whole number: " + text);
    return static_cast<int>(value);
}

// "master:ROLE" or "slave:ROLE" split into the body and the sphere.
std::pair<bool, std::string> Side(const std::string& text, const std::string& path, int line) {
    // The first colon splits the word. What follows is not looked up here, since no rig is known
    // while parsing; a touch's "a|b" passes through whole.
    const auto colon = text.find(':');
    if (colon == std::string::npos)
        Refuse(path, line, "a sphere is written master:NAME or slave:NAME: " + text);
    const std::string side = text.substr(0, colon);
    if (side != "master" && side != "slave")
        Refuse(path, line, "a sphere is written master:NAME or slave:NAME: " + text);
    return {side == "master", text.substr(colon + 1)};
}

// Gives the sphere's number in this rig, trying the name as a role first and as a sphere's own
// name second, so a role wins where both exist. A name that is neither throws, which lets callers
// use the result as an index without a test.
int Sphere(const Rig& rig, const std::string& name, const std::string& what) {
    int sphere = rig.Role(name);
    if (sphere < 0)
        sphere = rig.Find(name);
    if (sphere < 0)
        XTHROW(ErrDataCorruption, what, "the " + rig.species + " has no sphere " + name);
    return sphere;
}

// The pointer leads into the caller's vector and holds only as long as that vector is left
// unchanged. Null means no such species.
const SpeciesMotion* FindSpecies(const std::vector<SpeciesMotion>& species,
                                 const std::string& name) {
    for (const auto& s : species)
        if (s.rig->species == name)
            return &s;
    return nullptr;
}

// The clip's frames as the body solver placed them, at scale, each sphere with its radius.
std::vector<PosedBody> ClipBodies(const SpeciesMotion& species, const std::string& clip,
                                  const std::string& exchange, double scale) {
    // The bodies come out in the rig's own axes, neither turned nor shifted. Positions and radii
    // are appended in the order of rig->spheres, yet read elsewhere by sphere number, so a
    // sphere's number must equal its place in that list.
    const ClipRun* run = species.set->FindRun(clip);
    if (!run)
        XTHROW(ErrDataCorruption, exchange, "the " + species.rig->species + " has no clip " + clip);
    std::vector<PosedBody> bodies;
    for (const BodyFrame& frame : run->bodies) {
        PosedBody body{species.rig, {}, {}};
        for (const auto& s : species.rig->spheres) {
            body.at.push_back(frame.spheres[static_cast<size_t>(s.index)].position * scale);
            double diameter = s.diameter;
            // Changes for the same sphere add up on top of the rig's diameter. With a diameter of
            // 30, a change of -4 and a scale of 0.5, the radius is 26 / 2 * 0.5 = 6.5.
            for (const auto& [sphere, delta] : frame.sizeChanges)
                if (sphere == s.index)
                    diameter += delta;
            // A change larger than the diameter gives a radius of 0, not a negative one, which
            // would upset the overlap and gap sums in CheckExchange.
            body.radius.push_back(std::max(0.0, diameter) / 2 * scale);
        }
        bodies.push_back(std::move(body));
    }
    return bodies;
}

// "a|b|c": the spheres a touch may meet by, any one of them.
std::vector<std::string> Alternatives(const std::string& text) {
    // Text without a bar gives a list of one name, so plain and alternative touches take the same
    // path.
    std::vector<std::string> names;
    std::istringstream list(text);
    for (std::string name; std::getline(list, name, '|');)
        names.push_back(name);
    return names;
}

// Spheres that are drawn: the placement spheres only mark points.
bool Drawn(const Rig& rig, int sphere) {
    return rig.spheres[static_cast<size_t>(sphere)].part != "place";
}

// Whether a pet is held by its belly on its holder's place2 (UB 16 on UB 20), the hold whose
// reach the program scales for a partner of another size.
bool BellyHold(const Rig& holder, int holding, const Rig& held, int heldSphere) {
    // Compares sphere numbers, not names, so the hold is recognised whether the exchange names the
    // role or the sphere itself.
    return holding == holder.Role("place2") && heldSphere == held.Role("belly");
}

// Where the holder keeps the held sphere: its own sphere, or held at reach between pets of
// two sizes, that sphere's reach from between the forepaws scaled by the held pet's size
// against the holder's, as the program scales it (pet/PairHold.h).
Vec3 HoldPoint(const PosedBody& holder, int holding, bool atReach, double holderScale,
               double heldScale) {
    const Vec3& hold = holder.at[static_cast<size_t>(holding)];
    // At equal sizes the factor below would be 1, so the sphere's own place is returned without
    // looking up the paws.
    if (!atReach || holderScale == heldScale)
        return hold;
    const Vec3 between = (holder.at[static_cast<size_t>(holder.rig->Role("flPaw"))] +
                          holder.at[static_cast<size_t>(holder.rig->Role("frPaw"))]) *
                         0.5;
    // The holder's positions already carry its own scale, so the ratio swaps that scale for the
    // held pet's. With a holder at 1 and a held pet at 0.5, a hold 8 units from the middle of the
    // paws moves in to 4.
    return between + (hold - between) * (heldScale / holderScale);
}

std::string SizeName(double scale) {
    return scale < 1 ? "young" : "adult";
}

// "adult/young,young/adult...": the master's and the partner's sizes of each mix.
std::vector<std::pair<double, double>> Sizes(const std::string& text, const std::string& path,
                                             int line) {
    std::vector<std::pair<double, double>> sizes;
    std::istringstream list(text);
    for (std::string pair; std::getline(list, pair, ',');) {
        auto size = [&](const std::string& name) {
            if (name != "adult" && name != "young")
                Refuse(path, line, "a size is adult or young: " + name);
            // These two exact values matter: CheckExchange looks up a touch's sizes by comparing
            // doubles for equality, which works because both lists take them from here or from the
            // same constants.
            return name == "adult" ? 1.0 : kYoungScale;
        };
        const auto slash = pair.find('/');
        if (slash == std::string::npos)
            Refuse(path, line, "sizes are MASTER/SLAVE: " + pair);
        // Only the first slash splits, so "adult/young/adult" leaves "young/adult" as the second
        // size, and that is refused.
        sizes.emplace_back(size(pair.substr(0, slash)), size(pair.substr(slash + 1)));
    }
    return sizes;
}

} // namespace

// Works line by line. An exchange is stored once its whole line has passed, and a touch line then
// joins the exchange stored last, so the order of lines carries meaning. The first bad line ends
// the parse with a throw and nothing is returned.
std::vector<Exchange> ParseExchanges(std::string_view text, const std::string& path) {
    std::vector<Exchange> exchanges;
    std::istringstream in{std::string(text)};
    std::string raw;
    int line = 0;
    while (std::getline(in, raw)) {
        // Counted before blank and comment lines are skipped, so the number in a message matches
        // the text as written.
        ++line;
        // Without a '#', find gives npos and substr keeps the whole line.
        raw = raw.substr(0, raw.find('#'));
        std::istringstream words(raw);
        std::vector<std::string> w;
        for (std::string word; words >> word;)
            w.push_back(word);
        if (w.empty())
            continue;
        if (w[0] == "exchange") {
            if (w.size() < 4)
                Refuse(path, line, "exchange NAME MASTERCLIP SLAVECLIP ...");
            Exchange e;
            // The words seen are noted here and judged after the loop, because the placement they
            // belong to may come later on the line: "below 0.5 attach ..." is as good as the other
            // order.
            std::vector<std::string> holdWords, gripWords, besideWords;
            e.name = w[1];
            e.master = w[2];
            e.slave = w[3];
            e.line = line;
            // The name also opens each message of CheckExchange, which merges repeats by how they
            // begin, so two exchanges must not share one.
            for (const auto& other : exchanges)
                if (other.name == e.name)
                    Refuse(path, line, "a second exchange named " + e.name);
            for (size_t i = 4; i < w.size(); ++i) {
                // Taking a value moves i onto it. Afterwards the option word is therefore at w[i -
                // 1], or at w[i - 2] once two values are taken, and the loop's own ++i goes on to
                // the next option.
                auto value = [&]() -> const std::string& {
                    if (i + 1 >= w.size())
                        Refuse(path, line, w[i] + " needs a value");
                    return w[++i];
                };
                // Each placement word sets all four flags, so the last one on the line decides. A
                // grip counts as attached too, and later code relies on that.
                if (w[i] == "attach" || w[i] == "grip" || w[i] == "beside") {
                    e.attached = w[i] != "beside";
                    e.mouths = false;
                    e.grip = w[i] == "grip";
                    e.beside = w[i] == "beside";
                    auto [masterFirst, first] = Side(value(), path, line);
                    auto [masterSecond, second] = Side(value(), path, line);
                    if (masterFirst == masterSecond)
                        Refuse(path, line, w[i - 2] + " joins a slave sphere to a master sphere");
                    // The two sides may be written in either order: "attach slave:belly
                    // master:place2" still gives place2 as the master's sphere and belly as the
                    // slave's.
                    e.masterSphere = masterFirst ? first : second;
                    e.slaveSphere = masterFirst ? second : first;
                } else if (w[i] == "apart" || w[i] == "mouths") {
                    e.attached = e.grip = e.beside = false;
                    e.mouths = w[i] == "mouths";
                    e.apart = Number(value(), path, line);
                } else if (w[i] == "reach") {
                    e.reach = true;
                    holdWords.push_back(w[i]);
                } else if (w[i] == "below") {
                    e.below = Number(value(), path, line);
                    holdWords.push_back(w[i - 1]);
                } else if (w[i] == "from") {
                    e.gripFrom = Whole(value(), path, line);
                    if (e.gripFrom < 0)
                        Refuse(path, line, "a grip starts at a frame of the master's clip");
                    gripWords.push_back(w[i - 1]);
                } else if (w[i] == "side" || w[i] == "up" || w[i] == "depth") {
                    // Read before the field is chosen, since value() moves i and the next line
                    // looks for the word at i - 1.
                    const double v = Number(value(), path, line);
                    (w[i - 1] == "side" ? e.side : w[i - 1] == "up" ? e.up : e.depth) = v;
                    besideWords.push_back(w[i - 1]);
                } else if (w[i] == "at") {
                    e.at = Whole(value(), path, line);
                    if (e.at < 0)
                        Refuse(path, line, "beside joins at a frame of the master's clip");
                    besideWords.push_back(w[i - 1]);
                } else if (w[i] == "dock") {
                    e.dock = value();
                    besideWords.push_back(w[i - 1]);
                } else if (w[i] == "turn") {
                    // Counted in 256ths of a full turn, so 128 turns the partner to face the
                    // master. Negative values and values past a full turn are fine, as only their
                    // sine and cosine are used.
                    e.turn = Whole(value(), path, line);
                } else if (w[i] == "offset") {
                    e.offset = Whole(value(), path, line);
                    if (e.offset < 0)
                        Refuse(path, line, "the offset counts frames after the master's first");
                } else if (w[i] == "reverse") {
                    e.reverse = Whole(value(), path, line);
                    // PoseExchange and ReversalJump read the frame before the reversal, so frame 0
                    // can't be one.
                    if (e.reverse < 1)
                        Refuse(path, line, "a reversal comes after the master's first frame");
                } else if (w[i] == "floor") {
                    e.floor = Number(value(), path, line);
                } else if (w[i] == "sizes") {
                    // A second sizes word replaces the first list, whereas a second pairings word
                    // adds to its list.
                    e.sizes = Sizes(value(), path, line);
                } else if (w[i] == "pairings") {
                    std::istringstream list(value());
                    for (std::string pair; std::getline(list, pair, ',');) {
                        const auto slash = pair.find('/');
                        if (slash == std::string::npos)
                            Refuse(path, line, "a pairing is MASTER/SLAVE species: " + pair);
                        e.pairings.emplace_back(pair.substr(0, slash), pair.substr(slash + 1));
                    }
                } else {
                    Refuse(path, line, "unknown word " + w[i]);
                }
            }
            if (e.pairings.empty())
                Refuse(path, line, "exchange " + e.name + " names no pairings");
            // Words of one placement are refused with another.
            if (!e.attached && !holdWords.empty())
                Refuse(path, line, holdWords.front() + " belongs to attach or grip");
            if (!e.grip && !gripWords.empty())
                Refuse(path, line, gripWords.front() + " belongs to grip");
            if (!e.beside && !besideWords.empty())
                Refuse(path, line, besideWords.front() + " belongs to beside");
            if (e.beside && e.reverse >= 0)
                Refuse(path, line, "a pair set beside each other has no hold to reverse");
            // The program carries a pet thrown in a reversal where the thrower's frames put it.
            if (e.reach && (e.grip || e.reverse >= 0))
                Refuse(path, line, "reach belongs to a belly hold that is not reversed");
            exchanges.push_back(std::move(e));
        } else if (w[0] == "touch") {
            if (exchanges.empty())
                Refuse(path, line, "touch outside an exchange");
            // With "touch 3 9 master:nose slave:belly 2 sizes adult/young", sizes is word 6 of 8,
            // so six words stand before it and w[5] is the gap. Without sizes the iterator is
            // w.end() and all words count.
            const auto sizesAt = std::find(w.begin(), w.end(), "sizes");
            if (sizesAt != w.end() && sizesAt + 2 != w.end())
                Refuse(path, line, "a touch's sizes come last, with their list");
            const size_t words = static_cast<size_t>(sizesAt - w.begin());
            if (words < 5 || words > 6)
                Refuse(path, line, "touch FROM TO master:NAME slave:NAME [GAP] [sizes M/S,...]");
            Touch t;
            t.from = Whole(w[1], path, line);
            t.to = Whole(w[2], path, line);
            // Both ends are included, so FROM equal to TO asks for a touch in a single frame.
            if (t.from < 0 || t.to < t.from)
                Refuse(path, line, "touch frames run from FROM up to TO");
            auto [masterFirst, first] = Side(w[3], path, line);
            auto [masterSecond, second] = Side(w[4], path, line);
            if (masterFirst == masterSecond)
                Refuse(path, line, "a touch joins a master sphere and a slave sphere");
            t.master = masterFirst ? first : second;
            t.slave = masterFirst ? second : first;
            if (words == 6)
                t.gap = Number(w[5], path, line);
            if (sizesAt != w.end())
                t.sizes = Sizes(sizesAt[1], path, line);
            exchanges.back().touches.push_back(t);
        } else {
            Refuse(path, line, "unknown line " + w[0]);
        }
    }
    return exchanges;
}

std::vector<Exchange> LoadExchanges(const std::string& path) {
    return ParseExchanges(ReadTextFile(path), path);
}

// Gives one pair for each frame of the master's clip; the partner's clip is fitted to that length.
// The partner is turned, then moved by a shift that depends on the placement, while the master
// stays where its clip puts it until a reversal. Both clips need at least one frame.
std::vector<PairPose> PoseExchange(const Exchange& exchange, const SpeciesMotion& master,
                                   const SpeciesMotion& slave, double masterScale,
                                   double slaveScale) {
    const std::vector<PosedBody> masters =
        ClipBodies(master, exchange.master, exchange.name, masterScale);
    const std::vector<PosedBody> slaves =
        ClipBodies(slave, exchange.slave, exchange.name, slaveScale);
    // The program draws the partner turned by the offset: a point of its frame lies, in the
    // master's axes, where the same turn carries it.
    const double a = exchange.turn * TWO_PI / 256;
    // A turn about the vertical axis, leaving y alone. At 64 the angle is a quarter turn and (x,
    // y, z) becomes (z, y, -x), so a partner facing -z then faces -x; at 128 it faces +z.
    auto turn = [a](const Vec3& v) {
        return Vec3(std::cos(a) * v.x + std::sin(a) * v.z, v.y,
                    std::cos(a) * v.z - std::sin(a) * v.x);
    };
    // A pair that isn't joined has no spheres to look up, so the numbers stay -1 and are not used
    // as indexes below.
    const bool joined = exchange.attached || exchange.beside;
    const int held = joined ? Sphere(*slave.rig, exchange.slaveSphere, exchange.name) : -1;
    const int holding = joined ? Sphere(*master.rig, exchange.masterSphere, exchange.name) : -1;
    // With an offset of 5 the partner waits in its frame 0 up to the master's frame 5 and plays
    // frame 3 at frame 8; past its end it keeps its last frame. The sum is signed because it falls
    // below zero before the offset.
    auto slaveFrame = [&](size_t f) {
        return static_cast<size_t>(std::clamp<long>(static_cast<long>(f) - exchange.offset, 0,
                                                    static_cast<long>(slaves.size()) - 1));
    };
    // Takes the body by value, so the clip's own frames stay unturned for later reads.
    auto turned = [&](PosedBody body) {
        for (auto& p : body.at)
            p = turn(p);
        return body;
    };
    // Held: the partner's sphere on the master's (or hanging below it), as the program
    // stacks it every frame.
    if (exchange.reach && !BellyHold(*master.rig, holding, *slave.rig, held))
        XTHROW(ErrDataCorruption, exchange.name, "reach holds a partner's belly on place2");
    // Gives the shift that brings the held sphere to the hold point, so placed must be turned but
    // not yet moved. below counts diameters of the held sphere: 0.5 with a radius of 6 adds 6 to
    // y, which is lower.
    auto hold = [&](size_t f, const PosedBody& placed) {
        const size_t h = static_cast<size_t>(held);
        return HoldPoint(masters[f], holding, exchange.reach, masterScale, slaveScale) +
               Vec3(0, exchange.below * 2 * placed.radius[h], 0) - placed.at[h];
    };
    // One shift kept for several frames, so the partner plays its clip on the spot and does not
    // follow the master's sphere.
    Vec3 once(0, 0, 0);
    if (exchange.beside) {
        // Joined on the screen once, the dock pose's sphere on the master's: x and y from
        // the screen, the depth the line's.
        const size_t at = std::min(static_cast<size_t>(exchange.at), masters.size() - 1);
        // A dock clip lends only its first frame, and only to work out the shift; the frames
        // returned still show the exchange's own slave clip.
        const PosedBody joining =
            turned(exchange.dock.empty()
                       ? slaves[slaveFrame(at)]
                       : ClipBodies(slave, exchange.dock, exchange.name, slaveScale).front());
        const Vec3 m = masters[at].at[static_cast<size_t>(holding)];
        const Vec3 s = joining.at[static_cast<size_t>(held)];
        // side and up are added as they stand, up along y, which runs down. depth follows the mean
        // of the two sizes: a depth of 8 between scales 1 and 0.5 becomes 6.
        once = Vec3(m.x + exchange.side - s.x, m.y + exchange.up - s.y,
                    m.z + exchange.depth * (masterScale + slaveScale) / 2 - s.z);
    } else if (exchange.mouths) {
        // Face to face as the program sets the pair: the partner's mouth the distance (at the
        // master's size) ahead of the master's, both on the floor, where both then play.
        const int masterMouth = Sphere(*master.rig, "mouth", exchange.name);
        const int slaveMouth = Sphere(*slave.rig, "mouth", exchange.name);
        const Vec3 m = masters.front().at[static_cast<size_t>(masterMouth)];
        const Vec3 s = turned(slaves[slaveFrame(0)]).at[static_cast<size_t>(slaveMouth)];
        // The master looks along -z, so ahead is a smaller z. A y of 0 leaves the partner at the
        // height its clip gives it, even where the two mouths differ in height.
        once = Vec3(m.x - s.x, 0, m.z - exchange.apart * masterScale - s.z);
    } else if (exchange.grip && exchange.gripFrom > 0) {
        // Until the grab the partner stands where the grab will find it.
        const size_t grab = std::min(static_cast<size_t>(exchange.gripFrom), masters.size() - 1);
        // This is the very shift the loop works out at the grab frame, so the partner does not
        // jump when the grip takes over. A grab past the clip's end uses the master's last frame.
        once = hold(grab, turned(slaves[slaveFrame(grab)]));
    }
    std::vector<PairPose> frames;
    for (size_t f = 0; f < masters.size(); ++f) {
        // For a pair with no join, the shift starts from the mean of the sizes: an apart of 40
        // between scales 1 and 0.5 puts the partner's origin 30 ahead.
        PosedBody placed = turned(slaves[slaveFrame(f)]);
        // Apart: its frame's origin the distance ahead of the master's.
        Vec3 shift(0, 0, -exchange.apart * (masterScale + slaveScale) / 2);
        // Must be tested before attached, because a grip sets that flag as well and would
        // otherwise hold the partner before the grab.
        if (exchange.beside || exchange.mouths ||
            (exchange.grip && f < static_cast<size_t>(exchange.gripFrom)))
            shift = once;
        else if (exchange.attached)
            shift = hold(f, placed);
        for (auto& p : placed.at)
            p = p + shift;
        frames.push_back({masters[f], std::move(placed)});
    }
    // Runs after the loop because it starts from where the partner was placed in the frame before.
    // A reversal at or past the clip's end changes nothing.
    if (exchange.attached && exchange.reverse >= 0 &&
        static_cast<size_t>(exchange.reverse) < frames.size()) {
        // The partner lets go and stays where it was; the master, its facing unchanged,
        // hangs on the partner from then on.
        const int heldNow = Sphere(*master.rig, exchange.slaveSphere, exchange.name);
        const int holdingNow = Sphere(*slave.rig, exchange.masterSphere, exchange.name);
        const size_t r = static_cast<size_t>(exchange.reverse);
        // Recovers the shift of the last held frame by taking the turned clip position from the
        // placed one. All spheres of a body share one shift, so sphere 0 serves as well as
        // another.
        const Vec3 stay = frames[r - 1].slave.at[0] - turn(slaves[slaveFrame(r - 1)].at[0]);
        for (size_t f = r; f < frames.size(); ++f) {
            PosedBody placed = slaves[slaveFrame(f)];
            for (auto& p : placed.at)
                p = turn(p) + stay;
            PosedBody held2 = masters[f];
            // Laid straight from sphere to sphere; below and reach play no part after the
            // hand-over.
            const Vec3 move =
                placed.at[static_cast<size_t>(holdingNow)] - held2.at[static_cast<size_t>(heldNow)];
            for (auto& p : held2.at)
                p = p + move;
            frames[f] = {std::move(held2), std::move(placed)};
        }
    }
    return frames;
}

// Tells how far apart the two spheres are that will be joined at the reversal, measured one frame
// before it. PoseExchange puts them together from the reversal on, so a long vector means a
// visible jump. The frames must be those posed from this same exchange; without a reversal inside
// them the result is zero.
Vec3 ReversalJump(const Exchange& exchange, const std::vector<PairPose>& frames,
                  const SpeciesMotion& master, const SpeciesMotion& slave) {
    if (!exchange.attached || exchange.reverse < 1 ||
        static_cast<size_t>(exchange.reverse) >= frames.size())
        return Vec3(0, 0, 0);
    // Just before the hand-over, where the master's sphere lies from the partner's that
    // takes hold of it.
    const PairPose& before = frames[static_cast<size_t>(exchange.reverse) - 1];
    const int held = Sphere(*master.rig, exchange.slaveSphere, exchange.name);
    const int holding = Sphere(*slave.rig, exchange.masterSphere, exchange.name);
    const Vec3 d =
        before.master.at[static_cast<size_t>(held)] - before.slave.at[static_cast<size_t>(holding)];
    // Turned back into the partner's own axes.
    const double a = -exchange.turn * TWO_PI / 256;
    // The same formula as the turn in PoseExchange with the angle negated, which undoes it. The
    // result is independent of how the pair is turned, with -z as the partner's forward.
    return Vec3(std::cos(a) * d.x + std::sin(a) * d.z, d.y, std::cos(a) * d.z - std::sin(a) * d.x);
}

// Compares the partner's held sphere in its clip, played on the spot, with where the hold puts it
// in the same frame. The spot is chosen so that frame 0 agrees, so the list starts at zero. An
// exchange without a hold gives an empty list.
std::vector<Vec3> HoldDrift(const Exchange& exchange, const SpeciesMotion& master,
                            const SpeciesMotion& slave) {
    std::vector<Vec3> drift;
    if (!exchange.attached)
        return drift;
    const std::vector<PairPose> frames = PoseExchange(exchange, master, slave);
    // Read at scale 1, which must match the sizes PoseExchange works with in the call above, or
    // the difference would mix two scales.
    const std::vector<PosedBody> slaves = ClipBodies(slave, exchange.slave, exchange.name, 1);
    const size_t held =
        static_cast<size_t>(Sphere(*slave.rig, exchange.slaveSphere, exchange.name));
    const double a = exchange.turn * TWO_PI / 256;
    auto turn = [a](const Vec3& v) {
        return Vec3(std::cos(a) * v.x + std::sin(a) * v.z, v.y,
                    std::cos(a) * v.z - std::sin(a) * v.x);
    };
    auto slaveFrame = [&](size_t f) {
        return static_cast<size_t>(std::clamp<long>(static_cast<long>(f) - exchange.offset, 0,
                                                    static_cast<long>(slaves.size()) - 1));
    };
    const Vec3 stay = frames[0].slave.at[held] - turn(slaves[slaveFrame(0)].at[held]);
    // From a reversal on, the partner keeps one fixed shift, so the values stay at that of the
    // last held frame.
    for (size_t f = 0; f < frames.size(); ++f) {
        const Vec3 d = turn(slaves[slaveFrame(f)].at[held]) + stay - frames[f].slave.at[held];
        // y and z change sign so that positive means left, up and forward instead of the model's
        // x, down and back.
        drift.emplace_back(d.x, -d.y, -d.z);
    }
    return drift;
}

// Poses each pairing anew for each mix of sizes and runs the floor, overlap, hand-over and touch
// tests on the frames. An empty result means none of them found anything. A clip or sphere the rig
// lacks is not put in the list but thrown from the functions called here.
std::vector<std::string> CheckExchange(const Exchange& exchange,
                                       const std::vector<SpeciesMotion>& species) {
    std::vector<std::string> problems;
    std::vector<std::pair<double, double>> sizes = exchange.sizes;
    // Without a list of its own, an exchange is tried in all four mixes of adult and young.
    if (sizes.empty())
        sizes = {{1, 1}, {1, kYoungScale}, {kYoungScale, 1}, {kYoungScale, kYoungScale}};
    for (const auto& [masterName, slaveName] : exchange.pairings) {
        const SpeciesMotion* master = FindSpecies(species, masterName);
        const SpeciesMotion* slave = FindSpecies(species, slaveName);
        if (!master || !slave) {
            // If both species are missing, the master's is the one named. The other pairings are
            // still checked.
            problems.push_back(exchange.name + ": no frame set of " +
                               (master ? slaveName : masterName));
            continue;
        }
        for (const auto& [masterSize, slaveSize] : sizes) {
            const double size[2] = {masterSize, slaveSize};
            const std::vector<PairPose> frames =
                PoseExchange(exchange, *master, *slave, size[0], size[1]);
            const std::string where = exchange.name + " " + masterName + "/" + slaveName + " " +
                                      SizeName(size[0]) + "/" + SizeName(size[1]) + " ";
            auto report = [&](size_t f, const std::string& what) {
                // One line per fault and pairing: its first frame and how many more.
                const std::string head = where + "frame ";
                // head stops short of the frame number, so rfind at 0 finds lines of the same
                // exchange, pairing and sizes whatever their frame. If one of them has the same
                // text, the new one is dropped and the earliest frame stands.
                for (auto& p : problems)
                    if (p.rfind(head, 0) == 0 && p.find(": " + what) != std::string::npos)
                        return;
                problems.push_back(head + std::to_string(f) + ": " + what);
            };
            // The bite itself, once taken: the mouth's sphere on the scruff's.
            const std::pair<int, int> grip =
                exchange.grip
                    ? std::pair(Sphere(*master->rig, exchange.masterSphere, exchange.name),
                                Sphere(*slave->rig, exchange.slaveSphere, exchange.name))
                    : std::pair(-1, -1);
            for (size_t f = 0; f < frames.size(); ++f) {
                const PairPose& pair = frames[f];
                // Before the grab the two spheres get no exemption, so a mouth already deep in the
                // scruff still counts as an overlap.
                const bool gripped = exchange.grip && f >= static_cast<size_t>(exchange.gripFrom);
                // A held partner of another size hangs where its holder's size puts it: only
                // pets of one size are held to the floor, unless the pair is placed
                // exactly at any size (set beside each other, face to face by the mouths, or
                // a gripped partner).
                const bool exact = exchange.beside || exchange.grip || exchange.mouths;
                for (const PosedBody* body : {&pair.master, &pair.slave}) {
                    if (size[0] != size[1] && !exact)
                        break;
                    for (const auto& s : body->rig->spheres) {
                        const size_t i = static_cast<size_t>(s.index);
                        // y grows downward, so y plus the radius is the sphere's lowest point.
                        // With y at 90, a radius of 12 and the floor at 100, it reaches 102 and is
                        // reported.
                        if (Drawn(*body->rig, s.index) &&
                            body->at[i].y + body->radius[i] > exchange.floor) {
                            report(f, std::string(body == &pair.master ? "master" : "slave") + " " +
                                          s.name + " sinks into the floor");
                        }
                    }
                }
                // A sphere sinks into the other body when more than half of the smaller of
                // the two lies inside the larger. Pets of two sizes meet where the holder's
                // size puts them, so between them only a sphere wholly inside the other
                // counts, and a paw's small spheres in the other's paw or lower foreleg are a
                // paw resting on it.
                const double sunk = size[0] == size[1] || exact ? 1 : 2;
                // The test has a direction, paw first, so the caller asks it both ways round to
                // cover the master's paw and the slave's.
                auto pawOn = [](const std::string& paw, const std::string& other) {
                    return paw == "paw" && (other == "paw" || other == "legF");
                };
                for (const auto& m : pair.master.rig->spheres) {
                    if (!Drawn(*pair.master.rig, m.index))
                        continue;
                    const size_t i = static_cast<size_t>(m.index);
                    for (const auto& s : pair.slave.rig->spheres) {
                        if (!Drawn(*pair.slave.rig, s.index) ||
                            (gripped && m.index == grip.first && s.index == grip.second) ||
                            (sunk > 1 && (pawOn(m.part, s.part) || pawOn(s.part, m.part))))
                            continue;
                        const size_t j = static_cast<size_t>(s.index);
                        const double rm = pair.master.radius[i], rs = pair.slave.radius[j];
                        const double distance = (pair.master.at[i] - pair.slave.at[j]).Length();
                        // For radii 10 and 4 the overlap is 14 minus the distance. With sunk at 1
                        // it must pass 4, so the centres are less than 10 apart and the small
                        // centre lies inside the large sphere. With sunk at 2 it must pass 8, so
                        // they are less than 6 apart and the small sphere is wholly inside.
                        if (rm + rs - distance > sunk * std::min(rm, rs))
                            report(f, "master " + m.name + " and slave " + s.name +
                                          " sink into each other");
                    }
                }
                // The jump belongs to the whole run of frames, so it is worked out once, at frame
                // 0.
                if (size[0] == size[1] && f == 0) {
                    const Vec3 jump = ReversalJump(exchange, frames, *master, *slave);
                    if (jump.Length() > 4 * size[0]) {
                        char text[200];
                        std::snprintf(text, sizeof text,
                                      "the hold is handed over %.1f units apart (the partner's "
                                      "hold %.1f forward, %.1f up, %.1f to its left of it)",
                                      jump.Length(), -jump.z / size[0], -jump.y / size[0],
                                      jump.x / size[0]);
                        // Filed under the reversal's frame, not f. The cast holds because
                        // ReversalJump gives zero unless reverse is at least 1, so this point
                        // isn't reached without one.
                        report(static_cast<size_t>(exchange.reverse), text);
                    }
                }
                // Touches hold between pets of one size, or of any two where the pair is
                // placed exactly; a touch naming its sizes holds at those alone.
                for (const Touch& t : exchange.touches) {
                    if (static_cast<int>(f) < t.from || static_cast<int>(f) > t.to)
                        continue;
                    // A touch without sizes is skipped for pets of two sizes unless the placement
                    // is exact. One with sizes is skipped when this mix isn't in its list, and
                    // exact then makes no difference.
                    if (t.sizes.empty() ? size[0] != size[1] && !exact
                                        : std::find(t.sizes.begin(), t.sizes.end(),
                                                    std::pair(size[0], size[1])) == t.sizes.end())
                        continue;
                    // Each side may name several spheres (a|b): the nearest two count.
                    double gap = std::numeric_limits<double>::infinity();
                    for (const std::string& mName : Alternatives(t.master))
                        for (const std::string& sName : Alternatives(t.slave)) {
                            const auto m =
                                static_cast<size_t>(Sphere(*pair.master.rig, mName, exchange.name));
                            const auto s =
                                static_cast<size_t>(Sphere(*pair.slave.rig, sName, exchange.name));
                            // Measured between surfaces: centres 15 apart with radii 8 and 5 leave
                            // a gap of 2, and overlapping spheres give a negative one.
                            gap = std::min(gap, (pair.master.at[m] - pair.slave.at[s]).Length() -
                                                    pair.master.radius[m] - pair.slave.radius[s]);
                        }
                    // The allowed gap shrinks with the smaller pet: 3 units become 1.5 when one of
                    // them is at 0.5, so a gap of 2 would then be reported.
                    if (gap > t.gap * std::min(size[0], size[1])) {
                        char text[240];
                        std::snprintf(text, sizeof text,
                                      "master %s and slave %s do not touch (%.1f units apart)",
                                      t.master.c_str(), t.slave.c_str(), gap);
                        report(f, text);
                    }
                }
            }
        }
    }
    return problems;
}

// Draws one row for each view, with the same frames in the same columns of every row. Both bodies
// share a cell and keep their places relative to each other.
void WriteExchangePreview(const std::string& path, const std::vector<PairPose>& frames,
                          const PreviewOptions& options) {
    std::vector<PreviewRow> rows;
    // Kept at 1 or more, as the frame choice below counts on at least one column.
    const int columns = std::max(1, options.columns);
    const int count = static_cast<int>(frames.size());
    for (const auto& name :
         options.views.empty() ? std::vector<std::string>{"side"} : options.views) {
        PreviewRow row;
        row.rotation = ViewRotation(name);
        for (int c = 0; c < std::min(columns, count); ++c) {
            // Spreads the columns evenly from the first frame to the last: 31 frames in 4 columns
            // give 0, 10, 20 and 30. Fewer frames than columns are shown once each, and a single
            // column takes frame 0, which also avoids dividing by zero.
            const int f = count <= columns ? c : columns == 1 ? 0 : c * (count - 1) / (columns - 1);
            const PairPose& pair = frames[static_cast<size_t>(f)];
            row.cells.push_back({pair.master, pair.slave});
        }
        rows.push_back(std::move(row));
    }
    // Pairs standing apart (a tug, a talk) need wider cells than a held pair: wide enough
    // for the pair's longest reach across the floor, whichever way the view turns it.
    double reach = 0;
    // Goes through all frames, also those not picked for a column, and takes the distance from the
    // vertical axis so that a turned view needs no wider cell.
    for (const auto& pair : frames)
        for (const PosedBody* body : {&pair.master, &pair.slave})
            for (size_t i = 0; i < body->at.size(); ++i)
                reach = std::max(reach, std::hypot(body->at[i].x, body->at[i].z) + body->radius[i]);
    // The reach counts twice because a body may lie on either side of the axis, with 20 units
    // added. Close pairs still get cells 1.5 times the usual width.
    WriteBodiesPreview(path, rows, columns, options.zoom,
                       std::max(1.5, (2 * reach + 20) / static_cast<double>(kPreviewCellWidth)));
}

} // namespace motion
