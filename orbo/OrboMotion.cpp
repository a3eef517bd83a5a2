// The free motion of a grabbable object: velocity, friction, bounces off the screen edges
// with a random change of direction, sub-pixel steps, prediction from the position
// history and keeping the object inside the screen.
#include "orbo/OrboSprite.h"

#include "engine/XMath.h"
#include "engine/XStage.h"
#include "orbo/PenLinks.h"
#include "orbo/StageQueries.h"
#include "platform/Chance.h"

#include <algorithm>
#include <cmath>

namespace {

double WrapAngle(double a) {
    // Modules may set any angle: a non-finite one gives no direction, and one too large to
    // change by a step of 2 pi is reduced at once instead of looping for ever.
    if (!std::isfinite(a))
        return 0;
    if (std::fabs(a) > 4 * TWO_PI)
        a = std::remainder(a, TWO_PI);
    while (a > PI)
        a -= TWO_PI;
    while (a < -PI)
        a += TWO_PI;
    return a;
}

float StepAngle(const XTPoint<double>& from, const XTPoint<double>& to) {
    const double dx = to.x - from.x;
    const double dy = to.y - from.y;
    return dx == 0 && dy == 0 ? 0.0f : static_cast<float>(std::atan2(dy, dx));
}

// The turn from one step to the next, the short way round: steps either side of pi differ
// by a little, not by nearly 2 pi.
float Turn(float from, float to) {
    return static_cast<float>(std::remainder(static_cast<double>(from) - to, TWO_PI));
}

float StepLength(const XTPoint<double>& from, const XTPoint<double>& to) {
    return static_cast<float>(std::hypot(to.x - from.x, to.y - from.y));
}

} // namespace

XTPoint<double> OrboSprite::GetVelocity() const {
    return XTPoint<double>(itsSpeed * std::cos(itsAngle), itsSpeed * std::sin(itsAngle));
}

XTPoint<double> OrboSprite::SetVelocity(double speed, double angle) {
    itsSpeed = speed;
    itsAngle = angle;
    itsRemainder = XTPoint<double>();
    return GetVelocity();
}

XTPoint<double> OrboSprite::SetVelocity(XTPoint<double> v) {
    const double x = static_cast<float>(v.x);
    const double y = static_cast<float>(v.y);
    itsSpeed = std::hypot(x, y);
    itsAngle = x == 0 && y == 0 ? 0.0 : std::atan2(y, x);
    itsRemainder = XTPoint<double>();
    return v;
}

XTPoint<int> OrboSprite::SetVelocity(XTPoint<int> v) {
    SetVelocity(XTPoint<double>(v.x, v.y));
    return v;
}

XTPoint<double> OrboSprite::AddVelocity(XTPoint<double> d) {
    const XTPoint<double> v = GetVelocity();
    return SetVelocity(XTPoint<double>(v.x + d.x, v.y + d.y));
}

XTPoint<double> OrboSprite::AddVelocity(double speed, double angle) {
    return AddVelocity(XTPoint<double>(speed * std::cos(angle), speed * std::sin(angle)));
}

void OrboSprite::SmoothPolarOffset(double distance, double angle) {
    // A set speed or angle may be anything; the target must stay a pixel whose rectangle
    // sums (centres, sizes) are still representable.
    if (!std::isfinite(distance) || !std::isfinite(angle))
        return;
    constexpr double kFar = 1 << 24;
    const XTPoint<int> p = GetDrawPoint();
    const double fx = std::clamp(p.x + std::cos(angle) * distance, -kFar, kFar);
    const double fy = std::clamp(p.y + std::sin(angle) * distance, -kFar, kFar);
    int ix = static_cast<int>(std::trunc(fx));
    int iy = static_cast<int>(std::trunc(fy));
    itsRemainder.x += fx - ix;
    itsRemainder.y += fy - iy;
    const int wholeX = static_cast<int>(std::trunc(itsRemainder.x));
    const int wholeY = static_cast<int>(std::trunc(itsRemainder.y));
    ix += wholeX;
    iy += wholeY;
    itsRemainder.x -= wholeX;
    itsRemainder.y -= wholeY;
    SetDrawPoint(XTPoint<int>(ix, iy), false);
}

