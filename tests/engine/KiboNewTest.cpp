/*
 * Checks the engine's allocator: blocks come zero-filled, and an arranged failure is thrown as an
 * ErrorType and noted in XApex with the size as decimal text. That error state is shared, so the
 * failure tests reset it before and after.
 */
#include "engine/KiboNew.h"
#include "engine/XApex.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(KiboNew, BlocksComeZeroFilled) {
    for (unsigned size : {1u, 17u, 4096u}) {
        auto* block = static_cast<unsigned char*>(KiboNew(size));
        for (unsigned i = 0; i < size; ++i)
            ASSERT_EQ(block[i], 0) << "size " << size;
        // Dirtying the block before it is freed lets a later size show memory that is handed out
        // again without being cleared.
        std::memset(block, 0xAB, size);
        KiboDelete(block);
    }
    KiboDelete(nullptr);
}

TEST(KiboNew, ExhaustionRaisesErrorOneWithTheSize) {
    XApex::Reset();
    KiboFailNextAllocations(1);
    try {
        KiboNew(123456);
        FAIL() << "no error raised";
    } catch (ErrorType error) {
        EXPECT_EQ(error, ErrOutOfMemory);
    }
    EXPECT_EQ(XApex::theirError, ErrOutOfMemory);
    EXPECT_STREQ(XApex::theirErrorParamString1, "123456");
    XApex::Reset();
}

TEST(KiboNew, OperatorNewRaisesTheSameAndNothrowNewAnswersNull) {
#ifdef __SANITIZE_ADDRESS__
    GTEST_SKIP() << "AddressSanitizer keeps its own operator new";
#endif
    XApex::Reset();
    KiboFailNextAllocations(1);
    // The operator functions themselves, since a new-expression may be optimised away.
    EXPECT_THROW(static_cast<void>(::operator new(16)), ErrorType);
    // The throw above used up the one arranged failure.
    KiboFailNextAllocations(1);
    EXPECT_EQ(::operator new(16, std::nothrow), nullptr);
    EXPECT_EQ(XApex::theirError, ErrNone);
    XApex::Reset();
}
