// Toys made through the one maker: a module's object checked to be a toy and set up, and a
// toy whose art is missing or of the wrong version left out with one warning after the frame.
#include "orbo/ToyMaker.h"
#include "tests/playpen/ToyWorld.h"

namespace toytest {
namespace {

constexpr const char* kBall = "\\Resource\\Plunx\\Bouncer.toy";
constexpr const char* kMissingArt = "\\Resource\\Plunx\\Nostrip.toy";
constexpr const char* kOldArt = "\\Resource\\Plunx\\Oldstrip.toy";

// Makes toys in the middle of a frame, as the shelf or a pet would.
class Creator : public OrboSprite {
public:
    vlbool Update(vlbool) override {
        for (const char* path : paths)
            made.push_back(MakeModuleToy(path, 0, GetNewUniqueID(2000), nullptr,
                                         GetPenSprite(PenRole::Desktop)));
        paths.clear();
        return true;
    }
    std::vector<const char*> paths;
    std::vector<OrboSprite*> made;
};

class ToyMaker : public ToyWorld {
protected:
    ToyMaker() { world.AddToyModules(KIBO_TEST_TOYS_DIR); }

    std::string WarningText(size_t i) const { return world.dialogs.shown[i].text; }
};

TEST_F(ToyMaker, EveryTestModuleMakesItsKind) {
    const struct {
        const char* path;
        int kind;
    } modules[] = {{kBall, 0},
                   {"\\Resource\\Plunx\\Bristle.toy", 4},
                   {"\\Resource\\Plunx\\Gnawbit.toy", 5},
                   {"\\Resource\\Plunx\\Cushion.toy", 15},
                   {"\\Resource\\Plunx\\Clawpole.toy", 16},
                   {"\\Resource\\Plunx\\Cheesy.toy", 9}};
    for (const auto& m : modules) {
        OrboSprite* toy = world.AddModuleToy(m.path, XTPoint<int>(400, 300));
        ASSERT_NE(toy, nullptr) << m.path;
        EXPECT_EQ(toy->GetAdjValue(kAdjKind), m.kind) << m.path;
        EXPECT_EQ(toy->GetAdjValue(kAdjType), kTypeToy) << m.path;
        EXPECT_GE(toy->GetFilmstrip()->GetCommentIndex("InShelfA"), 0) << m.path;
        EXPECT_STRNE(toy->GetSName(), "") << m.path;
    }
    EXPECT_TRUE(world.dialogs.shown.empty());
}

TEST_F(ToyMaker, ToysWithBadArtAreLeftOutWithOneWarningEachAndTheFrameGoesOn) {
    OrboSprite* rolling = world.AddModuleToy(kBall, XTPoint<int>(200, 300));
    ASSERT_NE(rolling, nullptr);
    rolling->SetVelocity(20.0, 0.0);
    const int x = rolling->GetDrawPoint().x;
    auto* creator = new Creator;
    creator->InitOrboSprite(-1, "Creator", world.desktop, kTypeOther);
    world.Adopt(creator);
    const int toys = ToySprite::GetToyNum();
    const int sprites = world.Stage().GetSpriteNum();
    creator->paths = {kMissingArt, kBall, kOldArt, kMissingArt};
    world.Step(1);

    ASSERT_EQ(creator->made.size(), 4u);
    EXPECT_EQ(creator->made[0], nullptr);
    ASSERT_NE(creator->made[1], nullptr);
    world.Adopt(creator->made[1]);
    EXPECT_EQ(creator->made[2], nullptr);
    EXPECT_EQ(creator->made[3], nullptr);
    // The half-made toys are gone; the good one and the rest of the frame went on.
    EXPECT_EQ(ToySprite::GetToyNum(), toys + 1);
    EXPECT_EQ(world.Stage().GetSpriteNum(), sprites + 1);
    EXPECT_GT(rolling->GetDrawPoint().x, x);

    // One warning for each file, after the frame, naming it.
    ASSERT_EQ(world.dialogs.shown.size(), 2u);
    EXPECT_EQ(world.dialogs.shown[0].caption, "Kibo II Warning");
    EXPECT_NE(WarningText(0).find("Ball_T3"), std::string::npos) << WarningText(0);
    EXPECT_NE(WarningText(1).find("Ball_T4"), std::string::npos) << WarningText(1);
    EXPECT_NE(WarningText(1).find("Incompatible Version"), std::string::npos) << WarningText(1);
    EXPECT_EQ(GetPendingToyWarnings(), 0);
    EXPECT_EQ(XApex::theirError, ErrNone);

    world.Step(1);
    EXPECT_EQ(world.dialogs.shown.size(), 2u);
}

TEST_F(ToyMaker, WhatIsNoToyIsDeletedAndNothingIsMade) {
    // Object index 1 of a ball module is a plain XDownload.
    EXPECT_EQ(MakeModuleToy(kBall, 1, -1, nullptr, world.desktop), nullptr);
    EXPECT_EQ(MakeModuleToy("\\Resource\\Plunx\\Unknown.toy", 0, -1, nullptr, world.desktop),
              nullptr);
    EXPECT_EQ(SetUpToy(nullptr, -1, nullptr, nullptr), nullptr);
    EXPECT_TRUE(world.dialogs.shown.empty());
}

} // namespace
} // namespace toytest
