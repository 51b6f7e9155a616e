// EXPECT_TRUE(vt::contains(text, part)): passes when `part` occurs in `text`, and shows
// both when it does not.
#pragma once

#include <gtest/gtest.h>

#include <string>

namespace vt {

inline ::testing::AssertionResult contains(const std::string& text, const std::string& part) {
  if (text.find(part) != std::string::npos) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "expected to find\n  \"" << part << "\"\nin\n  \"" << text
                                       << "\"";
}

}  // namespace vt
