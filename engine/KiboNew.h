#pragma once
// The allocator of the program and of every module. Blocks come zero-filled; running out
// raises error 1 with the size asked for. The global operator new and delete forward
// here, so an object made on one side of a module boundary may be deleted on the other.

#include <cstddef>

void* KiboNew(unsigned size);
void KiboDelete(void* block);

// The same for sizes past 32 bits (the global operator new).
void* KiboNewBlock(std::size_t size);

// Makes the next count allocations fail as if the heap were exhausted (tests only).
void KiboFailNextAllocations(int count);
