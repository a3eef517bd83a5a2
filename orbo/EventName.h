#pragma once
// What a sprite reports to a pet, with a subject and an object sprite and a small value.
// The numbers are the contract between every sprite, dialog and module and the pets'
// event handling.

#include <cstdint>

enum EventName : int32_t {
    kEventNone = 0,         // a free record
    kEventTakenOut = 1,     // out of the shelf (or a pet out through the door); object the taker
    kEventPutAway = 2,      // into the shelf (or a pet in through the door)
    kEventGrabbed = 3,      // subject the object, object the grabber
    kEventDropped = 4,      // released slower than 30
    kEventWiggled = 5,      // the cursor wiggles over the subject
    kEventThrown = 6,       // released at 30 or faster
    kEventBounced = 7,      // still faster than 10 after bouncing off an edge
    kEventUnused8 = 8,      // raised by nothing
    kEventLikeTakenOut = 9, // handled as 1, 3 and 4
    kEventLoudNoise = 10,   // subject the source
    kEventIngested = 11,    // subject the food, object the pet
    kEventDestroyed = 12,   // the subject is being destroyed; the value is its unique id
    kEventSprayMissed = 13, // a spray went off nearby
    kEventApplied = 14,     // sprayed, painted or dosed: subject the thing, object who used it
    kEventCameNear = 15,    // noticed near the pet
    kEventHandNear = 16,    // the object in the cursor's hand, or a mouse, came near
    kEventNotice = 17,      // notice this sprite
    kEventStrange = 18,     // met for the first time
    kEventOverDisciplined = 19,
    kEventInviteFetch = 20, // invitations and acts of another pet: 20 to 38
    kEventInviteMount = 21,
    kEventInviteSniff = 22,
    kEventInviteTalk = 23,
    kEventInviteNip = 24,
    kEventInviteGifts = 25,
    kEventInviteToss = 26,
    kEventInviteScare = 27,
    kEventInviteComfort = 28,
    kEventInviteFollow = 29,
    kEventPetAct = 30,
    kEventInviteChase = 31,
    kEventInviteSleepLight = 32,
    kEventInviteSleepDeep = 33,
    kEventBumped = 34,
    kEventAmbushed = 35,
    kEventInviteWrestle = 36,
    kEventInviteCatFight = 37,
    kEventToyStolen = 38,
    kEventOtherPetPetted = 39,
    kEventPetDisciplined = 40,
    kEventUnused41 = 41,      // raised by nothing
    kEventWaitingAtDoor = 42, // a pet waits behind the pet door for its partner
    kEventDoubleClick = 43,
    kEventPhoto = 44,
    kEventUserIdle = 45,
    kEventFullScreen = 46,
    kEventGoToBasket = 47,
};
