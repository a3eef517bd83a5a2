#pragma once
// The pom-pom (kind 7) that hangs from the wand's tip on a string. The wand moves it, shows
// and hides it and sends the pets its events; the pom-pom only plays its swing, sounds its
// foley and can be grabbed on its own.

#include "playpen/ToySprite.h"

class Sprite_PPom : public ToySprite {
public:
    Sprite_PPom();

    vlbool Update(vlbool force) override;
    vlbool SetVisible(vlbool visible) override;
    void UpdateTakeOutStuff() override {}
    void UpdateGrabbedStuff() override;
    void UpdateDroppedStuff() override;
    // Asks for the swing at the next finished frame and remembers who set it going.
    void SetUsed(OrboSprite* user) override;

    vlbool GetUsedFlag() const { return itsUsed; }
    OrboSprite* GetLastUser() const { return itsLastUser.Get(); }

private:
    int itsUsed = 0;
    XTSmartPtr<OrboSprite*> itsLastUser;
};
