/*
 * Plays a list of actions on one creature and composes the drawn frames into a single 8-bit
 * picture. WriteContactSheet prepares the stage and runs PlayInto once per action, which appends
 * cells and notes in rowStarts where each action begins. Snapshot gives a cell its own small
 * picture together with the rectangle it had on the stage. WriteSheet depends on that rectangle to
 * keep heights and floor ticks comparable between cells, so the stage has to be set up before the
 * first cell is taken. Cells gathered elsewhere can go straight to WriteSheet.
 */
#include "tools/viewer/ContactSheet.h"

#include "engine/CShlGlobals.h"
#include "engine/XDrawPort.h"
#include "tools/common/ToolSession.h"
#include "tools/viewer/ActionNames.h"
#include "tools/viewer/ViewedCreature.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kPaper = 245;
constexpr int kInk = 244;
constexpr int kTick = 247;
constexpr int kMarkEnd = 64;
constexpr int kGap = 6;
// In stage pixels, counted from stage x 0 and not from the edge of a cell.
constexpr int kTickSpacing = 32;
// So wide that no walk in the sheet meets an edge of the screen (the interpreter keeps a
// creature on screen, which would stop it).
constexpr int kStageWidth = 20000;
constexpr int kStageHeight = 4000;

using Cell = SheetCell;

// The call inside reaches the vector overload outside this namespace by argument-dependent lookup,
// through the global ScriptSprite; ordinary lookup would stop at this function.
Cell Snapshot(ViewedCreature& creature, std::string label) {
    return Snapshot(std::vector<ScriptSprite*>{&creature.Sprite()}, std::move(label));
}

// The lead-in: a spare action stands in the species' stand; a named one plays as asked.
std::optional<int32_t> LeadIn(ViewedCreature& creature, const ActionNames& names,
                              const SheetRequest& request) {
    // A requested lead-in is passed on unchecked; PlayInto finds out from Choose whether the
    // script has it.
    if (request.from)
        return request.from;
    // Without a known spare neutral there is no lead-in, and the row begins in whatever pose the
    // creature already has.
    if (names.spareNeutral < 0)
        return std::nullopt;
    ScriptActions& actions = creature.Actions();
    // The lowest matching id wins. Both ends of the record must be the spare neutral, so that
    // playing it also finishes in the stand; ids without a record are passed over.
    for (int32_t id = 0; id < actions.GetActionCount(); ++id) {
        const ActionRecord* record = actions.GetAction(id);
        if (record && names.KindOf(id) == ActionNames::Kind::spare &&
            record->fromNeutral == names.spareNeutral && record->toNeutral == names.spareNeutral)
            return id;
    }
    return std::nullopt;
}

// The cells of one action: its lead-in's last pose, then its frames.
bool PlayInto(ViewedCreature& creature, const ActionNames& names, const SheetRequest& request,
              int32_t action, std::vector<Cell>& cells, std::vector<size_t>& rowStarts) {
    if (!creature.Actions().IsOKAction(action)) {
        std::fprintf(stderr, "viewer: the script has no action %d\n", action);
        return false;
    }
    // A row cut off at the frame limit leaves the rest of its action queued; without this
    // the next rows would show those leftovers.
    creature.Stop();
    // Looked up for each action, but the answer depends only on the request, the names and the
    // script, so every row gets the same lead-in.
    const std::optional<int32_t> from = LeadIn(creature, names, request);
    if (from) {
        if (!creature.Choose(*from)) {
            std::fprintf(stderr, "viewer: the script has no action %d\n", *from);
            return false;
        }
        // The cap keeps a lead-in that never ends from hanging the run. Its frames are played but
        // not drawn or listed.
        creature.RunOut(1000);
    }
    // Every action starts from the same spot, so that the rows share one height.
    creature.PlaceAt(XTPoint<int>(kStageWidth / 2, kStageHeight / 2));
    // Noted before the push, so the index is that of the starting pose, which opens the row.
    rowStarts.push_back(cells.size());
    cells.push_back(Snapshot(creature, std::to_string(action) +
                                           (from ? " from " + std::to_string(*from) : "")));
    std::printf("action %d: start: action %d, neutral %d\n", action, from ? *from : -1,
                creature.Sprite().GetLastPushedNeutralPos());

    creature.Choose(action);
    bool ended = false;
    // Stops at the end of the queue or at the frame limit, whichever comes first. A limit of 0
    // leaves the row with its starting pose alone.
    for (int i = 1; i <= request.frames && !ended; ++i) {
        const ViewedCreature::Frame frame = creature.Advance();
        ended = frame.queueEnded;
        std::printf("%4d  frame %6d  action %4d  neutral %3d%s\n", i, frame.shown, frame.action,
                    frame.neutral, ended ? "  end" : "");
        // With every = 4 and a limit of 10, an action ending at frame 7 gives cells 4 and 7; one
        // still running gives 4, 8 and 10. An every of 0 counts as 1, which also avoids a division
        // by zero.
        if (i % std::max(1, request.every) != 0 && !ended && i != request.frames)
            continue;
        Cell cell = Snapshot(creature, std::to_string(i) + ": f" + std::to_string(frame.shown) +
                                           " a" + std::to_string(frame.action));
        cell.ended = ended;
        if (!ended && i == request.frames)
            cell.label += " cut";
        cells.push_back(std::move(cell));
    }
    if (!ended)
        std::printf("action %d: cut off after %d frames, the rest of it dropped\n", action,
                    request.frames);
    return true;
}

} // namespace

