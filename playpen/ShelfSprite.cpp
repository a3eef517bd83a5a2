// The shelf's set-up, its size and place across runs, the rectangles of its areas, buttons
// and spots, its drawing, and the door and lock it carries.
#include "playpen/ShelfSprite.h"

#include "engine/CDataFile.h"
#include "engine/CShlGlobals.h"
#include "engine/XDrawPort.h"
#include "engine/XStage.h"
#include "engine/XSystem.h"
#include "engine/Xflmstrp.h"
#include "platform/Clock.h"
#include "playpen/DesktopSprite.h"
#include "playpen/LockSprite.h"
#include "playpen/ShelfLayout.h"

#include <algorithm>
#include <cstring>

// Sets up the shelf, keeps its size and place, and works out where its areas, buttons, toy spots,
// door and lock lie. InitShelfSprite comes first: it loads the filmstrip, reads the areas from it
// and makes the door and lock before it sets itsSetUp, without which SetSize and UpdateRects leave
// the strip alone. SetSize changes the frame and ends in UpdateRects, which shifts the art's
// rectangles to where the shelf is drawn and puts the held toys in their spots. Draw and the
// button code then work from those rectangles.
ShelfSprite* g_ShelfSprite = nullptr;

using namespace shelflayout;

ShelfSprite::ShelfSprite() {
    g_ShelfSprite = this;
    SetPenSprite(PenRole::Shelf, this);
    PetDoorHolder::SetDoorShut(true);
    SetUpHeldList();
}

ShelfSprite::~ShelfSprite() {
    // A shelf that was never set up has no place of its own, and saving it would overwrite the
    // stored one.
    if (itsSetUp)
        SaveShelfPlace();
    // A shelf made later has put itself in the global, and must stay there when this one goes.
    if (g_ShelfSprite == this)
        g_ShelfSprite = nullptr;
}

// Stores the centre rather than a corner, as InitShelfSprite centres the frame on it. The values
// take 8 and 4 bytes, and InitShelfSprite ignores stored values of another length.
void ShelfSprite::SaveShelfPlace() {
    const XTPoint<int> centre = GetDrawRect().Center();
    const int32_t point[2] = {centre.x, centre.y};
    const int32_t size = itsSize;
    g_DataFile.SetInstData(kShelfPointValue, point, sizeof point, CDataFile::kTypeBinary);
    g_DataFile.SetInstData(kShelfSizeValue, &size, sizeof size, CDataFile::kTypeBinary);
}

