#pragma once
// The tail description of a model text's "[Tail Info]" section: a chain of up to six
// consecutive spheres hanging from a root sphere, its node lengths, neutral shapes, joint
// cones, spring and damping constants and wag patterns. A finished description never
// changes (but for the length adjustment) and is shared by use count between the model
// text, its copies and blends, and every running tail simulation.

#include "creature/XTVector3.h"
#include "engine/XArray.h"

#include <istream>

class CordixCache;

// A cone around a node's target direction. A direction v of length L lies inside the cone
// around a target t of the same length when v . t >= threshold.
struct JointLimit {
    float limitAngle; // radians
    float cotangent;  // of the angle
    float threshold;  // cos(angle) x length²

    void Init(int degrees, float lengthSquared);
    void AdjustLength(float lengthSquared);
    float angle() const { return limitAngle; }
    void Check(float) const {}

    // Pulls v (of length L) onto the cone around t when it lies outside; dot receives
    // v . t. The limit then closes in on the base limit without snapping the tail.
    bool Correct(XTVector3<float, float>& v, const XTVector3<float, float>& t, float& dot,
                 float length, float lengthSquared, const JointLimit& base);
    bool _nearestVector2Cone(XTVector3<float, float>& v, const XTVector3<float, float>& t,
                             float length, float lengthSquared) const;
};

struct TailNodeInfo {
    XTVector3<float, float> neutral; // direction from the parent, of the node's length
    float length;
    float lengthSquared;
    float velocityProportion;
    float springConstant; // converted for one sub-step
    float dampingConstant;
    JointLimit limit;

    // Rescales the neutral direction (and the cone) to a measured length.
    void AdjustLength(float newLength);
};

struct TailNeutral {
    static constexpr int kMaxNodes = 6;

    int number;      // its index in the description's list
    int restoreFlag; // 1 only on the restore neutral, the last of the list
    int nodeCount;
    TailNodeInfo nodes[kMaxNodes];

    void Clear();
    bool operator==(const TailNeutral& other) const;
};

struct WagNodeInfo {
    float rate; // phase advance per sub-step, radians
    XTVector3<float, float> wag;

    void Clear();
    // Reads the amplitude and the direction angle (degrees) that follow the speed.
    void Parse(float newRate, std::istream& line);
};

struct WagInfo {
    WagNodeInfo nodes[TailNeutral::kMaxNodes];

    WagNodeInfo& operator[](int node) { return nodes[node]; }
    const WagNodeInfo& operator[](int node) const { return nodes[node]; }
    void Clear();
    bool operator==(const WagInfo& other) const;
};

class XTailCordix {
public:
    XTailCordix();
    XTailCordix(const XTailCordix&) = delete;
    XTailCordix& operator=(const XTailCordix&) = delete;
    virtual ~XTailCordix();

    // Sharing: a holder adds a use when it takes the description and lets go through
    // Release, which deletes the description with its last use and empties the holder.
    void AddUse() { ++itsUseCount; }
    static void Release(XTailCordix*& holder);
    int GetUseCount() const { return itsUseCount; }

    // Rescales every neutral but the restore neutral, and current unless it is the restore
    // neutral, to the node lengths a simulation measured; clears the adjust flag.
    void AdjustLengths(const float* lengths, TailNeutral& current);
    void SetLengthsToAdjust() { itsLengthsToAdjust = 1; }

    int GetStepsPerFrame() const { return itsStepsPerFrame; }
    float GetTimeStep() const { return itsTimeStep; }
    float GetSpringConstant() const { return itsSpringConstant; }
    float GetDampingConstant() const { return itsDampingConstant; }
    int GetRootBall() const { return itsRootBall; }
    int GetFirstTailBall() const { return itsFirstTailBall; }
    int GetNodeCount() const { return itsNodeCount; }
    int GetLengthsToAdjust() const { return itsLengthsToAdjust; }
    const vlvector<TailNeutral>& GetNeutrals() const { return itsNeutrals; }
    const vlvector<WagInfo>& GetWags() const { return itsWags; }

protected:
    friend class XTailCordixParse;

    int itsUseCount = 0;
    int itsStepsPerFrame = 0;
    float itsTimeStep = 0;
    float itsSpringConstant = 0;
    float itsDampingConstant = 0;
    int itsRootBall = -1;
    int itsFirstTailBall = -1;
    int itsNodeCount = -1;
    int itsLengthsToAdjust = 1;
    vlvector<TailNeutral> itsNeutrals;
    vlvector<WagInfo> itsWags;
};

// Reads a "[Tail Info]" section line by line and, when destroyed after a header line was
// read, leaves the finished description in the slot with one use. A section that can't make
// a tail (a bad header, a sphere outside the model's tables, an unreadable number) is
// refused with error 9 naming the model text, and the slot stays empty.
class XTailCordixParse : public XTailCordix {
public:
    // Releases what the slot holds. source names the model text in errors.
    XTailCordixParse(XTailCordix** slot, const CordixCache& source);
    ~XTailCordixParse() override;

    void ParseLine(std::istream& line);

private:
    void ParseHeader(std::istream& line);
    // Reads node values; a node the line has no value for takes the previous node's.
    template <class Read>
    void ForEachNode(std::istream& line, Read read);
    void ParseNeutral(std::istream& line);
    void ParseWag(std::istream& line);
    void Finish();
    void ConvertConstants(float& spring, float& damping, const char* what);
    // Abandons the section (no description is made) and raises error 9.
    [[noreturn]] void Refuse(const char* what);

    XTailCordix** itsSlot;
    const CordixCache& itsSource;
    int itsParseState = 0; // 0 before the header, 1 after it, 2 once refused
    TailNeutral itsWorking;
    int itsMaxAngles[TailNeutral::kMaxNodes] = {};
};
