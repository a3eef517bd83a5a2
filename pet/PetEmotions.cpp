// Emotions: up to thirty short-lived feelings about one or two sprites, each fading by a
// point every fourteen frames; strong ones make the pet drop what it does with those sprites
// and react. Also whether the pet is at ease with a sprite, and the emotion watch window.

#include "pet/PetSprite.h"

#include "orbo/StageQueries.h"
#include "pet/DebugWindows.h"
#include "pet/PetShellState.h"
#include "pet/PetTrace.h"
#include "platform/Chance.h"

#include <algorithm>

namespace {

// Keeps a packed list of feelings, used records first, and turns the strong ones into goals.
// AddEmotion merges or appends a record; UpdateEmotions counts down between passes, hands each
// record that has a handler to it, and deletes those that have run down to zero. The handlers
// share FirstPass, which clears old goals before a handler adds its own. Several scans stop at the
// first unused record, so a removal from the middle must go through DeleteEmotion, which closes
// the gap. The questions at the end read the list without changing it.
constexpr int kEmotionPeriod = 14; // frames between two passes over the emotions
constexpr int kStrongFeeling = 75; // above this a first pass drops goals about the sprites
constexpr int kUneasyFeeling = 50; // a negative feeling above this spoils the pet's ease
constexpr int kFullStrength = 100;
// The expressions the emotional goal shows.
constexpr int kAngryPose = 378;
constexpr int kJealousPose = 379;
constexpr int kShamePose = 381;

bool Used(const EmotionType& emotion) {
    return emotion.name != kEmotionNone;
}

} // namespace

// ---- the list ---------------------------------------------------------------------------------

void PetSprite::InitEmotions() {
    for (int i = 0; i < kEmotions; ++i)
        ClearEmotion(i);
}

// A default-built record has to count as unused, because the scans take the first unused record as
// the end of the list. Clearing one in the middle would therefore hide those behind it;
// DeleteEmotion is the way to remove one.
void PetSprite::ClearEmotion(int index) {
    if (index >= 0 && index < kEmotions)
        emotions[index] = EmotionType();
}

void PetSprite::CopyEmotion(int from, int to) {
    if (from >= 0 && from < kEmotions && to >= 0 && to < kEmotions)
        emotions[to] = emotions[from];
}

// Both sprites are required, and a name outside the range from kEmotionHappy to kEmotionShame is
// ignored without a trace.
void PetSprite::AddEmotion(EmotionName name, int strength, OrboSprite* sprite,
                           OrboSprite* sprite2) {
    if (!sprite || !sprite2 || name < kEmotionHappy || name > kEmotionShame)
        return;
    for (EmotionType& emotion : emotions) {
        if (!Used(emotion))
            break;
        // The order of the two sprites counts: the same feeling with the sprites swapped is a
        // separate record.
        if (emotion.name == name && emotion.sprite == sprite && emotion.sprite2 == sprite2) {
            // A repeated feeling keeps the stronger value and does not add up: 60 followed by 40
            // stays 60, and 60 followed by 80 becomes 80. The handled mark is left alone, so a
            // renewed feeling does not get a second first pass.
            emotion.strength = std::max(emotion.strength, strength);
            return;
        }
    }
    // Because the list is packed, the first free record is also its end, which keeps the feelings
    // in the order they arrived.
    for (EmotionType& emotion : emotions) {
        if (Used(emotion))
            continue;
        emotion = EmotionType();
        emotion.name = name;
        emotion.strength = strength;
        emotion.sprite = sprite;
        emotion.sprite2 = sprite2;
        PetTrace("## Pet %d adding new emotion %s value %d ##", GetUniqueID(),
                 EmotionNameText(name), strength);
        return;
    }
    PetTrace("## WARNING: Cannot add emotion %s, list is full!!", EmotionNameText(name));
}

void PetSprite::DeleteEmotion(int index) {
    if (index < 0 || index >= kEmotions)
        return;
    PetTrace("## Pet %d deleting emotion %d which was %s ##", GetUniqueID(), index,
             EmotionNameText(emotions[index].name));
    // Each later record moves down one place, lowest first, so none is overwritten before it has
    // been copied. The last place then holds a duplicate or an already empty record and is
    // cleared.
    for (int i = index; i < kEmotions - 1; ++i)
        CopyEmotion(i + 1, i);
    ClearEmotion(kEmotions - 1);
    PrintOutEmotions();
}

void PetSprite::DeleteAllEmotionsWithSprite(OrboSprite* sprite) {
    // The sprite may be gone already: it is only compared, never followed.
    if (!sprite)
        return;
    int purged = 0;
    for (int i = 0; i < kEmotions && Used(emotions[i]);) {
        if (emotions[i].sprite.Names(sprite) || emotions[i].sprite2.Names(sprite)) {
            DeleteEmotion(i);
            ++purged;
            // The scan starts over after a deletion, since the records have shifted. It still
            // ends, because each deletion leaves one used record fewer.
            i = 0;
        } else {
            ++i;
        }
    }
    if (purged > 0)
        PetTrace("%s %d purged %d emotions with newly destroyed sprite", GetSName(), GetUniqueID(),
                 purged);
}

