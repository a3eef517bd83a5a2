#pragma once
// The angle model (256 units a turn; 0 points down the screen, 64 points left), its sine
// and cosine tables scaled by 256, random choice and linear mapping.

#include "engine/XStruct.h"

#include <cstdint>

inline constexpr double PI = 3.14159265358979323846;
inline constexpr double HALF_PI = PI / 2;
inline constexpr double TWO_PI = PI * 2;
inline constexpr float RAD_TO_DEG = static_cast<float>(180.0 / PI);
inline constexpr float DEG_TO_RAD = static_cast<float>(PI * (1.0 / 180.0));
inline constexpr float RAD_TO_ANGLE = static_cast<float>(256.0 / (2.0 * PI));
inline constexpr float ANGLE_TO_RAD = static_cast<float>(2.0 * PI * (1.0 / 256.0));

// Indexed directly by an angle from -128 to 128; entries 129 to 131 hold 0.
extern const int* theCosTablePtr;
extern const int* theSinTablePtr;

// The frame tick: milliseconds / 17.
unsigned long XGetTicks();
// Seeds the random generator with the frame tick.
void Randomize();
// Seeds the generator and fills the tables; called once by the engine start.
void InitMath();

int rand2(int lo, int hi);
int randNonInclusive2(int lo, int hi);
int PickFrom2(int a, int b);
int PickFrom3(int a, int b, int c);
int PickFrom4(int a, int b, int c, int d);
int PickFrom5(int a, int b, int c, int d, int e);
int PickFrom6(int a, int b, int c, int d, int e, int f);
int MapValue(int from, int to, int percent);

int DiffAngle(int a, int b);
int MinDiffAngle(int a, int b);
int NormalizeAngleFunc(int a);
int ShortestAngle(int a);
int ReflectAngle(int a);
int Inclination(const XTPoint<int>& from, const XTPoint<int>& to);
void ProjectPoint(XTPoint<int>& p, int angle, int32_t distance);
void NormalizeVector(XTPoint<int>& v, int32_t length);
void ClipRects(const XTRect<int>& bounds, XTRect<int>& r, XTRect<int>& partner);

// Rounds half away from zero (2.5 gives 3, -2.5 gives -3).
int RoundHalfAway(double value);
