/*
 * While a holder carries the brush, Update looks for visible pets whose rectangles it overlaps,
 * and queues a stroke and plays a sound for each one.
 */
#include "playpen/Sprite_Brus.h"

#include "engine/XStage.h"
#include "engine/Xflmstrp.h"
#include "orbo/StageQueries.h"

#include <vector>

Sprite_Brus::Sprite_Brus() {
    itsShelvable = true;
    itsBasketable = true;
    itsBuryable = true;
    itsSavedWithHolder = true;
    itsUseDrops = true;
}

vlbool Sprite_Brus::Update(vlbool force) {
    if (!ToySprite::Update(force))
        return false;
    HandleDownloadedBehavior();
    Brush();
    AdvanceFilmstrip();
    return true;
}

void Sprite_Brus::Brush() {
    OrboSprite* holder = GetGrabbing();
    Filmstrip* strip = GetFilmstrip();
    // A stroke still playing holds off the next. A brush without a filmstrip has no such wait and
    // sounds in every frame it touches a pet.
    if (!holder || (strip && !strip->GetDone()) || !XStage::theirStage)
        return;
    const XTRect<int> brush = GetDrawRect();
    // The loop runs over a copy, so it does not depend on the stage's list staying unchanged.
    const std::vector<XSprite*> sprites(XStage::theirStage->GetSpriteList(),
                                        XStage::theirStage->GetSpriteList() +
                                            XStage::theirStage->GetSpriteNum());
    for (XSprite* s : sprites) {
        if (s == this || s == holder || !s->GetVisible() || !s->GetIsOrboSprite())
            continue;
        auto* pet = dynamic_cast<OrboSprite*>(s);
        if (!pet || !IsThisAPet(pet) || !stagerect::Overlap(pet->GetDrawRect(), brush))
            continue;
        if (strip)
            strip->PushGroup("UsedA");
        PlayFoleySound(kFoleyAction);
    }
}
