/*
 * Turns the text lines of a tail description into a use-counted XTailCordix that several holders
 * can share. The first line is the header; later keyword lines change a working node table, and
 * each neutral or wag line appends an entry to its list. A neutral entry is a copy of the working
 * table, so it sees only the lines before it. The parser's destructor builds the finished object
 * and stores it in the caller's slot, which must therefore outlive the parser. Afterwards
 * AdjustLengths fits the neutrals to actual lengths, and Release gives up a holder's use.
 */
#include "creature/XTailCordix.h"

#include "creature/CordixCache.h"
#include "engine/XMath.h"
#include "engine/XTrace.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iomanip>

namespace {

constexpr int kMaxBall = 142; // every per-sphere table of a model has 142 entries
constexpr float kFramesPerSecond = 14.0f;

// Skips white space; true when the line has nothing more.
bool LineEnded(std::istream& line) {
    // Skipping the space first matters: eof is set only once a read runs into the end, so trailing
    // blanks would otherwise look like more input.
    line >> std::ws;
    return line.eof();
}

// A copy of a list whose storage holds exactly its elements (none when it is empty).
template <class T>
vlvector<T> Shrunk(const vlvector<T>& list) {
    vlvector<T> out;
    int growStep = list.GetGrowStep();
    // With a grow step of 0, SetSize reserves no spare room; the list's own step is put back once
    // the elements are in.
    out.SetGrowStep(0);
    if (list.GetSize() > 0) {
        out.SetSize(list.GetSize());
        // The elements are copied as raw bytes, so T must be trivially copyable.
        std::memcpy(static_cast<void*>(out.GetData()), list.GetData(),
                    sizeof(T) * static_cast<size_t>(list.GetSize()));
    }
    out.SetGrowStep(growStep);
    return out;
}

} // namespace

// ---- records ----------------------------------------------------------------------------

void JointLimit::Init(int degrees, float lengthSquared) {
    // The threshold is the dot product of two vectors of the node's length that stand at the limit
    // angle. For 60 degrees and a squared length of 100 it is 50, and a larger angle gives a
    // smaller product.
    limitAngle = static_cast<float>(degrees) * DEG_TO_RAD;
    cotangent = 1.0f / std::tan(limitAngle);
    threshold = std::cos(limitAngle) * lengthSquared;
}

// Only the threshold depends on the length; the angle and its cotangent stay valid.
void JointLimit::AdjustLength(float lengthSquared) {
    threshold = std::cos(limitAngle) * lengthSquared;
}

void TailNodeInfo::AdjustLength(float newLength) {
    float current = neutral.Length();
    // A node without a direction has nothing to rescale; dividing would make it NaN.
    if (current > 0)
        neutral = neutral * (newLength / current);
    length = newLength;
    lengthSquared = newLength * newLength;
    limit.AdjustLength(lengthSquared);
}

void TailNeutral::Clear() {
    *this = TailNeutral{};
}

// Compares raw bytes, so number and restoreFlag count too, and 0 and -0 are different.
bool TailNeutral::operator==(const TailNeutral& other) const {
    return std::memcmp(this, &other, sizeof *this) == 0;
}

void WagNodeInfo::Clear() {
    *this = WagNodeInfo{};
}

void WagNodeInfo::Parse(float newRate, std::istream& line) {
    float amplitude = 0;
    float direction = 0;
    // The two numbers are read even for a node that doesn't wag, so that the stream moves on to
    // the next node's speed.
    line >> amplitude >> direction;
    rate = newRate;
    if (rate <= 0) {
        wag = XTVector3<float, float>(0, 0, 0);
        return;
    }
    float radians = direction * DEG_TO_RAD;
    // Direction 0 points along -y and 90 along +x: amplitude 5 at 90 degrees gives about (5, 0,
    // 0).
    wag = XTVector3<float, float>(amplitude * std::sin(radians), -amplitude * std::cos(radians), 0);
}

