/*
 * Takes a snapshot of positions for the behaviour trace by walking the stage's sprite list,
 * picking out the pets by their type, and then looking up the pet door separately.
 */
#include "pet/PetPlaceReport.h"

#include "engine/CShlGlobals.h"
#include "engine/XStage.h"
#include "pet/PenGeometry.h"
#include "pet/PetSprite.h"
#include "pet/PetTrace.h"
#include "platform/Trace.h"

void TracePetPlaces(const XStage& stage) {
    if (!platform::TraceEnabled(platform::TraceCategory::Behaviour))
        return;
    for (int i = 0; i < stage.GetSpriteNum(); ++i) {
        auto* pet = dynamic_cast<PetSprite*>(stage.GetSpriteList()[i]);
        if (!pet)
            continue;
        const XTPoint<int> at = pet->GetDrawPoint();
        // The middle of the square on the head where a right press takes the pet up.
        const XTPoint<int> head = pet->GetBallPoint(pet->MapFromUBall(2));
        PetTraceAbout(pet, "at %d,%d head %d,%d", at.x, at.y, head.x, head.y);
    }
    // The door is looked up outside the loop, so it is reported even when no pet is on the stage;
    // its frame number reads 0 while there are no shell globals.
    if (const PetDoorHolder* door = pen::PetDoor()) {
        const XTPoint<int> centre = door->GetPetDoorRect().Center();
        PetTrace("f%d pet door at %d,%d", g_ShlGlobals ? g_ShlGlobals->frameCount : 0, centre.x,
                 centre.y);
    }
}
