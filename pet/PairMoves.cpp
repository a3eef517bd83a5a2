#include "pet/PairMoves.h"

#include <algorithm>
#include <array>
#include <utility>

namespace {

using Pair = std::pair<UAction, UAction>;

constexpr std::array kWrestle = {Pair{204, 205}, Pair{206, 207}, Pair{210, 219},
                                 Pair{212, 211}, Pair{214, 213}, Pair{215, 220},
                                 Pair{216, 221}, Pair{217, 222}, Pair{227, 225}};
constexpr std::array kReversal = {Pair{209, 208}, Pair{223, 218}, Pair{226, 224}};
constexpr std::array kCatFight = {Pair{241, 244}, Pair{242, 245}, Pair{243, 246}};
constexpr std::array kNip = {Pair{228, 229}, Pair{230, 231}, Pair{232, 233},
                             Pair{234, 235}, Pair{236, 237}, Pair{238, 239}};
// The tugger's holds and the tuggee's pulls; the tuggee's yanks that the tugger stumbles
// with; the tuggee's win as the tugger loses the lead.
constexpr std::array kTug = {Pair{179, 177}, Pair{180, 185}, Pair{193, 191}, Pair{194, 192},
                             Pair{182, 181}};

template <size_t N>
UAction Find(const std::array<Pair, N>& pairs, UAction master) {
    for (const auto& [move, answer] : pairs)
        if (move == master)
            return answer;
    return 0;
}

constexpr UAction kWrestleEntry = 202;
constexpr UAction kKnockedOver = 203;
constexpr UAction kToss = 400;
constexpr UAction kCatch = 399;
constexpr UAction kLandHolding = 397;
constexpr UAction kFirstTalk = 278;
constexpr UAction kLastListen = 317;
constexpr int kWrestleTurn = -64; // the held pet lies across the master
constexpr int kCatFightTurn = 64;
constexpr int kFacing = 128;
// How far apart the mouths stand, in the adult's units: a tug toy's length, a toss's throw
// and a talk between two pets face to face.
constexpr int kTugApart = 112;
constexpr int kTossApart = 210;
constexpr int kTalkApart = 60;
constexpr int kNipApart = 20;

} // namespace

UAction WrestleAnswer(UAction master) {
    return Find(kWrestle, master);
}

UAction WrestleReversalAnswer(UAction reversal) {
    return Find(kReversal, reversal);
}

UAction CatFightAnswer(UAction master) {
    return Find(kCatFight, master);
}

UAction NipAnswer(UAction master) {
    return Find(kNip, master);
}

std::optional<PairMove> PairMoveFor(UAction master) {
    PairMove move;
    move.master = master;
    if (master == kWrestleEntry) {
        move.answer = {kKnockedOver};
        move.turn = kWrestleTurn;
        move.atReach = true;
    } else if (const UAction answer = WrestleAnswer(master)) {
        move.answer = {answer};
        move.turn = kWrestleTurn;
        move.atReach = true;
    } else if (const UAction catAnswer = CatFightAnswer(master)) {
        move.answer = {catAnswer};
        move.turn = kCatFightTurn;
    } else if (const UAction nipped = NipAnswer(master)) {
        // The nip into a wrestle ends with the other held; the nips face it.
        move.answer = {nipped};
        const bool intoWrestle = master == 238;
        move.join = intoWrestle ? PairMove::Join::held : PairMove::Join::apart;
        move.turn = intoWrestle ? kWrestleTurn : kFacing;
        move.apart = intoWrestle ? 0 : kNipApart;
        move.atReach = intoWrestle;
    } else if (const UAction pulled = Find(kTug, master)) {
        move.answer = {pulled};
        move.join = PairMove::Join::apart;
        move.turn = kFacing;
        move.apart = kTugApart;
    } else if (master == kToss) {
        move.answer = {kCatch, kLandHolding};
        move.join = PairMove::Join::apart;
        move.turn = kFacing;
        move.apart = kTossApart;
        move.answerAtWordsLeft = kCatchAtWordsLeft;
    } else if (master >= kFirstTalk && master < kLastListen && master % 2 == 0) {
        move.answer = {master + 1}; // each talk's listen
        move.join = PairMove::Join::apart;
        move.turn = kFacing;
        move.apart = kTalkApart;
    } else {
        return std::nullopt;
    }
    return move;
}

std::vector<UAction> PairMasterMoves() {
    std::vector<UAction> moves;
    for (UAction u = 0; u < 598; ++u)
        if (PairMoveFor(u))
            moves.push_back(u);
    return moves;
}