void ShelfSprite::InitShelfSprite(int16_t id, const char* name, XSprite* parent) {
    // 1. The grabbable part and the stored size; a stored size out of range is ignored.
    InitOrboSprite(id, name, parent, kTypePen);
    if (g_DataFile.GetInstDataSize(kShelfSizeValue) == 4) {
        // Starts out of range, so a read that writes nothing fails the test below and leaves the
        // size as it was.
        int32_t stored = -1;
        g_DataFile.GetInstData(kShelfSizeValue, &stored, 4, CDataFile::kTypeBinary, true);
        if (stored >= kShelfA && stored <= kShelfE)
            itsSize = stored;
    }
    // 2. The filmstrip at the stored size and place.
    auto* strip = new Filmstrip(GetLibraryList());
    SetFilmstrip(strip);
    strip->LoadFilmstrip(kShelfPath, false);
    strip->JumpCut(kSizeGroups[itsSize]);
    const XTRect<int> bounds = strip->GetBounds(kSizeGroups[itsSize]);
    XTPoint<int> centre = Plus(bounds.Center(), XTPoint<int>(20, 20));
    SetAdjValue(EAdj(6), 100);
    SetAdjValue(EAdj(7), 100);
    SetAdjValue(EAdj(4), 9);
    SetAdjValue(kAdjMaterial, 4);
    if (g_DataFile.GetInstDataSize(kShelfPointValue) == 8) {
        // Filled with the default centre first, so a read that writes nothing keeps the default
        // place.
        int32_t point[2] = {centre.x, centre.y};
        g_DataFile.GetInstData(kShelfPointValue, point, 8, CDataFile::kTypeBinary, true);
        centre = XTPoint<int>(point[0], point[1]);
    }
    XTRect<int> r = bounds;
    r.Offset(centre - r.Center());
    SetDrawRect(r, true);
    itsLastPlacedRect = XTRect<int>();

    // 3. The lazy drawing rectangle, the areas, the spots and the held list.
    InitLazySprite(strip->GetBounds(kSizeGroups[kShelfC]));
    ReadAreas();
    SetUpHeldList();

    // 4. The door just above the shelf and the lock just above the door.
    MakeDoorAndLock(this);
    // PetDoorHolder keeps its own lock pointer private; this is the shelf's copy, and both must
    // name the same sprite.
    itsLock = PetDoorHolder::GetLockSprite();

    // 5. The yard and every rectangle.
    itsYardFilmstrip = std::make_unique<Filmstrip>(GetLibraryList());
    itsYardFilmstrip->LoadFilmstrip(kYardPath, false);
    // Has to be set before SetSize, which would otherwise skip the frame change and the toy area's
    // offset.
    itsSetUp = true;
    SetSize(itsSize);
    UpdateRects(false);

    // 6. Last run's toys, or the default ones at the full size.
    const int lastRunMode = g_ShlGlobals ? g_ShlGlobals->lastRunMode : -1;
    const int runMode = g_ShlGlobals ? g_ShlGlobals->runMode : 2;
    // Without the shell's globals this compares -1 with 2, so the default toys are made. That
    // branch also replaces the stored size with kShelfC.
    if (lastRunMode == runMode) {
        LoadToys();
    } else {
        InitToys();
        SetSize(kShelfC);
    }

    // 7. Physics and sounds.
    SetFriction(0.5);
    SetVisible(true);
    SetGrabable(true);
    // Held by its top strip, the shelf follows the pointer's movement: snapped by its hold
    // point, the art's point (100, 90) in the middle of the shelf, it jumped 82 pixels up
    // under the pointer as it was grabbed.
    SetSnapToCursor(false);
    XSoundInit(kSoundListPath);
}

// Needs the loaded filmstrip. itsAreaPlacement keeps the areas as they lie in the art, while
// itsAreas is the copy that moves with the shelf. The spot size is rounded down, so a remainder
// stays unused at the right and bottom of the toy area.
void ShelfSprite::ReadAreas() {
    Filmstrip* strip = GetFilmstrip();
    for (int i = 0; i < kAreaCount; ++i)
        itsAreas[i] = itsAreaPlacement[i] = strip->GetBounds(kAreaGroups[i]);
    itsSpotWidth = itsAreas[kToysArea].Width() / kColumns;
    itsSpotHeight = itsAreas[kToysArea].Height() / kRows;
}

// The held list has one slot for each spot: the index is the spot's number and null means a free
// spot. Calling this forgets the toys without deleting them.
void ShelfSprite::SetUpHeldList() {
    itsAddList.assign(kSpots, nullptr);
    itsAddSize = kSpots;
}

OrboSprite* ShelfSprite::GetSpotToy(int spot) const {
    if (spot < 0 || spot >= kSpots || static_cast<int>(itsAddList.size()) <= spot)
        return nullptr;
    return itsAddList[static_cast<size_t>(spot)];
}

// Null is turned away first, because it would match the first free slot.
int ShelfSprite::FindSpot(const OrboSprite* sprite) const {
    if (!sprite)
        return -1;
    for (int i = 0; i < static_cast<int>(itsAddList.size()); ++i)
        if (itsAddList[static_cast<size_t>(i)] == sprite)
            return i;
    return -1;
}

// ---- size ---------------------------------------------------------------------------------

