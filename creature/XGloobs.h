#pragma once
// One creature's sphere model at run time: it owns the frame sets, reads its model text
// and projects a pose (frame, blend, added spheres, head turn, scale and rotation) into a
// frame of screen positions and radii with the creature's bounds.

#include "creature/BallState.h"
#include "creature/Cordix.h"
#include "creature/XGloobsDataBase.h"
#include "creature/XRotation.h"
#include "creature/XTVector3.h"
#include "engine/XArray.h"
#include "engine/XStruct.h"

#include <memory>
#include <vector>

// One projected frame.
class XSprite;
class XTexture;
struct PetSavedColorInfo;
class XDrawPort;
class XMemory;
struct CircleRenderBlock;

// How a sprite stacked on a pose is drawn with the model.
enum EStackMode : int32_t { kStackOnBall = 0, kStackAroundHead = 1, kStackBehind = 2 };

// The angles of a pose's rotation, applied in this order.
struct RotateParams {
    int rotation = 0;
    int roll = 0;
    int tilt = 0;
    int afterTilt = 0;
};

struct BallFrameEx {
    explicit BallFrameEx(int records) : records(records) { state.frame = -1; }

    int16_t bounds[6] = {}; // left, top, least depth, right, bottom, greatest depth
    BallState state;
    bool valid = false;
    int16_t radius[CordixLimits::kMaxBalls] = {};
    vlarray_dyn<XPointRot3_16> records; // base spheres, then the added spheres
};

class XGloobs : public XGloobsDataBase {
public:
    static constexpr int kFarAway = 20480; // where an absent added sphere is put
    static constexpr int kAfterTiltBase = -7;
    // 1 / sin(7 * 2pi / 256), rounded: how much a side-on creature's after-tilt shortens
    // a vertical distance.
    static constexpr int kInvSinAfterTilt = 6;

    explicit XGloobs(const XLibraryList* modules);
    ~XGloobs() override;

    static int GetAfterTilt() { return kAfterTiltBase; }
    static int GetInvSinAfterTilt() { return kInvSinAfterTilt; }

    void InitGloobs(const char* folder, Cordix* cordix, const char* baseName);
    void SetupGloobsData();
    // Takes a new model text (the pet's blended model changed): frame groups are freed,
    // the header, added spheres and cached frames start again.
    void ReloadCordixFile(Cordix* cordix);
    void FirstTimeBallMods();
    void InitAddedGloobs();
    void MorphAddedGloobs(int group, int percent, vlbool force);
    int GetMorphPercent(int group) const { return itsGroupPercent[group]; }
    void SetFatness(int fatness, vlbool force);
    int GetFatness() const { return itsFatness; }
    // Sets or clears the sphere's omission flag in the model text.
    void ShowOrHideBall(int ball, vlbool show);

    // The projected frame of pose; the pose receives its after-tilt and bounds. The frame
    // stays valid until the fourth following projection of another pose.
    const BallFrameEx& GetCartesianCoordinates(BallState& pose);
    int GetBallSize(const BallState& pose, int ball) const;
    int GetBaseSize(int ball) const { return itsBaseSizes[ball]; }
    int GetFatDelta(int ball) const { return itsFatDeltas[ball]; }
    int GetNumAddedToProject() const { return itsNumAddedToProject; }
    // rotation plus the facing of key sphere 1 in frame, turned into an after-tilt.
    int CalcAfterTilt(int rotation, const BallFrame* frame) const;

    // Where ball appears on screen for a creature drawn in rect.
    XTPoint<int> GetBallPoint(BallState& pose, const XTRect<int>& rect, int ball);
    const BallFrameEx& GetBallOffset(XTPoint<int>& out, BallState& pose, const XTRect<int>& rect,
                                     int ball);
    // Half the difference of the two poses' bound sums.
    static void GetCenterOffset(const BallState& a, const BallState& b, XTPoint<int>& out);
    // Keep the creature in place on screen when newPose replaces oldPose in rect.
    void MoveFrameRect(XTRect<int>& rect, BallState& newPose, BallState& oldPose);
    void MoveFrameRectBall(XTRect<int>& rect, BallState& newPose, BallState& oldPose, int ball);
    // rect takes the pose's bounds, placed so that key sphere 1 lands on point.
    void CenterFrameOnBall(XTRect<int>& rect, BallState& pose, const XTPoint<int>& point);
    // Whether frames a and b show the same shape within tolerance once a is turned to b's
    // facing and moved onto b at key sphere 1.
    vlbool AreRawFramesEquivalent(int32_t a, int32_t b, int tolerance);
    // Sphere ball's raw position in a minus its position in b turned to a's alignment.
    XTVector3<int> GetRawOffset(int32_t a, int32_t b, int ball);
    // The flags of the frame's record (first or last of a run).
    int GetBallFrameFlags(int32_t frame);

