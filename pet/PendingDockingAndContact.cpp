// Operations of stalking, pouncing, swatting and close contact that are still to be built:
// each writes one trace line naming itself the first time a pet calls it, and does nothing more.
#include "pet/PetSprite.h"
#include "pet/PetTrace.h"

// Gives the stalking, pouncing, swatting and contact handlers of PetSprite a body that hands the
// pet and the handler's own name to PendingBehaviour. The enter and exit flags are accepted but
// not read, so a call on entry, on exit or in between takes the same path. No method here calls
// another, so the file itself sets no order between them. The two queries at the end follow their
// trace with a fixed zero. Each name is a plain string, so renaming a method means changing its
// literal by hand.
void PetSprite::DoPetPreStalking(vlbool enter, vlbool exit) {
    PendingBehaviour(this, "DoPetPreStalking");
}

void PetSprite::DoPetCatStalking(vlbool enter, vlbool exit) {
    PendingBehaviour(this, "DoPetCatStalking");
}

void PetSprite::DoPetPouncing(vlbool enter, vlbool exit) {
    PendingBehaviour(this, "DoPetPouncing");
}

void PetSprite::DoPetSnagPouncing(vlbool enter, vlbool exit) {
    PendingBehaviour(this, "DoPetSnagPouncing");
}

void PetSprite::DoPetSnagHanging(vlbool enter, vlbool exit) {
    PendingBehaviour(this, "DoPetSnagHanging");
}

void PetSprite::SnagHangDraw() {
    PendingBehaviour(this, "SnagHangDraw");
}

void PetSprite::SetupPounce() {
    PendingBehaviour(this, "SetupPounce");
}

void PetSprite::DoPetMounter(vlbool enter, vlbool exit) {
    PendingBehaviour(this, "DoPetMounter");
}

void PetSprite::DoPetSniffer(vlbool enter, vlbool exit) {
    PendingBehaviour(this, "DoPetSniffer");
}

void PetSprite::DoPetContactee(vlbool enter, vlbool exit) {
    PendingBehaviour(this, "DoPetContactee");
}

void PetSprite::DoPetTosser(vlbool enter, vlbool exit) {
    PendingBehaviour(this, "DoPetTosser");
}

void PetSprite::DoPetTossee(vlbool enter, vlbool exit) {
    PendingBehaviour(this, "DoPetTossee");
}

void PetSprite::DoPetTosseeCatch(vlbool enter, vlbool exit) {
    PendingBehaviour(this, "DoPetTosseeCatch");
}

void PetSprite::DoPetSucklingStand(vlbool enter, vlbool exit) {
    PendingBehaviour(this, "DoPetSucklingStand");
}

void PetSprite::DoPetSucklingOnBack(vlbool enter, vlbool exit) {
    PendingBehaviour(this, "DoPetSucklingOnBack");
}

void PetSprite::DoPetSwatting(vlbool enter, vlbool exit) {
    PendingBehaviour(this, "DoPetSwatting");
}

void PetSprite::DoPetMayEndSwatting(vlbool enter, vlbool exit) {
    PendingBehaviour(this, "DoPetMayEndSwatting");
}

// The result is 0 whatever state the pet is in, so a caller that adds it to a position shifts
// nothing.
int PetSprite::GetSwatMissDistance() {
    PendingBehaviour(this, "GetSwatMissDistance");
    return 0;
}

// Neither argument is looked at: a null sprite or a sphere of -1 gives the same 0 as any other
// pair.
TargetHeight PetSprite::GetTargetHeight(OrboSprite* sprite, int sphere) {
    PendingBehaviour(this, "GetTargetHeight");
    return 0;
}
