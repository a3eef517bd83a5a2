/*
 * Runs a tail as a chain of damped springs in place of its recorded frames. DoIt takes the root
 * position and frame from a pose's records, has _doIt compute itsNext from itsCurrent in
 * sub-steps, and writes the sphere positions back; SetForNextFrame then makes itsNext the current
 * state. Positions are kept unscaled and may be shifted by itsOffset, which is taken out again on
 * writing. Clearing itsCurrent.valid makes the next DoIt start over from the recorded spheres.
 * While the restore neutral is active, node directions are held in the root sphere's frame.
 */
#include "creature/XTailSimul.h"

#include "creature/BallState.h"
#include "engine/XApex.h"
#include "engine/XMath.h"
#include "engine/XTrace.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

namespace {
constexpr float kTiny = XFloatVector::kTiny;

// The scale is fixed-point with 256 as 1, so 384 gives 1.5.
XFloatVector Scaled(const XTVector3<long, long>& scale) {
    return XFloatVector(static_cast<float>(scale.x) * 0.00390625f,
                        static_cast<float>(scale.y) * 0.00390625f,
                        static_cast<float>(scale.z) * 0.00390625f);
}

XFloatVector Position(const XPointRot3_16& record, const XFloatVector& s) {
    return XFloatVector(record.x / s.x, record.y / s.y, record.z / s.z);
}

// Rounds halves away from zero (-2.5 gives -3) and holds the result to 16 bits, so 40000 is stored
// as 32767 instead of wrapping.
int16_t Round(float value) {
    float rounded = value < 0 ? -std::floor(-value + 0.5f) : std::floor(value + 0.5f);
    return static_cast<int16_t>(std::clamp(rounded, -32768.0f, 32767.0f));
}

// Turns velocity square to v, keeping its length; zero when it runs along v.
void TurnSquare(XFloatVector& velocity, const XFloatVector& v) {
    float length = velocity.Length();
    // The double cross product leaves the part of velocity square to v, which then gets the old
    // speed back: with v (0,0,2), velocity (3,0,4) first gives (12,0,0) and ends as (5,0,0).
    XFloatVector square = v.Cross(velocity.Cross(v));
    if (!square.Rescale(length, XFloatVector(0, 0, 0)))
        velocity = XFloatVector(0, 0, 0);
    else
        velocity = square;
}
} // namespace

// Slides v along the straight line towards t until it meets the cone, then stretches it back to
// length. Both vectors must have that length: u is then 1 - cos and h the sine of the angle
// between them.
bool JointLimit::_nearestVector2Cone(XFloatVector& v, const XFloatVector& t, float length,
                                     float lengthSquared) const {
    float u = ((t.x - v.x) * t.x + (t.y - v.y) * t.y + (t.z - v.z) * t.z) / lengthSquared;
    // Here v points straight away from t, so no side of the cone is nearer than another and the
    // target itself is taken.
    if (std::fabs(u - 2) <= 0.0001f) {
        v = t;
        return false;
    }
    float h = std::sqrt(std::max(u * (2 - u), 0.0f));
    // A target without length gives no cone to land on.
    if (!(std::fabs(u + h * cotangent) > kTiny))
        return false;
    // At this weight the part along t is cotangent times the part across it. For v at 90 degrees
    // and a 45 degree cone, u, h and cotangent are 1, w is 0.5, and the midpoint of v and t lies
    // at 45 degrees.
    float w = 1 / (u + h * cotangent);
    XFloatVector moved = v * w + t * (1 - w);
    if (moved.Length() < kTiny) {
        v = t;
        return false;
    }
    moved.Rescale(length, t);
    v = moved;
    return true;
}

// Returns true when v was outside the cone, so that the caller can turn the velocity to match the
// moved direction.
bool JointLimit::Correct(XFloatVector& v, const XFloatVector& t, float& dot, float length,
                         float lengthSquared, const JointLimit& base) {
    dot = v.Dot(t);
    bool corrected = false;
    if (dot < threshold) {
        _nearestVector2Cone(v, t, length, lengthSquared);
        dot = v.Dot(t);
        corrected = true;
    }
    // A limit wider than the base shrinks to the angle v has now and doesn't widen again with v.
    // With a base of 30 degrees, a node at 50 sets the limit to 50, and once it is within 30 the
    // base takes over.
    if (limitAngle > base.limitAngle) {
        if (base.threshold > dot) {
            threshold = dot;
            limitAngle = std::acos(std::clamp(dot / lengthSquared, -1.0f, 1.0f));
            cotangent = 1 / std::tan(limitAngle);
        } else {
            *this = base;
        }
    }
    return corrected;
}

