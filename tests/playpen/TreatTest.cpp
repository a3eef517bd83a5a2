// Treat boxes: a box always offers one treat, makes the next when it is lifted out, swallows a
// treat given back and then waits a frame (others wait their turn), never lets more than 40
// treats live, and stacks what fits in it with only the top one free to leave.
#include "tests/playpen/ToyWorld.h"

namespace toytest {
namespace {

class TestTreat : public RecordingToy<Sprite_Trea> {
public:
    void InitToy(int16_t uniqueID, const char* name, XSprite* parent) override {
        RecordingToy<Sprite_Trea>::InitToy(uniqueID, name, parent);
        SetAdjValue(kAdjKind, 21);
    }
};

class TestBox : public RecordingToy<Sprite_TBox> {
public:
    void InitToy(int16_t uniqueID, const char* name, XSprite* parent) override {
        RecordingToy<Sprite_TBox>::InitToy(uniqueID, name, parent);
        SetAdjValue(kAdjKind, 20);
        itsAddList.assign(kMaxContents, nullptr);
        MakeTreat();
    }
    void MakeTreat() override {
        if (Sprite_Trea::AnyLeft())
            OfferTreat(new TestTreat);
    }
    int Held() { return GetAddSize(); }
};

class Treats : public ToyWorld {
protected:
    Treats() {
        RecordingToy<Sprite_Trea>::filmstrip = WriteArt(world, toyart::Kind::Treat, "Treat");
        RecordingToy<Sprite_TBox>::filmstrip = WriteArt(world, toyart::Kind::TreatBox, "Box");
    }
    TestBox* Box(XTPoint<int> where) {
        TestBox* box = Place(world.AddToy<TestBox>("Box", XTRect<int>(), {}), where);
        world.Step(1); // its rectangles follow it
        return box;
    }
    // A treat lying on the desktop.
    TestTreat* Loose(XTPoint<int> where = {100, 600}) {
        loose.push_back(Place(world.AddToy<TestTreat>("Treat", XTRect<int>(), {}), where));
        return loose.back();
    }
    // Loose treats until count are alive.
    void TreatsUpTo(int count) {
        while (Sprite_Trea::GetTreaNum() < count)
            Loose();
    }
    // A loose treat eaten.
    void EatOne() {
        world.Delete(loose.back());
        loose.pop_back();
    }
    // Lifts the box's treat out without the hand: it lies on the desktop.
    OrboSprite* TakeOut(TestBox* box) {
        OrboSprite* treat = box->GetTop();
        box->RemSprite(treat, nullptr);
        world.Adopt(treat);
        return treat;
    }

