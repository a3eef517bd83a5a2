/*
 * Plays a paired move once for each requested facing and collects both creatures, frame by frame,
 * as cells of one sheet. CreaturePair does the playing and joining, Snapshot draws the two into a
 * shared picture, and WriteSheet lays out the result. The stage must be set before the pair is
 * placed on it.
 */
#include "tools/viewer/PairSheet.h"

#include "creature/ScriptSprite.h"
#include "tools/viewer/ContactSheet.h"
#include "tools/viewer/CreaturePair.h"
#include "tools/viewer/ViewedCreature.h"

#include <algorithm>
#include <cstdio>
#include <string>

int WritePairSheet(CreaturePair& pair, const PairSheetRequest& request, ToolSession& session) {
    // Checked before anything is queued, as a move with an unmapped action can't be played.
    if (!pair.Problem().empty()) {
        std::fprintf(stderr, "viewer: %s\n", pair.Problem().c_str());
        return 1;
    }
    const XTPoint<int> middle = UseSheetStage();
    std::vector<SheetCell> cells;
    std::vector<size_t> rowStarts;
    std::string answers;
    for (int32_t action : pair.PartnerActions())
        answers += (answers.empty() ? "" : ",") + std::to_string(action);
    for (int facing : request.facings) {
        pair.Face(facing);
        pair.Start();
        // Start has already joined the partner to the master's old spot. Moving the master leaves
        // the partner behind, hence the second Join.
        pair.Master().PlaceAt(middle);
        pair.Join();
        rowStarts.push_back(cells.size());
        std::printf("turn %d: master %d, partner %s\n", facing, pair.MasterAction(),
                    answers.c_str());
        bool ended = false;
        for (int i = 1; i <= request.frames && !ended; ++i) {
            ended = pair.Advance();
            // The master's point comes first, then the partner's, both read after Advance has
            // joined the pair.
            const auto [held, holding] = pair.JoinPoints();
            ScriptSprite& master = pair.Master().Sprite();
            ScriptSprite& partner = pair.Partner().Sprite();
            std::printf("%4d  master frame %6d action %4d  partner frame %6d action %4d  "
                        "join %d,%d %d,%d%s\n",
                        i, master.GetNextBallState().frame, master.GetCurAction(),
                        partner.GetNextBallState().frame, partner.GetCurAction(), held.x, held.y,
                        holding.x, holding.y, ended ? "  end" : "");
            // The row's first frame names the facing and the two actions.
            if (i != 1 && i % std::max(1, request.every) != 0 && !ended && i != request.frames)
                continue;
            const std::string label = i == 1
                                          ? "turn " + std::to_string(facing) + ": " +
                                                std::to_string(pair.MasterAction()) + "/" + answers
                                          : std::to_string(i);
            // The order is asked for anew in each drawn frame, since either creature may become
            // the nearer one.
            SheetCell cell = Snapshot(pair.DrawOrder(), label);
            cell.ended = ended;
            cells.push_back(std::move(cell));
        }
    }
    return WriteSheet(cells, rowStarts, request.columns, request.out, session);
}
