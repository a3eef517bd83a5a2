#pragma once
// The 59 smoothers a script sprite owns, one per pose parameter, with their set-up, and the
// numbered sets by which scripts select several at once.

#include "creature/Fudger.h"

#include <cstdint>
#include <span>
#include <string_view>

enum class FudgerId : int32_t {
    rotation,
    roll,
    tilt,
    headRotation,
    headTilt,
    headCock,
    rEyelidHeight,
    lEyelidHeight,
    rEyelidTilt,
    lEyelidTilt,
    eyeTargetX,
    eyeTargetY,
    XTrans,
    YTrans,
    scaleX,
    scaleY,
    scaleZ,
    ballScale,
    masterScale,
    rEyeSize,
    lEyeSize,
    rArmSize,
    lArmSize,
    rLegSize,
    lLegSize,
    rHandSize,
    lHandSize,
    rFootSize,
    lFootSize,
    headSize,
    bodyExtend,
    frontLegExtend,
    hindLegExtend,
    faceExtend,
    headEnlarge,
    headEnlargeBalance,
    earExtend,
    footEnlarge,
    footEnlargeBalance,
    preRotation,
    preRoll,
    preTilt,
    addGloobs0,
    addGloobsFlower1,
    addGloobsHeart2,
    addGloobsQuestion3,
    addGloobsExclamation4,
    addGloobsLightBulbOff5,
    addGloobsStickMan6,
    addGloobsCrossbones7,
    addGloobsLightning8,
    addGloobsBrokenHeart9,
    addGloobsSnowOne10,
    addGloobsSnowTwo11,
    addGloobsSnowThree12,
    addGloobsLightBulbOn13,
    addGloobsTears14,
    addGloobsOddLove15,
    morph,
};

enum class FudgerSet : int32_t {
    bothEyelidHeights = 59,
    bothEyelidTilts,
    bothEyeSizes,
    bothArmSizes,
    bothLegSizes,
    rightLimbSizes,
    leftLimbSizes,
    allLimbSizes,
    bothHandSizes,
    bothFeetSizes,
    rightDigitSizes,
    leftDigitSizes,
    allDigitSizes,
    allFudgers,
};

inline constexpr int kFudgerCount = 59;
inline constexpr int kFudgerOperandCount = 73; // fudgers, then the sets

// Bits of FudgerSetup::initModes: the script-sprite initialisation modes in which the
// per-frame update drives the fudger.
inline constexpr uint8_t kDrivenInMode0 = 1;
inline constexpr uint8_t kDrivenInMode1 = 2;
inline constexpr uint8_t kDrivenInMode2 = 4;

struct FudgerSetup {
    const char* name;
    FudgeMode mode;
    bool hasAimRate;
    int32_t rate, steps, ease, lookAhead;
    bool aimingDisabled;
    int32_t defaultTarget; // Fudger::kNoDefaultAimTarget for none
    bool startsAtZero;     // current value set to 0 before the reset
    int32_t lowerLimit, upperLimit;
    uint8_t initModes;
};

const FudgerSetup& GetFudgerSetup(int fudger);
// Configures one fudger from its row and resets it.
void ConfigureFudger(Fudger& fudger, const FudgerSetup& setup);
// Configures and resets all of a script sprite's fudgers.
void InitScriptSpriteFudgers(std::span<Fudger, kFudgerCount> fudgers);

// The fudgers a script operand selects: one for 0 to 58, a set for 59 to 72, none otherwise.
std::span<const int32_t> FudgerSetMembers(int32_t operand);
// The name of a fudger or set operand; empty outside 0 to 72.
std::string_view FudgerOperandName(int32_t operand);
// The operand with that name (as written), or -1.
int32_t FindFudgerOperand(std::string_view name);
