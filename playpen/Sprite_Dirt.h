#pragma once
// A clod of earth (kind 8) that a digging pet flings out of its hole and throws back in when
// it fills the hole: a small sphere model whose two stored actions are the throws.

#include "creature/Cordix.h"
#include "playpen/ToySprite.h"

#include <memory>

class Sprite_Dirt : public ToySprite {
public:
    static constexpr const char* kFolder = "\\KboFiles\\Dirt\\";
    static constexpr int32_t kDigThrow = 0;
    static constexpr int32_t kFillThrow = 1;

    ~Sprite_Dirt() override;

    void InitToy(int16_t uniqueID, const char* name, XSprite* parent) override;
    vlbool Update(vlbool force) override;
    void Draw(const XTRect<int>& clip, const XTRect<int>& spriteRect, XDrawPort* port,
              EStackDraw mode) override;

    // ---- operations of this class -------------------------------------------------------
    // A clod flung from point along angle; nothing while the last throw still plays.
    virtual void DoDirtDigAnimation(XTPoint<int> point, int angle);
    // Earth thrown back from point along angle, cutting short whatever played.
    virtual void DoDirtFillAnimation(XTPoint<int> point, int angle);

    Cordix* GetCordix() const { return itsCordix.get(); }

private:
    // Puts the clod at point, turned to angle at once.
    void PlaceForThrow(XTPoint<int> point, int angle);

    std::unique_ptr<Cordix> itsCordix;
};
