#pragma once
// The build of a breed: longer or shorter body, legs and face, a bigger head, ears and
// paws, made by reshaping the recorded frames of the species' 67-sphere skeleton. Each
// routine knows its species' sphere numbers; the raw pass runs once per loaded frame
// group with the model text's amounts, the projected pass at every projection with the
// pose's amounts.

#include "creature/BallFrameFile.h"
#include "creature/BallState.h"

class Cordix;

namespace SpeciesMods {
constexpr int kCat = 1;
constexpr int kDog = 2;
constexpr int kSkeletonSpheres = 67;

// Reshaping of one frame's spheres; every routine needs all 67 spheres.
void ExtendBody(int species, XPointRot3_16* s, int amount);
void ExtendLegLength(int species, XPointRot3_16* s, int front, int hind);
void ExtendFace(int species, XPointRot3_16* s, int amount);
// Scales the spheres of the model's head list about the head sphere.
void EnlargeHead(int species, XPointRot3_16* s, const bool* headList, int percent);
void ExtendEars(int species, XPointRot3_16* s, int percent);
void EnlargeFeet(int species, XPointRot3_16* s, int percent);
// The frame's facing from butt to neck, or 9999 when they lie too close to tell.
int Alignment(int species, const XPointRot3_16* s);

// The raw pass over one frame with the model text's amounts (not the alignment).
void ModifyRawFrame(const Cordix& model, XPointRot3_16* s);
// The per-pose pass with the pose's amounts.
void DoSpeciesSpecificMods(const Cordix& model, XPointRot3_16* s, const BallMods& mods);
// Paw sizes, once per model.
void FirstTimeBallMods(const Cordix& model, int* baseSizes);
} // namespace SpeciesMods
