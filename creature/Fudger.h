#pragma once
// A parameter smoother: fed one pose parameter every frame, it returns the value to use,
// moved by its directive (pass through, aim with acceleration and braking, drift, align
// over steps, decay an offset, or swing like a pendulum), always within its limits.

#include <cstdint>

enum FudgeMode : int32_t {
    kFudgeLinear = 0,
    kFudgeAngle = 1,       // 256 units a turn, shortest differences
    kFudgeAngleLinear = 2, // an angle whose aim and align differences are linear
};

enum FudgeDirectiveType : int32_t {
    kFudgeNone = 0,
    kFudgeSuspended = 1,
    kFudgeAim = 2,
    kFudgeDrift = 3,
    kFudgeAlign = 4,
    kFudgeDecay = 5,
    kFudgeSwing = 6,
    kFudgeSwingSecond = 7,
};

class Fudger {
public:
    static constexpr int32_t kNoDefaultAimTarget = 2147483647;
    static constexpr int32_t kInitialLowerLimit = -2147483647 - 1;
    static constexpr int32_t kInitialUpperLimit = 2147483646;
    static constexpr int32_t kMinSwingLength = 5;
    static constexpr float kMinSwingDamping = 0.001f;

    FudgeDirectiveType GetFudgerType() const { return itsDirective; }
    int32_t GetTarget() const { return itsTarget; }
    int32_t GetLowerLim() const { return itsLowerLimit; }
    int32_t GetUpperLim() const { return itsUpperLimit; }
    int32_t GetCurVal() const { return itsCurVal; }
    int32_t GetSpeed() const;
    bool IsFudgingDegrees() const { return itsMode == kFudgeAngle || itsMode == kFudgeAngleLinear; }
    // Inspection of the motion state (aim velocity or remaining decay offset; pendulum).
    double GetVelocity() const { return itsVelocity; }
    float GetSwingVelocity() const { return itsSwingVelocity; }
    int32_t GetSwingLength() const { return itsSwingLength; }
    float GetSwingDamping() const { return itsSwingDamping; }

    // The name only labels the call site; it is not kept.
    void InitFudger(const char* name, FudgeMode mode);
    void SetCurVal(int32_t v) { itsCurVal = v; }
    void SetLowerLim(int32_t v) { itsLowerLimit = v; }
    void SetUpperLim(int32_t v) { itsUpperLimit = v; }
    void SetDefaultAimTarget(int32_t v) { itsDefaultAimTarget = v; }
    void DisableAiming() { itsAimingDisabled = 1; }
    void EnableAiming() { itsAimingDisabled = 0; }
    void DeactivateFudger() { itsDirective = kFudgeNone; }
    void SetFudgerNow(int32_t v);
    void Suspend();
    void Resume();

    void SetAimTarget(int32_t target);
    void SetAimRate(int32_t rate);
    // Negative steps, ease or look-ahead keep the present value.
    void SetDefaultAimRate(int32_t rate, int32_t steps, int32_t ease, int32_t lookAhead);
    void SetDriftTarget(int32_t step);
    void SetupAlign(int32_t v);
    void AlignOverStepsGo(int32_t steps);
    void DecayToTarget(int32_t ignored, int32_t offset, int32_t step);
    void SetSwingTarget(int32_t pivot, bool secondKind, int32_t length, float damping);
    void Reset();

    // Passes v through untouched (not clamped) while no directive and no set-now is active.
    int32_t Update(int32_t v);
    int32_t InternalUpdate(int32_t v);

private:
    int32_t Aim(int32_t v);
    int32_t Drift(int32_t v) const;
    int32_t Align(int32_t v);
    int32_t Decay(int32_t v);
    int32_t Swing(int32_t v);
    double BrakingDistance() const;
    // Normalises to one turn in the angle modes.
    int32_t Result(int64_t value) const;

    FudgeMode itsMode = kFudgeLinear;
    int32_t itsSetNow = 0;
    FudgeDirectiveType itsDirective = kFudgeNone;
    FudgeDirectiveType itsSavedDirective = kFudgeNone;
    int32_t itsTarget = 0;
    int32_t itsLowerLimit = kInitialLowerLimit;
    int32_t itsUpperLimit = kInitialUpperLimit;
    int32_t itsPrevVal = 0;
    int32_t itsCurVal = 0;
    double itsVelocity = 0;
    int32_t itsDefaultAimTarget = kNoDefaultAimTarget;
    int32_t itsAimingDisabled = 0;
    double itsAcceleration = 0;
    double itsMaxSpeed = 0;
    double itsEase = 0;
    double itsDefaultAcceleration = 0;
    double itsDefaultMaxSpeed = 0;
    double itsDefaultEase = 0;
    int32_t itsAccelerationSteps = 0;
    int32_t itsLookAhead = -1;
    int32_t itsHasDefaults = 0;
    int32_t itsDriftStep = 0;
    int32_t itsAlignValue = 0;
    int32_t itsAlignPending = 0;
    int32_t itsAlignStepCount = 0;
    int32_t itsAlignStepsDone = 0;
    double itsAlignAccumulator = 0;
    double itsAlignStep = 0;
    int64_t itsAlignDifference = 0;
    int32_t itsDecayStep = 0;
    int32_t itsSwingCentre = 0;
    float itsSwingVelocity = 0;
    int32_t itsSwingLength = 147;
    float itsSwingDamping = 0.2f;
};
