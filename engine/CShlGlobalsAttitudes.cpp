// The shell's clean-up of the attitude records in an adopted pet's record.

#include "engine/CShlGlobals.h"

namespace {

// The kinds of sprite (adjective 0) that are pets.
constexpr int32_t kCatKind = 4;
constexpr int32_t kDogKind = 5;

} // namespace

void CShlGlobals::ClearAttitude(int index, KiboInfo& record) {
    if (index < 0 || index >= KiboInfo::kAttitudes)
        return;
    AttitudeType& attitude = record.attitudes[index];
    attitude.uniqueID = -1;
    attitude.kind = -1;
    attitude.like = 0;
    attitude.relationship = -1;
    attitude.freshRelationship = -1;
    attitude.familiarity = 0;
    attitude.time = 0;
}

void CShlGlobals::DeleteAttitudeTowardsUniqueID(short id, vlbool force, KiboInfo& record) {
    for (int i = 0; i < KiboInfo::kAttitudes; ++i) {
        const AttitudeType& attitude = record.attitudes[i];
        if (attitude.uniqueID != id)
            continue;
        if (force || (attitude.kind != kCatKind && attitude.kind != kDogKind))
            ClearAttitude(i, record);
        return;
    }
}
