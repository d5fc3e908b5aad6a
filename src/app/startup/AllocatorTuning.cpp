#include "app/startup/AllocatorTuning.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {
#if defined(__GLIBC__)
// The C library's own amount (see mallopt(3)).
constexpr int kUsualGrowthAheadBytes = 128 * 1024;
#endif
} // namespace

void tuneAllocator()
{
#if defined(__GLIBC__)
    // Three arenas: one for each of the start-up's busy threads (the main one, the QML loader,
    // the font reader), which queued for two and took about 3 ms longer to the first frame;
    // few enough that the freed memory of one playback's threads is what the next one's reuse.
    constexpr int kArenas = 3;
    mallopt(M_ARENA_MAX, kArenas);
    // Blocks from 1 MiB up (decoded frames, pictures) are mapped and unmapped on their own; a
    // fixed threshold is never raised.
    constexpr int kLargeBlockBytes = 1024 * 1024;
    mallopt(M_MMAP_THRESHOLD, kLargeBlockBytes);
    // An arena is made writable only as far as its blocks reach: the QML loader's and the font
    // reader's asked the kernel some 600 times before the first frame (each call takes the
    // memory-map lock that the other threads' page faults wait on), and the main heap grew in
    // 550 small steps. A new arena is made writable 8 MiB ahead instead, and the main heap grows
    // by as much at a time: address space only, a page takes memory when it is first written.
    constexpr int kStartUpGrowthAheadBytes = 8 * 1024 * 1024;
    mallopt(M_TOP_PAD, kStartUpGrowthAheadBytes);
#endif
}

void tuneAllocatorAfterStartUp()
{
#if defined(__GLIBC__)
    // The arenas made so far stay writable as far as they were made; what is freed at their top
    // from now on goes back to the system as usual, not kept up to 8 MiB.
    mallopt(M_TOP_PAD, kUsualGrowthAheadBytes);
#endif
}
