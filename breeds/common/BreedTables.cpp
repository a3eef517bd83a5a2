/*
 * Holds the toy rule sets as constant arrays and exports the breeds' sets with a flag that says
 * whether the trained rules follow. BreedSprite::ApplyToyRules walks a set from top to bottom and
 * lets a later match replace an earlier one, so the order of rows matters. After its tests a row
 * gives a chance, where 0 means no draw, and then the low and high of the liking.
 */
#include "breeds/common/BreedTables.h"

namespace breed {

namespace {

constexpr ToyRule kTrained[] = {
    {{Above(21, 74), Above(22, 0)}, 0, 90, 100},
    {{AtLeast(28, 50)}, 0, 90, 100},
};

// Kind(1) stands last with a chance of 25, so about three times in four the liking from the rows
// above stays.
constexpr ToyRule kC2[] = {
    {{Kind(16)}, 0, 90, 100},      {{Material(2), Above(21, 74), Above(22, 0)}, 0, 90, 100},
    {{Kind(6)}, 0, 90, 100},       {{Material(6)}, 0, 90, 100},
    {{AtLeast(8, 50)}, 0, 80, 90}, {{Kind(1)}, 25, 80, 100},
};

// Kind(1) needs no chance draw here, but AtLeast(8, 50) comes after it and replaces its result
// with a draw from 80 to 90.
constexpr ToyRule kC3[] = {
    {{Above(15, 0)}, 0, 90, 100}, {{Material(17)}, 0, 90, 100}, {{Kind(6)}, 0, 90, 100},
    {{Material(15)}, 0, 90, 100}, {{Kind(1)}, 0, 80, 100},      {{AtLeast(8, 50)}, 0, 80, 90},
};

constexpr ToyRule kC4[] = {
    {{AtLeast(27, 50), Above(21, 74), Above(22, 0)}, 0, 90, 100},
    {{Material(2), Above(21, 74), Above(22, 0)}, 0, 90, 100},
    {{Kind(6)}, 0, 90, 100},
    {{AtLeast(8, 50)}, 0, 80, 90},
    {{Kind(1)}, 25, 80, 100},
};

constexpr ToyRule kC5[] = {
    {{Above(6, 74), Above(19, 74)}, 0, 90, 100},
    {{EitherAtLeast(9, 8, 50)}, 0, 90, 100},
    {{Kind(12)}, 0, 90, 100},
    {{Material(17)}, 0, 90, 100},
    {{Kind(1)}, 25, 80, 100},
};

constexpr ToyRule kC6[] = {
    {{Kind(16)}, 0, 90, 100},
    {{Above(26, 0)}, 0, 90, 100},
    {{Above(6, 74), Above(19, 74)}, 0, 90, 100},
    {{KindEither(13, 14)}, 0, 90, 100},
    {{AtLeast(8, 50)}, 0, 80, 90},
    {{Kind(1)}, 25, 80, 100},
};

constexpr ToyRule kD1[] = {
    {{AtLeast(28, 50)}, 0, 90, 100},
    {{Above(21, 74), Above(22, 0)}, 0, 90, 100},
    {{AtLeast(8, 50)}, 0, 80, 90},
    {{Kind(1)}, 50, 80, 100},
};

constexpr ToyRule kD2[] = {
    {{Material(3)}, 0, 90, 100},
    {{AtLeast(17, 50)}, 0, 90, 100},
    {{Above(21, 74), Above(22, 0)}, 0, 90, 100},
    {{AtLeast(8, 50)}, 0, 80, 90},
    {{Kind(1)}, 50, 80, 100},
};

constexpr ToyRule kD4[] = {
    {{AtLeast(16, 50)}, 0, 90, 100},
    {{AtLeast(17, 50)}, 0, 90, 100},
    {{Kind(3), MaterialNot(6)}, 0, 90, 100},
    {{AtLeast(8, 50)}, 0, 80, 90},
    {{Kind(1)}, 50, 80, 100},
};

} // namespace

const std::span<const ToyRule> kTrainedToyRules = kTrained;

const ToyRules kToyRulesC2 = {kC2, true};
const ToyRules kToyRulesC3 = {kC3, true};
const ToyRules kToyRulesC4 = {kC4, true};
const ToyRules kToyRulesC5 = {kC5, true};
const ToyRules kToyRulesC6 = {kC6, true};
// The dog sets don't go on to the trained rules; kD1 has the same two tests among its own rows.
const ToyRules kToyRulesD1 = {kD1, false};
const ToyRules kToyRulesD2 = {kD2, false};
const ToyRules kToyRulesD4 = {kD4, false};

} // namespace breed