bool TailSimulState::operator==(const TailSimulState& other) const {
    return std::memcmp(this, &other, sizeof *this) == 0;
}

XTailSimul::XTailSimul(XTailCordix& description, int neutral) : itsCordix(&description) {
    if (neutral < 0 || neutral >= description.GetNeutrals().GetSize())
        XTHROW(ErrDataCorruption, "tail neutral " + std::to_string(neutral));
    // The use is added after the check because a constructor that throws runs no destructor, and
    // the use would stay counted.
    itsCordix->AddUse();
    itsNeutral = description.GetNeutrals()[neutral];
    itsWag.Clear();
}

XTailSimul::XTailSimul(const XTailSimul& other) {
    _copyData(other);
}

XTailSimul& XTailSimul::operator=(const XTailSimul& other) {
    if (this != &other) {
        // A description shared by both survives this, since other still holds its own use.
        XTailCordix::Release(itsCordix);
        _copyData(other);
    }
    return *this;
}

XTailSimul::~XTailSimul() {
    XTailCordix::Release(itsCordix);
}

void XTailSimul::_copyData(const XTailSimul& other) {
    itsCordix = other.itsCordix;
    if (itsCordix)
        itsCordix->AddUse();
    itsNeutral = other.itsNeutral;
    itsWag = other.itsWag;
    itsOffset = other.itsOffset;
    itsRestoreFrame = other.itsRestoreFrame;
    itsCurrent = other.itsCurrent;
    itsNext = other.itsNext;
}

// Changes to another description and returns true if it was a different one. The node state
// belongs to the old chain, so it is marked invalid and rebuilt from the records.
vlbool XTailSimul::_updateTailCordix(XTailCordix& description) {
    if (&description == itsCordix)
        return false;
    XTailCordix::Release(itsCordix);
    itsCordix = &description;
    itsCordix->AddUse();
    itsCurrent.valid = 0;
    return true;
}

// The number is checked before anything changes, so a refused neutral leaves the simulation as it
// was.
void XTailSimul::SetNeutral(XTailCordix& description, int neutral) {
    if (neutral < 0 || neutral >= description.GetNeutrals().GetSize())
        XTHROW(ErrDataCorruption, "tail neutral " + std::to_string(neutral));
    _updateTailCordix(description);
    // Must be asked before itsNeutral is replaced, as the flag is read from there. Directions held
    // in the root sphere's frame can't be carried on in the world's, so the state is dropped.
    if (IsRestoring()) {
        XTrace("#### WARNING: tail not turned off after SetRestoreNeutral, forcing off");
        itsCurrent.valid = 0;
    }
    itsRestoreFrame = -1;
    itsNeutral = description.GetNeutrals()[neutral];
    // Opens the joints wide so that the tail swings over to the new shape instead of being snapped
    // into its cones.
    if (itsCurrent.valid)
        _initCurJointsFromNeutral(itsCurrent);
}

void XTailSimul::SetWag(XTailCordix& description, int wag) {
    // The neutral in use came from the old description, so the one with the same number is fetched
    // from the new; SetNeutral throws if there is none.
    if (_updateTailCordix(description))
        SetNeutral(description, itsNeutral.number);
    if (wag < 0 || wag >= description.GetWags().GetSize())
        itsWag.Clear(); // a wag the description doesn't have stops wagging
    else
        itsWag = description.GetWags()[wag];
}

void XTailSimul::MatchWorldOrigin(const XTailSimul* other) {
    if (!other)
        return;
    // Makes itsNext.root plus the offset equal to other's root without other's offset: with
    // other's root at 10, its offset 2 and our root at 5, the offset becomes 3.
    itsOffset = (other->itsNext.root - other->itsOffset) - itsNext.root;
}

// Moves the next state back to the coordinates of the records. Velocities and directions are
// differences between points and need no shift.
void XTailSimul::ResetWorldOrigin() {
    itsNext.root -= itsOffset;
    for (auto& node : itsNext.nodes)
        node.position -= itsOffset;
    itsOffset = XFloatVector(0, 0, 0);
}

vlbool XTailSimul::SetForNextFrame(const BallState& pose) {
    if (itsCurrent.valid && itsNext.valid) {
        if (itsOffset.x != 0 || itsOffset.y != 0 || itsOffset.z != 0)
            ResetWorldOrigin();
        // Both states must be valid: after a fresh start DoIt has filled itsCurrent alone, and
        // that has to stay.
        itsCurrent = itsNext;
    }
    return pose.frame == itsRestoreFrame;
}

