#pragma once
// The two species bases of a breed's action table: for each breed action (UAction 494 to
// 596) the script action of the species' master scripts that plays it, -1 for none. The
// breed modules start from these and change a few entries, and the headless world's test
// breed uses them as they stand; the species' own scripts need them to voice a pet at all,
// since every pet sound is a breed action (the adult and young vocal overlays, the cat's
// hiss, yowl, spit and frightened mew).

#include "pet/PetTypes.h"

#include <array>
#include <cstdint>

namespace BreedBaseTables {

constexpr UAction kFirst = 494;
constexpr UAction kLast = 596;
constexpr size_t kSize = kLast - kFirst + 1;
using Table = std::array<int32_t, kSize>;

// The young and adult pet sounds, then the signature (596: the dog's 1359, the cat's 1410).
inline constexpr Table kDog = {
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

inline constexpr Table kCat = {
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

// The bases' entry for action; -1 outside 494 to 596.
int32_t DogBase(UAction action);
int32_t CatBase(UAction action);

} // namespace BreedBaseTables
