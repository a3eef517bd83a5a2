/*
 * Animates the mouse pointer by queuing cursor numbers on a stack and showing them one by one, a
 * step for every itsRate calls of Update. InitCursor has to run first, since queuing and Update do
 * nothing without the stack. New requests continue from itsGoalType, the pose in which the queued
 * frames will end, so that one action leads into the next. Update pops a frame into
 * itsCurrentType, and ChangeCursorImage decides whether the pointer may change at that moment,
 * taking its shapes from the cache in LoadShape.
 */
#include "engine/XCursor.h"

#include "engine/CShlGlobals.h"
#include "engine/XDrawPort.h"
#include "engine/XMemory.h"
#include "engine/XProgramResources.h"
#include "engine/XStack.h"
#include "engine/XTrace.h"
#include "engine/Xdib.h"
#include "platform/Cursor.h"

#include <cstdio>
#include <memory>

XCursor* XCursor::theirCursor = nullptr;

namespace {

// Each row is one sequence: a resting pose, the frames between, a resting pose again, then -1 as
// the end mark. Sequences can be chained where the last pose of one is the first of the next.
constexpr int32_t kTable[XCursor::kSequences][XCursor::kMaxRow] = {
    {0, 40, 41, 42, 43, 44, 5, -1},
    {5, 60, 61, 62, 0, -1},
    {0, 80, 81, 82, 4, -1},
    {4, 82, 81, 80, 0, -1},
    {0, 200, 201, 202, 203, 204, 6, -1},
    {6, 204, 203, 202, 201, 200, 0, -1},
    {0, 160, 160, 161, 161, 162, 162, 1, -1},
    {1, 180, 181, 182, 0, -1},
    {0, 120, 121, 122, 123, 2, -1},
    {2, 123, 122, 121, 120, 0, -1},
    {2, 140, 141, 142, 143, 144, 145, 146, 145, 144, 143, 142, 141, 140, 2, -1},
    {2,   220, 221, 222, 223, 224, 225, 226, 227, 228, 229,
     228, 227, 226, 225, 224, 223, 222, 221, 220, 2,   -1},
    {2, 240, 241, 242, 243, 3, -1},
    {3, 243, 242, 241, 240, 2, -1},
    {3, 260, 261, 262, 263, 262, 261, 260, 3, -1},
    {0, 20, 21, 22, 22, 23, 23, 24, 24, 25, 25, 24, 24, 23, 22, 21, 0, -1},
    {0, 280, 281, 282, 283, 284, 285, 284, 283, 282, 281, 0, -1},
    {4, 82, 300, 301, 302, 303, 302, 301, 300, 301, 302, 303, 302, 301, 300, 82, 4, -1},
    {4,   320, 321, 322, 323, 324, 325, 324, 323, 322, 321, 322,
     323, 324, 325, 324, 323, 322, 321, 320, 82,  4,   -1},
    {4,   82,  340, 341, 342, 343, 344, 345, 344, 343, 342, 341, 340,
     341, 342, 343, 344, 345, 344, 343, 342, 341, 340, 82,  4,   -1},
    {4,   82,  360, 361, 362, 363, 364, 363, 362, 361, 360,
     361, 362, 363, 364, 363, 362, 361, 360, 4,   -1},
    {0, 380, 381, 382, 383, 384, 385, 7, -1},
    {7, 385, 384, 383, 382, 381, 380, 0, -1},
};

// An offset to add to a point while cursor number type is shown: with type 300, (100, 100) becomes
// (90, 117). Types missing from the table get no offset.
struct HotSpot {
    int type;
    int x;
    int y;
};
constexpr HotSpot kHotSpotTable[] = {
    {300, -10, 17}, {301, -10, 19}, {302, -10, 21}, {303, -10, 23}, {320, -14, -3}, {321, -17, -3},
    {322, -18, -3}, {323, -21, -3}, {324, -23, -3}, {325, -24, -3}, {340, -10, 0},  {341, -9, -2},
    {342, -8, -4},  {343, -8, -7},  {344, -8, -8},  {345, -8, -10}, {360, -14, -2}, {361, -10, -3},
    {362, -7, -4},  {363, -5, -5},  {364, -3, -5},
};

bool WindowUsable() {
    return g_ShlGlobals && g_ShlGlobals->windowActive && !g_ShlGlobals->windowMinimised;
}

// A cursor resource is an 8-bit BMP whose file header's two reserved words hold the hot
// spot, as cursor files keep theirs; the transparent key 253 is see-through.
std::shared_ptr<platform::CursorShape> PictureShape(platform::CursorService& service,
                                                    ResourceBytes& bytes) {
    // The BMP file header is 14 bytes long, so this check also covers the reads of bytes 6 to 9
    // below.
    if (bytes.size() < 14 || bytes[0] != 'B' || bytes[1] != 'M')
        return nullptr;
    // The words are little-endian and signed: bytes FE FF give -2, not 65534.
    int hotX = static_cast<int16_t>(bytes[6] | (bytes[7] << 8));
    int hotY = static_cast<int16_t>(bytes[8] | (bytes[9] << 8));
    FILE* file = fmemopen(bytes.data(), bytes.size(), "rb");
    std::unique_ptr<XMemory> dib(ReadBMPFromFile(file));
    if (!dib)
        return nullptr;
    // The colours read below come from the shared palette, which may not have been made yet when
    // the first cursor loads.
    if (!XDrawPort::theirPaletteMade)
        XDrawPort::CreatePalette();
    std::unique_ptr<XDrawPort> port(DIBToBitmap(dib.get()));
    if (!port)
        return nullptr;
    XTRect<int> b = port->GetBounds();
    platform::CursorPicture picture;
    picture.width = b.Width();
    picture.height = b.Height();
    picture.hotX = hotX;
    picture.hotY = hotY;
    picture.pixels.resize(static_cast<size_t>(picture.width) * picture.height);
    const uint32_t* colours = XDrawPort::GetScreenColors();
    for (int y = 0; y < picture.height; ++y) {
        const unsigned char* row = port->PixelRow(b.top + y);
        for (int x = 0; x < picture.width; ++x) {
            int index = row[x];
            // Zero leaves the pixel fully transparent; other indexes get their palette colour with
            // the top byte set, which makes them opaque.
            picture.pixels[static_cast<size_t>(y) * picture.width + x] =
                index == XDrawPort::kTransparentIndex ? 0 : (0xFF000000u | colours[index]);
        }
    }
    return service.MakePictureShape(picture);
}

} // namespace