// Writes the shared globals, which keep these values afterwards, so call it before placing or
// playing a creature.
XTPoint<int> UseSheetStage() {
    g_ShlGlobals->stageRect = XTRect<int>(0, 0, kStageWidth, kStageHeight);
    g_ShlGlobals->screenWidth = kStageWidth;
    g_ShlGlobals->screenHeight = kStageHeight;
    return XTPoint<int>(kStageWidth / 2, kStageHeight / 2);
}

SheetCell Snapshot(const std::vector<ScriptSprite*>& sprites, std::string label) {
    SheetCell cell;
    cell.label = std::move(label);
    for (size_t i = 0; i < sprites.size(); ++i) {
        const XTRect<int> r = sprites[i]->GetDrawRect();
        // The first rectangle is taken as it is, since the cell's initial one is no creature's
        // place and must not enter the union. Spans of 10..50 and 40..90 join to 10..90.
        cell.rect =
            i == 0 ? r
                   : XTRect<int>(std::min(cell.rect.left, r.left), std::min(cell.rect.top, r.top),
                                 std::max(cell.rect.right, r.right),
                                 std::max(cell.rect.bottom, r.bottom));
    }
    cell.picture = std::make_unique<XDrawPort>();
    // The picture's own coordinates start at 0,0; an empty union still gets a port of 1 x 1.
    const XTRect<int> local(0, 0, std::max(cell.rect.Width(), 1), std::max(cell.rect.Height(), 1));
    cell.picture->XInitPort(local, 8, true, true, false);
    cell.picture->XFillRect(local, kPaper);
    for (ScriptSprite* sprite : sprites) {
        XTRect<int> at = sprite->GetDrawRect();
        // From stage to picture: in a union starting at 10, a sprite at 40..90 is drawn at 30..80.
        at.Offset(XTPoint<int>(-cell.rect.left, -cell.rect.top));
        sprite->Draw(local, at, cell.picture.get(), kStackDrawNormal);
    }
    return cell;
}

int WriteContactSheet(ViewedCreature& creature, const ActionNames& names,
                      const SheetRequest& request, ToolSession& session) {
    UseSheetStage();
    // With looping on, Advance would queue the lead-in again as soon as it ended, and the action
    // would wait behind it as pending.
    creature.SetLooping(false);
    // PlayInto places the creature only after the lead-in, so this gives the first lead-in its
    // room on the stage.
    creature.PlaceAt(XTPoint<int>(kStageWidth / 2, kStageHeight / 2));
    std::vector<Cell> cells;
    std::vector<size_t> rowStarts; // the first cell of each action
    // One failing action ends the run before any sheet is written.
    for (const int32_t action : request.actions)
        if (!PlayInto(creature, names, request, action, cells, rowStarts))
            return 1;
    return WriteSheet(cells, rowStarts, request.columns, request.out, session);
}

