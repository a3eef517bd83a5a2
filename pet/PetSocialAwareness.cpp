// What the pet notices around it: other pets, the object in the user's hand, the mice and
// the toys, each reported as an event once per notice interval, with a short look at a
// newcomer before the head goes back to what it watched; and forgetting a sprite that is
// destroyed.

#include "pet/PetSprite.h"

#include "engine/CShlGlobals.h"
#include "engine/XMath.h"
#include "orbo/StageQueries.h"
#include "playpen/PenSprites.h"

namespace {

constexpr int kHandFramesCycle = 42; // the last frame of each cycle scans the toys
constexpr int kHeadTrackRate = 2500;
constexpr int kCatMouseReach = 300;
constexpr int kDogMouseReach = 100;

XTRect<int> Grown(const XTRect<int>& r, int by) {
    return XTRect<int>(r.left - by, r.top - by, r.right + by, r.bottom + by);
}

int32_t ShellFrame() {
    return g_ShlGlobals ? g_ShlGlobals->frameCount : 0;
}

} // namespace

void PetSprite::InitSocialAwareness() {
    noticeRange = 300;
    diversionRange = 150;
    baseNoticeInterval = 70;
    noticeInterval = baseNoticeInterval;
    for (NoticedSprite& entry : noticed)
        entry = NoticedSprite();
    ClearDiversion();
    lookBackSprite = nullptr;
}

void PetSprite::ClearDiversion() {
    diversionTarget = nullptr;
    diversionDuration = 0;
}

void PetSprite::StartDiversion(OrboSprite* target) {
    diversionTarget = target;
    diversionDuration = rand2(10, 30);
    lookBackSprite = dynamic_cast<OrboSprite*>(GetTargetHeadSprite());
    SetHeadTracking(true, target, 0, kHeadTrackRate, false);
    noticeInterval = baseNoticeInterval + rand2(-1, 4);
}

void PetSprite::StopAnySocialDiversion() {
    socialDiversionAllowed = false;
    OrboSprite* target = diversionTarget.Get();
    if (!target)
        return;
    ClearDiversion();
    // While diverted the head follows the newcomer; a sprite of its own choosing stays.
    if (XSprite* head = GetTargetHeadSprite(); head && head != target)
        return;
    if (OrboSprite* back = lookBackSprite.Get())
        SetHeadTracking(true, back, 0, kHeadTrackRate, false);
    else
        LookForward();
}

void PetSprite::ResumeSocialDiversion() {
    socialDiversionAllowed = true;
}

int32_t PetSprite::GetFrameLastNoticed(int16_t id) {
    for (const NoticedSprite& entry : noticed) {
        if (entry.uniqueID == 0)
            break;
        if (entry.uniqueID == id)
            return entry.frame;
    }
    return kNeverNoticed;
}

void PetSprite::SetFrameLastNoticed(int16_t id, int32_t frame) {
    for (NoticedSprite& entry : noticed) {
        if (entry.uniqueID == 0) {
            entry = {id, frame};
            return;
        }
        if (entry.uniqueID == id) {
            entry.frame = frame;
            return;
        }
    }
    // A full table records no more sprites.
}

void PetSprite::NoticeSprite(OrboSprite* sprite, EventName event) {
    PushEvent(event, sprite, GetPenSprite(PenRole::Cursor), -1);
    SetFrameLastNoticed(sprite->GetUniqueID(), ShellFrame());
    if (socialDiversionAllowed && !diversionTarget)
        StartDiversion(sprite);
}

