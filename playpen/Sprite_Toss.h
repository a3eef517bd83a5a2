#pragma once
// The flying disc (kind 22). Dropped gently it is any toy. Thrown, it leaves the ordinary
// physics and flies straight on, wobbling, at a speed set by the throw; each time it leaves
// the screen it waits a moment and comes back in from the side it left, heading the other
// way and a little slower, and after its last pass it glides on for a while and lands. Pets
// hear of every pass (event 6), so dogs chase it.

#include "playpen/ToySprite.h"

class Sprite_Toss : public ToySprite {
public:
    static constexpr int kMaxWobble = 5;
    static constexpr int kMaxLoops = 8;
    static constexpr int kBaseSpeed = 20;
    static constexpr int kOffScreenPause = 14;
    static constexpr int kShortPass = 11; // a pass this short lands after the least glide
    static constexpr int kLeastGlide = 10;
    static constexpr int kLandingSpeed = 30;

    Sprite_Toss();

    vlbool Update(vlbool force) override;
    void UpdateDroppedStuff() override;

    // ---- operations of this class -------------------------------------------------------
    // Chooses the flight's frame group: "UsedB" for the throw itself, then mostly "UsedB"
    // and one pass in four "UsedA".
    virtual void SetFlyingLoop();

    // ---- plain members ------------------------------------------------------------------
    // How many passes a throw flies whose last mouse step was distance pixels.
    static int PassesForThrow(double distance);
    static int SpeedForPasses(int loops) { return 2 * loops + kBaseSpeed; }
    bool GetFlying() const { return !GetPhysics(); }
    const char* GetFlightGroup() const { return itsFlightGroup; }
    int GetWobble() const { return itsWobble; }
    int GetLoopsLeft() const { return itsLoopsLeft; }
    int GetPause() const { return itsPause; }
    int GetGlide() const { return itsGlide; }
    int GetFramesFlown() const { return itsFramesFlown; }
    bool GetLanding() const { return itsLanding; }

protected:
    // One frame in the air.
    void Fly();
    // Off the screen: the next pass comes back in from the side the disc left.
    void StartNextPass();
    void Land();

    char itsFlightGroup[64] = {};
    int itsWobble = 0;
    int itsLoopsLeft = 0;
    int itsPause = 0;
    int itsGlide = 0;
    int itsFramesFlown = 0;
    vlbool itsLanding = false;
};
