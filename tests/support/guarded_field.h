// vt::GuardedField: bytes that end right before a page nobody may read, so a
// read past them stops the program instead of going unnoticed.
#pragma once

#include <gtest/gtest.h>
#include <string.h>
#include <sys/mman.h>
#include <unistd.h>

namespace vt {

// size bytes of 'x' with no terminator, directly before an unreadable page.
class GuardedField {
 public:
  explicit GuardedField(size_t size) : page_(static_cast<size_t>(sysconf(_SC_PAGESIZE))) {
    base_ = static_cast<char*>(
        mmap(nullptr, page_ * 2, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
    EXPECT_NE(base_, MAP_FAILED);
    EXPECT_EQ(mprotect(base_ + page_, page_, PROT_NONE), 0);
    field_ = base_ + page_ - size;
    memset(field_, 'x', size);
  }
  ~GuardedField() { munmap(base_, page_ * 2); }
  GuardedField(const GuardedField&) = delete;
  GuardedField& operator=(const GuardedField&) = delete;
  char* get() const { return field_; }

 private:
  size_t page_;
  char* base_ = nullptr;
  char* field_ = nullptr;
};

}  // namespace vt
