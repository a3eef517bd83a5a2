#pragma once
// What a sprite reports to a pet. The numbers are the contract between every sprite and
// the pets' event handling; only those the engine raises are named here.

#include <cstdint>

enum EventName : int32_t {
    kEventNone = 0,
    kEventTakenOut = 1,  // taken out of the shelf; subject the object, object the taker
    kEventPutAway = 2,   // put into the shelf
    kEventGrabbed = 3,   // subject the object, object the grabber
    kEventDropped = 4,   // released slower than 30
    kEventThrown = 6,    // released at 30 or faster
    kEventBounced = 7,   // still faster than 10 after bouncing off an edge
    kEventDestroyed = 12 // the subject is being destroyed; the value is its unique id
};