XCursor::XCursor() = default;

XCursor::~XCursor() {
    // The override has to go first, or ChangeCursorImage would return without putting the arrow
    // back.
    itsOverride = false;
    ChangeCursorImage(kArrow);
}

ErrorType XCursor::InitCursor() {
    itsStack = std::make_unique<Stack>();
    itsStack->InitStack(kStackSize);
    for (int s = 0; s < kSequences; ++s) {
        // Counts the entries before the -1. The row {5, 60, 61, 62, 0, -1} has length 5 and the
        // ends 5 and 0.
        int n = 0;
        while (n < kMaxRow && kTable[s][n] != -1)
            ++n;
        itsSequenceLength[s] = n;
        itsSequenceEnds[s][0] = kTable[s][0];
        itsSequenceEnds[s][1] = kTable[s][n - 1];
    }
    itsGoalType = 0;
    itsRepeatCount = 0;
    return ErrNone;
}

const int32_t* XCursor::SequenceRow(CursorSequence s) {
    return s >= 0 && s < kSequences ? kTable[s] : nullptr;
}

XTPoint<int> XCursor::HotSpotOffset(CursorType t) {
    for (const HotSpot& h : kHotSpotTable)
        if (h.type == t)
            return XTPoint<int>(h.x, h.y);
    return XTPoint<int>(0, 0);
}

