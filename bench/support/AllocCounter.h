// Counts heap allocations for the benchmarks: every benchmark binary links AllocCounter.cpp,
// which replaces the global operator new/delete (malloc and free underneath) and counts
// operator new calls of the calling thread, so background threads (the preference store's
// checkpointer) do not blur a frame's count.
#pragma once

namespace bench
{

// operator new calls made by this thread so far.
long NewCount();

} // namespace bench
