#pragma once
// The wand (kind 6): a handle whose springy string carries a pom-pom (Sprite_PPom). While
// the wand moves its tip sways; the pom-pom follows the tip as a damped pendulum on an
// elastic string that reaches 120 pixels sideways and 40 up or down. A pom-pom pulled
// further drags the wand along and makes a pet that carries the wand let go.

#include "playpen/ToySprite.h"

#include <cmath>

class Sprite_Danc : public ToySprite {
public:
    // Half width and half height of the ellipse the string reaches.
    static constexpr double kStringWidth = 120;
    static constexpr double kStringHeight = 40;
    // The tip hangs this far above the wand's point and sways this far either side.
    static constexpr double kTipHeight = 90;
    static constexpr double kTipSway = 60;
    static constexpr double kPhaseStep = 0.21;
    // A pom-pom slower than this comes to rest.
    static constexpr double kRestSpeed = 0.25;
    static constexpr int kStringColour = 244;

    Sprite_Danc();

    vlbool Update(vlbool force) override;
    void Draw(const XTRect<int>& clip, const XTRect<int>& spriteRect, XDrawPort* port,
              EStackDraw mode) override;
    void UpdateTakeOutStuff() override;
    void UpdateGrabbedStuff() override;
    void UpdateDroppedStuff() override;
    // The pom-pom goes with the wand.
    vlbool SetShouldIBeDeleted(vlbool b) override;
    // Shows the pom-pom in the playpen and in a basket, parks it anywhere else.
    void AddExtras() override;
    void PrepareForDelete() override;

    // ---- operations of this class -------------------------------------------------------
    virtual OrboSprite* GetPomPom() { return itsPomPom.Get(); }

    // ---- plain members ------------------------------------------------------------------
    // The module's set-up hands over the pom-pom it made.
    void SetPomPom(OrboSprite* pomPom) { itsPomPom = pomPom; }
    // Where the string's drawn end lies from the centre of the wand's rectangle.
    void SetAnchor(int x, int y) { itsAnchorX = x, itsAnchorY = y; }
    XTPoint<double> GetPomPoint() const { return XTPoint<double>(itsPomX, itsPomY); }
    XTPoint<double> GetTip() const { return XTPoint<double>(itsTipX, itsTipY); }
    double GetPomSpeed() const { return itsPomSpeed; }
    double GetPomHeading() const { return itsPomHeading; }
    double GetSwayPhase() const { return itsPhase; }
    int GetRedrawCountdown() const { return itsRedrawCountdown; }
    // The string's length in direction angle (radians): a point on its ellipse.
    static double StringLength(double angle);

protected:
    // The pom-pom's simulated place and motion (a test may set them).
    double itsPomX = 0;
    double itsPomY = 0;
    double itsPomHeading = -M_PI / 2;
    double itsPomSpeed = 0;
    double itsPhase = 0;

private:
    // Where the pom-pom is simulated and drawn, from this frame's tip.
    void MovePomPom(OrboSprite* pom);
    // The pom-pom pulled beyond the string drags the wand, out of any pet's hold.
    void DragWand(double beyond, double angle);
    // Forces the redraw while the pom-pom moves or something drawn overlaps the two.
    void KeepRedrawn(OrboSprite* pom);
    // Event to every pet about the pom-pom, unless there is none.
    void TellAboutPomPom(EventName event, OrboSprite* object);

    XTSmartPtr<OrboSprite*> itsPomPom;
    double itsDamping = 0.9;
    double itsTipX = 0;
    double itsTipY = 0;
    int itsAnchorX = 0;
    int itsAnchorY = 0;
    int itsRedrawCountdown = 0;
};