    // Rotation, roll, tilt and fourth angle, each step like RotateBallPoint of the frames.
    static void sRotatePoint(XTVector3<int>& v, int a1, int a2, int a3, int a4 = 0);
    // The pose's rotation, roll, tilt and after-tilt.
    static void sRotatePoint(XTVector3<int>& v, const BallState& pose);
    static void sRotatePoint(XTVector3<int>& v, const RotateParams& params);
    // The record's three angles.
    static void sRotatePoint(XTVector3<int>& v, const XPointRot3_16& record);
    // Turns v as sphere ball of record is turned on screen: its own angles, the head
    // tracking when it belongs to the head, then the pose's angles.
    void RotateBallPoint(XTVector3<int>& v, const BallState& pose, int ball,
                         const XPointRot3_16& record) const;
    // The same applied to the three unit axes (256 long), as columns.
    XIntRotation RotateBallPoint(const BallState& pose, int ball,
                                 const XPointRot3_16& record) const;

    // Puts a sprite on the pose to be drawn with the model: mode 0 rides on the sphere,
    // 1 is layered around the head, 2 is drawn behind the model.
    static void SetStackedSprite(BallState& pose, XSprite* sprite, EStackMode mode, int ball);
    static void EndStackedSprite(BallState& pose);

    // A cached frame of an unchanged pose would show the old sizes and added spheres.
    void ForgetProjections();

    // ---- Colour changes: painting and colours a pet brings along ----
    static constexpr int kColorGroups = 11;
    // Every sphere with a texture gets its own copy of the model's, which a recolouring
    // may swap for the default texture.
    void LoadTextures();
    void ClearTextures();
    void SetIndivBallIndex(int ball, int index);
    void SetIndivBallColor(int ball, int paletteGroup);
    void SetGroupIndex(int group, int index);
    void SetGroupColor(int group, int paletteGroup);
    void SetGroupBallIndex(int ball, int index);
    void SetGroupBallColor(int ball, int paletteGroup);
    void RestoreGloobsColor();
    void SaveChangedColors(PetSavedColorInfo& record) const;
    void LoadChangedColors(const PetSavedColorInfo& record);
    XTexture* GetBallTexture(int ball) const { return itsBallTextures[ball].get(); }
    int GetBallSingleColor(int ball) const { return itsBallSingleColor[ball]; }
    int GetBallColorChanged(int ball) const { return itsBallColorChanged[ball]; }
    int GetGroupColorIndex(int group) const { return itsGroupColorIndex[group]; }

private:
    const BallFrame* GenerateBlendFrame(const BallFrame* first, const BallState& pose);
    // Adds the motion from frame a to frame b to raw, in the scratch frame.
    const BallFrame* GenerateDiffFrame(const BallFrame* raw, int32_t a, int32_t b, bool keepLocal);
    void TurnHead(BallFrameEx& out, const BallState& pose) const;
    bool IsPresent(int ball) const;

    Cordix* Model() const { return GetMainCordix(); }

    int itsGroupPercent[CordixLimits::kMaxAddGroups] = {};
    int itsPresence[CordixLimits::kMaxAddBalls] = {};
    int itsNumAddedToProject = 0;
    std::vector<std::unique_ptr<BallFrameEx>> itsCache;
    int itsCurrentSlot = 0;
    int itsRoundRobin = 0;
    int itsBaseSizes[CordixLimits::kMaxBalls] = {};
    int itsAddedOffsets[CordixLimits::kMaxAddBalls][3] = {};
    int itsFatness = -1;
    int itsFatDeltas[CordixLimits::kMaxBalls] = {};
    // Where blend frames are built: a frame record of 67 spheres and 67 size changes.
    std::vector<unsigned char> itsScratch;

    void _setBallColorIndex(int ball, int index);
    void _setDefaultTexture(int ball);
    void GiveModelTexture(int ball);
    std::unique_ptr<XTexture> itsBallTextures[CordixLimits::kMaxBalls];
    int itsBallSingleColor[CordixLimits::kMaxBalls];
    int itsBallColorChanged[CordixLimits::kMaxBalls] = {};
    int itsGroupColorIndex[kColorGroups];

    // ---- Drawing: depth order and shading, spheres, lines, spots, eyes, whiskers ----
public:
    static constexpr int kNoDepthDifference = 9999; // the first shading always computes

