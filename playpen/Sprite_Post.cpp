/*
 * Sets up a shelvable toy, steps its frames once the base class lets the update through, and
 * queues its take-out frames before announcing the event.
 */
#include "playpen/Sprite_Post.h"

Sprite_Post::Sprite_Post() {
    itsShelvable = true;
    itsSavedWithHolder = true;
    SetGrabCursorType(5);
}

vlbool Sprite_Post::Update(vlbool force) {
    if (!ToySprite::Update(force))
        return false;
    HandleDownloadedBehavior();
    AdvanceFilmstrip();
    return true;
}

void Sprite_Post::UpdateTakeOutStuff() {
    PlayEventGroups({"TakeOutA", "GrabbedA"});
    SendTakeOutEvents();
}