// ResetStack sets the goal to -1, so the new goal must be stored after it. With forget, the shown
// type is cleared too, which makes ChangeCursorImage apply the shape even if t is already showing.
void XCursor::JumpCutToCursor(CursorType t, vlbool forget) {
    ResetStack(0);
    if (forget)
        itsShownType = -1;
    itsGoalType = t;
    itsCurrentType = t;
    ChangeCursorImage(t);
}

void XCursor::QueueSequence(int s) {
    if (!itsStack)
        return;
    itsStack->Compress();
    // Starts at 1 because entry 0 is the pose the previous frames already ended on; pushing it
    // would show that pose twice.
    for (int i = 1; i < itsSequenceLength[s]; ++i) {
        if (itsStack->GetStackSize() >= itsStack->GetCapacity()) {
            XTrace("###WARNING:  Exceeding cursor push stack size");
            continue;
        }
        itsStack->Push(kTable[s][i]);
    }
}

// Looks for one sequence from the goal pose to t, then a chain of two, then of three, and queues
// the first match. Three are enough for any two resting poses in the table: 3 to 1 goes 3 to 2, 2
// to 0, 0 to 1. An unknown goal (-1) leaves nothing to start from, so the cursor jumps straight to
// t.
void XCursor::PushTransitionToNeutral(CursorType t) {
    CursorType g = itsGoalType;
    if (g == -1) {
        JumpCutToCursor(t, false);
        return;
    }
    if (t == g)
        return;
    auto starts = [&](int s, CursorType from) { return itsSequenceEnds[s][0] == from; };
    auto ends = [&](int s) { return itsSequenceEnds[s][1]; };
    bool found = false;
    for (int a = 0; a < kSequences && !found; ++a)
        if (starts(a, g) && ends(a) == t) {
            QueueSequence(a);
            found = true;
        }
    for (int a = 0; a < kSequences && !found; ++a)
        for (int b = 0; b < kSequences && !found && starts(a, g); ++b)
            if (starts(b, ends(a)) && ends(b) == t) {
                QueueSequence(a);
                QueueSequence(b);
                found = true;
            }
    for (int a = 0; a < kSequences && !found; ++a)
        for (int b = 0; b < kSequences && !found && starts(a, g); ++b)
            for (int c = 0; c < kSequences && !found && starts(b, ends(a)); ++c)
                if (starts(c, ends(b)) && ends(c) == t) {
                    QueueSequence(a);
                    QueueSequence(b);
                    QueueSequence(c);
                    found = true;
                }
    itsGoalType = t;
    // A full counter makes the next Update show the first queued frame without waiting.
    itsFrameCounter = itsRate;
    itsRepeatCount = 0;
}

void XCursor::PushStoredAction(CursorSequence s, int32_t repeats) {
    if (!itsStack || s < 0 || s >= kSequences)
        return;
    itsStack->Compress();
    PushTransitionToNeutral(itsSequenceEnds[s][0]);
    // Taken after the transition is queued, so that repeats replay the action but not the way into
    // it. The repeat count is set later still, because PushTransitionToNeutral clears it.
    itsLoopStart = itsStack->GetStackSize();
    QueueSequence(s);
    itsRepeatCount = repeats;
    itsGoalType = itsSequenceEnds[s][1];
    itsFrameCounter = itsRate;
}

// A nonzero how only cancels the repeats and lets the queued frames play out. Zero drops the queue
// as well and forgets the goal, so the next transition becomes a jump cut.
void XCursor::ResetStack(ResetCursorType how) {
    if (how != 0) {
        itsRepeatCount = 0;
        return;
    }
    if (itsStack)
        itsStack->Reset();
    itsLoopStart = -1;
    itsGoalType = -1;
    itsRepeatCount = 0;
}

// The flag is lifted just for this one change. While it is set, Update still advances
// itsCurrentType, and Restore then shows the frame the animation has reached.
void XCursor::Override(CursorType t) {
    itsOverride = false;
    ChangeCursorImage(t);
    itsOverride = true;
}

void XCursor::Restore() {
    itsOverride = false;
    ChangeCursorImage(itsCurrentType);
}