int ShelfSprite::SetSize(int size) {
    // A size out of range becomes the nearest valid one, and the return value tells the caller
    // which size was taken.
    itsSize = std::clamp(size, static_cast<int>(kShelfA), static_cast<int>(kShelfE));
    Filmstrip* strip = GetFilmstrip();
    if (strip && itsSetUp) {
        strip->PushGroup(kSizeGroups[itsSize]);
        UpdateFilmstripAndRect();
        UpdateFilmstripAndRect();
        // The offset runs from the frame's corner to the toy area's corner in the art: a frame at
        // (10, 20) and an area at (30, 50) give (20, 30). Sizes A to C all measure from ShelfC's
        // frame and the two toy box sizes from ShelfE's, so toys keep their offset while the shelf
        // changes size within a group.
        const XTPoint<int> origin =
            Corner(strip->GetBounds(kSizeGroups[itsSize >= kShelfD ? kShelfE : kShelfC]));
        itsToyAreaOffset = Corner(itsAreaPlacement[kToysArea]) - origin;
    }
    // With spots 40 wide, the sizes A, B and C give 0, 120 and 200.
    itsToyAreaWidth = kToyColumns[itsSize] * itsSpotWidth;
    // Toys of columns the size hides stay, out of reach.
    for (int spot = 0; spot < kSpots; ++spot)
        if (OrboSprite* toy = GetSpotToy(spot))
            toy->SetGrabable(spot % kColumns < kToyColumns[itsSize]);
    // The toy box sizes have no door or lock. GetVisible is asked as well, so that resizing a
    // hidden shelf doesn't bring them into view.
    const vlbool withDoor = itsSize < kShelfD;
    if (DoorSprite* door = GetDoorSprite())
        door->SetVisible(withDoor && GetVisible());
    if (itsLock)
        itsLock->SetVisible(withDoor && GetVisible());
    // Comes before UpdateRects, so that the rectangles are worked out from the place where the
    // shelf ends up.
    ClipToPlaypen();
    UpdateRects(true);
    return itsSize;
}

// The current frame's rectangle in the art's coordinates. Without a loaded strip it is the drawn
// rectangle itself, which makes the offset in UpdateRects zero.
XTRect<int> ShelfSprite::CurrentFrameBounds() const {
    Filmstrip* strip = GetFilmstrip();
    if (!strip || !strip->GetFilmstripLoaded())
        return GetDrawRect();
    return strip->GetBounds(strip->GetCurIndex());
}

XTPoint<int> ShelfSprite::ToyAreaOffset() const {
    return itsToyAreaOffset;
}

// ---- rectangles ---------------------------------------------------------------------------

void ShelfSprite::UpdateRects(vlbool force) {
    const XTRect<int> drawn = GetDrawRect();
    const XTPoint<int> topLeft = Corner(drawn);
    // Update calls this every frame, so a shelf that hasn't moved skips the layout unless forced.
    if (force || drawn != itsLastPlacedRect) {
        itsLastPlacedRect = drawn;
        Filmstrip* strip = GetFilmstrip();
        // The shift from art to stage: a frame at (10, 20) in the art, drawn at (110, 70), gives
        // (100, 50), and a button at (30, 25) in the art lands at (130, 75).
        const XTPoint<int> offset = topLeft - Corner(CurrentFrameBounds());
        if (strip && itsSetUp) {
            if (itsSize < kShelfD)
                for (int b = 0; b < kButtonCount; ++b)
                    itsButtons.rects[b] = Moved(strip->GetBounds(GetButtonIndex(b)), offset);
            // The door's and lock's own frames keep their places relative to the shelf.
            for (OrboSprite* part :
                 {static_cast<OrboSprite*>(GetDoorSprite()), static_cast<OrboSprite*>(itsLock)})
                if (part && part->GetFilmstrip() && part->GetFilmstrip()->GetFilmstripLoaded())
                    part->SetDrawRect(
                        Moved(part->GetFilmstrip()->GetBounds(part->GetFilmstrip()->GetCurIndex()),
                              offset),
                        false);
        }
        // The seven areas follow the shelf.
        if (itsSetUp) {
            // Starts from the art's placement each time; shifting itsAreas itself would add up the
            // moves.
            for (int i = 0; i < kAreaCount; ++i)
                itsAreas[i] = Moved(itsAreaPlacement[i], offset);
            SetPetDoorRect(itsAreas[kDoorArea]);
            // A door with a loaded filmstrip was placed by its own frame above. One without has no
            // frame to go by and takes the door area, and the lock is treated the same way.
            if (DoorSprite* door = GetDoorSprite();
                door && !(door->GetFilmstrip() && door->GetFilmstrip()->GetFilmstripLoaded()))
                door->SetDrawRect(itsAreas[kDoorArea], false);
            if (itsLock &&
                !(itsLock->GetFilmstrip() && itsLock->GetFilmstrip()->GetFilmstripLoaded()))
                itsLock->SetDrawRect(itsAreas[kLockArea], false);
        }
        // Spots are numbered row by row: with 5 columns, spot 7 is column 2 of row 1, and with
        // spots of 40 by 30 it starts 80 right of and 30 below the toy area's corner.
        for (int spot = 0; spot < kSpots; ++spot) {
            const int column = spot % kColumns;
            const int row = spot / kColumns;
            const XTPoint<int> corner =
                Plus(Plus(topLeft, ToyAreaOffset()),
                     XTPoint<int>(column * itsSpotWidth, row * itsSpotHeight));
            itsSpotRects[spot] =
                XTRect<int>(corner.x, corner.y, corner.x + itsSpotWidth, corner.y + itsSpotHeight);
            if (OrboSprite* toy = GetSpotToy(spot))
                PlaceToyInSpot(toy, spot);
        }
        if (force)
            Invalidate(nullptr, true);
    }
    // Dragged by the top strip only, whose buttons' end doesn't drag but in the toy box.
    XTRect<int> grab(drawn.left, drawn.top, drawn.right, drawn.top + kGrabStripHeight);
    // Worked out even when the shelf hasn't moved, because the shell mode can change by itself. A
    // shelf from 100 to 400 can be dragged between 100 and 340, or over its full width in the toy
    // box.
    if (!g_ShlGlobals || g_ShlGlobals->shellMode != ShellMode::ToyBox)
        grab.right -= kGrabStripButtons;
    SetGrabRect(grab);
}

