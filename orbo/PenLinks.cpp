/*
 * Keeps one process-wide table of sprites indexed by pen role, plus one factory callback. Setters
 * fill both, and the lookups read them back.
 */
#include "orbo/PenLinks.h"

#include "engine/XDLink.h"
#include "orbo/OrboSprite.h"

namespace {

XTSmartPtr<OrboSprite*> s_Roles[static_cast<int>(PenRole::Count)];
MadeObjectMaker s_MadeObjectMaker = nullptr;

} // namespace

OrboSprite* GetPenSprite(PenRole role) {
    return s_Roles[static_cast<int>(role)].Get();
}

void SetPenSprite(PenRole role, OrboSprite* sprite) {
    s_Roles[static_cast<int>(role)] = sprite;
}

vlbool IsPenSprite(const XSprite* s, PenRole role) {
    return s && s == GetPenSprite(role);
}

void SetMadeObjectMaker(MadeObjectMaker maker) {
    s_MadeObjectMaker = maker;
}

OrboSprite* MakeMadeObject(const char* displayName) {
    // Null as well until a maker has been set, so creation depends on that registration.
    return s_MadeObjectMaker && displayName ? s_MadeObjectMaker(displayName) : nullptr;
}
