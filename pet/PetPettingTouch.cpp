// What the stroking hand shows and leaves: the hand cursor's stroking animations, and the
// ruffled fur of the last three stroked spheres, which settles again.

#include "pet/PetSprite.h"

#include "creature/XGloobs.h"
#include "engine/XCursor.h"
#include "pet/PetTrace.h"
#include "playpen/CursorSprite.h"

#include <algorithm>

namespace {

constexpr UBall kNoBall = 0;
constexpr UBall kFirstFaceBall = 10;
constexpr UBall kLastFaceBall = 14;
constexpr UBall kBodyBallCount = 29;

// The hand's stroking animations (cursor sequences).
constexpr int kStrokeSoftly = 14;
constexpr int kStrokeShort = 10;
constexpr int kStrokeLong = 11;
constexpr int kPatDown = 4;
constexpr int kPatUp = 5;

int HandAnimation(PettingRegion region, PettingMode mode) {
    const bool light = mode == 2;
    switch (region) {
    case 2:
        return light ? kStrokeSoftly : kStrokeShort;
    case 3:
    case 4:
        return light ? kStrokeLong : kStrokeShort;
    case 6:
        return kStrokeShort;
    default:
        return kStrokeLong;
    }
}

} // namespace

void PetSprite::UpdatePettingCursor() {
    XCursor* hand = XCursor::theirCursor;
    if ((hand && !hand->IsCursorStackEmpty()) || IsUserHoldingBrush())
        return;
    const PettingRegion region = WhichRegionBeingPet();
    pettingCursorRegion = region;
    if (region == 0 && !pettingCursorToggle)
        return;
    // Every second frame.
    pettingCursorToggle = !pettingCursorToggle;
    if (pettingCursorToggle)
        return;
    if (region != 0) {
        const int sequence = HandAnimation(region, pettingModes[0]);
        PetTraceAbout(this, "hand strokes region %d with cursor sequence %d", region, sequence);
        if (g_CursorSprite)
            g_CursorSprite->PlayCursorAnimation(sequence);
        return;
    }
    PetTraceAbout(this, "hand lifts with cursor sequences %d and %d", kPatDown, kPatUp);
    if (hand) {
        hand->PushStoredAction(kPatDown, 1);
        hand->PushStoredAction(kPatUp, 1);
    }
}

void PetSprite::UpdatePettingFuzz() {
    const int ball = WhichBallBeingPet();
    bool face = false;
    for (UBall u = kFirstFaceBall; u <= kLastFaceBall; ++u)
        face = face || ball == MapFromUBall(u);
    if (ball != strokedBalls[0] && !face) {
        for (int i = kStrokedBalls - 1; i > 0; --i) {
            strokedBalls[i] = strokedBalls[i - 1];
            strokedFuzz[i] = strokedFuzz[i - 1];
        }
        strokedBalls[0] = ball;
        strokedFuzz[0] = 0;
    }
    // The fur under the hand stands up to its most and shivers there; the rest settles.
    strokedFuzz[0] =
        strokedFuzz[0] + 1 > kMaxPettingFuzz ? kMaxPettingFuzz - 1 : strokedFuzz[0] + 1;
    for (int i = 1; i < kStrokedBalls; ++i)
        strokedFuzz[i] = std::max(strokedFuzz[i] - 1, 0);
    DefuzzPet();
    XGloobs* gloobs = GetGloobs();
    Cordix* model = gloobs ? gloobs->GetMainCordix() : nullptr;
    if (!model)
        return;
    const int none = MapFromUBall(kNoBall);
    // Oldest first, so the newest wins where a sphere is in the history twice.
    for (int i = kStrokedBalls - 1; i >= 0; --i) {
        const int stroked = strokedBalls[i];
        if (stroked != none && stroked >= 0 && stroked < CordixLimits::kMaxBalls)
            model->Growth().pettingFuzz[stroked] = strokedFuzz[i];
    }
}

void PetSprite::DefuzzPet() {
    XGloobs* gloobs = GetGloobs();
    Cordix* model = gloobs ? gloobs->GetMainCordix() : nullptr;
    if (!model)
        return;
    const int count = std::clamp(MapFromUBall(kBodyBallCount), 0, CordixLimits::kMaxBalls);
    std::fill(model->Growth().pettingFuzz, model->Growth().pettingFuzz + count, 0);
}