void PetSprite::HandleSocialAwareness() {
    const int32_t now = ShellFrame();
    const XTRect<int> me = GetDrawRect();
    const XTRect<int> petZone = Grown(me, noticeRange);
    const XTRect<int> toyZone = Grown(me, diversionRange);
    const XTRect<int> mouseZone = Grown(petZone, AmIACat() ? kCatMouseReach : kDogMouseReach);
    auto due = [&](const OrboSprite* s) {
        return now - GetFrameLastNoticed(s->GetUniqueID()) > noticeInterval;
    };

    // A look at a newcomer ends when the head turns elsewhere or once it has lasted.
    if (OrboSprite* target = diversionTarget.Get()) {
        if (GetTargetHeadSprite() != target) {
            ClearDiversion();
        } else if (now - GetFrameLastNoticed(target->GetUniqueID()) > diversionDuration) {
            ClearDiversion();
            SetHeadTracking(true, lookBackSprite.Get(), 0, kHeadTrackRate, false);
        }
    }

    // Other pets out on the desktop. Pets passing the pet door are left alone.
    OrboSprite* pets[4];
    const int petCount = GetAllPets(nullptr, pets, 4);
    int others = 0;
    for (int i = 0; i < petCount && others < 2; ++i) {
        auto* other = dynamic_cast<PetSprite*>(pets[i]);
        if (!other || other == this)
            continue;
        ++others;
        if (!IsPenSprite(other->GetParent(), PenRole::Desktop))
            continue;
        const XTRect<int> rect = other->GetDrawRect();
        if (!stagerect::Overlap(rect, petZone))
            continue;
        const int otherState = other->GetCurState();
        if (GetCurState() == kStatePreExitPetDoor || otherState == kStatePreExitPetDoor ||
            otherState == kStateExitPetDoor || !due(other))
            continue;
        PushEvent(kEventCameNear, other, other, -1);
        SetFrameLastNoticed(other->GetUniqueID(), now);
        if (socialDiversionAllowed && stagerect::Overlap(rect, toyZone) && !diversionTarget)
            StartDiversion(other);
    }

    // The object in the user's hand and the mice on most frames; the toys on the others.
    OrboSprite* candidates[stagequery::kMaxToys] = {};
    int count = 0;
    EventName event;
    if (frameCounter % kHandFramesCycle != 0 && !justDropped) {
        event = kEventHandNear;
        if (OrboSprite* held = Get1OrboByGrabbing(); held && held != this)
            candidates[count++] = held;
        OrboSprite* mice[2];
        const int mouseCount = std::min(GetAllMiceOnStage(nullptr, mice, 2), 2);
        for (int i = 0; i < mouseCount; ++i)
            candidates[count++] = mice[i];
    } else {
        event = GetCurState() == kStateDropped ? kEventNotice : kEventCameNear;
        count = GetAllToys(g_DesktopSprite, candidates, stagequery::kMaxToys, false);
    }
    for (int i = 0; i < count; ++i) {
        OrboSprite* candidate = candidates[i];
        if (!candidate || IsSpriteInShelf1(candidate) || IsSpriteInStrongContainer1(candidate))
            continue;
        const XTRect<int>& zone = IsThisAMse(candidate) ? mouseZone : toyZone;
        if (!stagerect::Contains(zone, GetSpriteLocation1(candidate)))
            continue;
        if (event == kEventHandNear || event == kEventNotice || due(candidate))
            NoticeSprite(candidate, event);
    }
}

void PetSprite::HandlePetNearby(OrboSprite* pet) {
    const AttitudeType* attitude = GetAttitudeTowardsSprite(pet, false);
    if (!attitude)
        return;
    const int relationship = attitude->relationship;
    if (relationship >= kRelationshipNeutral && relationship <= kRelationshipChild)
        AddPetRelationshipGoal(pet, nullptr, static_cast<RelationshipName>(relationship),
                               kEventCameNear, 0);
}

void PetSprite::HandleSpriteDestroyed(OrboSprite* sprite, int16_t id) {
    // Pets keep what they felt about another pet; a toy is forgotten.
    CShlGlobals::DeleteAttitudeTowardsUniqueID(id, false, kiboInfo);
    if (!sprite)
        return;
    DeleteAllGoalsWithSprite(sprite, true);
    DeleteAllEmotionsWithSprite(sprite);
    // A sprite held (a toy, or the partner of a pair) is let go of at once: nothing may draw
    // or move it any more.
    if (GetControlSprite() == sprite) {
        EndControlSprite();
        heldBall = -1;
    }
    if (lookBackSprite.Get() == sprite) {
        lookBackSprite = nullptr;
        StopAnySocialDiversion();
    }
    if (diversionTarget.Get() == sprite)
        StopAnySocialDiversion();
    if (GetTargetHeadSprite() == sprite)
        LookForward();
    if (lastCatnip.Get() == sprite)
        lastCatnip = nullptr;
}