void WagInfo::Clear() {
    *this = WagInfo{};
}

bool WagInfo::operator==(const WagInfo& other) const {
    return std::memcmp(this, &other, sizeof *this) == 0;
}

// ---- the shared description -----------------------------------------------------------

XTailCordix::XTailCordix() {
    itsNeutrals.SetGrowStep(20);
    itsWags.SetGrowStep(20);
}

XTailCordix::~XTailCordix() = default;

// The holder becomes null whether or not others still use the object, so a second call on it does
// nothing.
void XTailCordix::Release(XTailCordix*& holder) {
    if (!holder)
        return;
    if (--holder->itsUseCount <= 0)
        delete holder;
    holder = nullptr;
}

// Changes the shared neutrals for every holder, and the caller's current one with them. lengths
// needs an entry for each node.
void XTailCordix::AdjustLengths(const float* lengths, TailNeutral& current) {
    int nodes = std::min(itsNodeCount, TailNeutral::kMaxNodes);
    for (int i = 0; i < nodes; ++i) {
        // The last entry is the restore neutral that Finish appends, and it is left alone: of
        // three entries, only 0 and 1 are rescaled. The flag test below spares a current neutral
        // of that kind too.
        for (int n = 0; n + 1 < itsNeutrals.GetSize(); ++n)
            itsNeutrals[n].nodes[i].AdjustLength(lengths[i]);
        if (!current.restoreFlag)
            current.nodes[i].AdjustLength(lengths[i]);
    }
    itsLengthsToAdjust = 0;
}

// ---- the parser -------------------------------------------------------------------------

XTailCordixParse::XTailCordixParse(XTailCordix** slot, const CordixCache& source)
    : itsSlot(slot), itsSource(source), itsWorking{} {
    XTailCordix::Release(*itsSlot);
}

XTailCordixParse::~XTailCordixParse() {
    // State 0 still waits for the header, 1 has accepted it and 2 has refused the description.
    // Only state 1 leaves something to build, even if no line followed the header.
    if (itsParseState != 1)
        return;
    try {
        Finish();
    } catch (...) {
        // Only running out of memory gets here; the model goes on without a tail.
        XTrace("#### WARNING: tail description of %s could not be finished",
               itsSource.GetFileName());
    }
}

// The state is set before raising, so later lines are ignored and the destructor builds nothing.
// Callers have no return after this call and count on RaiseCorrupt not coming back.
void XTailCordixParse::Refuse(const char* what) {
    itsParseState = 2;
    itsSource.RaiseCorrupt("[Tail Info]: %s", what);
}

// Turns per-second constants into per-sub-step ones, so itsTimeStep must be set first and a pair
// must pass through only once. With 2 steps per frame dt is 1/28: a spring of 784 becomes 1, and a
// damping of 196 becomes 2 * 14 / 28 = 1.
void XTailCordixParse::ConvertConstants(float& spring, float& damping, const char* what) {
    if (damping < 0)
        Refuse(what);
    float dt = itsTimeStep;
    spring = spring * dt * dt;
    damping = 2.0f * std::sqrt(damping) * dt;
}

