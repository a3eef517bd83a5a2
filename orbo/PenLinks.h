#pragma once
// What the grabbable object knows of the objects built on it: the pen objects it deals
// with by role, and the few questions it asks of pets, mice, the shelf and toys. The
// playpen and the pets implement these interfaces and name the pen objects as they are
// made, so that nothing here depends on them.

#include "engine/XStruct.h"
#include "orbo/EventName.h"

#include <cstdint>

class OrboSprite;
class XSprite;

enum class PenRole : int { Cursor, Desktop, Limbo, Shelf, FirstMouse, SecondMouse, Count };

// The object holding a role, or null (nobody holds it, or it was destroyed).
OrboSprite* GetPenSprite(PenRole role);
// Names the holder of a role; null frees it.
void SetPenSprite(PenRole role, OrboSprite* sprite);
// True when s is the holder of role (never for null).
vlbool IsPenSprite(const XSprite* s, PenRole role);

// A pet, as grabbing and the event broadcast see it.
class OrboPet {
public:
    virtual ~OrboPet() = default;
    // Queues an event for the pet's event handling.
    virtual void PushEvent(EventName event, OrboSprite* subject, OrboSprite* object,
                           int16_t value) = 0;
    // The species' sphere for a species-neutral sphere number (3 is the mouth).
    virtual int MapFromUBall(int uBall) = 0;
    // Set while the pet is out on the stage (it came out through the pet door).
    virtual vlbool GetOnStage() const = 0;
};

// A pet mouse.
class OrboMouse {
public:
    virtual ~OrboMouse() = default;
    virtual vlbool GetActive() const = 0;
    // Asks the mouse to snatch a treat instead of the user grabbing it.
    virtual vlbool SetTakeTreat(vlbool b) = 0;
    // The mouse drops every reference it holds to a sprite being destroyed.
    virtual void HandleSpriteDestroyed(XSprite* sprite) = 0;
};

// The supply shelf.
class OrboShelf {
public:
    virtual ~OrboShelf() = default;
    // Open while above 0.
    virtual int GetSize() const = 0;
    virtual vlbool GetShutToMice() const = 0;
    // The spot the toy added next asks for (0 or more).
    virtual int SetRequestedSpot(int spot) = 0;
};

// A toy, as a holder makes and restores it.
class OrboToy {
public:
    virtual ~OrboToy() = default;
    // Sets the toy up: with a new unique id, or with -1 before a saved record is copied over.
    virtual void InitToy(int16_t uniqueID, const char* name, XSprite* parent) = 0;
};

// Makes an object that the program itself makes and saves with its holder (a hole), by the
// display name of its saved record; null when the name is none of them.
using MadeObjectMaker = OrboSprite* (*)(const char* displayName);
void SetMadeObjectMaker(MadeObjectMaker maker);
OrboSprite* MakeMadeObject(const char* displayName);
