#pragma once
// Giving the memory a closed document held back to the system.
#include <cstddef>
#include <functional>

// Runs work, which frees much (a document closing), so that what it frees
// goes back to the system. glibc keeps what is freed at the top of each
// worker thread's heap, up to the heap pad, and malloc_trim does not reach
// those tops: the memory of every closed dump stayed resident. keptPad and
// trimThreshold are put back afterwards (glibc cannot be asked for them);
// 0 leaves glibc's own defaults. Elsewhere than glibc it only runs work.
void AfxRunReturningMemory(const std::function<void()>& work, std::size_t keptPad, std::size_t trimThreshold);
