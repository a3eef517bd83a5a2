// Discipline: what the discipline toy (or a state that punishes) does to a pet. The
// behaviour it was caught at loses strength; the pet is ashamed, angry or afraid; other pets
// hear of it; too much discipline in a short time upsets it, and discipline by the user
// adds to its neglect, up to the point where it would run away.

#include "pet/PetSprite.h"

#include "orbo/StageQueries.h"
#include "pet/PetChance.h"
#include "pet/PetShellState.h"
#include "pet/PetTrace.h"
#include "playpen/CursorSprite.h"

#include <algorithm>

namespace {

int32_t ShellFrame() {
    return g_ShlGlobals ? g_ShlGlobals->frameCount : 0;
}

} // namespace

void PetSprite::HandleDisciplined(OrboSprite* thing, OrboSprite* discipliner) {
    // 1. The behaviour the pet was caught at.
    PetPlanType& plan = goals[0].plan;
    const GeneralBehaviorName behavior =
        plan.a4 >= 0 && plan.a4 < KiboInfo::kBehaviors ? plan.a4 : -1;
    const bool naughty = IsNaughtyBehavior(behavior);
    LearnGeneralBehavior(behavior, false, false);
    plan.a4 = -1;

    // 2.
    drives[kDriveFearfulness].Increment(3);
    drives[kDriveCatnip].Decrement(20);
    drives[kDriveUrge].Decrement(50);

    // 3, 4. How the pet takes it.
    if (naughty) {
        if (AmIACat())
            return; // a cat is not sorry
        AddEmotion(kEmotionShame, 100, plan.target, plan.second);
    } else if (PercentChance(MapBiorhythmToRange(kDriveSeriousness, 10, 70)) || AmINeverAfraid()) {
        AddEmotion(kEmotionAnger, 100, thing, discipliner == this ? g_CursorSprite : discipliner);
    } else {
        const int strength =
            PercentChance(25) ? 97 : MapBiorhythmToRange(kDriveFearfulness, 95, 100);
        AddEmotion(kEmotionFear, strength, thing, discipliner);
        OrboSprite* held = GetWhatThisSpriteIsHolding1(this);
        if (!held && plan.target.Get() != this)
            held = plan.target;
        AddEmotion(kEmotionFear, 99, held, plan.second);
    }

    // 5.
    PushEventToAllKibo(kEventPetDisciplined, this, discipliner, nullptr);

    // 6. The history, newest first.
    const int32_t now = ShellFrame();
    std::copy_backward(disciplineFrames, disciplineFrames + kDisciplineHistory - 1,
                       disciplineFrames + kDisciplineHistory);
    disciplineFrames[0] = now;
    auto recent = [now](int32_t frame) {
        return frame != -1 && now - frame < kOverDisciplineFrames;
    };
    if (recent(disciplineFrames[4]))
        PushEvent(kEventOverDisciplined, this, discipliner, -1);

    // 7. Discipline by the user adds to neglect, unless heavy discipline is less than a day old.
    if (discipliner && discipliner == g_CursorSprite &&
        petshell::WholeDaysSince(kiboInfo.lastRepeatedDiscipline) >= 1) {
        drives[kDriveNeglect].Increment(kiboInfo.NeglectIncrementFromDiscipline);
        const int neglect = drives[kDriveNeglect].GetVal();
        PetTrace("Neglect level: %d", neglect);
        if (neglect >= kiboInfo.ShowNeglectThreshold)
            kiboInfo.lastAttentionAfterNeglect = 0;
        if (neglect >= kiboInfo.RunawayThreshold)
            kiboInfo.ranAway = 1;
    }

    // 8. A burst: ten within thirty seconds.
    if (recent(disciplineFrames[kDisciplineHistory - 1])) {
        std::fill(std::begin(disciplineFrames), std::end(disciplineFrames), -1);
        ++disciplineBursts;
        if (disciplineBursts >= 3)
            kiboInfo.lastRepeatedDiscipline = petshell::CalendarNow();
    }
}
