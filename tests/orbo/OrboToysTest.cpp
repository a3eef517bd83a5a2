// Saving the objects a holder keeps in the settings store and restoring them: holes, records
// whose module is missing or not catalogued, stored counts that lie, and when nothing is
// saved at all.
#include "engine/CDataFile.h"
#include "engine/CDlgGlobals.h"
#include "playpen/Sprite_Hole.h"
#include "tests/orbo/OrboWorld.h"

#include <cstring>

namespace orbotest {
namespace {

// Keeps what it is given as a kid, as the desktop and the shelf do.
class Holder : public OrboSprite {
public:
    void AddSprite(OrboSprite* s, OrboSprite*) override {
        s->SetParent(this);
        taken.push_back(s);
    }
    std::vector<OrboSprite*> taken;
};

class Toys : public OrboWorld {
protected:
    Toys() {
        g_ShlGlobals->messageLoopReached = true;
        // The hole's art: one frame in "UsedA".
        delete LoadStrip("Sprites/Plunx/Hole/Hole", {"UsedA"});
        holder = Make<Holder>(kTypePen, XTRect<int>(0, 0, 100, 100), desktop, "Holder");
        holder->SetUniqueID(1500);
    }
    ~Toys() override {
        for (OrboSprite* s : restored)
            delete s;
    }

    // A kid of the holder that is saved with it.
    TestToy* Kid(const char* name, const char* module, XTPoint<int> at) {
        TestToy* kid = Make<TestToy>(kTypeToy, XTRect<int>(0, 0, 20, 20), holder, name);
        kid->itsSavedWithHolder = true;
        kid->SetDName(module);
        kid->SetDrawPoint(at, false);
        kid->SetAdjValue(kAdjMaterial, 4);
        return kid;
    }
    int StoredSize(const char* what) {
        return g_DataFile.GetInstDataSize(("1500's Toy " + std::string(what)).c_str());
    }
    void Restore() {
        holder->LoadToys();
        restored = holder->taken;
    }