void XTailCordixParse::ParseLine(std::istream& line) {
    if (itsParseState == 2)
        return;
    if (itsParseState == 0) {
        ParseHeader(line);
        return;
    }
    char word[32] = {};
    // The width limits the read to 31 characters and the terminator. A word that matches no
    // keyword is skipped without complaint.
    line >> std::setw(sizeof word) >> word;
    if (std::strcmp(word, "lengths:") == 0) {
        ForEachNode(line, [&](int i, bool given) {
            TailNodeInfo& node = itsWorking.nodes[i];
            if (!given) {
                node.length = itsWorking.nodes[i - 1].length;
            } else if (!(line >> node.length)) {
                Refuse("unreadable length");
            }
            node.lengthSquared = node.length * node.length;
        });
    } else if (std::strcmp(word, "velprop:") == 0) {
        ForEachNode(line, [&](int i, bool given) {
            TailNodeInfo& node = itsWorking.nodes[i];
            float percent = 0;
            if (!given)
                node.velocityProportion = itsWorking.nodes[i - 1].velocityProportion;
            else if (line >> percent)
                node.velocityProportion = static_cast<float>(percent * 0.01);
            else
                Refuse("unreadable velocity proportion");
        });
    } else if (std::strcmp(word, "maxangle:") == 0) {
        ForEachNode(line, [&](int i, bool given) {
            if (!given)
                itsMaxAngles[i] = itsMaxAngles[i - 1];
            else if (!(line >> itsMaxAngles[i]))
                Refuse("unreadable maximum angle");
        });
    } else if (std::strcmp(word, "constants:") == 0) {
        ForEachNode(line, [&](int i, bool given) {
            TailNodeInfo& node = itsWorking.nodes[i];
            // The previous node's constants are already converted, so they are copied as they are.
            if (!given) {
                node.springConstant = itsWorking.nodes[i - 1].springConstant;
                node.dampingConstant = itsWorking.nodes[i - 1].dampingConstant;
                return;
            }
            float spring = 0;
            float damping = 0;
            if (!(line >> spring >> damping))
                Refuse("constants come in pairs of spring and damping");
            ConvertConstants(spring, damping, "negative damping constant");
            node.springConstant = spring;
            node.dampingConstant = damping;
        });
    } else if (std::strcmp(word, "neutral") == 0) {
        ParseNeutral(line);
    } else if (std::strcmp(word, "wag") == 0) {
        ParseWag(line);
    }
}

void XTailCordixParse::ParseHeader(std::istream& line) {
    int steps = 0;
    float spring = 0;
    float damping = 0;
    int root = -1;
    int first = -1;
    int nodes = -1;
    if (!(line >> steps >> spring >> damping >> root >> first >> nodes))
        Refuse("the header needs steps, spring, damping, root, first sphere and node count");
    // Every sub-step divides by the step count, and the chain has room for six nodes.
    if (steps < 1)
        Refuse("steps per frame below 1");
    if (nodes < 1 || nodes > TailNeutral::kMaxNodes)
        Refuse("node count outside 1 to 6");
    // The last tail sphere is first + nodes - 1, so six nodes may start at 136 but not at 137.
    if (root < 0 || root >= kMaxBall || first < 0 || first + nodes > kMaxBall)
        Refuse("tail sphere outside the model");
    itsStepsPerFrame = steps;
    itsTimeStep = static_cast<float>(1.0 / (static_cast<double>(kFramesPerSecond) * steps));
    ConvertConstants(spring, damping, "negative damping constant");
    itsSpringConstant = spring;
    itsDampingConstant = damping;
    itsRootBall = root;
    itsFirstTailBall = first;
    itsNodeCount = nodes;
    // Set last, so only a header that passed every check can lead to a finished description.
    itsParseState = 1;
}

// Calls read once per node, with given false when the line has run out. As node 0 is skipped in
// that case, read may copy from node i - 1. With three nodes, "lengths: 10 8" gives 10, 8, 8.
template <class Read>
void XTailCordixParse::ForEachNode(std::istream& line, Read read) {
    for (int i = 0; i < itsNodeCount; ++i) {
        bool ended = LineEnded(line);
        // The first node keeps what it had when the line gives nothing at all.
        if (ended && i == 0)
            continue;
        read(i, !ended);
    }
}

