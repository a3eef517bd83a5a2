/*
 * Holds the constant set-up rows for a script sprite's smoothers and the lists behind the set
 * operands, and applies the rows to live Fudger objects. Scripts use one number range for both: 0
 * to 58 index the rows, 59 to 71 pick a set, and 72 selects the whole range. Search by name runs
 * through the same operand numbers as access by number. The tables match the enums purely by
 * position.
 */
#include "creature/FudgerTable.h"

#include <array>

namespace {

// These tie the enums to the counts: morph must be number 58 and allFudgers number 72. The order
// of the rows below is not checked and has to be kept by hand.
static_assert(static_cast<int32_t>(FudgerId::morph) == kFudgerCount - 1);
static_assert(static_cast<int32_t>(FudgerSet::allFudgers) == kFudgerOperandCount - 1);

// The no-target mark is 2147483647, one above the highest limit of 2147483646, so a target within
// the limits cannot be mistaken for it.
constexpr int32_t kNone = Fudger::kNoDefaultAimTarget;
constexpr int32_t kLow = Fudger::kInitialLowerLimit;
constexpr int32_t kHigh = Fudger::kInitialUpperLimit;
constexpr uint8_t kAll = kDrivenInMode0 | kDrivenInMode1 | kDrivenInMode2;
constexpr uint8_t kM0 = kDrivenInMode0;
constexpr uint8_t kM02 = kDrivenInMode0 | kDrivenInMode2;
constexpr uint8_t kM2 = kDrivenInMode2;

// A fudger with the common aim rate (1000, 3, 90, 0), its target and limits.
constexpr FudgerSetup Row(const char* name, FudgeMode mode, int32_t target, int32_t low,
                          int32_t high, uint8_t modes) {
    return {name, mode, true, 1000, 3, 90, 0, false, target, false, low, high, modes};
}

constexpr FudgerSetup Linear(const char* name, uint8_t modes = kM0) {
    return Row(name, kFudgeLinear, 0, kLow, kHigh, modes);
}

constexpr FudgerSetup Rate(const char* name, int32_t rate, int32_t steps, int32_t target,
                           uint8_t modes) {
    return {name, kFudgeLinear, true, rate, steps, 90, 0, false, target, false, kLow, kHigh, modes};
}

constexpr FudgerSetup Added(const char* name) {
    return {name, kFudgeLinear, true, 1000, 3, 90, 0, false, 0, true, kLow, kHigh, kM0};
}

// Rows stand in FudgerId order because lookups index this array directly. A missing row would
// still compile: the array's end would be filled with zeroed rows whose names are null. rotation
// is written out because it has aiming disabled, morph because it has no aim rate.
constexpr std::array<FudgerSetup, kFudgerCount> kSetups = {{
    {"rotation", kFudgeAngle, true, 1000, 3, 90, 0, true, kNone, false, kLow, kHigh, kAll},
    Row("roll", kFudgeAngle, 0, -70, 70, kAll),
    Row("tilt", kFudgeAngle, 0, -70, 70, kAll),
    Row("headRotation", kFudgeAngleLinear, 0, -80, 80, kM0),
    Row("headTilt", kFudgeAngle, 0, -75, 75, kM0),
    Row("headCock", kFudgeAngle, 0, -70, 70, kM0),
    Rate("rEyelidHeight", 5000, 3, 30, kM0),
    Rate("lEyelidHeight", 5000, 3, 30, kM0),
    Linear("rEyelidTilt"),
    Linear("lEyelidTilt"),
    Rate("eyeTargetX", 1000, 1, 0, kM0),
    Rate("eyeTargetY", 1000, 1, 0, kM0),
    Rate("XTrans", 4000, 3, 0, kAll),
    Linear("YTrans", kAll),
    Linear("scaleX", kM02),
    Linear("scaleY", kM02),
    Linear("scaleZ", kM02),
    Linear("ballScale", kAll),
    Linear("masterScale", kAll),
    Linear("rEyeSize"),
    Linear("lEyeSize"),
    Linear("rArmSize"),
    Linear("lArmSize"),
    Linear("rLegSize"),
    Linear("lLegSize"),
    Linear("rHandSize"),
    Linear("lHandSize"),
    Linear("rFootSize"),
    Linear("lFootSize"),
    Linear("headSize"),
    Linear("bodyExtend"),
    Linear("frontLegExtend"),
    Linear("hindLegExtend"),
    Linear("faceExtend"),
    Linear("headEnlarge"),
    Linear("headEnlargeBalance"),
    Linear("earExtend"),
    Linear("footEnlarge"),
    Linear("footEnlargeBalance"),
    Row("preRotation", kFudgeAngle, 0, kLow, kHigh, kM2),
    Row("preRoll", kFudgeAngle, 0, kLow, kHigh, kM2),
    Row("preTilt", kFudgeAngle, 0, kLow, kHigh, kM2),
    Added("addGloobs0"),
    Added("addGloobsFlower1"),
    Added("addGloobsHeart2"),
    Added("addGloobsQuestion3"),
    Added("addGloobsExclamation4"),
    Added("addGloobsLightBulbOff5"),
    Added("addGloobsStickMan6"),
    Added("addGloobsCrossbones7"),
    Added("addGloobsLightning8"),
    Added("addGloobsBrokenHeart9"),
    Added("addGloobsSnowOne10"),
    Added("addGloobsSnowTwo11"),
    Added("addGloobsSnowThree12"),
    Added("addGloobsLightBulbOn13"),
    Added("addGloobsTears14"),
    Added("addGloobsOddLove15"),
    {"morph", kFudgeLinear, false, 0, 0, 0, 0, false, kNone, false, kLow, kHigh, kM0},
}};

constexpr std::array<int32_t, kFudgerCount> AllFudgers() {
    std::array<int32_t, kFudgerCount> all{};
    for (int32_t i = 0; i < kFudgerCount; ++i)
        all[i] = i;
    return all;
}

constexpr std::array<int32_t, kFudgerCount> kAllFudgers = AllFudgers();

// count says how many slots of members are in use. Spare slots hold 0, which is also the number of
// rotation, so reading past count would select rotation as well.
struct SetRow {
    const char* name;
    std::array<int32_t, 4> members;
    int32_t count;
};

// Entry n answers operand 59 + n, in FudgerSet order, and the members are FudgerId values written
// as numbers, so a fudger inserted into that enum means renumbering here. Operand 65, for example,
// is entry 6: left arm 22 and left leg 24.
constexpr std::array<SetRow, kFudgerOperandCount - kFudgerCount - 1> kSets = {{
    {"bothEyelidHeights", {6, 7}, 2},
    {"bothEyelidTilts", {8, 9}, 2},
    {"bothEyeSizes", {19, 20}, 2},
    {"bothArmSizes", {21, 22}, 2},
    {"bothLegSizes", {23, 24}, 2},
    {"rightLimbSizes", {21, 23}, 2},
    {"leftLimbSizes", {22, 24}, 2},
    {"allLimbSizes", {21, 22, 23, 24}, 4},
    {"bothHandSizes", {25, 26}, 2},
    {"bothFeetSizes", {27, 28}, 2},
    {"rightDigitSizes", {25, 27}, 2},
    {"leftDigitSizes", {26, 28}, 2},
    {"allDigitSizes", {25, 26, 27, 28}, 4},
}};

constexpr int32_t kAllFudgersOperand = static_cast<int32_t>(FudgerSet::allFudgers);

} // namespace

