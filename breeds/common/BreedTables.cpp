#include "breeds/common/BreedTables.h"

namespace breed {

// Actions 494 to 596: the young and adult pet sounds, then the signature.
const BreedActionTable kDogBaseActions = {
    432, 433,  434,  435,  436,  589, 442, 443, 446, 447, // 494
    449, 450,  909,  910,  451,  452, 454, 455, 456, 462, // 504
    458, 459,  466,  467,  461,  469, 790, 792, 793, 794, // 514
    795, 1367, 801,  802,  805,  806, 808, 809, 911, 912, // 524
    811, 812,  814,  816,  817,  823, 819, 820, 827, 828, // 534
    822, 830,  437,  438,  439,  440, 441, 550, 444, 445, // 544
    771, 773,  772,  774,  448,  453, 457, 460, 463, 464, // 554
    465, 1357, 468,  796,  797,  798, 799, 800, 840, 803, // 564
    804, 1368, 1369, 1370, 1371, 807, 813, 818, 821, 824, // 574
    825, 826,  1358, 829,  -1,   -1,  -1,  -1,  -1,  -1,  // 584
    -1,  -1,   1359,                                      // 594
};

const BreedActionTable kCatBaseActions = {
    1013, 1020, 1005, 1013, 1036, 1026, 1044, 1015, 1020, 1020, // 494
    1022, 1024, 1026, 1026, 1044, 1031, 1032, 1042, 1038, 1035, // 504
    1039, 1040, 1020, 1043, 1041, 1027, 1013, 1020, 1047, 1013, // 514
    1055, 1026, 1063, 1050, 1020, 1020, 1022, 1024, 1026, 1026, // 524
    1063, 1052, 1032, 1061, 1057, 1054, 1058, 1059, 1020, 1062, // 534
    1060, 1027, -1,   -1,   -1,   -1,   -1,   -1,   -1,   -1,   // 544
    -1,   -1,   -1,   -1,   -1,   -1,   -1,   -1,   -1,   -1,   // 554
    -1,   -1,   -1,   -1,   -1,   -1,   -1,   -1,   -1,   -1,   // 564
    -1,   -1,   -1,   -1,   -1,   -1,   -1,   -1,   -1,   -1,   // 574
    -1,   -1,   -1,   -1,   1012, 1017, 1037, 1045, 1012, 1017, // 584
    1037, 1064, 1410,                                           // 594
};

namespace {

constexpr ToyRule kTrained[] = {
    {{Above(21, 74), Above(22, 0)}, 0, 90, 100},
    {{AtLeast(28, 50)}, 0, 90, 100},
};

constexpr ToyRule kC2[] = {
    {{Kind(16)}, 0, 90, 100},      {{Material(2), Above(21, 74), Above(22, 0)}, 0, 90, 100},
    {{Kind(6)}, 0, 90, 100},       {{Material(6)}, 0, 90, 100},
    {{AtLeast(8, 50)}, 0, 80, 90}, {{Kind(1)}, 25, 80, 100},
};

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
const ToyRules kToyRulesD1 = {kD1, false};
const ToyRules kToyRulesD2 = {kD2, false};
const ToyRules kToyRulesD4 = {kD4, false};

} // namespace breed
