#include "pet/BreedBaseTables.h"

namespace BreedBaseTables {
namespace {

// 596, the breed's signature action, is the dog's 1359 and the cat's 1410.
constexpr std::array<int32_t, kSize> kDog = {
    432, 433,  434,  435,  436,  589, 442, 443, 446, 447, // 494-503
    449, 450,  909,  910,  451,  452, 454, 455, 456, 462, // 504-513
    458, 459,  466,  467,  461,  469, 790, 792, 793, 794, // 514-523
    795, 1367, 801,  802,  805,  806, 808, 809, 911, 912, // 524-533
    811, 812,  814,  816,  817,  823, 819, 820, 827, 828, // 534-543
    822, 830,  437,  438,  439,  440, 441, 550, 444, 445, // 544-553
    771, 773,  772,  774,  448,  453, 457, 460, 463, 464, // 554-563
    465, 1357, 468,  796,  797,  798, 799, 800, 840, 803, // 564-573
    804, 1368, 1369, 1370, 1371, 807, 813, 818, 821, 824, // 574-583
    825, 826,  1358, 829,  -1,   -1,  -1,  -1,  -1,  -1,  // 584-593
    -1,  -1,   1359,                                      // 594-596
};

constexpr std::array<int32_t, kSize> kCat = [] {
    std::array<int32_t, kSize> table{};
    const int32_t first[] = {
        1013, 1020, 1005, 1013, 1036, 1026, 1044, 1015, 1020, 1020, // 494-503
        1022, 1024, 1026, 1026, 1044, 1031, 1032, 1042, 1038, 1035, // 504-513
        1039, 1040, 1020, 1043, 1041, 1027, 1013, 1020, 1047, 1013, // 514-523
        1055, 1026, 1063, 1050, 1020, 1020, 1022, 1024, 1026, 1026, // 524-533
        1063, 1052, 1032, 1061, 1057, 1054, 1058, 1059, 1020, 1062, // 534-543
        1060, 1027,                                                 // 544-545
    };
    const int32_t last[] = {1012, 1017, 1037, 1045, 1012, 1017, 1037, 1064, 1410}; // 588-596
    size_t i = 0;
    for (int32_t action : first)
        table[i++] = action;
    for (; i < 588 - kFirst; ++i) // 546-587: none
        table[i] = -1;
    for (int32_t action : last)
        table[i++] = action;
    return table;
}();

int32_t Entry(const std::array<int32_t, kSize>& table, UAction action) {
    return action >= kFirst && action <= kLast ? table[static_cast<size_t>(action - kFirst)] : -1;
}

} // namespace

int32_t DogBase(UAction action) {
    return Entry(kDog, action);
}

int32_t CatBase(UAction action) {
    return Entry(kCat, action);
}

} // namespace BreedBaseTables
