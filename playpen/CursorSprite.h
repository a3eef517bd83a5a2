#pragma once
// The hand cursor on the stage: the grabbing object of whatever the user drags, and, for
// the pets, the user: how long the user has been idle, the gesture the user makes and the
// sprite the hand points at.

#include "orbo/OrboSprite.h"

class CursorSprite : public OrboSprite {
public:
    CursorSprite();
    ~CursorSprite() override;

    // Sets up the hand: a cursor object, its sequence stack back at the neutral shape.
    void InitCursorSprite(int16_t id, const char* name, XSprite* parent);
    // Counts the click-suppression countdown down and the frames the hand has stood still,
    // then the grabbable object's update.
    vlbool Update(vlbool force) override;
    // The hand is never shown on the stage (the system cursor is the picture): false hides,
    // true is refused. Returns false.
    vlbool SetVisible(vlbool visible) override;
    using OrboSprite::SetDrawPoint;
    using OrboSprite::SetDrawRect;
    // Moves the system cursor to the rectangle's centre and the sprite with it, unclipped.
    XTRect<int> SetDrawRect(XTRect<int> r, vlbool clip) override;
    // Moves the system cursor to the point and the sprite with it, unclipped.
    XTPoint<int> SetDrawPoint(XTPoint<int> p, vlbool clip) override;
    // Moves only the sprite: the frame follows the mouse with it.
    virtual XTPoint<int> SetDrawPointForSpriteOnly(XTPoint<int> p);

    // A minute of the pets' frames.
    static constexpr int kIdleMinute = 840;
    // Frames the hand has stood still; each minute of them (five in the adoption centre) all
    // pets hear that the user is idle. Any movement starts the count again.
    void CountIdleFrames();
    int GetIdleFrames() const { return itsIdleFrames; }
    void SetIdleFrames(int frames) { itsIdleFrames = frames; }
    // The user's current gesture, -1 for none.
    int GetGesture() const { return itsGesture; }
    void SetGesture(int gesture) { itsGesture = gesture; }
    OrboSprite* GetPointedSprite() const { return itsPointed; }
    void SetPointedSprite(OrboSprite* s) { itsPointed = s; }

    // ---- the hand's animations, as a stroking pet asks for them ----
    // What the hand holds: the object whose grabbing object is the cursor, or null.
    OrboSprite* GetHeldSprite() const;
    // Plays a cursor sequence once on the system cursor. (Its sounds come with the cursor's
    // sound list.)
    virtual void PlayCursorAnimation(int sequence);
    // Lets the playing animation end and rests the hand on its neutral shape.
    virtual void PlayNeutralAnimation();
    // The sequence played last (-1 for none), and how many were played.
    int GetLastAnimation() const { return itsLastAnimation; }
    int GetAnimationCount() const { return itsAnimationCount; }

private:
    int itsIdleFrames = 0;
    XTPoint<int> itsLastPoint;
    int itsGesture = -1;
    XTSmartPtr<OrboSprite*> itsPointed;
    int itsLastAnimation = -1;
    int itsAnimationCount = 0;
};

extern CursorSprite* g_CursorSprite;
