/*
 * Tests Stack, a fixed-size list of values that is read from the front: Push adds at the end,
 * while Pop returns the value at a read pointer and moves it on. A random token followed by two
 * bounds counts as a single element and yields a number drawn between them. Read positions and
 * whole states can be saved and brought back in nested fashion, and misuse raises an error instead
 * of reaching outside the storage.
 */
#include "engine/XApex.h"
#include "engine/XStack.h"
#include "platform/Chance.h"
#include "platform/Trace.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Values are read back in the order given here, first one first.
void PushAll(Stack& stack, std::initializer_list<int32_t> values) {
    for (int32_t v : values)
        stack.Push(v);
}

constexpr int32_t R = Stack::kRandomToken;

} // namespace

TEST(Stack, RandomTokenReadsAsOneElement) {
    // Seeding makes the draws repeatable; the 50 runs then look for any that leaves the range.
    XSRand(7);
    for (int run = 0; run < 50; ++run) {
        Stack stack;
        stack.InitStack(16);
        PushAll(stack, {1, R, 5, 7, 2});
        EXPECT_EQ(stack.Pop(), 1);
        int32_t drawn = stack.Pop();
        EXPECT_GE(drawn, 5);
        EXPECT_LE(drawn, 7);
        EXPECT_EQ(stack.Pop(), 2);
        EXPECT_TRUE(stack.IsStackEmpty());
    }
    Stack stack;
    stack.InitStack(16);
    PushAll(stack, {1, R, 5, 7, 2});
    // Skips two elements but four stored values: the 1, then the token with both its bounds.
    stack.Skip(2);
    EXPECT_EQ(stack.Pop(), 2);
}

TEST(Stack, RandomTokenRanges) {
    Stack stack;
    stack.InitStack(16);
    PushAll(stack, {R, 4, 3}); // hi one below lo gives lo
    EXPECT_EQ(stack.Pop(), 4);
    XSRand(3);
    for (int i = 0; i < 30; ++i) {
        stack.Reset();
        PushAll(stack, {R, 9, 2}); // written backwards: drawn from 2 to 9
        int32_t drawn = stack.Pop();
        EXPECT_GE(drawn, 2);
        EXPECT_LE(drawn, 9);
    }
}

TEST(Stack, CompressInsertAndReset) {
    Stack stack;
    stack.InitStack(8);
    // Compressing an empty stack must be harmless.
    stack.Compress();
    PushAll(stack, {10, 20, 30, 40, 50});
    stack.Compress(); // read pointer 0: nothing moves
    EXPECT_EQ(stack.GetStackSize(), 5);
    stack.Pop();
    stack.Pop();
    // Two of five values have been read. Compress drops them and moves 30, 40 and 50 to the front,
    // so the size becomes 3 and the read pointer 0.
    stack.Compress();
    EXPECT_EQ(stack.GetStackSize(), 3);
    EXPECT_EQ(stack.GetStackPtr(), 0);
    EXPECT_EQ(stack.Pop(), 30);
    // The read pointer is at 1 after reading 30, so 35 goes in just ahead of 40 and is the next
    // value read.
    stack.InsertElement(35, 1);
    EXPECT_EQ(stack.StackRemaining(), 3);
    EXPECT_EQ(stack.Pop(), 35);
    EXPECT_EQ(stack.Pop(), 40);
    stack.Reset();
    EXPECT_TRUE(stack.IsStackEmpty());
    EXPECT_EQ(stack.GetStackSize(), 0);
}

