#pragma once
// One drive of a pet or mouse: a value 0 to 100 that stays put, steps toward a centre
// every few seconds, follows a periodic curve or a square wave, on the engine's 17 ms
// clock.

#include <cstdint>

enum BrainType : int32_t {
    kBrainNone = 0, // behaves as plain
    kBrainPlain = 1,
    kBrainCentering = 2,
    kBrainPeriodic = 3,
    kBrainSquareWave = 4,
};

class XBrain {
public:
    // One unit of periodicity and centering rate: 60 engine ticks (1.02 s).
    static constexpr int kTicksPerUnit = 60;

    XBrain() = default;
    virtual ~XBrain() = default;

    virtual void InitBrain(BrainType type, int index);
    // Advances the drive by the clock.
    virtual void Update();
    virtual int GetVal() const { return itsValue; }
    // Kept within 0..100; a periodic drive moves its phase so that the curve passes through
    // the value now. The previous value is not touched.
    virtual void SetVal(int value);
    virtual void Increment(int n) { SetVal(itsValue + n); }
    virtual void Decrement(int n) { SetVal(itsValue - n); }
    virtual void SetPeriodicity(int units) { itsPeriodicity = units; }
    virtual void SetPeriodicityWeight(int weight) { itsWeight = weight; }
    virtual int GetDerivative() const { return itsValue - itsPrevious; }
    virtual void SetCenterVal(int value);
    virtual void SetCenteringRate(int units) { itsCenteringRate = units; }
    virtual int GetCenterVal() const { return itsCenter; }
    virtual BrainType GetType() const { return itsType; }

    int GetIndex() const { return itsIndex; }
    int GetPrevious() const { return itsPrevious; }

private:
    // The engine clock: milliseconds / 17.
    static int64_t Clock();
    // Periodicity and weight that a curve can be computed with (both above 0).
    bool HasCurve() const { return itsPeriodicity > 0 && itsWeight > 0; }

    int itsValue = 50;
    int itsPrevious = 50;
    int itsPeriodicity = 0;
    int itsWeight = 50;
    int itsCenter = 0;
    int itsCenteringRate = 0;
    BrainType itsType = kBrainNone;
    int itsIndex = 0;
    int64_t itsNextStepTick = 0;
    int64_t itsPhase = 0;
};