vlbool XTailSimul::AreBallStatesEqual(const XTailSimul* other) const {
    return other && itsCurrent == other->itsCurrent &&
           std::memcmp(&itsNeutral, &other->itsNeutral, sizeof itsNeutral) == 0 &&
           std::memcmp(&itsWag, &other->itsWag, sizeof itsWag) == 0 &&
           itsOffset == other->itsOffset && itsRestoreFrame == other->itsRestoreFrame;
}

// Guards the record indexes used by _initState and DoIt; the node count of -1 in an unfilled
// description fails here too.
bool XTailSimul::RecordsFit(const vlarray_dyn<XPointRot3_16>& records) const {
    int root = itsCordix->GetRootBall();
    int first = itsCordix->GetFirstTailBall();
    int count = itsCordix->GetNodeCount();
    return count >= 0 && count <= TailNeutral::kMaxNodes && root >= 0 && root < records.GetSize() &&
           first >= 0 && first + count <= records.GetSize();
}

// Sets each joint to an 89 degree cone, which Correct narrows step by step to the neutral's own.
// The threshold depends on the node length, so lengths must be adjusted first; a length of 10
// gives about 1.75.
void XTailSimul::_initCurJointsFromNeutral(TailSimulState& state) const {
    const float angle = 89.0f * static_cast<float>(PI / 180.0);
    for (int i = 0; i < itsCordix->GetNodeCount(); ++i) {
        JointLimit& limit = state.nodes[i].limit;
        limit.limitAngle = angle;
        limit.cotangent = 1 / std::tan(angle);
        limit.threshold = std::cos(angle) * itsNeutral.nodes[i].lengthSquared;
    }
}

// Starts a state at rest from the recorded spheres, measuring each node's direction from the
// sphere before it, or from the root for the first.
void XTailSimul::_initState(TailSimulState& state, const BallState& pose, const XFloatVector& s,
                            const vlarray_dyn<XPointRot3_16>& records) {
    state.counter = 0;
    state.valid = 1;
    const XPointRot3_16& root = records[itsCordix->GetRootBall()];
    state.root = Position(root, s);
    state.bodyFrame.BodyFrame(pose, root);
    XFloatVector previous = state.root;
    float lengths[TailNeutral::kMaxNodes] = {};
    for (int i = 0; i < itsCordix->GetNodeCount(); ++i) {
        TailSimulStateNode& node = state.nodes[i];
        node.position = Position(records[itsCordix->GetFirstTailBall() + i], s);
        node.velocity = XFloatVector(0, 0, 0);
        node.direction = node.position - previous;
        lengths[i] = node.direction.Length();
        previous = node.position;
    }
    // The first simulation to get here fits the shared description to the measured lengths, which
    // clears the flag. itsNeutral is a copy and is passed along to be rescaled too.
    if (itsCordix->GetLengthsToAdjust())
        itsCordix->AdjustLengths(lengths, itsNeutral);
    _initCurJointsFromNeutral(state);
}

// Makes the tail shape of the given pose the target, so that the simulation ends where the
// recorded frames take over. pose.frame is kept as the frame at which SetForNextFrame reports the
// end.
void XTailSimul::SetRestoreNeutral(XTailCordix& description, const BallState& pose,
                                   const XTVector3<long, long>& scale,
                                   const vlarray_dyn<XPointRot3_16>& records) {
    // Read before itsNeutral is overwritten, since that sets the flag.
    const bool wasRestoring = IsRestoring();
    _updateTailCordix(description);
    if (!RecordsFit(records) || description.GetNeutrals().GetSize() == 0)
        return;
    XFloatVector s = Scaled(scale);
    itsRestoreFrame = pose.frame;
    const auto& neutrals = description.GetNeutrals();
    itsNeutral = neutrals[neutrals.GetSize() - 1];
    TailSimulState frame;
    _initState(frame, pose, s, records);
    XFloatRotation toRoot = frame.bodyFrame.Transpose();
    for (int j = 0; j < description.GetNodeCount(); ++j) {
        TailNodeInfo& node = itsNeutral.nodes[j];
        // The recorded directions are turned into the root sphere's frame, where the target keeps
        // its shape however the body turns. The cotangent depends on the angle alone and stays
        // valid.
        node.neutral = toRoot * frame.nodes[j].direction;
        node.length = node.neutral.Length();
        node.lengthSquared = node.length * node.length;
        node.limit.threshold = std::cos(node.limit.limitAngle) * node.lengthSquared;
    }
    if (!itsCurrent.valid)
        return;
    // A state that was already restoring holds its directions in the root sphere's frame; turning
    // them twice would twist the tail.
    if (!wasRestoring) {
        XFloatRotation toBody = itsCurrent.bodyFrame.Transpose();
        XFloatVector previous = itsCurrent.root;
        for (int j = 0; j < description.GetNodeCount(); ++j) {
            TailSimulStateNode& node = itsCurrent.nodes[j];
            node.direction = toBody * node.direction;
            node.position = previous + node.direction;
            previous = node.position;
        }
    }
    _initCurJointsFromNeutral(itsCurrent);
}