    // Draws the pose into rect of port.
    void DisplayGloobsFrame(XDrawPort& port, const XTRect<int>& rect, BallState& pose);
    // Reorders the draw order list (farthest first), keeping the order of spheres whose
    // depths differ by tolerance or less, and refreshes the depth shades.
    void ZOrder(const BallFrameEx& frame, int tolerance);
    void ZOrderExact(const BallFrameEx& frame) { ZOrder(frame, 0); }
    void DoZorderExactNextFrame() { itsZOrderExactNext = true; }
    // colour moved by shade within its palette group; colours outside the groups unchanged.
    static int GenerateZDepthColor(int color, int shade);
    // The frontmost sphere under point (slack w by h), or -1.
    int HitTest(const XTRect<int>& rect, BallState& pose, const XTPoint<int>& point, int w, int h);
    // The colour group of the spot or sphere under point, or -1 when no sphere is hit.
    int HitColorGroupTest(const XTRect<int>& rect, BallState& pose, const XTPoint<int>& point,
                          int w, int h);
    // The first sphere in draw order nearer than depth plus the pose's depth base.
    int GetZDepthBall(BallState& pose, int depth);
    void GetHeadRectBounds(const XTRect<int>& rect, XTRect<int>& out, BallState& pose);
    // A packed 8-bit picture of the pose (the caller owns it), with sprites drawn behind
    // and in front of it.
    XMemory* Snapshot(const BallState& pose, const XTRect<int>* drawRect,
                      const XTRect<int>* pictureRect, int background, XSprite* behind,
                      XSprite* inFront);
    void _PrepareSnapshot(const BallState& pose, const XTRect<int>* drawRect,
                          const XTRect<int>* pictureRect, int background, XSprite* behind,
                          XSprite* inFront, XTRect<int>& out);
    // A negative neutral (or a model without tail) removes the pose's tail simulation.
    void TailSetNeutral(BallState& pose, int neutral);
    void TailSetRestoreNeutral(BallState& pose, int32_t frame);
    void TailSetWag(BallState& pose, int wag);

    int GetZOrderEntry(int position) const { return itsZOrderList[position]; }
    int GetDepthShade(int ball) const { return itsDepthShade[ball]; }

private:
    // The texture's turn with its sphere: the last frame's steps, the scroll handed to the
    // rasteriser and the sphere's axes (columns, 256 long) last frame.
    struct TextureFrame {
        int stepA = 0;
        int stepB = 0;
        int offset[2] = {0, 0};
        XIntRotation axes = XIntRotation::theIdentity;
    };

    // Spheres n + (added spheres to project) and up are no part of any frame; they are
    // moved behind the list's front part.
    void ArrangeZOrderList();
    int DrawnBallCount() const;
    void SetBallTextureInfo(CircleRenderBlock& block, const BallState& pose,
                            const BallFrameEx& frame, int ball);
    void DrawPaintGloobs(XDrawPort& port, int ball, CircleRenderBlock& ballBlock,
                         const BallState& pose, const BallFrameEx& frame);
    // Where a spot lies on a sphere drawn in ballRect; false when it doesn't show.
    bool PlaceSpot(PaintSpot& spot, const XTRect<int>& ballRect, const BallState& pose,
                   const BallFrameEx& frame, int ball, XTRect<int>& out) const;
    void DrawAllLines(XDrawPort& port, const BallState& pose, const BallFrameEx& frame,
                      bool* lineDrawn, int ball, const XTPoint<int>& origin);
    void DoDrawLine(XDrawPort& port, const BallState& pose, const BallFrameEx& frame, int line,
                    const XTPoint<int>& origin);
    void DrawAllWhiskers(XDrawPort& port, const BallState& pose, const BallFrameEx& frame, int ball,
                         const XTPoint<int>& origin);
    void DrawEyeball(XDrawPort& port, const BallFrameEx& frame, const BallState& pose, int eye,
                     CircleRenderBlock& eyeBlock, int radius, const XTPoint<int>& centre);
    XTVector3<int> CalcEyeDir(const XTVector3<int>& v, const BallState& pose,
                              const BallFrameEx& frame) const;
    // Erases what was drawn outside the pose's clip rectangle from the saved background.
    static void Clip(const BallState& pose, const XTRect<int>& rect, XDrawPort& saved,
                     XDrawPort& port);

    int itsZOrderList[CordixLimits::kMaxBalls] = {};
    int itsDepthShade[CordixLimits::kMaxBalls] = {};
    int itsLastDepthDiff[CordixLimits::kMaxBalls] = {};
    bool itsDrawnThisFrame[CordixLimits::kMaxBalls] = {};
    bool itsZOrderExactNext = true;
    TextureFrame itsTextureFrames[CordixLimits::kMaxBalls];
};