int WriteSheet(const std::vector<SheetCell>& cells, const std::vector<size_t>& rowStarts,
               int columns, const std::filesystem::path& out, ToolSession& session) {
    // Taken from the last cell only: with several actions the closing message speaks of the last
    // one.
    const bool ended = !cells.empty() && cells.back().ended;
    // One cell size for all; each cell follows the creature across the floor (the ticks stay
    // put on the stage, so steps read from cell to cell) and keeps the height of the stage.
    XDrawPort measure;
    // A throwaway port, because the label height is needed before the sheet's size is known.
    measure.XInitPort(XTRect<int>(0, 0, 8, 8), 8, true, true, false);
    const int labelHeight = measure.GetTextRect("0123456789: fa", 0, 1).Height() + 2;
    int width = 0, top = INT_MAX, bottom = INT_MIN;
    for (const Cell& cell : cells) {
        width = std::max(width, cell.rect.Width());
        top = std::min(top, cell.rect.top);
        bottom = std::max(bottom, cell.rect.bottom);
    }
    // A narrow creature still gets 120 pixels, to leave room for the label.
    const int cellWidth = std::max(width, 120) + kGap;
    // For a creature 110 high and labels 12 high this is 134: the picture starts at 3, the ticks
    // at 115 and the label at 120, ending at 132. A change to the offsets below must be matched
    // here.
    const int cellHeight = bottom - top + kGap + labelHeight + 6;
    const int count = static_cast<int>(cells.size());
    columns = std::max(1, columns);
    // Where each cell goes: an action starts a new row and wraps onto more rows.
    std::vector<std::pair<int, int>> places; // column, row
    // Starting with a full column makes the first cell open row 0 even if rowStarts doesn't list
    // it.
    int row = -1, column = columns;
    for (size_t i = 0; i < cells.size(); ++i) {
        // With 8 columns, an action of 10 cells followed by one of 3 fills 0 to 7 in row 0, 8 and
        // 9 in row 1, and 10 to 12 in row 2.
        const bool starts = std::find(rowStarts.begin(), rowStarts.end(), i) != rowStarts.end();
        if (starts || column == columns) {
            ++row;
            column = 0;
        }
        places.push_back({column++, row});
    }
    const int rows = row + 1;
    XDrawPort sheet;
    sheet.XInitPort(XTRect<int>(0, 0, columns * cellWidth, rows * cellHeight), 8, true, true,
                    false);
    sheet.XFillRect(sheet.GetBounds(), kPaper);
    for (int i = 0; i < count; ++i) {
        const Cell& cell = cells[static_cast<size_t>(i)];
        const int left = places[static_cast<size_t>(i)].first * cellWidth;
        const int cellTop = places[static_cast<size_t>(i)].second * cellHeight;
        const int centre = (cell.rect.left + cell.rect.right) / 2;
        // A cell 126 wide at left 0, showing stage 10000..10080, gets -9977, which puts the
        // picture at 23..103, centred.
        const int originX = left + cellWidth / 2 - centre; // stage x to sheet x
        // Uses the top shared by all cells, not this cell's own, so a jump shows as height.
        const int originY = cellTop + kGap / 2 - top;
        const XTRect<int> to(originX + cell.rect.left, originY + cell.rect.top,
                             originX + cell.rect.right, originY + cell.rect.bottom);
        cell.picture->XCopyBits(&sheet, cell.picture->GetBounds(), to);
        const int floor = originY + bottom + 2;
        // x - originX is the stage position: with an origin of -9977 the first tick falls at x =
        // 7, stage 9984, which is 312 * 32.
        for (int x = left + 1; x < left + cellWidth - 1; ++x)
            if ((x - originX) % kTickSpacing == 0)
                sheet.XFillRect(XTRect<int>(x, floor, x + 1, floor + 4), kTick);
        const XTRect<int> label(left + 2, floor + 5, left + cellWidth - 2, floor + 5 + labelHeight);
        sheet.XDrawText(cell.label.c_str(), label, kInk, cell.ended ? kMarkEnd : -1, 0, 1,
                        label.Width());
        sheet.XFrameRect(XTRect<int>(left, cellTop, left + cellWidth, cellTop + cellHeight), kTick);
    }
    std::printf("sheet %s: %d cells of %d x %d in %d columns, the creature in the top %d rows%s\n",
                out.c_str(), count, cellWidth, cellHeight, columns, kGap / 2 + bottom - top + 1,
                ended ? ", the action ended" : "");
    return session.WriteBmp(sheet, out) ? 0 : 1;
}
