/*
 * Runs the filmstrips of food and crumbs after a successful base update, and picks a crumb's frame
 * groups by its level. The crumbs share one count, raised and lowered with their lifetimes, which
 * limits how many may be made.
 */
#include "playpen/Sprite_Food.h"

#include <algorithm>
#include <string>

int Sprite_Crum::s_NumCrum = 0;

Sprite_Food::Sprite_Food() {
    itsShelvable = true;
    itsBasketable = true;
    itsBuryable = true;
    itsSavedWithHolder = true;
}

vlbool Sprite_Food::Update(vlbool force) {
    if (!ToySprite::Update(force))
        return false;
    AdvanceFilmstrip();
    return true;
}

Sprite_Crum::Sprite_Crum() {
    itsBuryable = true;
    ++s_NumCrum;
}

Sprite_Crum::~Sprite_Crum() {
    --s_NumCrum;
}

std::string Sprite_Crum::LevelGroup(const char* group) const {
    // Level 2 turns "Grabbed" into "GrabbedC". The clamp keeps the letter within A to Z: -1 gives
    // A and 30 gives Z.
    return group + std::string(1, static_cast<char>('A' + std::clamp(itsFrameLevel, 0, 25)));
}

vlbool Sprite_Crum::Update(vlbool force) {
    if (!ToySprite::Update(force))
        return false;
    HandleDownloadedBehavior();
    AdvanceFilmstrip();
    return true;
}

void Sprite_Crum::UpdateTakeOutStuff() {
    PlayEventGroups({LevelGroup("Grabbed").c_str()});
    SendTakeOutEvents();
}

void Sprite_Crum::UpdateGrabbedStuff() {
    PlayEventGroups({LevelGroup("Grabbed").c_str()});
    SendGrabbedEvents();
}

void Sprite_Crum::UpdateDroppedStuff() {
    // Named strings keep both c_str() pointers valid through the call below.
    const std::string dropped = LevelGroup("Dropped");
    const std::string resting = LevelGroup("Resting");
    PlayEventGroups({dropped.c_str(), resting.c_str()});
    SendDroppedEvents();
}
