/*
 * Pins down when the engine's growable array allocates, that copies of both array types keep their
 * own buffers, and how rectangle and point arithmetic treats empty and negative values.
 */
#include "engine/XArray.h"
#include "engine/XStruct.h"

#include <gtest/gtest.h>

TEST(vlvector, GrowsByItsStepAndNeverShrinks) {
    vlvector<int> v;
    EXPECT_EQ(v.GetData(), nullptr);
    v.SetSize(1);
    // Capacity moves in steps of 21: sizes 1 and 21 both fit the first step, and size 22 takes it
    // to 42.
    EXPECT_EQ(v.GetCapacity(), 21);
    v.SetSize(21);
    EXPECT_EQ(v.GetCapacity(), 21);
    for (int i = 0; i < 21; ++i)
        v[i] = i * 10;
    v.SetSize(22);
    EXPECT_EQ(v.GetCapacity(), 42);
    EXPECT_EQ(v[20], 200);
    EXPECT_EQ(v[21], 0); // new elements start zero-filled
    v.SetSize(3);
    EXPECT_EQ(v.GetSize(), 3);
    EXPECT_EQ(v.GetCapacity(), 42);
    v.SetSize(5);
    EXPECT_EQ(v[4], 40); // contents kept below the capacity
}

TEST(vlvector, CopiesAndAssignmentsOwnTheirBuffers) {
    vlvector<int> a;
    a.Append(7);
    a.Append(8);
    vlvector<int> b(a);
    vlvector<int> c;
    c.Append(1);
    c = a;
    a[0] = 99;
    EXPECT_EQ(b.GetSize(), 2);
    EXPECT_EQ(b[0], 7);
    EXPECT_EQ(c.GetSize(), 2);
    EXPECT_EQ(c[1], 8);
    EXPECT_NE(c.GetData(), a.GetData());
    // Self-assignment must not release the buffer before its contents have been read.
    c = c;
    EXPECT_EQ(c[0], 7);
}

TEST(vlarray_dyn, CopiesAndAssignmentsOwnTheirBuffers) {
    vlarray_dyn<int> a(3);
    a[2] = 5;
    vlarray_dyn<int> b(a);
    vlarray_dyn<int> c(1);
    c = a;
    a[2] = 6;
    EXPECT_EQ(b[2], 5);
    EXPECT_EQ(c.GetSize(), 3);
    EXPECT_EQ(c[2], 5);
    EXPECT_EQ(c[0], 0);
}

TEST(XTRect, OffsetUnionAndCenter) {
    XTRect<int> r(10, 20, 30, 40);
    r.Offset(XTPoint<int>(5, -5));
    EXPECT_EQ(r, XTRect<int>(15, 15, 35, 35));
    // An empty rectangle still widens the union to its corners.
    r.Union(XTRect<int>(0, 50, 0, 50));
    EXPECT_EQ(r, XTRect<int>(0, 15, 35, 50));
    // The middle of -3 and 0 is -3 / 2, which integer division rounds towards zero to -1; a right
    // shift would give -2.
    EXPECT_EQ(XTRect<int>(-3, -3, 0, 0).Center(), XTPoint<int>(-1, -1));
    EXPECT_EQ(XTPoint<int>(5, 3) - XTPoint<int>(2, 7), XTPoint<int>(3, -4));
}
