#include "engine/texture/PixelBuffer.h"

#include <sys/mman.h>
#include <unistd.h>

namespace eng {
namespace {

constexpr std::uintptr_t kHugePage = std::uintptr_t{2} << 20;

std::size_t wholePages(std::size_t bytes) {
  static const std::size_t page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
  return (bytes + page - 1) / page * page;
}

}  // namespace

void* mapPixelBlock(std::size_t bytes) noexcept {
  // Mapped a huge page longer than asked, then cut to start on a huge page's boundary: the
  // kernel hands out huge pages only for whole aligned 2 MiB ranges. The end is cut to whole
  // small pages, so the last part of the block, which fills no huge page, takes no more memory
  // than it needs.
  const std::size_t length = wholePages(bytes);
  void* mapped =
      ::mmap(nullptr, length + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapped == MAP_FAILED) return nullptr;
  // Offsets from the mapping, not addresses made from numbers: the pointers stay the mapping's.
  char* const base = static_cast<char*>(mapped);
  const std::size_t lead = (kHugePage - reinterpret_cast<std::uintptr_t>(mapped) % kHugePage) % kHugePage;
  if (lead > 0) ::munmap(base, lead);
  char* const block = base + lead;
  const std::size_t tail = kHugePage - lead;  // what is mapped past the block's end
  if (tail > 0) ::munmap(block + length, tail);
#ifdef MADV_HUGEPAGE
  ::madvise(block, length, MADV_HUGEPAGE);  // a hint: without huge pages it is memory as any
#endif
  return block;
}

void unmapPixelBlock(void* block, std::size_t bytes) noexcept {
  if (block) ::munmap(block, wholePages(bytes));
}

}  // namespace eng
