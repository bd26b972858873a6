#pragma once
// An allocator for the searches' big flat tables. A table of millions of states is probed at
// random: with the system's small pages nearly every probe also misses the address cache
// (one entry per 4 KiB), and the processor walks the page tables before it can even start
// loading the slot. Blocks of 2 MiB and more are aligned to 2 MiB and marked for the
// kernel's transparent huge pages, so one address entry covers 2 MiB. Only a request: where
// the kernel has them off, or on a system without them, the memory is plain pages and works
// the same. Small tables (most boards) stay on the ordinary heap, and so does everything
// in the page, where memory is the browser's.
#include <cstddef>
#include <cstdlib>
#include <new>

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <sys/mman.h>
#define TINDLE_HUGE_PAGES 1
#endif

namespace solver {

template <class T>
struct HugePageAllocator {
  using value_type = T;
  static constexpr size_t kHugePage = size_t(2) << 20;

  HugePageAllocator() = default;
  template <class U>
  HugePageAllocator(const HugePageAllocator<U>&) {}

  static bool Huge(size_t n) {
#ifdef TINDLE_HUGE_PAGES
    return n * sizeof(T) >= kHugePage;
#else
    (void)n;
    return false;
#endif
  }

  T* allocate(size_t n) {
    const size_t bytes = n * sizeof(T);
    if (!Huge(n)) return static_cast<T*>(::operator new(bytes));
    const size_t rounded = (bytes + kHugePage - 1) / kHugePage * kHugePage;
    void* p = std::aligned_alloc(kHugePage, rounded);
    if (!p) throw std::bad_alloc();
#ifdef TINDLE_HUGE_PAGES
    madvise(p, rounded, MADV_HUGEPAGE);
#endif
    return static_cast<T*>(p);
  }
  void deallocate(T* p, size_t n) {
    if (Huge(n))
      std::free(p);
    else
      ::operator delete(p);
  }
  template <class U>
  bool operator==(const HugePageAllocator<U>&) const {
    return true;
  }
};

}  // namespace solver
