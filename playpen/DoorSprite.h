#pragma once
// The flap of the pet door in the shelf and in the adoption centre, as the pets use it: it
// opens one way or the other and may be kept from closing while a pet passes. It keeps what
// it was asked, so that the pen areas can draw it and the tests can read it.

#include "orbo/OrboSprite.h"

#include <vector>

using EOpenAngle = int32_t; // 0 opens towards the playpen (coming in), 1 away from it
using EOpenSpeed = int32_t;

class DoorSprite : public OrboSprite {
public:
    struct Opening {
        EOpenAngle angle;
        EOpenSpeed speed;
    };
    virtual void OpenDoor(EOpenAngle angle, EOpenSpeed speed) {
        itsOpenings.push_back({angle, speed});
    }
    virtual void SetKeepOpen(vlbool b) { itsKeepOpen = b; }
    vlbool GetKeepOpen() const { return itsKeepOpen; }
    const std::vector<Opening>& GetOpenings() const { return itsOpenings; }

private:
    vlbool itsKeepOpen = false;
    std::vector<Opening> itsOpenings;
};
