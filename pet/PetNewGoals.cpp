// What a pet does of its own accord when it has nothing to do: screen-saver props, neglect,
// its breed's wishes, its favourite toy, a look around, leaving, affection, comforting a
// parent, coughing up fur, then either a toy to play with or some other pastime.

#include "pet/PetSprite.h"

#include "orbo/StageQueries.h"
#include "pet/PetShellState.h"
#include "platform/Chance.h"

namespace {

int Roll() {
    return XRand() % 100;
}

// Whether s is a pet other than the pet itself: a goal on the pet itself needs nobody else.
bool AnotherPet(const OrboSprite* s, const PetSprite* self) {
    return s && s != self && IsThisAPet(s);
}

} // namespace

void PetSprite::GenerateNewGoal() {
    const bool saver = petshell::InScreenSaver();
    const bool adoption = petshell::InAdoptionMode();
    OrboSprite* cursor = GetPenSprite(PenRole::Cursor);
    OrboSprite* desktop = GetPenSprite(PenRole::Desktop);
    OrboSprite* shelf = GetPenSprite(PenRole::Shelf);

    // 1. A screen-saver pet fetches a prop when there is no toy about.
    if (saver) {
        if (!MyGet1OrboByAdj(desktop, kAdjType, 0, kTypeToy, -1))
            AddGoal(kGoalSSBringProp, 99, this, this, 1, -1, -1);
        else if (Roll() < 30)
            AddGoal(kGoalSSBringProp, 99, this, this, 0, -1, -1);
    }
    // 2. Neglect shows.
    const int neglect = drives[kDriveNeglect].GetVal();
    const bool neglected = neglect >= kiboInfo.ShowNeglectThreshold &&
                           petshell::WholeDaysSince(kiboInfo.lastAttention) >= 1;
    if (!adoption && !saver && neglected)
        AddGoal(kGoalActNeglected, 99, this, this, -1, -1, -1);
    // 3.
    AddBreedSpecificGoal();
    // 4. The favourite toy brought to the user.
    const SpriteRef favourite = GetFavoriteToy();
    if (favourite && !IsSpriteInStrongContainer1(favourite) && !saver && IFeelOKAbout(cursor) &&
        Roll() < 50)
        AddGoal(kGoalBringSpriteToSprite, 75, favourite, cursor, 1, -1, -1);
    // 5. Nothing much to do: a look around.
    if (goals[0].name == kGoalNone || goals[0].priority < 50)
        AddGoal(kGoalLookAroundAtToys, 75, this, this, -1, -1, -1);
    // 6. Leaving, now and then, and more often when neglected.
    if (!saver && !adoption) {
        if (Roll() < 1)
            AddGoal(kGoalEnterPetDoor, 98, this, this, -1, -1, -1);
        else if (neglected && Roll() < neglect / 3)
            AddGoal(kGoalEnterPetDoor, 98, this, this, -1, -1, -1);
    }
    // 7.
    if (Roll() < 10 && IFeelOKAbout(cursor) && !saver)
        AddGoal(kGoalAffection, 75, this, this, -1, -1, -1);
    // 8. A young pet far from its parent seeks comfort.
    if (OrboSprite* other = GetOtherPetSprite(this, kTypeNone)) {
        const int chance = MapBiorhythmToRange(kDriveFearfulness, 10, 50);
        if (Roll() < chance && AmIAChildToYou(other) && GetDistanceToSprite1(other) > 3 * bodyWidth)
            AddGoal(kGoalComfortPet, 98, other, other, 0, -1, -1);
    }
    // 9. A cat's fur.
    if (AmIACat()) {
        const bool cough = furclumpPending && (Roll() < 1 || (frameCounter < 420 && Roll() < 5));
        if (cough || drives[kDriveUrge].GetVal() > 75)
            AddGoal(kGoalFurclump, 99, this, this, -1, -1, -1);
    }
    // 10.
    OrboSprite* hole = GetHoleToDigUp();
    const int independence = MapBiorhythmToRange(kDriveIndependence, 0, 100);
    const bool a = Roll() < independence;
    const int liveliness = MapBiorhythmToRange(kDriveLiveliness, 0, 100);
    const bool b = Roll() < liveliness;
    const bool dog = AmIADog();
    const bool cat = AmIACat();

    if (Roll() < 50) {
        // 11. A toy to play with.
        OrboSprite* toys[stagequery::kMaxToys] = {};
        int count = GetAllToys(desktop, toys, stagequery::kMaxToys, true);
        if ((count == 0 || Roll() < 50) && !adoption)
            count = GetAllToys(shelf, toys, stagequery::kMaxToys, true);
        // Meeting the toys again may make them familiar, up to the first that is strange.
        for (int i = 0; i < count; ++i) {
            const AttitudeType* attitude = GetAttitudeTowardsSprite(toys[i], false);
            if (attitude && attitude->familiarity == 0)
                break;
        }
        if (count == 0 || saver)
            return;
        SpriteRef toy = favourite;
        if (!toy || Roll() < 20 || IsSpriteInContainer1(toy))
            toy = toys[XRand() % count];
        if (!toy || !IFeelOKAbout(toy))
            return;
        if (Roll() < 80) {
            // Mostly the pet only notices it, and its reaction to the event decides.
            PushEvent(kEventNotice, toy, cursor, -1);
            return;
        }
        const int t = XRand() % 101;
        if (dog) {
            if (t < 30 && !adoption)
                AddGoal(kGoalBurySprite, 75, toy, toy, -1, -1, -1);
            else if (t < 60)
                AddGoal(kGoalChewOnSprite, 75, toy, cursor, -1, -1, -1);
            else
                AddGoal(kGoalPlayFetch, 75, toy, cursor, -1, -1, -1);
        } else {
            if (t < 30)
                AddGoal(kGoalPlayWithSprite, 75, toy, cursor, -1, -1, -1);
            else if (t < 60)
                AddGoal(kGoalChewOnSprite, 75, toy, cursor, -1, -1, -1);
            else
                AddGoal(kGoalStalkAttackSprite, 75, toy, cursor, -1, -1, -1);
        }
        return;
    }

    // 12. Some other pastime; the first that applies.
    const int naughtiness = MapBiorhythmToRange(kDrive10, 5, 30);
    if (Roll() < naughtiness && !AnotherPet(goals[0].target, this) &&
        !AnotherPet(goals[0].second, this)) {
        AddGoal(kGoalNaughty, 98, this, this, -1, -1, -1);
    } else if (dog && drives[kDriveUrge].GetVal() > 75 && !saver) {
        OrboSprite* big = MyGet1OrboByAdj(desktop, kAdjSize, 0, 100, -1);
        if (big) {
            if (big->GetAdjValue(kAdjKind) == 11)
                big = shelf; // a hole: the shelf instead
            AddGoal(kGoalMountSprite, 99, big, this, -1, -1, -1);
        }
    } else if (hole && Roll() < 30 && dog && !adoption) {
        AddGoal(kGoalDigUpSprite, 75, hole, hole, -1, -1, -1);
    } else if (Roll() < 10) {
        AddGoal(kGoalMarkTerritory, 25, cursor, cursor, -1, -1, -1);
    } else if (b && Roll() < 30 && cat) {
        AddGoal(kGoalClimbWall, 75, this, this, 0, -1, -1);
    } else if (a && Roll() < (b ? 10 : 30) && cat && !saver && !adoption) {
        AddGoal(kGoalSitOnSprite, 75, shelf, this, -1, -1, -1);
    } else if (Roll() < 10 && IFeelOKAbout(cursor) && !saver) {
        const int style = Roll() < (cat ? 50 : 80) ? 1 : 25;
        AddGoal(kGoalFollowSprite, 75, cursor, this, bodyWidth, style, 0);
    } else {
        AddGoal(kGoalIdle, 75, this, this, -1, -1, -1);
    }
}