    std::vector<TestTreat*> loose;
};

TEST_F(Treats, ALiftedTreatIsReplacedAtOnceAndOneGivenBackIsSwallowed) {
    TestBox* box = Box(XTPoint<int>(400, 300));
    ASSERT_EQ(box->Held(), 1);
    OrboSprite* first = box->GetTop();
    EXPECT_FALSE(first->GetVisible());
    EXPECT_EQ(first->GetParent(), box);

    Mouse(box->GetInsideRect().Center(), true);
    world.Step(1);
    ASSERT_TRUE(IsPenSprite(first->GetGrabbing(), PenRole::Cursor));
    world.Adopt(first);
    EXPECT_EQ(box->GetGrabbing(), nullptr);
    EXPECT_TRUE(first->GetVisible());
    EXPECT_EQ(box->Held(), 1);
    EXPECT_NE(box->GetTop(), first);
    EXPECT_EQ(Sprite_Trea::GetTreaNum(), 2);

    // Given back to a box that holds one: swallowed, and the box keeps its own.
    OrboSprite* second = box->GetTop();
    Mouse(box->GetDrawPoint(), true);
    world.Step(2);
    Mouse(box->GetDrawPoint(), false);
    world.Step(1);
    EXPECT_EQ(Sprite_Trea::GetTreaNum(), 1);
    EXPECT_EQ(box->GetTop(), second);
    EXPECT_EQ(Sprite_TBox::GetTreaMine(), nullptr);
}

TEST_F(Treats, TwoEmptyBoxesRefillInTurnAfterATreatIsGivenBack) {
    TestBox* first = Box(XTPoint<int>(300, 300));
    TestBox* second = Box(XTPoint<int>(600, 300));
    TreatsUpTo(Sprite_Trea::kMaxTreats);
    OrboSprite* given = TakeOut(first);
    TakeOut(second);
    ASSERT_EQ(first->Held(), 0);
    ASSERT_EQ(second->Held(), 0);
    EatOne();
    EatOne();
    first->AddSprite(given, world.cursor);
    EXPECT_TRUE(given->GetShouldIBeDeleted());
    EXPECT_EQ(Sprite_TBox::GetTreaMine(), first);
    EXPECT_EQ(first->Held(), 0); // not at once
    for (int frame = 0; frame < 3; ++frame) {
        world.Step(1);
        EXPECT_GE(first->Held(), second->Held()) << frame;
    }
    EXPECT_EQ(first->Held(), 1);
    EXPECT_EQ(second->Held(), 1);
    EXPECT_EQ(Sprite_TBox::GetTreaMine(), nullptr);
}

TEST_F(Treats, NoMoreThanFortyTreatsLiveAndEatingOneLetsABoxRefill) {
    Box(XTPoint<int>(300, 300));
    TreatsUpTo(Sprite_Trea::kMaxTreats - 1);
    TestBox* fortieth = Box(XTPoint<int>(500, 300));
    EXPECT_EQ(fortieth->Held(), 1);
    EXPECT_EQ(Sprite_Trea::GetTreaNum(), 40);
    TestBox* empty = Box(XTPoint<int>(700, 300));
    world.Step(3);
    EXPECT_EQ(empty->Held(), 0);
    EXPECT_EQ(Sprite_Trea::GetTreaNum(), 40);
    EatOne();
    world.Step(1);
    EXPECT_EQ(empty->Held(), 1);
    EXPECT_EQ(Sprite_Trea::GetTreaNum(), 40);
}

TEST_F(Treats, ABoxPutAwayNeverReadiesAndOneDestroyedFreesTheOthers) {
    TestBox* away = Box(XTPoint<int>(300, 300));
    TestBox* waiting = Box(XTPoint<int>(600, 300));
    TreatsUpTo(Sprite_Trea::kMaxTreats);
    OrboSprite* given = TakeOut(away);
    TakeOut(waiting);
    EatOne();
    EatOne();
    away->SetParent(world.limbo);
    waiting->SetParent(world.limbo);
    away->AddSprite(given, world.cursor);
    world.Step(3);
    EXPECT_FALSE(Sprite_TBox::GetTreaMake());
    EXPECT_EQ(away->Held(), 0);

    // The waiting one comes back; it waits for the box that was given the treat...
    waiting->SetParent(world.desktop);
    world.Step(3);
    EXPECT_EQ(waiting->Held(), 0);
    // ...until that box goes, say left behind when the toy box closes.
    world.Delete(away);
    EXPECT_EQ(Sprite_TBox::GetTreaMine(), nullptr);
    world.Step(1);
    EXPECT_EQ(waiting->Held(), 1);
}

TEST_F(Treats, OnlyTheTopOfWhatABoxHoldsLeaves) {
    TestBox* box = Box(XTPoint<int>(400, 300));
    OrboSprite* treat = box->GetTop();
    TestTreat* biscuit = Loose();
    biscuit->SetAdjValue(kAdjKind, 9); // fits, but is no treat the box swallows
    box->AddSprite(biscuit, world.cursor);
    ASSERT_EQ(box->Held(), 2);
    EXPECT_EQ(box->GetTop(), biscuit);
    EXPECT_FALSE(treat->GetGrabable());
    EXPECT_FALSE(biscuit->GetVisible());

    box->RemSprite(treat, nullptr);
    EXPECT_EQ(box->Held(), 2);
    EXPECT_EQ(treat->GetParent(), box);
    box->RemSprite(biscuit, nullptr);
    EXPECT_EQ(box->Held(), 1);
    EXPECT_EQ(biscuit->GetParent(), world.desktop);
    EXPECT_EQ(box->GetTop(), treat);
    EXPECT_TRUE(treat->GetGrabable());
}

TEST_F(Treats, WhatABoxAnswersToADrop) {
    TestBox* box = Box(XTPoint<int>(400, 300));
    TestTreat* treat = Loose(box->GetDrawPoint());
    auto* ball = Toy<Sprite_Ball>(toyart::Kind::Ball, box->GetDrawPoint());
    Mouse(XTPoint<int>(900, 700), false);
    world.Step(1);
    EXPECT_EQ(box->DroppedOn(box), kNotDropped);
    EXPECT_EQ(box->DroppedOn(treat), kDroppedInto);
    EXPECT_EQ(box->DroppedOn(ball), kDroppedOn);
    TestTreat* far = Loose(XTPoint<int>(100, 100));
    EXPECT_EQ(box->DroppedOn(far), kNotDropped);
    Mouse(box->GetDrawPoint(), false); // the hand over the box counts too
    world.Step(1);
    EXPECT_EQ(box->DroppedOn(far), kDroppedInto);

    // Put away it takes nothing; on the shelf, shown or not, it takes treats.
    box->SetVisible(false);
    EXPECT_EQ(box->DroppedOn(treat), kNotDropped);
    box->SetParent(world.shelf);
    EXPECT_EQ(box->DroppedOn(treat), kDroppedInto);
    EXPECT_EQ(box->DroppedOn(ball), kNotDropped);
    box->SetVisible(true);
    EXPECT_EQ(box->DroppedOn(ball), kDroppedOn);
    box->SetParent(world.desktop);

    // Full at 40.
    while (box->Held() < Sprite_TBox::kMaxContents) {
        TestTreat* biscuit = Loose();
        biscuit->SetAdjValue(kAdjKind, 9);
        box->AddSprite(biscuit, world.cursor);
    }
    EXPECT_EQ(box->DroppedOn(treat), kDroppedOn);
}

TEST_F(Treats, TheOpeningIsTwentyFivePixelsDeepOrTwentyOnTheShelf) {
    TestBox* box = Box(XTPoint<int>(400, 300));
    const XTRect<int> draw = box->GetDrawRect();
    EXPECT_EQ(box->GetInsideRect(), XTRect<int>(draw.left, draw.top, draw.right, draw.top + 25));
    EXPECT_EQ(box->GetTop()->GetGrabRect(), box->GetInsideRect());
    EXPECT_EQ(box->GetTop()->GetDrawPoint(), box->GetInsideRect().Center());
    box->SetParent(world.shelf);
    box->UpdateRects(false);
    EXPECT_EQ(box->GetInsideRect(), XTRect<int>(draw.left, draw.top, draw.right, draw.top + 20));

    // Moved, it takes what it holds along.
    box->SetParent(world.desktop);
    box->SetDrawPoint(XTPoint<int>(600, 200), false);
    world.Step(1);
    EXPECT_EQ(box->GetTop()->GetDrawPoint(), box->GetInsideRect().Center());
}

} // namespace
} // namespace toytest