void XTailSimul::DoIt(const BallState& pose, const XTVector3<long, long>& scale,
                      vlarray_dyn<XPointRot3_16>& records) {
    if (!RecordsFit(records))
        return;
    XFloatVector s = Scaled(scale);
    // A zero scale would make every position infinite; the recorded tail stays.
    if (s.x == 0 || s.y == 0 || s.z == 0)
        return;
    const XPointRot3_16& root = records[itsCordix->GetRootBall()];
    // The first call takes the recorded tail as its starting state and leaves the records as they
    // are; movement begins with the next call.
    if (!itsCurrent.valid) {
        _initState(itsCurrent, pose, s, records);
        itsOffset = XFloatVector(0, 0, 0);
        return;
    }
    itsNext.root = Position(root, s) + itsOffset;
    itsNext.bodyFrame.BodyFrame(pose, root);
    itsNext.valid = 1;
    itsNext.counter = itsCurrent.counter + itsCordix->GetStepsPerFrame();
    _doIt();
    const int first = itsCordix->GetFirstTailBall();
    if (!IsRestoring()) {
        for (int i = 0; i < itsCordix->GetNodeCount(); ++i) {
            const XFloatVector& p = itsNext.nodes[i].position;
            XPointRot3_16& record = records[first + i];
            record.x = Round((p.x - itsOffset.x) * s.x);
            record.y = Round((p.y - itsOffset.y) * s.y);
            record.z = Round((p.z - itsOffset.z) * s.z);
        }
        return;
    }
    // Restoring directions are in the root sphere's frame, so the chain is built up from the root
    // record, turning each by that frame. p keeps its fractions, so rounding errors don't add up
    // along the tail.
    XFloatVector p(root.x, root.y, root.z);
    for (int i = 0; i < itsCordix->GetNodeCount(); ++i) {
        p += itsNext.bodyFrame * itsNext.nodes[i].direction;
        XPointRot3_16& record = records[first + i];
        record.x = Round(p.x);
        record.y = Round(p.y);
        record.z = Round(p.z);
    }
}

