#pragma once
// The program's animated mouse cursor. Shapes are numbered cursor types: -100 to -95 are the
// system's own, 0 and above the program's cursor resources (type + 1000). The shape changes
// at once (JumpCutToCursor) or through short animations (CursorSequence) queued on a stack
// of types and played one image every `rate` frames by Update, once per frame.

#include "engine/XApex.h"
#include "engine/XStruct.h"

#include <cstdint>
#include <map>
#include <memory>

class Stack;
namespace platform {
class CursorShape;
class CursorService;
} // namespace platform

using CursorType = int32_t;
using CursorSequence = int32_t;
using ResetCursorType = int32_t;

class XCursor {
public:
    static constexpr CursorType kArrow = -100;
    static constexpr CursorType kHourglass = -99;
    static constexpr CursorType kLastSystem = -95;
    static constexpr int kResourceBase = 1000;
    static constexpr int kSequences = 23;
    static constexpr int kMaxRow = 30;
    static constexpr int kHotSpots = 386;
    static constexpr int kStackSize = 4096;

    XCursor();
    XCursor(const XCursor&) = delete;
    XCursor& operator=(const XCursor&) = delete;
    virtual ~XCursor();

    ErrorType InitCursor();
    void JumpCutToCursor(CursorType t, vlbool forget);
    void PushTransitionToNeutral(CursorType t);
    void PushStoredAction(CursorSequence s, int32_t repeats);
    void ResetStack(ResetCursorType how);
    void Override(CursorType t);
    void Restore();
    void Update();
    void SetRate(int32_t rate) { itsRate = rate; }
    vlbool IsCursorStackEmpty() const;
    // Moves the pointer to a stage point; refused while the window is inactive or minimised
    // or a dialog of the program is open.
    vlbool SetCursorPosition(XTPoint<int>* p);
    void OffsetPointALittle(XTPoint<int>& p) const;

    CursorType GetCurrentType() const { return itsCurrentType; }
    CursorType GetShownType() const { return itsShownType; }
    CursorType GetGoalType() const { return itsGoalType; }
    int32_t GetRepeatCount() const { return itsRepeatCount; }

    // The table row of a sequence (ending with -1), or null.
    static const int32_t* SequenceRow(CursorSequence s);
    static XTPoint<int> HotSpotOffset(CursorType t);

    static XCursor* theirCursor;

private:
    void ChangeCursorImage(CursorType t);
    void QueueSequence(int s);
    std::shared_ptr<platform::CursorShape> LoadShape(CursorType t);

    vlbool itsOverride = false;
    int32_t itsSequenceLength[kSequences] = {};
    int32_t itsSequenceEnds[kSequences][2] = {};
    CursorType itsCurrentType = -1;
    CursorType itsShownType = -1;
    std::unique_ptr<Stack> itsStack;
    CursorType itsGoalType = -1;
    int32_t itsRepeatCount = 0;
    int32_t itsLoopStart = -1;
    int32_t itsRate = 1;
    int32_t itsFrameCounter = 0;
    // Shapes made so far, as the system keeps a loaded cursor: an animation frame shown
    // again is not read and made anew. They belong to the service that made them.
    std::map<CursorType, std::shared_ptr<platform::CursorShape>> itsShapes;
    platform::CursorService* itsShapesService = nullptr;
    // What the window shows when the pointer comes back over the stage.
    std::shared_ptr<platform::CursorShape> itsClassShape;
    std::shared_ptr<platform::CursorShape> itsShownShape;
};