void ShelfSprite::PlaceToyInSpot(OrboSprite* toy, int spot) {
    const XTRect<int>& r = itsSpotRects[spot];
    const int jitter = itsSpotJitter[spot];
    const int row = spot / kColumns;
    // A toy may have no picture for this row, or an index past the end of its strip; either way it
    // goes to the branch below.
    if (int frame = toy->FindInShelfIndex(row);
        frame >= 0 && toy->GetFilmstrip() && frame < toy->GetFilmstrip()->GetNumFrames()) {
        // The toys' shelf pictures are drawn on their own: each stands on its spot's plank.
        const XTRect<int> bounds = toy->GetFilmstrip()->GetBounds(frame);
        // Centred across the spot and standing on the plank: in a spot from 100 to 160 with its
        // bottom at 200, a 40 by 30 picture with jitter 2 goes to left 100 + 10 + 2 = 112 and top
        // 200 - 3 - 30 = 167.
        const XTPoint<int> at(r.left + (r.Width() - bounds.Width()) / 2 + jitter,
                              r.bottom - kPlankDepth - bounds.Height());
        toy->SetDrawRect(Moved(bounds, at - Corner(bounds)), false);
    } else {
        // Without a shelf picture, the toy's own rectangle is centred on the spot and keeps its
        // size. Repeated calls don't make it drift, as the move is measured from its present
        // centre.
        XTRect<int> own = toy->GetDrawRect();
        own.Offset(Plus(r.Center(), XTPoint<int>(jitter, 0)) - own.Center());
        toy->SetDrawRect(own, false);
    }
}

// ---- door and lock ------------------------------------------------------------------------

void ShelfSprite::OpenDoor(EOpenAngle angle, EOpenSpeed speed) {
    if (DoorSprite* door = GetDoorSprite()) {
        // Set before the door opens, so that it is already held open when it starts to swing.
        door->SetKeepOpen(true);
        door->OpenDoor(angle, speed);
    }
}

void ShelfSprite::ShutDoor() {
    if (DoorSprite* door = GetDoorSprite())
        door->SetKeepOpen(false);
}

void ShelfSprite::SetDoorUsed(vlbool used) {
    // A pet passing through is drawn between the door and the shelf.
    if (DoorSprite* door = GetDoorSprite())
        door->SetShuffleSprite(used ? nullptr : this, used ? kShuffleNone : kShuffleAbove);
    PetDoorHolder::SetDoorUsed(used);
}

vlbool ShelfSprite::SetDoorShut(vlbool shut) {
    // Goes by the lock's flag and not by the argument, so the locking animation runs whichever
    // value is passed.
    if (GetLockShut() && itsLock)
        itsLock->LockDoor();
    return PetDoorHolder::SetDoorShut(shut);
}

void ShelfSprite::SetMiceShut(vlbool shut) {
    // Draw picks the hole's picture by this flag. Update sets it back to the shell's
    // coverMouseHole when the two differ, so a lasting change belongs in that setting.
    itsMiceShut = shut;
}