// Moves the nodes from itsCurrent to itsNext in equal sub-steps, working from the root outwards
// because each node hangs from the one before. DoIt must have set the root, frame and counter of
// itsNext.
void XTailSimul::_doIt() {
    TailSimulState& c = itsCurrent;
    TailSimulState& n = itsNext;
    const int steps = itsCordix->GetStepsPerFrame();
    const int count = itsCordix->GetNodeCount();
    const bool restoring = IsRestoring();
    std::copy(std::begin(c.nodes), std::end(c.nodes), std::begin(n.nodes));
    XFloatVector delta = n.root - c.root;
    if (steps > 1)
        delta = delta / static_cast<float>(steps);
    XAxisAngle rel;
    float stepAngle = 0;
    bool interpolate = false;
    if (steps > 1 && !restoring) {
        // The turn from the old frame to the new is split evenly: 0.8 radians in 4 steps uses 0.2,
        // 0.4 and 0.6, and the last step takes the new frame itself.
        rel.FromMatrix(c.bodyFrame.Transpose() * n.bodyFrame);
        if (rel.angle != 0) {
            interpolate = true;
            stepAngle = rel.angle / static_cast<float>(steps);
        }
    }
    if (steps < 1)
        return;
    for (int i = 1; i <= steps; ++i) {
        XFloatVector parent = c.root + delta * static_cast<float>(i);
        XFloatRotation e = restoring ? XFloatRotation::theIdentity : n.bodyFrame;
        if (interpolate && i < steps) {
            XAxisAngle partial{rel.axis, static_cast<float>(i) * stepAngle};
            XFloatRotation turn;
            turn.FromAxisAngle(partial);
            e = c.bodyFrame * turn;
        }
        for (int j = 0; j < count; ++j) {
            TailSimulStateNode& node = n.nodes[j];
            const TailNodeInfo& info = itsNeutral.nodes[j];
            const WagNodeInfo& wag = itsWag[j];
            const float length = info.length;
            const float lengthSquared = info.lengthSquared;
            XFloatVector t = e * info.neutral;
            XFloatVector v;
            if (restoring) {
                v = node.direction;
                v.Rescale(length, t);
            } else {
                // The node stays behind while its parent moves, which gives the tail its drag;
                // rescaling restores its length. If it falls on the parent, the previous direction
                // is used.
                v = node.position - parent;
                if (v.Length() >= kTiny) {
                    v.Rescale(length, t);
                } else {
                    v = node.direction;
                    v.Rescale(length, t);
                }
            }
            float dot = 0;
            if (node.limit.Correct(v, t, dot, length, lengthSquared, info.limit))
                TurnSquare(node.velocity, v);
            // A zero-length node can't bend: it follows its target.
            const float inverseLength = length > 0 ? 1 / length : 0;
            // Velocities are in node lengths, so the pull towards the target is divided by the
            // length.
            XFloatVector a = (t - v) * (info.springConstant * inverseLength) -
                             node.velocity * info.dampingConstant;
            // The counter runs on between frames, so the wag has no jump: with 4 steps, a counter
            // starting at 0 gives 5 to 8 in one frame and 9 to 12 in the next.
            if (wag.rate > 0)
                a += (e * wag.wag) * std::cos(static_cast<float>(n.counter + i) * wag.rate);
            // Moves by velocity plus half the acceleration, in lengths: with length 10, velocity
            // 0.1 and acceleration 0.02 the shift is 1.1. Rescaling then puts the node back at its
            // distance.
            v = v + (node.velocity + a * 0.5f) * length;
            v.Rescale(length, t);
            node.velocity += a;
            // Once a frame a share of the parent's velocity is passed on, already updated as nodes
            // run in order; the first node takes the root's movement over the whole frame.
            if (i == steps) {
                XFloatVector g =
                    j > 0 ? n.nodes[j - 1].velocity : (n.root - c.root) * inverseLength;
                node.velocity += g * info.velocityProportion;
            }
            TurnSquare(node.velocity, v);
            node.direction = v;
            node.position = parent + v;
            if (j != count - 1) {
                // Later nodes hang from the moved node and aim in a frame turned by its bend, so a
                // bend carries on down the chain. The clamp keeps rounding from giving acos a
                // value above 1.
                parent = node.position;
                float ratio = lengthSquared > 0 ? std::clamp(dot / lengthSquared, -1.0f, 1.0f) : 1;
                XAxisAngle bend;
                bend.Set(t.Cross(v), -std::acos(ratio));
                XFloatRotation turn;
                turn.FromAxisAngle(bend);
                e = turn * e;
            }
        }
    }
}

TailSimulHolder::TailSimulHolder(const TailSimulHolder& other)
    : itsSim(other.itsSim ? new XTailSimul(*other.itsSim) : nullptr) {}

TailSimulHolder& TailSimulHolder::operator=(const TailSimulHolder& other) {
    // The copy is made before reset deletes the old simulation, so a failed copy leaves the holder
    // unchanged.
    if (this != &other)
        reset(other.itsSim ? new XTailSimul(*other.itsSim) : nullptr);
    return *this;
}

TailSimulHolder::~TailSimulHolder() {
    delete itsSim;
}

// Takes ownership of sim. Passing the pointer already held must do nothing, or it would be deleted
// and kept.
void TailSimulHolder::reset(XTailSimul* sim) {
    if (sim == itsSim)
        return;
    delete itsSim;
    itsSim = sim;
}

// Two empty holders are equal, an empty and a filled one are not; otherwise the simulations'
// contents are compared.
bool TailSimulHolder::operator==(const TailSimulHolder& other) const {
    if (!itsSim || !other.itsSim)
        return itsSim == other.itsSim;
    return itsSim->AreBallStatesEqual(other.itsSim);
}

// Dropping the simulation at the restore frame hands the tail back to the recorded frames.
void BallState::SetForNextFrame() {
    if (tailSimul && tailSimul->SetForNextFrame(*this))
        tailSimul.reset();
    ++frameCounter;
}
