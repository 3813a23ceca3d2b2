// The memory of a picture's pixels: a vector whose fresh memory reads as zero without being
// written (calloc: a large block comes straight from the system, whose new pages are zero and
// cost nothing until first touched), and whose growth within memory it already holds leaves
// the words as they were, because a decoder writes every one of them.
// A large block (a background, a frame) is mapped on its own and asked for in huge pages where
// the system has them: touching fresh memory a 4 KiB page at a time cost more than decoding into
// it (a 3080 x 1832 background: some 90 ms of page faults on one loaded core, 2 ms in 2 MiB pages).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <utility>
#include <vector>

namespace eng {

// Blocks from this size up are mapped on their own (mapPixelBlock); under AddressSanitizer none
// is, so that it still sees every read past a picture's end.
#if defined(__SANITIZE_ADDRESS__)
constexpr std::size_t kLargePixelBlock = SIZE_MAX;
#else
constexpr std::size_t kLargePixelBlock = std::size_t{2} << 20;
#endif
// Fresh zeroed memory of `bytes`, starting on a huge page's boundary and asked for in huge pages;
// nullptr when there is none.
void* mapPixelBlock(std::size_t bytes) noexcept;
void unmapPixelBlock(void* block, std::size_t bytes) noexcept;

template <class T>
struct PixelAllocator {
  using value_type = T;
  PixelAllocator() = default;
  template <class U>
  PixelAllocator(const PixelAllocator<U>&) noexcept {}

  T* allocate(std::size_t n) {
    if (n > SIZE_MAX / sizeof(T)) throw std::bad_alloc();
    void* p = n * sizeof(T) >= kLargePixelBlock ? mapPixelBlock(n * sizeof(T)) : std::calloc(n, sizeof(T));
    if (!p) throw std::bad_alloc();
    return static_cast<T*>(p);
  }
  void deallocate(T* p, std::size_t n) noexcept {
    if (n * sizeof(T) >= kLargePixelBlock) {
      unmapPixelBlock(p, n * sizeof(T));
    } else {
      std::free(p);
    }
  }

  // Value-initialising construction (what resize() asks for) leaves the word as it is;
  // anything given a value still gets it.
  template <class U>
  void construct(U* p) noexcept {
    ::new (static_cast<void*>(p)) U;
  }
  template <class U, class... Args>
  void construct(U* p, Args&&... args) {
    ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
  }

  template <class U>
  bool operator==(const PixelAllocator<U>&) const noexcept {
    return true;
  }
};

using PixelBuffer = std::vector<std::uint32_t, PixelAllocator<std::uint32_t>>;

}  // namespace eng
