#pragma once

// Counts the heap allocations of a benchmark program by replacing its global operator new and
// delete. A program may replace them only once: include this header from exactly one source
// file of each program (each bench/*.cpp is a program of its own, so its .cpp is that file).

#include <cstddef>
#include <cstdlib>
#include <new>

namespace bench {

// Plain counters: the benchmarks run single-threaded. Nothing is counted until `counting` is on.
struct AllocationCounter {
    static inline bool counting = false;
    static inline std::size_t allocations = 0;  // operator new calls
    static inline std::size_t bytes = 0;        // bytes asked for
};

}  // namespace bench

// GCC sees malloc behind this operator new and free behind the sized deletes once it inlines
// them, and takes the pair for a mismatch; they are the matching pair of this program.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t n) {
    if (bench::AllocationCounter::counting) {
        ++bench::AllocationCounter::allocations;
        bench::AllocationCounter::bytes += n;
    }
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return ::operator new(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
