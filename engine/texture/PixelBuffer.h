// The memory of a picture's pixels: a vector whose growth leaves new words unset, because the
// decoder writes every one of them and clearing megabytes first is a pass of its own.
#pragma once

#include <cstdint>
#include <memory>
#include <new>
#include <vector>

namespace eng {

template <class T>
struct UninitializedAllocator : std::allocator<T> {
  template <class U>
  struct rebind {
    using other = UninitializedAllocator<U>;
  };
  UninitializedAllocator() = default;
  template <class U>
  UninitializedAllocator(const UninitializedAllocator<U>&) noexcept {}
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
};

using PixelBuffer = std::vector<std::uint32_t, UninitializedAllocator<std::uint32_t>>;

}  // namespace eng