// ---- the clock ---------------------------------------------------------------------------------

void PetSprite::UpdateEmotions() {
    // The countdown drops before the test, so after a reset to 14 the next thirteen calls return
    // and the fourteenth does a pass. A feeling of strength 100 that loses a point per pass thus
    // lasts about 1400 calls.
    if (--emotionCountdown > 0)
        return;
    emotionCountdown = kEmotionPeriod;
    for (int i = 0; i < kEmotions && Used(emotions[i]); ++i) {
        EmotionType* emotion = &emotions[i];
        // Tested before the handler runs, so a feeling that a handler lowers to zero stays in the
        // list until the following pass.
        if (emotion->strength <= 0) {
            // The record moving into this place waits for the next pass.
            DeleteEmotion(i);
            continue;
        }
        switch (emotion->name) {
        case kEmotionHappy:
            EmotionHappy(emotion);
            break;
        case kEmotionSad:
            EmotionSad(emotion);
            break;
        case kEmotionAnger:
            EmotionAnger(emotion);
            break;
        case kEmotionFear:
            EmotionFear(emotion);
            break;
        case kEmotionJealous:
            EmotionJealous(emotion);
            break;
        case kEmotionShame:
            EmotionShame(emotion);
            break;
        default:
            break; // the positive members of the pairs only count in the overall values
        }
    }
    PrintOutEmotions();
}

// ---- handlers ----------------------------------------------------------------------------------

// The first pass over an emotion marks it handled; a strong one drops every goal about its
// sprites. Answers whether this was the first pass.
static bool FirstPass(PetSprite& pet, EmotionType* emotion) {
    if (emotion->handled != 0)
        return false;
    emotion->handled = 1;
    // Strictly above: a first pass at 75 leaves the goals alone, one at 76 drops them. The
    // handlers call this before they add a goal about the same sprite, otherwise the new goal
    // would be dropped along with the old ones.
    if (emotion->strength > kStrongFeeling) {
        OrboSprite* first = emotion->sprite;
        OrboSprite* second = emotion->sprite2;
        pet.DeleteAllGoalsWithSprite(first, false);
        pet.DeleteAllGoalsWithSprite(second, false);
    }
    return true;
}

void PetSprite::EmotionHappy(EmotionType* emotion) {
    FirstPass(*this, emotion);
    --emotion->strength;
}

void PetSprite::EmotionSad(EmotionType* emotion) {
    FirstPass(*this, emotion);
    --emotion->strength;
}

void PetSprite::EmotionAnger(EmotionType* emotion) {
    FirstPass(*this, emotion);
    OrboSprite* sprite = emotion->sprite;
    // From strength 100 the test holds for eleven passes, 100 down to 90, so the lookup of a
    // running emotional goal about this sprite keeps the reaction from being queued again on each
    // of them.
    if (sprite && emotion->strength >= 90 && !GetCurrentGoalOf(kGoalEmotional, sprite, nullptr, 0))
        AddGoal(kGoalEmotional, 98, sprite, emotion->sprite2, kAngryPose, 1, -1);
    --emotion->strength;
}

void PetSprite::EmotionFear(EmotionType* emotion) {
    // A mild fear only fades on its first pass. At 75 or below the later passes come to the same
    // result, since the flight below needs more than 75.
    if (FirstPass(*this, emotion) && emotion->strength <= kStrongFeeling) {
        --emotion->strength;
        return;
    }
    OrboSprite* sprite = emotion->sprite;
    if (emotion->strength > kStrongFeeling) {
        // A neglected pet that is frightened leaves.
        if (!petshell::InAdoptionMode() && !petshell::InScreenSaver() &&
            drives[kDriveNeglect].GetVal() >= kiboInfo.ShowNeglectThreshold &&
            petshell::WholeDaysSince(kiboInfo.lastAttentionAfterNeglect) >= 1) {
            // All the conditions must hold: neither adoption mode nor screen saver, neglect at or
            // above the pet's own threshold, and at least one whole day since the last attention.
            // Leaving takes the place of running away, and this path returns without lowering the
            // strength.
            AddGoal(kGoalEnterPetDoor, 99, this, this, -1, -1, -1);
            return;
        }
        if (sprite && !GetCurrentGoalOf(kGoalRunAwayFromSprite, sprite, nullptr, 0)) {
            // Only full strength counts as terror, which raises the priority from 98 to 99 and
            // passes 1 instead of 0 to the goal. After one point of fading the same fear is an
            // ordinary one.
            const bool terror = emotion->strength == kFullStrength;
            AddGoal(kGoalRunAwayFromSprite, terror ? 99 : 98, sprite, emotion->sprite2,
                    terror ? 1 : 0, -1, -1);
        }
    }
    --emotion->strength;
}

