/*
 * Sends the program's global new and delete through one calloc and free pair, so fresh memory is
 * zeroed and a failed allocation is raised through XTHROW with the size as text. Tests can make a
 * number of coming allocations fail.
 */
#include "engine/KiboNew.h"

#include "engine/XApex.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>

namespace {
std::atomic<int> s_failuresPending{0};

bool ShouldFailForTest() {
    // A failed exchange reloads pending, so with one failure left and two threads asking, only one
    // of them takes it.
    int pending = s_failuresPending.load(std::memory_order_relaxed);
    while (pending > 0) {
        if (s_failuresPending.compare_exchange_weak(pending, pending - 1))
            return true;
    }
    return false;
}
} // namespace

void* KiboNewBlock(std::size_t size) {
    // Zero bytes become one, because calloc may answer a zero size with null, which would pass for
    // a failure here.
    void* block = ShouldFailForTest() ? nullptr : std::calloc(1, size ? size : 1);
    if (!block) {
        // On the stack, so that reporting the failure needs no allocation for the text.
        char sizeText[32];
        std::snprintf(sizeText, sizeof sizeText, "%zu", size);
        XTHROW(ErrOutOfMemory, sizeText);
    }
    return block;
}

void* KiboNew(unsigned size) {
    return KiboNewBlock(size);
}

void KiboDelete(void* block) {
    std::free(block);
}

void KiboFailNextAllocations(int count) {
    s_failuresPending.store(count);
}

void* operator new(std::size_t size) {
    return KiboNewBlock(size);
}
void* operator new[](std::size_t size) {
    return KiboNewBlock(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return KiboNewBlock(size);
    } catch (ErrorType) {
        // This form reports failure by null alone, so the error state is reset.
        XApex::theirError = ErrNone;
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept {
    return operator new(size, tag);
}
void operator delete(void* block) noexcept {
    KiboDelete(block);
}
void operator delete[](void* block) noexcept {
    KiboDelete(block);
}
void operator delete(void* block, std::size_t) noexcept {
    KiboDelete(block);
}
void operator delete[](void* block, std::size_t) noexcept {
    KiboDelete(block);
}
void operator delete(void* block, const std::nothrow_t&) noexcept {
    KiboDelete(block);
}
void operator delete[](void* block, const std::nothrow_t&) noexcept {
    KiboDelete(block);
}
