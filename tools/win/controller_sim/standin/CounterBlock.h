// The named shared memory block in which the stand-in DLLs count their
// calls, so that a test in another process can read them.
#pragma once
#include <windows.h>

namespace sim {

constexpr char kCounterBlockName[] = "TavSimStandInCounters";
constexpr LONG kCounterBlockVersion = 1;

struct CounterBlock {
    LONG version;
    LONG listsCreated;
    LONG listsDestroyed;
    LONG detailQueries;
    LONG attributeQueries;
    LONG productQueries;
};

// The block, created or opened on first use and kept mapped for the life of
// the process; nullptr when it cannot be mapped (the counts are then lost).
inline CounterBlock* OpenCounterBlock() {
    static CounterBlock* block = [] {
        HANDLE mapping = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0,
                                            sizeof(CounterBlock), kCounterBlockName);
        if (!mapping) return static_cast<CounterBlock*>(nullptr);
        // The handle stays open for the life of the process: the block keeps
        // its name only while some process holds a handle to it.
        void* view = MapViewOfFile(mapping, FILE_MAP_ALL_ACCESS, 0, 0, sizeof(CounterBlock));
        auto* b = static_cast<CounterBlock*>(view);
        if (b) InterlockedCompareExchange(&b->version, kCounterBlockVersion, 0);
        return b;
    }();
    return block;
}

inline void Count(LONG CounterBlock::*field) {
    if (CounterBlock* b = OpenCounterBlock()) InterlockedIncrement(&(b->*field));
}

}  // namespace sim