void XTailCordixParse::ParseNeutral(std::istream& line) {
    // The number in the text is dropped; an entry's number is its position in the list.
    int unusedNumber = 0;
    if (!LineEnded(line) && !(line >> unusedNumber))
        Refuse("unreadable neutral number");
    // The limits are worked out here because they need both the angles and the lengths, whose
    // lines may come in either order before this one.
    for (int i = 0; i < itsNodeCount; ++i)
        itsWorking.nodes[i].limit.Init(itsMaxAngles[i], itsWorking.nodes[i].lengthSquared);
    itsWorking.nodeCount = itsNodeCount;

    TailNeutral neutral = itsWorking;
    neutral.number = itsNeutrals.GetSize();
    XTVector3<float, float> direction;
    for (int i = 0; i < itsNodeCount; ++i) {
        // Node 0 comes in even on an empty line, so that direction is set; a later node without
        // angles reuses it with its own length.
        if (!LineEnded(line) || i == 0) {
            float a = 0;
            float b = 0;
            if (!LineEnded(line) && !(line >> a >> b))
                Refuse("neutral angles come in pairs");
            float around = a * DEG_TO_RAD;
            float up = (b + 90.0f) * DEG_TO_RAD;
            // Angles 0 0 point along +z, 90 0 along +y and 0 90 along -x. The vector has unit
            // length, so a node 10 long with angles 90 0 gets (0, 10, 0).
            direction = XTVector3<float, float>(std::cos(up), std::sin(up) * std::sin(around),
                                                std::sin(up) * std::cos(around));
        }
        neutral.nodes[i].neutral = direction * neutral.nodes[i].length;
    }
    itsNeutrals.Append(neutral);
}

void XTailCordixParse::ParseWag(std::istream& line) {
    int unusedNumber = 0;
    if (!LineEnded(line) && !(line >> unusedNumber))
        Refuse("unreadable wag number");
    WagInfo wag{};
    for (int i = 0; i < itsNodeCount; ++i) {
        // Missing nodes repeat the one before, while an empty line leaves node 0 at zero, without
        // a wag.
        if (LineEnded(line)) {
            if (i > 0)
                wag[i] = wag[i - 1];
            continue;
        }
        float speed = 0;
        if (!(line >> speed))
            Refuse("unreadable wag speed");
        // The speed per second becomes a rate per sub-step: with 2 steps per frame, 28 gives 1. A
        // node with speed 0 can leave out its other numbers only at the end of the line, since
        // Parse would take the next node's in their place.
        float rate =
            static_cast<float>(speed / (static_cast<double>(kFramesPerSecond) * itsStepsPerFrame));
        wag[i].Parse(rate, line);
        // A node that doesn't wag needs no amplitude or direction.
        if (line.fail() && rate > 0)
            Refuse("a wag node needs speed, amplitude and direction");
        // A still node's missing numbers leave the stream failed; clearing lets LineEnded test it
        // afresh for the next node.
        line.clear();
    }
    itsWags.Append(wag);
}

// Appends a last neutral that keeps the working lengths and limits but has zero vectors and the
// header's spring and damping. AdjustLengths depends on its being last.
void XTailCordixParse::Finish() {
    TailNeutral restore = itsWorking;
    restore.number = itsNeutrals.GetSize();
    restore.restoreFlag = 1;
    for (TailNodeInfo& node : restore.nodes) {
        node.neutral = XTVector3<float, float>(0, 0, 0);
        node.velocityProportion = 0;
        node.springConstant = itsSpringConstant;
        node.dampingConstant = itsDampingConstant;
    }
    itsNeutrals.Append(restore);

    auto* tail = new XTailCordix();
    tail->itsStepsPerFrame = itsStepsPerFrame;
    tail->itsTimeStep = itsTimeStep;
    tail->itsSpringConstant = itsSpringConstant;
    tail->itsDampingConstant = itsDampingConstant;
    tail->itsRootBall = itsRootBall;
    tail->itsFirstTailBall = itsFirstTailBall;
    tail->itsNodeCount = itsNodeCount;
    // Asks for a call to AdjustLengths, which clears it.
    tail->itsLengthsToAdjust = 1;
    tail->itsNeutrals = Shrunk(itsNeutrals);
    tail->itsWags = Shrunk(itsWags);
    // The one use belongs to the slot, which is filled as the final step and so stays as it was if
    // an allocation throws.
    tail->itsUseCount = 1;
    *itsSlot = tail;
}