TEST(Stack, SavedPointersAndStatesNest) {
    Stack stack;
    stack.InitStack(16);
    PushAll(stack, {1, 2, 3, 4});
    stack.SetCurAction(12);
    stack.SavePtr();
    stack.Pop();
    stack.Pop();
    stack.RestorePtr();
    EXPECT_EQ(stack.GetStackPtr(), 0);
    stack.Pop();
    stack.SavePtr();
    stack.Pop();
    // Forgets the saved position without going back to it: the pointer stays at 2 instead of
    // returning to 1.
    stack.UndoSavePtr();
    EXPECT_EQ(stack.GetStackPtr(), 2);
    EXPECT_EQ(stack.GetSavedPtrCount(), 0);

    // Everything changed from here on has to come back: size, read pointer, a value already read,
    // the current action and the neutral position, which was never set and so returns to -1.
    stack.SaveState();
    stack.Pop();
    stack.Push(99);
    stack.SetStackVal(0, -1);
    stack.SetCurAction(40);
    stack.SetLastPushedNeutralPos(3);
    stack.RestoreState();
    EXPECT_EQ(stack.GetStackSize(), 4);
    EXPECT_EQ(stack.GetStackPtr(), 2);
    EXPECT_EQ(stack.GetStackVal(0), 1);
    EXPECT_EQ(stack.GetCurAction(), 12);
    EXPECT_EQ(stack.GetLastPushedNeutralPos(), -1);
    EXPECT_EQ(stack.GetSavedStateDepth(), 0);
}

TEST(Stack, OverrunsRaiseErrorNineInsteadOfTouchingMemory) {
    struct Case {
        const char* what;
        void (*run)(Stack&);
    };
    // Each case runs on a fresh stack with room for 4 values, so index 4 is the first one outside.
    const Case cases[] = {
        {"push past the end",
         [](Stack& s) {
             PushAll(s, {1, 2, 3, 4, 5});
         }},
        {"pop an empty stack", [](Stack& s) { s.Pop(); }},
        {"random token cut short",
         [](Stack& s) {
             // The token promises two bounds and only one was pushed, so reading it would run past
             // the end.
             PushAll(s, {R, 1});
             s.Pop();
         }},
        {"skip past the end",
         [](Stack& s) {
             s.Push(1);
             s.Skip(2);
         }},
        {"value outside", [](Stack& s) { s.SetStackVal(4, 0); }},
        {"offset outside", [](Stack& s) { s.SetStackValOffset(-1, 0); }},
        {"size beyond the elements", [](Stack& s) { s.SetStackSize(5); }},
        {"read pointer negative", [](Stack& s) { s.SetStackPtr(-1); }},
        {"insert beyond size", [](Stack& s) { s.InsertElement(1, 2); }},
        {"restore without save", [](Stack& s) { s.RestorePtr(); }},
        {"undo without save", [](Stack& s) { s.UndoSavePtr(); }},
        {"tenth saved pointer",
         [](Stack& s) {
             for (int i = 0; i < 10; ++i)
                 s.SavePtr();
         }},
        {"eleventh saved state",
         [](Stack& s) {
             for (int i = 0; i < 11; ++i)
                 s.SaveState();
         }},
        {"restore state without save", [](Stack& s) { s.RestoreState(); }},
    };
    for (const Case& c : cases) {
        // Clears the error left by the case before, so that each one starts from a clean state.
        XApex::Reset();
        Stack stack;
        stack.InitStack(4);
        try {
            c.run(stack);
            ADD_FAILURE() << c.what << ": no error raised";
        } catch (ErrorType error) {
            EXPECT_EQ(error, ErrDataCorruption) << c.what;
        }
        // A stack destroyed with saved pointers traces a warning, so those left by the failed case
        // are taken off first.
        while (stack.GetSavedPtrCount() > 0)
            stack.UndoSavePtr();
    }
    XApex::Reset();
}

TEST(Stack, DestroyingWithASavedPointerOnlyTraces) {
    std::vector<std::string> lines;
    platform::SetTraceSink(
        [&](platform::TraceCategory, std::string_view line) { lines.emplace_back(line); });
    {
        Stack stack;
        stack.InitStack(4);
        stack.Push(1);
        stack.SavePtr();
        // Left unrestored as well, yet only the saved pointer is reported: one line is expected in
        // all.
        stack.SaveState();
    }
    // The sink refers to the local vector, so it is removed before the checks, which may leave the
    // test early.
    platform::SetTraceSink(nullptr);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "###WARNING:  Deleting stack object with itsSavedPtrCount = 1 (nonzero)");
}
