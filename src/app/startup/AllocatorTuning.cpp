#include "app/startup/AllocatorTuning.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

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
#endif
}