void OrboSprite::DoPhysics() {
    if (!std::isfinite(itsSpeed) || (itsSpeed > -0.5 && itsSpeed < 0.5)) {
        itsSpeed = 0;
        return;
    }
    itsSpeed *= itsFriction;
    itsAngle = WrapAngle(itsAngle);
    SmoothPolarOffset(itsSpeed, itsAngle);

    const XTRect<int> screen = GetTheScreenRect();
    const XTRect<int> g = GetGrabRect();
    const double before = itsAngle;
    XTPoint<int> push;
    if (g.left < screen.left && (before > HALF_PI || before < -HALF_PI)) {
        itsAngle = PI - itsAngle;
        push.x = screen.left - g.left;
    }
    if (g.right > screen.right && before > -HALF_PI && before < HALF_PI) {
        itsAngle = PI - itsAngle;
        push.x += screen.right - g.right;
    }
    if (g.top < screen.top && before > -PI && before < 0) {
        itsAngle = -itsAngle;
        push.y = screen.top - g.top;
    }
    if (g.bottom > screen.bottom && before > 0 && before < PI) {
        itsAngle = -itsAngle;
        push.y += screen.bottom - g.bottom;
    }
    XTRect<int> r = GetDrawRect();
    r.Offset(push);
    SetDrawRect(r, false);

    if (itsAngle != before) {
        itsBounced = true;
        itsSpeed = itsSpeed * GetAdjValue(kAdjBounce) * 0.01;
        // A spin too small to give a range of steps leaves the direction as it is.
        const int range = static_cast<int>(std::trunc(itsSpin * 1000));
        if (itsSpin != 0 && range != 0)
            itsAngle = itsAngle + (XRand() % std::abs(range)) * 0.001 - itsSpin * 0.5;
        if (itsSpeed > 10)
            PushEventToAllKibo(kEventBounced, this, GetPenSprite(PenRole::Cursor), this);
        PlayFoleySound(kFoleyBounce);
    }
    itsAngle = WrapAngle(itsAngle);
}

XTPoint<int> OrboSprite::GetFuturePoint(int frames) {
    const XTPoint<double>* P = itsHistory;
    XTPoint<double> position = P[0];
    if (frames <= 0)
        return XTPoint<int>(static_cast<int>(std::trunc(position.x)),
                            static_cast<int>(std::trunc(position.y)));
    // Speed and direction of the newest step, pointing back in time.
    float speed = StepLength(P[0], P[1]);
    float direction = StepAngle(P[0], P[1]);
    float speedChange = 0;
    float turn = 0;
    for (int k = 1; k <= 7; ++k) {
        const float newer = StepLength(P[k - 1], P[k]);
        const float older = StepLength(P[k], P[k + 1]);
        speedChange += (newer - older) / static_cast<float>(k);
        const float a = StepAngle(P[k - 1], P[k]);
        if (older == 0)
            turn += a / static_cast<float>(k);
        else
            turn += Turn(a, StepAngle(P[k], P[k + 1])) / static_cast<float>(k);
    }
    speedChange *= 0.125f;
    turn *= 0.125f;
    for (int i = 0; i < frames; ++i) {
        speed += speedChange;
        direction += turn;
        position.x -= std::cos(direction) * speed;
        position.y -= std::sin(direction) * speed;
    }
    return XTPoint<int>(static_cast<int>(std::trunc(position.x)),
                        static_cast<int>(std::trunc(position.y)));
}

void OrboSprite::ClipToPlaypen() {
    if (!itsClipable)
        return;
    const XTRect<int> screen = GetTheScreenRect();
    const XTRect<int> before = GetDrawRect();
    const XTRect<int> grab = itsGrabRect;
    XTRect<int> r = before;
    if (r.right > screen.right)
        r.Offset(XTPoint<int>(screen.right - r.right, 0));
    if (r.bottom > screen.bottom)
        r.Offset(XTPoint<int>(0, screen.bottom - r.bottom));
    if (r.left < screen.left)
        r.Offset(XTPoint<int>(screen.left - r.left, 0));
    if (r.top < screen.top)
        r.Offset(XTPoint<int>(0, screen.top - r.top));
    if (r == before)
        return;
    SetDrawRect(r, false);
    if (!stagerect::IsEmpty(grab)) {
        XTRect<int> moved = grab;
        moved.Offset(r.Center() - before.Center());
        SetGrabRect(moved);
    }
}