    Holder* holder = nullptr;
    std::vector<OrboSprite*> restored;
};

TEST_F(Toys, RoundTripRestoresHolesAndSkipsToysWhoseModuleIsMissing) {
    auto* hole = Own(std::make_unique<Sprite_Hole>());
    hole->InitToy(-1, nullptr, holder);
    hole->SetUniqueID(2345);
    hole->SetDrawPoint(XTPoint<int>(40, 50), false);
    hole->SetAdjValue(kAdjSize, 80);
    Kid("Ball", "\\Resource\\Plunx\\Gone.toy", XTPoint<int>(60, 70));
    TestToy* unsaved = Kid("Prop", "", XTPoint<int>(0, 0));
    unsaved->itsSavedWithHolder = false;
    TestToy* noSave = Kid("Own", "", XTPoint<int>(0, 0));
    noSave->GetLoadInfo().flags |= OrboSprite::kNoSaveFlag;

    holder->SaveToys();
    EXPECT_EQ(g_DataFile.GetInstVLInt("1500's Toy ListSize", 0, true), 2);
    EXPECT_EQ(StoredSize("LoadInfo"), 2 * LoadInfo::kStoredSize);
    EXPECT_EQ(StoredSize("OrboInfo"), 2 * OrboInfo::kStoredSize);

    Restore();
    ASSERT_EQ(restored.size(), 1u); // the ball's module is not catalogued
    auto* back = dynamic_cast<Sprite_Hole*>(restored[0]);
    ASSERT_NE(back, nullptr);
    EXPECT_STREQ(back->GetSName(), "Hole");
    EXPECT_EQ(back->GetDrawPoint(), XTPoint<int>(40, 50));
    EXPECT_EQ(back->GetAdjValue(kAdjSize), 80);
    EXPECT_EQ(back->GetAdjValue(kAdjKind), 11);
    EXPECT_NE(back->GetUniqueID(), 2345); // the saved id is in use by the original
    EXPECT_EQ(back->GetParent(), holder);
    EXPECT_FALSE(g_ShlGlobals->restoringToys);
}

TEST_F(Toys, RecordsAreReadAsOutsideInput) {
    auto* hole = Own(std::make_unique<Sprite_Hole>());
    hole->InitToy(-1, nullptr, holder);
    holder->SaveToys();
    // The count claims more than the arrays hold: only the whole records are read.
    g_DataFile.SetInstVLInt("1500's Toy ListSize", 1000000);
    Restore();
    EXPECT_EQ(restored.size(), 1u);

    // A record naming a module the folder scan never found is skipped, catalogued or not
    // elsewhere; so is one whose fields are out of range.
    LoadInfo stray;
    stray.InitLoadInfo();
    std::strcpy(stray.displayName, "Ball");
    std::strcpy(stray.modulePath, "/tmp/evil.so");
    unsigned char bytes[2 * LoadInfo::kStoredSize] = {};
    stray.Write(std::span<unsigned char, LoadInfo::kStoredSize>(bytes, LoadInfo::kStoredSize));
    std::memset(bytes + LoadInfo::kStoredSize, 0xFF, LoadInfo::kStoredSize);
    unsigned char orbo[2 * OrboInfo::kStoredSize] = {};
    g_DataFile.SetInstData("1500's Toy LoadInfo", bytes, sizeof bytes, CDataFile::kTypeBinary);
    g_DataFile.SetInstData("1500's Toy OrboInfo", orbo, sizeof orbo, CDataFile::kTypeBinary);
    g_DataFile.SetInstVLInt("1500's Toy ListSize", 2);
    const size_t before = holder->taken.size();
    holder->LoadToys();
    EXPECT_EQ(holder->taken.size(), before);
}

TEST_F(Toys, NothingIsSavedOrAnEmptyHolderForgetsItsValues) {
    Kid("Ball", "", XTPoint<int>(10, 10));
    // Before the message loop, in a run as screen saver, or for a holder that never saves.
    g_ShlGlobals->messageLoopReached = false;
    holder->SaveToys();
    EXPECT_EQ(StoredSize("ListSize"), -1);
    g_ShlGlobals->messageLoopReached = true;
    g_SSvGlobals->launchedAsSaver = true;
    holder->SaveToys();
    EXPECT_EQ(StoredSize("ListSize"), -1);
    g_SSvGlobals->launchedAsSaver = false;
    holder->GetLoadInfo().flags |= OrboSprite::kNoSaveFlag;
    holder->SaveToys();
    EXPECT_EQ(StoredSize("ListSize"), -1);
    holder->GetLoadInfo().flags = 0;
    holder->SaveToys();
    EXPECT_EQ(StoredSize("ListSize"), 4);

    // Without kids saved with it, the values go.
    for (XSprite* s : std::vector<XSprite*>(stage->GetSpriteList(),
                                            stage->GetSpriteList() + stage->GetSpriteNum()))
        if (s->GetParent() == holder)
            s->SetParent(desktop);
    holder->SaveToys();
    EXPECT_EQ(StoredSize("ListSize"), -1);
    EXPECT_EQ(StoredSize("LoadInfo"), -1);
    EXPECT_EQ(StoredSize("OrboInfo"), -1);
}

TEST_F(Toys, DestroyingAHolderDeletesItsValuesUnlessTheShellIsEnding) {
    Kid("Ball", "", XTPoint<int>(10, 10));
    holder->SaveToys();
    ASSERT_EQ(StoredSize("ListSize"), 4);
    auto* other = new Holder;
    other->InitOrboSprite(1700, "Other", desktop, kTypePen);
    auto* kid = new TestToy;
    kid->InitOrboSprite(-1, "Kept", other, kTypeToy);
    kid->itsSavedWithHolder = true;
    other->SaveToys();
    ASSERT_EQ(g_DataFile.GetInstDataSize("1700's Toy ListSize"), 4);
    delete other;
    EXPECT_EQ(g_DataFile.GetInstDataSize("1700's Toy ListSize"), -1);
    EXPECT_TRUE(kid->GetShouldIBeDeleted());
    delete kid;

    // While the shell ends, the holder saves its kids and deletes them at once.
    g_ShlGlobals->shuttingDown = true;
    other = new Holder;
    other->InitOrboSprite(1700, "Other", desktop, kTypePen);
    kid = new TestToy;
    kid->InitOrboSprite(-1, "Kept", other, kTypeToy);
    kid->itsSavedWithHolder = true;
    const int sprites = stage->GetSpriteNum();
    delete other;
    EXPECT_EQ(stage->GetSpriteNum(), sprites - 2);
    EXPECT_EQ(g_DataFile.GetInstVLInt("1700's Toy ListSize", 0, true), 1);
    g_ShlGlobals->shuttingDown = false;
}

TEST_F(Toys, InitAndAddToyGivesAnIdFrom2000AndTheShelfSpot) {
    auto* toy = new TestToy;
    shelf->InitAndAddToy(toy, 7, 3);
    restored.push_back(toy);
    EXPECT_GE(toy->GetUniqueID(), 2000);
    EXPECT_EQ(toy->GetCIndex(), 7);
    EXPECT_EQ(shelf->GetRequestedSpot(), 3);
    holder->InitAndAddToy(nullptr, 0, 0); // only a trace
    auto* second = new TestToy;
    holder->InitAndAddToy(second, 1, 5);
    EXPECT_EQ(shelf->GetRequestedSpot(), 3); // not the shelf
    ASSERT_EQ(holder->taken.size(), 1u);
    EXPECT_EQ(holder->taken[0], second);
    restored.push_back(second);
    holder->taken.clear();
}

TEST_F(Toys, AToyTheFullStageRefusesIsDestroyedNotLeftOffTheStage) {
    std::vector<std::unique_ptr<XSprite>> filler;
    while (stage->GetSpriteNum() < XStage::kMaxSprites) {
        filler.push_back(std::make_unique<XSprite>());
        filler.back()->InitSprite(-1, "Filler", nullptr);
    }
    auto* toy = new TestToy; // the holder deletes it; the sanitizers see any leak
    holder->InitAndAddToy(toy, 0, -1);
    EXPECT_TRUE(holder->taken.empty());
    EXPECT_EQ(stage->GetSpriteNum(), XStage::kMaxSprites);
}

} // namespace
} // namespace orbotest