// A negative number converts to a huge index, so at() throws std::out_of_range for it just as it
// does for 59 and above.
const FudgerSetup& GetFudgerSetup(int fudger) {
    return kSetups.at(fudger);
}

void ConfigureFudger(Fudger& fudger, const FudgerSetup& setup) {
    fudger.InitFudger(setup.name, setup.mode);
    // morph skips this call, so the zero rate and steps in its row are never handed over.
    if (setup.hasAimRate)
        fudger.SetDefaultAimRate(setup.rate, setup.steps, setup.ease, setup.lookAhead);
    if (setup.aimingDisabled)
        fudger.DisableAiming();
    fudger.SetDefaultAimTarget(setup.defaultTarget);
    fudger.SetLowerLim(setup.lowerLimit);
    fudger.SetUpperLim(setup.upperLimit);
    if (setup.startsAtZero)
        fudger.SetCurVal(0);
    fudger.Reset();
}

void InitScriptSpriteFudgers(std::span<Fudger, kFudgerCount> fudgers) {
    for (int i = 0; i < kFudgerCount; ++i)
        ConfigureFudger(fudgers[i], kSetups[i]);
}

// The results view constant arrays, so they stay valid and cost no allocation. A single fudger is
// a one-element window on the identity table: operand 12 gives the slice holding just 12.
std::span<const int32_t> FudgerSetMembers(int32_t operand) {
    if (operand >= 0 && operand < kFudgerCount)
        return std::span<const int32_t>(kAllFudgers).subspan(operand, 1);
    if (operand == kAllFudgersOperand)
        return kAllFudgers;
    if (operand >= kFudgerCount && operand < kAllFudgersOperand) {
        const SetRow& set = kSets[operand - kFudgerCount];
        return std::span<const int32_t>(set.members.data(), set.count);
    }
    return {};
}

std::string_view FudgerOperandName(int32_t operand) {
    if (operand >= 0 && operand < kFudgerCount)
        return kSetups[operand].name;
    if (operand == kAllFudgersOperand)
        return "allFudgers";
    if (operand >= kFudgerCount && operand < kAllFudgersOperand)
        return kSets[operand - kFudgerCount].name;
    return {};
}

int32_t FindFudgerOperand(std::string_view name) {
    for (int32_t operand = 0; operand < kFudgerOperandCount; ++operand)
        if (!name.empty() && FudgerOperandName(operand) == name)
            return operand;
    return -1;
}
