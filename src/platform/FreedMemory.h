#pragma once

// Hands the memory the C library's allocator holds free back to the system, where the allocator
// offers that (glibc); elsewhere it does nothing. For after a large working set has gone, as a
// playback's frames and buffers do when its engine ends: their blocks sit in the allocator's
// arenas between blocks still in use, and it would otherwise keep them resident for the rest of
// the session.
void returnFreedMemory();