vlbool ShelfSprite::SetVisible(vlbool visible) {
    // Uses the argument for the door and lock, since GetVisible still gives the old state until
    // the base class has been called.
    const vlbool withDoor = itsSize < kShelfD;
    if (DoorSprite* door = GetDoorSprite())
        door->SetVisible(visible && withDoor);
    if (itsLock)
        itsLock->SetVisible(visible && withDoor);
    const vlbool result = OrboSprite::SetVisible(visible);
    Invalidate(nullptr, true);
    return result;
}

vlbool ShelfSprite::SetGrabable(vlbool b) {
    if (b) {
        // SetSize makes only the toys in the columns of this size grabable. Setting them all here
        // would let the user take toys from hidden columns.
        if (itsSetUp)
            SetSize(itsSize);
    } else {
        for (int spot = 0; spot < kSpots; ++spot)
            if (OrboSprite* toy = GetSpotToy(spot))
                toy->SetGrabable(false);
    }
    return OrboSprite::SetGrabable(b);
}

void ShelfSprite::AddExtras() {
    for (OrboSprite* part :
         {static_cast<OrboSprite*>(GetDoorSprite()), static_cast<OrboSprite*>(itsLock)})
        if (part)
            part->SetParent(this);
    // The door shuts at once, with no animation.
    ShutDoor();
    // Called through PetDoorHolder to pass by the shelf's own version, which would run the locking
    // animation.
    PetDoorHolder::SetDoorShut(true);
    PetDoorHolder::SetDoorUsed(false);
}

// ---- drawing ------------------------------------------------------------------------------

void ShelfSprite::DrawYard(XDrawPort* port) {
    if (!itsYardFilmstrip || !itsYardFilmstrip->GetFilmstripLoaded())
        return;
    XDate midnight;
    midnight.SetDate(-1, -1, -1);
    const int64_t since = platform::TheClock().CalendarSeconds() - midnight.time;
    // Half past two in the afternoon is 52200 seconds, so hour 14. The clamp matters on a day of
    // 25 hours, whose last hour would otherwise pick a picture past the end of the group.
    const int hours = static_cast<int>(std::clamp<int64_t>(since / 3600, 0, 23));
    const int first = itsYardFilmstrip->GetCommentIndex(kAreaGroups[kYardArea]);
    const int count = itsYardFilmstrip->GetGroupCount(kAreaGroups[kYardArea]);
    if (first < 0 || count <= 0)
        return;
    const XTRect<int>& yard = itsAreas[kYardArea];
    // Spreads the day evenly over the pictures there are: with 8, hour 14 takes 112 / 24 = 4 and
    // hour 23 takes 7, the last.
    itsYardFilmstrip->DrawFilmstripImage(first + hours * count / 24, port, yard, &yard,
                                         XDrawPort::kTransparentIndex, false);
}

void ShelfSprite::Draw(const XTRect<int>& clip, const XTRect<int>& spriteRect, XDrawPort* port,
                       EStackDraw mode) {
    Filmstrip* strip = GetFilmstrip();
    if (!port || !strip || !itsSetUp) {
        OrboSprite::Draw(clip, spriteRect, port, mode);
        return;
    }
    // The yard goes first, so that the shelf's own picture is drawn over it. The mouse hole, the
    // buttons and the toys follow on top of the shelf.
    if (itsSize < kShelfD)
        DrawYard(port);
    OrboSprite::Draw(clip, spriteRect, port, mode);
    if (itsSize == kShelfB || itsSize == kShelfC) {
        // The group holds the open hole first and the covered one second.
        const int hole = strip->GetCommentIndex(kAreaGroups[kMiceArea]) + (itsMiceShut ? 1 : 0);
        strip->DrawFilmstripImage(hole, port, itsAreas[kMiceArea], &clip,
                                  XDrawPort::kTransparentIndex, false);
    }
    if (itsSize < kShelfD)
        DrawButtons(port, clip);
    // Toys in columns that this size hides are still held but not drawn. The smallest shelf shows
    // no columns at all.
    if (itsSize != kShelfA)
        for (int spot = 0; spot < kSpots; ++spot)
            if (OrboSprite* toy = GetSpotToy(spot); toy && spot % kColumns < kToyColumns[itsSize])
                toy->DrawInShelfFrame(port, spot / kColumns);
}