void PetSprite::EmotionJealous(EmotionType* emotion) {
    FirstPass(*this, emotion);
    OrboSprite* sprite = emotion->sprite;
    // Only full strength provokes a reaction, and the decrement below ends that after one pass
    // unless AddEmotion raises the feeling to 100 again.
    if (sprite && emotion->strength == kFullStrength &&
        !GetCurrentGoalOf(kGoalEmotional, sprite, nullptr, 0)) {
        const AttitudeType* attitude = GetAttitudeTowardsSprite(sprite, true);
        // Any liking other than 0 gives the jealous pose. A sprite with no attitude record, or
        // with a liking of 0, gets the angry one.
        const int pose = attitude && attitude->like != 0 ? kJealousPose : kAngryPose;
        AddGoal(kGoalEmotional, 98, sprite, emotion->sprite2, pose, 1, -1);
    }
    --emotion->strength;
}

void PetSprite::EmotionShame(EmotionType* emotion) {
    FirstPass(*this, emotion);
    OrboSprite* sprite = emotion->sprite;
    // Only dogs show shame; for other pets the feeling just fades and counts in the questions
    // below.
    if (sprite && emotion->strength == kFullStrength && AmIADog() &&
        !GetCurrentGoalOf(kGoalEmotional, sprite, nullptr, 0))
        AddGoal(kGoalEmotional, 98, sprite, emotion->sprite2, kShamePose, 1, -1);
    --emotion->strength;
}

// ---- questions ---------------------------------------------------------------------------------

int PetSprite::GetEmotionValueTowardsSprite(EmotionName name, OrboSprite* sprite) {
    if (!sprite)
        return 0;
    // Only the first sprite of a record is compared, so a sprite that appears just as the second
    // one gives 0. Where several records match, the earliest in the list answers.
    for (const EmotionType& emotion : emotions)
        if (Used(emotion) && emotion.name == name && emotion.sprite == sprite)
            return emotion.strength;
    return 0;
}

// Weighs a feeling against its opposite on a scale from 0 to 100, where 50 is neutral, summed over
// the whole list whatever the sprites.
int PetSprite::GetOverallEmotionValue(EmotionName name) {
    if (name < kEmotionHappy || name > kEmotionShame)
        return 0;
    // The names come in pairs, an odd positive one followed by its even opposite, and this finds
    // the positive one of the pair. The enum must keep that numbering.
    const int positive = name % 2 == 1 ? name : name - 1;
    int balance = 50;
    for (const EmotionType& emotion : emotions) {
        if (emotion.name == positive)
            balance += emotion.strength;
        else if (emotion.name == positive + 1)
            balance -= emotion.strength;
    }
    balance = std::clamp(balance, 0, 100);
    // With one positive feeling of 30 and one opposite of 60 the balance is 50 + 30 - 60 = 20. The
    // positive name then answers 20 and the opposite name 80.
    return name == positive ? balance : 100 - balance;
}

// No sprite at all counts as being at ease. A strong negative feeling is checked first and
// overrides everything else, even for another pet.
vlbool PetSprite::IFeelOKAbout(OrboSprite* sprite) {
    if (!sprite)
        return true;
    for (EmotionName negative :
         {kEmotionSad, kEmotionAnger, kEmotionFear, kEmotionJealous, kEmotionShame})
        if (GetEmotionValueTowardsSprite(negative, sprite) > kUneasyFeeling)
            return false;
    if (IsThisAPet(sprite))
        return true;
    const AttitudeType* attitude = GetAttitudeTowardsSprite(sprite, true);
    // A sprite without an attitude record is treated as neutral, which passes the next test.
    const int like = attitude ? attitude->like : 50;
    if (like >= 50)
        return true;
    // Below 50 the liking becomes the chance of being at ease: a liking of 20 needs a remainder of
    // 80 or more, about one call in five, and a liking of 0 can't pass. The answer may thus differ
    // from call to call.
    return XRand() % 100 >= 100 - like;
}

// ---- the watch window --------------------------------------------------------------------------

void PetSprite::PrintOutEmotions() {
    WatchWindow* window = watchWindows[1].get();
    if (!window)
        return;
    window->SetLine(0, "%s: %d", GetSName(), GetUniqueID());
    // The window keeps the first records that fit; the rest are not shown.
    for (int i = 0; i < kEmotions && i + 1 < WatchWindow::kLines; ++i) {
        const EmotionType& emotion = emotions[i];
        if (Used(emotion))
            window->SetLine(i + 1, "%d: %s of %d of %s from %s", i, EmotionNameText(emotion.name),
                            emotion.strength, emotion.sprite.Name(), emotion.sprite2.Name());
        else
            window->SetLine(i + 1, "%s", "");
    }
}
