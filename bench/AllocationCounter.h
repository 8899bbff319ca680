#pragma once

// Counts the heap allocations of a benchmark program by replacing its global operator new and
// delete. A program may replace them only once: include this header from exactly one source
// file of each program (each bench/*.cpp is a program of its own, so its .cpp is that file).

#include <execinfo.h>
#include <unistd.h>

#include <cstddef>
#include <cstdlib>
#include <new>

namespace bench {

// Plain counters: the benchmarks run single-threaded. Nothing is counted until `counting` is on.
struct AllocationCounter {
    static inline bool counting = false;
    static inline std::size_t allocations = 0;  // operator new calls
    static inline std::size_t bytes = 0;        // bytes asked for

    // With OVERTAKE_ALLOC_TRACE set, every counted allocation writes its call stack to stderr, to
    // find where a steady frame allocates (`addr2line -fCi -e PROGRAM +OFFSET` names the frames of
    // the program itself).
    static void trace() {
        static const bool on = std::getenv("OVERTAKE_ALLOC_TRACE") != nullptr;
        static bool inside = false;  // backtrace() may allocate the first time it runs
        if (!on || inside) return;
        inside = true;
        void* frames[48];
        const int n = backtrace(frames, 48);
        static constexpr char kRule[] = "--- allocation\n";
        if (write(2, kRule, sizeof kRule - 1) < 0) {}
        backtrace_symbols_fd(frames, n, 2);
        inside = false;
    }
};

}  // namespace bench

// GCC sees malloc behind this operator new and free behind the sized deletes once it inlines
// them, and takes the pair for a mismatch; they are the matching pair of this program.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t n) {
    if (bench::AllocationCounter::counting) {
        ++bench::AllocationCounter::allocations;
        bench::AllocationCounter::bytes += n;
        bench::AllocationCounter::trace();
    }
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return ::operator new(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