vlbool XCursor::IsCursorStackEmpty() const {
    return !itsStack || itsStack->IsStackEmpty();
}

void XCursor::Update() {
    if (!itsStack)
        return;
    if (!itsStack->IsStackEmpty() && ++itsFrameCounter >= itsRate) {
        itsCurrentType = itsStack->Pop();
        ChangeCursorImage(itsCurrentType);
        itsFrameCounter = 0;
    }
    if (itsStack->IsStackEmpty()) {
        // The count includes the first playing: with 3, it falls to 2 and 1, rewinding each time,
        // then to 0 and stops. Counts of 0 and 1 both play the action once.
        --itsRepeatCount;
        if (itsRepeatCount > 0 && itsLoopStart >= 0 && itsLoopStart < itsStack->GetStackSize())
            itsStack->SetStackPtr(itsLoopStart);
    }
    if (itsRepeatCount < 0)
        itsRepeatCount = 0;
}

vlbool XCursor::SetCursorPosition(XTPoint<int>* p) {
    bool dialogOpen = g_ShlGlobals && g_ShlGlobals->openBoxCount > 0;
    platform::CursorService* service = platform::TheCursorService();
    if (!p || !WindowUsable() || dialogOpen || !service) {
        XTrace("&&&&& trying to move cursor w/o being topmost or non-minimzed");
        return false;
    }
    // The point is relative to the stage, so the stage origin is added. WindowUsable has already
    // ruled out null globals.
    XTPoint<int> origin = g_ShlGlobals->stageOrigin;
    return service->MovePointer(origin.x + p->x, origin.y + p->y);
}

void XCursor::OffsetPointALittle(XTPoint<int>& p) const {
    if (itsShownType < 0)
        return;
    XTPoint<int> offset = HotSpotOffset(itsShownType);
    p.x += offset.x;
    p.y += offset.y;
}

std::shared_ptr<platform::CursorShape> XCursor::LoadShape(CursorType t) {
    platform::CursorService* service = platform::TheCursorService();
    if (!service)
        return nullptr;
    // Cached shapes belong to the service that made them, so a change of service empties the
    // cache.
    if (service != itsShapesService) {
        itsShapes.clear();
        itsShapesService = service;
    }
    if (auto made = itsShapes.find(t); made != itsShapes.end())
        return made->second;
    std::shared_ptr<platform::CursorShape> shape;
    if (t >= kArrow && t <= kLastSystem) {
        shape = service->MakeSystemShape(static_cast<platform::SystemCursor>(t - kArrow));
    } else if (t >= 0) {
        std::optional<ResourceBytes> bytes = LoadProgramResource("CUR", t + kResourceBase);
        if (bytes)
            shape = PictureShape(*service, *bytes);
    }
    // Failures are not cached, so a later request for the same type tries again.
    if (shape)
        itsShapes[t] = shape;
    return shape;
}

void XCursor::ChangeCursorImage(CursorType t) {
    if (itsOverride || !g_ShlGlobals)
        return;
    if (g_ShlGlobals->shellMode != ShellMode::ActiveBackground && !WindowUsable())
        return;
    if (t == itsShownType || g_ShlGlobals->screenSaverRunning)
        return;
    std::shared_ptr<platform::CursorShape> shape = LoadShape(t);
    if (!shape) {
        XTrace("XCursor: no cursor %d; the shape stays", t);
        return;
    }
    itsClassShape = shape;
    XTPoint<int> mouse = g_ShlGlobals->mousePosition[0];
    const XTRect<int>& stage = g_ShlGlobals->stageRect;
    // The shown type is recorded only when the shape is really shown. With the mouse off the stage
    // it stays as it was, so a later call with the same type is not skipped as already done.
    if (mouse.x >= stage.left && mouse.x <= stage.right && mouse.y >= stage.top &&
        mouse.y <= stage.bottom) {
        platform::TheCursorService()->Show(shape);
        itsShownShape = shape;
        itsShownType = t;
    }
}
