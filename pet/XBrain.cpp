/*
 * Moves a drive's value with the engine clock in the way its type asks. Update works out the value
 * for the current tick, and SetVal stores a given one, first shifting a periodic drive's phase so
 * that later updates go on from it.
 */
#include "pet/XBrain.h"

#include "engine/XMath.h"

#include <algorithm>
#include <cmath>

int64_t XBrain::Clock() {
    return static_cast<int64_t>(XGetTicks());
}

void XBrain::InitBrain(BrainType type, int index) {
    itsType = type;
    itsIndex = index;
}

void XBrain::Update() {
    const int old = itsValue;
    const int64_t clock = Clock();
    switch (itsType) {
    case kBrainCentering:
        if (clock > itsNextStepTick) {
            if (itsValue < itsCenter)
                ++itsValue;
            else if (itsValue > itsCenter)
                --itsValue;
            // However late the call comes, the value moves one step; missed steps are not made up.
            // A rate of 5 waits 300 ticks.
            itsNextStepTick = clock + static_cast<int64_t>(itsCenteringRate) * kTicksPerUnit;
        }
        break;
    case kBrainPeriodic:
        // A period or shape of 0 or less has no curve: the value stays.
        if (HasCurve()) {
            const double period = static_cast<double>(itsPeriodicity) * kTicksPerUnit;
            const double t = static_cast<double>(clock + itsPhase);
            const double wave = (std::sin(TWO_PI * t / period) + 1.0) / 2.0;
            // The weight bends the wave: at its midpoint of 0.5, weight 50 gives 50 and weight 25
            // gives 25.
            itsValue = RoundHalfAway(100.0 * std::pow(wave, 50.0 / itsWeight));
        }
        break;
    case kBrainSquareWave:
        if (itsPeriodicity > 0) {
            const int64_t period = static_cast<int64_t>(itsPeriodicity) * kTicksPerUnit;
            // The weight is the percentage of the period spent at 100: periodicity 10 and weight
            // 50 give 300 of 600 ticks.
            const int64_t on = static_cast<int64_t>(itsWeight * period * 0.01);
            int64_t at = (clock + itsPhase) % period;
            if (at < 0)
                at += period;
            itsValue = at < on ? 100 : 0;
        }
        break;
    default:
        break;
    }
    // An update that changes nothing keeps itsPrevious, so GetDerivative doesn't fall to 0 between
    // steps.
    if (itsValue != old)
        itsPrevious = old;
}

void XBrain::SetVal(int value) {
    value = std::clamp(value, 0, 100);
    if (itsType == kBrainPeriodic && HasCurve()) {
        // Runs Update's formula backwards; asin picks the rising half of the wave. Value 50 at
        // weight 50 gives angle 0, so the phase cancels the clock.
        const double share = std::pow(value / 100.0, itsWeight / 50.0);
        double angle = std::asin(std::clamp(2.0 * share - 1.0, -1.0, 1.0));
        if (angle < 0)
            angle += TWO_PI;
        const double ticks = static_cast<double>(itsPeriodicity) * kTicksPerUnit * angle / TWO_PI;
        itsPhase = RoundHalfAway(ticks) - Clock();
    }
    itsValue = value;
}

void XBrain::SetCenterVal(int value) {
    itsCenter = std::clamp(value, 0, 100);
}
