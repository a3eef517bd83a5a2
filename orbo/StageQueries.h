#pragma once
// Finding stage objects by what they are: the adjective search, predicates on one object,
// the ready-made collections of pets, mice and toys, the holders, and the broadcast of one
// event to every pet. All walk the stage's sprite list in its order.
//
// A search term is three ints: adjective, comparison, value; the list ends with a
// negative adjective. Every object starts at score 100; comparison 0 passes on equal, 1 on
// different, 2 and 3 within 10 and 20 (minus the distance), 4 at least the value and 5 at
// most the value (plus the difference, and only while the score is not 0). A failed term
// rejects the object.

#include "orbo/EventName.h"
#include "orbo/OrboSprite.h"

#include <cstdarg>

// The state of a mouse waiting in its hole.
constexpr int kMouseWaitingInHole = 1;

namespace stagequery {
constexpr int kMaxTerms = 30;
constexpr int kMaxToys = 40; // the room GetAllToys searches with
} // namespace stagequery

// The best-scoring object (the first in stage order among equals), or null. With parent,
// only its kids are considered; without, only objects not put away.
OrboSprite* Get1OrboByAdj(OrboSprite* parent, int adjective, ...);
// Up to max of the best-scoring objects, in a random order when fewer than 40 are kept;
// the rest of out (max places) is cleared. Returns how many were kept.
int GetNOrboByAdj(OrboSprite* parent, OrboSprite** out, int max, int adjective, ...);
int RealGetNOrboByAdj(OrboSprite* parent, OrboSprite** out, int max, int adjective, va_list terms);

vlbool IsThisAPet(const OrboSprite* s);
vlbool IsThisACat(const OrboSprite* s);
vlbool IsThisADog(const OrboSprite* s);
vlbool IsThisAMse(const OrboSprite* s);
// The hand cursor holds it.
vlbool GetHeldByCursor(const OrboSprite* s);
// The object's parent or grandparent is the put-away space.
vlbool AmIOrMyParentInLimbo(const OrboSprite* s);

// Up to 2 dogs then up to 2 cats, as many as max allows; out (max places) is cleared.
int GetAllPets(OrboSprite* parent, OrboSprite** out, int max);
// The same followed by up to 2 mice.
int GetAllPetsAndMice(OrboSprite* parent, OrboSprite** out, int max);
// Pets that have come out on the stage: how many were found; out gets at most max.
int GetAllPetsOnStage(OrboSprite* parent, OrboSprite** out, int max);
// Mice that are not waiting in their hole: how many were found; out gets at most max.
int GetAllMiceOnStage(OrboSprite* parent, OrboSprite** out, int max);
// Every mouse, up to max.
int GetAllMice(OrboSprite* parent, OrboSprite** out, int max);
// Toys other than holes and kind 18; with all, treats and objects too big (adjective 6 of
// 100) are left out as well. Up to 40 are found; never more than max are written.
int GetAllToys(OrboSprite* parent, OrboSprite** out, int max, vlbool all);
// The first pet that is not pet and, unless type is -1, is of that type.
OrboSprite* GetOtherPetSprite(OrboSprite* pet, EType type);

OrboSprite* Get1OrboByGrabbing();
// The cursor when it holds s (or s is the cursor), else the pet or mouse carrying s.
OrboSprite* GetSpriteHoldingThis(OrboSprite* s);

// Hands the event to every pet not put away but except; for event 12 the mice also drop
// their references to subject.
void PushEventToAllKibo(EventName event, OrboSprite* subject, OrboSprite* object,
                        OrboSprite* except);
