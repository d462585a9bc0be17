// Fresh memory for the benchmarks that time memory itself: a block aligned
// on a large page and advised for large pages where the system has them,
// not yet touched, unmapped with the object.
#pragma once

#include <sys/mman.h>

#include <cstddef>
#include <cstdint>

#include "util/platform.h"

namespace bench {

class large_page_block {
 public:
  static constexpr std::size_t kLargePage = std::size_t{2} << 20;

  explicit large_page_block(std::size_t bytes) : length_(bytes + kLargePage) {
    mapping_ = mmap(nullptr, length_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapping_ == MAP_FAILED) {
      mapping_ = nullptr;
      return;
    }
    auto at = (reinterpret_cast<std::uintptr_t>(mapping_) + kLargePage - 1) & ~(kLargePage - 1);
    data_ = reinterpret_cast<char*>(at);
    zel::platform::prefer_large_pages(data_, bytes);
  }
  ~large_page_block() {
    if (mapping_ != nullptr) munmap(mapping_, length_);
  }
  large_page_block(const large_page_block&) = delete;
  large_page_block& operator=(const large_page_block&) = delete;

  // Null when the memory could not be mapped.
  char* data() const { return data_; }

 private:
  void* mapping_ = nullptr;
  std::size_t length_;
  char* data_ = nullptr;
};

}  // namespace bench
