/*
 * Exercises the intrusive ring that lets smart pointers learn of their target's death. A target
 * and the pointers to it are links of one circular list, and a pointer joins it just behind the
 * target when assigned. A dying target walks that ring, nulls each pointer and calls its
 * JustDetached. The recording pointers share one order list, so tests that read it clear it first.
 */
#include "engine/XDLink.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

struct Target : XSmartObject {};

// Records the order in which pointers hear that their target died.
std::vector<int> s_detachOrder;

struct RecordingPtr : XTSmartPtr<Target*> {
    // The tag identifies the pointer in s_detachOrder. The using line below is needed because the
    // struct's implicit assignment would otherwise hide the base's assignment from a raw pointer.
    explicit RecordingPtr(int tag) : tag(tag) {}
    using XTSmartPtr<Target*>::operator=;
    void JustDetached() override { s_detachOrder.push_back(tag); }
    int tag;
};

} // namespace

TEST(XDLink, LoneLinkIgnoresDetachAndAttachToMovesBetweenRings) {
    XDLink lone;
    // Detaching a link that is in no ring must change nothing.
    lone.Detach();
    lone.DetachNext();
    lone.DetachPrev();
    EXPECT_FALSE(lone.IsAttached());

    XDLink ringA, ringB, link;
    link.AttachTo(ringA);
    EXPECT_EQ(ringA.GetNext(), &link);
    // AttachTo takes the link out of its old ring first, which leaves ringA alone again.
    link.AttachTo(ringB);
    EXPECT_FALSE(ringA.IsAttached());
    EXPECT_EQ(ringB.GetNext(), &link);
    EXPECT_EQ(link.GetNext(), &ringB);

    // A copy is a new lone link.
    XDLink copy(link);
    EXPECT_FALSE(copy.IsAttached());
    EXPECT_EQ(ringB.GetPrev(), &link);
}

TEST(XTSmartPtr, DyingTargetNullsEveryPointerNewestFirst) {
    s_detachOrder.clear();
    auto target = std::make_unique<Target>();
    RecordingPtr first(1), second(2), third(3);
    first = target.get();
    second = target.get();
    third = target.get();
    target.reset();
    // Each new pointer goes in directly behind the target, so a walk from the target meets 3, then
    // 2, then 1.
    EXPECT_EQ(s_detachOrder, (std::vector<int>{3, 2, 1}));
    EXPECT_EQ(first.Get(), nullptr);
    EXPECT_EQ(second.Get(), nullptr);
    EXPECT_EQ(third.Get(), nullptr);
    EXPECT_FALSE(first.IsAttached());
}

TEST(XTSmartPtr, CopiesAndAssignmentsJoinTheTargetsRing) {
    auto target = std::make_unique<Target>();
    XTSmartPtr<Target*> original;
    original = target.get();
    XTSmartPtr<Target*> copied(original);
    XTSmartPtr<Target*> assigned;
    assigned = copied;
    XTSmartPtr<Target*> nullCopy(XTSmartPtr<Target*>{});
    EXPECT_EQ(copied.Get(), target.get());
    EXPECT_EQ(assigned.Get(), target.get());
    EXPECT_FALSE(nullCopy.IsAttached());

    int members = 0;
    // The ring has no null end, so the walk stops when it is back at the target. It counts
    // original, copied and assigned; nullCopy has no target and is in no ring.
    for (XDLink* link = target->GetNext(); link != target.get(); link = link->GetNext())
        ++members;
    EXPECT_EQ(members, 3);

    target.reset();
    EXPECT_EQ(original.Get(), nullptr);
    EXPECT_EQ(copied.Get(), nullptr);
    EXPECT_EQ(assigned.Get(), nullptr);
}

TEST(XTSmartPtr, AssignmentMovesBetweenTargetsAndSurvivesTheOldTarget) {
    auto a = std::make_unique<Target>();
    auto b = std::make_unique<Target>();
    XTSmartPtr<Target*> pointer;
    pointer = a.get();
    pointer = b.get();
    EXPECT_FALSE(a->IsAttached());
    // The pointer has left this ring, so the death of its old target must not null it.
    a.reset();
    EXPECT_EQ(pointer.Get(), b.get());
    // Copy-assigning between live pointers keeps both rings sound.
    XTSmartPtr<Target*> other;
    other = pointer;
    // Self-assignment must leave the pointer linked, or the death of b would not reach it.
    other = other;
    b.reset();
    EXPECT_EQ(pointer.Get(), nullptr);
    EXPECT_EQ(other.Get(), nullptr);
}

TEST(XTSmartPtr, SameValueKeepsOrderAndNullUnlinksQuietly) {
    s_detachOrder.clear();
    auto target = std::make_unique<Target>();
    RecordingPtr first(1), second(2);
    first = target.get();
    second = target.get();
    first = target.get(); // unchanged: first stays the older member
    // Had the repeated assignment relinked first, it would now be the newest member and stand
    // here.
    EXPECT_EQ(target->GetNext(), &second);

    second = nullptr; // unlinks without JustDetached
    EXPECT_TRUE(s_detachOrder.empty());
    target.reset();
    EXPECT_EQ(s_detachOrder, (std::vector<int>{1}));
}

TEST(XTSmartPtr, PointerDestroyedBeforeItsTargetLeavesTheRing) {
    auto target = std::make_unique<Target>();
    {
        XTSmartPtr<Target*> shortLived;
        shortLived = target.get();
    }
    // A pointer left in the ring after its scope ended would be written to when the target dies.
    EXPECT_FALSE(target->IsAttached());
}
