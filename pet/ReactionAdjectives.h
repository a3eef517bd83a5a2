#pragma once
// The adjectives and toy kinds by which a pet tells what a sprite is, as the event reactions
// and petting read them.

#include "orbo/OrboSprite.h"

namespace reaction {

constexpr EAdj kKind = kAdjKind;
constexpr auto kMaterial = static_cast<EAdj>(5);
constexpr auto kSoftness = static_cast<EAdj>(6);
constexpr auto kSmell = static_cast<EAdj>(8);
constexpr auto kEdible = static_cast<EAdj>(9);
constexpr auto kMedicine = static_cast<EAdj>(13);
constexpr auto kDiscipline = static_cast<EAdj>(15);
constexpr auto kChewable = static_cast<EAdj>(16);
constexpr auto kPlush = static_cast<EAdj>(19);
constexpr auto kBall = static_cast<EAdj>(21);
constexpr auto kBounce = static_cast<EAdj>(22);
constexpr auto kSwattable = static_cast<EAdj>(23);
constexpr auto kPaint = static_cast<EAdj>(25);
constexpr auto kFlying = static_cast<EAdj>(28);
constexpr auto kRideable = static_cast<EAdj>(29);

// Toy kinds (adjective 1).
constexpr int32_t kBasket = 1;
constexpr int32_t kBowl = 3;
constexpr int32_t kBrush = 4;
constexpr int32_t kWand = 6;
constexpr int32_t kBottle = 12;
constexpr int32_t kScratchingPost = 16;
constexpr int32_t kTugToy = 23;

} // namespace reaction
