#include "creature/Fudger.h"

#include "engine/XMath.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr int32_t kBrakingStepLimit = 10000;
constexpr double kGravity = 10.0;

int32_t Saturate(int64_t value) {
    return static_cast<int32_t>(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

// Rounds half away from zero; values past the int range stick to its ends.
int64_t RoundSaturated(double value) {
    if (std::isnan(value))
        return 0;
    value = std::clamp(value, static_cast<double>(std::numeric_limits<int32_t>::min()),
                       static_cast<double>(std::numeric_limits<int32_t>::max()));
    return RoundHalfAway(value);
}

// NormalizeAngleFunc for any value: whole turns come off first so nothing overflows.
int32_t WrapAngle(int64_t angle) {
    return NormalizeAngleFunc(static_cast<int>(angle % 256));
}

} // namespace

int32_t Fudger::GetSpeed() const {
    return Saturate(static_cast<int64_t>(itsCurVal) - itsPrevVal);
}

void Fudger::InitFudger(const char* /*name*/, FudgeMode mode) {
    itsMode = mode;
}

void Fudger::SetFudgerNow(int32_t v) {
    itsDirective = kFudgeNone;
    itsSetNow = 1;
    itsTarget = v;
    itsCurVal = v;
}

void Fudger::Suspend() {
    if (itsDirective == kFudgeSuspended)
        return;
    itsSavedDirective = itsDirective;
    itsDirective = kFudgeSuspended;
}

void Fudger::Resume() {
    if (itsDirective == kFudgeSuspended)
        itsDirective = itsSavedDirective;
}

void Fudger::SetAimTarget(int32_t target) {
    itsTarget = IsFudgingDegrees() ? WrapAngle(target) : target;
    itsDirective = kFudgeAim;
}

void Fudger::SetAimRate(int32_t rate) {
    // A rate is a speed; a negative one would turn the speed clamp inside out.
    itsMaxSpeed = std::fabs(static_cast<double>(rate)) * 0.01;
    // A fudger never given its steps reaches full speed in one.
    itsAcceleration = itsMaxSpeed / std::max(itsAccelerationSteps, 1);
    if (itsAcceleration < 1.0)
        itsAcceleration = 1.0;
}

void Fudger::SetDefaultAimRate(int32_t rate, int32_t steps, int32_t ease, int32_t lookAhead) {
    itsHasDefaults = 1;
    if (steps >= 0)
        itsAccelerationSteps = steps;
    if (ease >= 0)
        itsEase = ease / 100.0;
    if (lookAhead >= 0)
        itsLookAhead = lookAhead;
    SetAimRate(rate);
    itsDefaultAcceleration = itsAcceleration;
    itsDefaultMaxSpeed = itsMaxSpeed;
    itsDefaultEase = itsEase;
}

void Fudger::SetDriftTarget(int32_t step) {
    itsDirective = kFudgeDrift;
    itsDriftStep = step;
}

void Fudger::SetupAlign(int32_t v) {
    itsAlignPending = 1;
    itsAlignValue = v;
}

void Fudger::AlignOverStepsGo(int32_t steps) {
    if (!itsAlignPending)
        return;
    itsAlignPending = 0;
    // No steps means at once rather than a division by zero that never ends.
    itsAlignStepCount = std::max(steps, 1);
    itsAlignStepsDone = 0;
    itsAlignAccumulator = 0;
    // Every mode moves toward the align value.
    itsAlignDifference = itsMode == kFudgeAngle
                             ? MinDiffAngle(WrapAngle(itsCurVal), WrapAngle(itsAlignValue))
                             : static_cast<int64_t>(itsAlignValue) - itsCurVal;
    itsAlignStep = static_cast<double>(itsAlignDifference) / itsAlignStepCount;
    itsDirective = kFudgeAlign;
}

void Fudger::DecayToTarget(int32_t /*ignored*/, int32_t offset, int32_t step) {
    itsDirective = kFudgeDecay;
    itsVelocity = offset;
    itsDecayStep = step;
}

void Fudger::SetSwingTarget(int32_t pivot, bool secondKind, int32_t length, float damping) {
    FudgeDirectiveType kind = secondKind ? kFudgeSwingSecond : kFudgeSwing;
    bool alreadySwinging = itsDirective == kind;
    itsDirective = kind;
    itsSwingCentre = itsTarget;
    itsTarget = pivot;
    itsSwingLength = std::max(length, kMinSwingLength);
    itsSwingDamping = damping >= kMinSwingDamping ? damping : kMinSwingDamping;
    if (!alreadySwinging) {
        itsSwingVelocity = 0;
        itsSwingCentre = pivot;
    }
}

void Fudger::Reset() {
    itsAcceleration = itsDefaultAcceleration;
    itsMaxSpeed = itsDefaultMaxSpeed;
    itsEase = itsDefaultEase;
    if (itsDefaultAimTarget == kNoDefaultAimTarget)
        itsDirective = kFudgeNone;
    else
        SetAimTarget(itsDefaultAimTarget);
}

int32_t Fudger::Update(int32_t v) {
    itsCurVal = v;
    if (itsDirective != kFudgeNone || itsSetNow)
        return InternalUpdate(v);
    return v;
}

int32_t Fudger::InternalUpdate(int32_t v) {
    itsPrevVal = itsCurVal;
    if (itsSetNow) {
        itsSetNow = 0;
        itsCurVal = itsTarget;
    } else {
        switch (itsDirective) {
        case kFudgeAim:
            itsCurVal = Aim(v);
            break;
        case kFudgeDrift:
            itsCurVal = Drift(v);
            break;
        case kFudgeAlign:
            itsCurVal = Align(v);
            break;
        case kFudgeDecay:
            itsCurVal = Decay(v);
            break;
        case kFudgeSwing:
        case kFudgeSwingSecond:
            itsCurVal = Swing(v);
            break;
        default:
            itsCurVal = v;
            break;
        }
    }
    // Limits set the wrong way round leave the upper one in force.
    if (itsCurVal < itsLowerLimit)
        itsCurVal = itsLowerLimit;
    if (itsCurVal > itsUpperLimit)
        itsCurVal = itsUpperLimit;
    return itsCurVal;
}

int32_t Fudger::Result(int64_t value) const {
    return IsFudgingDegrees() ? WrapAngle(value) : Saturate(value);
}

double Fudger::BrakingDistance() const {
    double distance = 0;
    double velocity = itsVelocity;
    if (velocity == 0)
        return 0;
    const bool startsAbove = velocity > 0;
    for (int32_t step = 0; step < kBrakingStepLimit; ++step) {
        distance += velocity;
        velocity += velocity > 0 ? -itsAcceleration : itsAcceleration;
        if ((velocity > 0) != startsAbove)
            break;
    }
    return distance;
}

int32_t Fudger::Aim(int32_t v) {
    if (itsAimingDisabled)
        return v;
    double diff = 0;
    if (itsMode == kFudgeLinear || itsMode == kFudgeAngleLinear)
        diff = static_cast<double>(itsTarget) - v;
    else if (itsMode == kFudgeAngle)
        diff = MinDiffAngle(WrapAngle(v), itsTarget);
    // An angle's target is taken on the input's side of the half turn, so that arriving and
    // braking see it where the shortest way leads.
    const double goal = itsMode == kFudgeAngle ? v + diff : itsTarget;
    const double ahead = BrakingDistance() / std::max(itsLookAhead + 1, 1);
    const double reach = v + itsVelocity;

    int64_t result;
    if (std::fabs(itsVelocity) <= itsAcceleration && reach - itsAcceleration <= goal &&
        goal <= reach + itsAcceleration) {
        itsVelocity = 0;
        result = itsTarget;
    } else {
        bool brake = (v <= goal && goal <= v + ahead) || (v + ahead <= goal && goal <= v);
        if (brake)
            itsVelocity += itsVelocity > 0 ? -itsAcceleration : itsAcceleration;
        else
            itsVelocity += diff > 0 ? itsAcceleration : -itsAcceleration;
        itsVelocity = std::clamp(itsVelocity, -itsMaxSpeed, itsMaxSpeed);
        result = RoundSaturated(v + itsVelocity);
    }

    itsVelocity *= itsEase;
    int32_t current = Result(result);
    if (current <= itsLowerLimit) {
        current = itsLowerLimit;
        itsVelocity = 0;
    }
    if (current >= itsUpperLimit) {
        current = itsUpperLimit;
        itsVelocity = 0;
    }
    return current;
}

int32_t Fudger::Drift(int32_t v) const {
    return Result(static_cast<int64_t>(v) + itsDriftStep);
}

int32_t Fudger::Align(int32_t v) {
    ++itsAlignStepsDone;
    const bool last = itsAlignStepsDone >= itsAlignStepCount;
    // The last step lands on the whole difference, which summed real steps can miss by one.
    const double next =
        last ? static_cast<double>(itsAlignDifference) : itsAlignAccumulator + itsAlignStep;
    const int64_t shift = static_cast<int64_t>(std::trunc(next)) -
                          static_cast<int64_t>(std::trunc(itsAlignAccumulator));
    itsAlignAccumulator = next;
    if (last)
        itsDirective = kFudgeNone;
    return Result(static_cast<int64_t>(v) + shift);
}

int32_t Fudger::Decay(int32_t v) {
    const double offset = itsVelocity;
    const int64_t result = RoundSaturated(v + offset);
    itsVelocity = offset <= 0 ? offset + itsDecayStep : offset - itsDecayStep;
    if ((itsVelocity > 0) != (offset > 0))
        itsDirective = kFudgeNone;
    return Result(result + itsDriftStep);
}

int32_t Fudger::Swing(int32_t v) {
    const double length = itsSwingLength;
    double theta = v * TWO_PI / 256.0;
    if (itsTarget != itsSwingCentre) {
        const double shift = static_cast<double>(itsTarget) - itsSwingCentre;
        theta = std::atan2(length * std::sin(theta) + shift, length * std::cos(theta));
    }
    // Real division: the restoring pull weakens with length but never vanishes.
    const double pullPerSine = kGravity / length;
    const double drag = static_cast<double>(itsSwingDamping) * itsSwingVelocity;
    const double pull = std::sin(theta) * pullPerSine + drag;
    const double next = theta + itsSwingVelocity - pull / 2;
    // The velocity takes the mean of the pulls at both ends of the step; the pull at the
    // start alone adds energy every swing and throws a lightly damped pendulum over the top.
    const double pullAfter = std::sin(next) * pullPerSine + drag;
    itsSwingVelocity = static_cast<float>(itsSwingVelocity - (pull + pullAfter) / 2);
    return Saturate(RoundSaturated(next * 256.0 / TWO_PI));
}
