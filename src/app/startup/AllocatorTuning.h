#pragma once

// Called first in main, before any thread starts: the C library's allocator keeps a long
// session's memory flat. By default every thread that allocates under contention gets an arena
// of its own and the threshold for handing large blocks straight back to the system rises after
// the first such block is freed; each playback's decoder and render threads then left tens of
// megabytes of freed memory resident in arenas no later thread reused, and the soak benchmark's
// resident memory grew by about 3 MiB a playback. During start-up the heaps also grow in large
// steps (see tuneAllocatorAfterStartUp).
void tuneAllocator();

// Once the first frame is out: the heaps grow and shrink by the allocator's usual amounts again.
void tuneAllocatorAfterStartUp();
