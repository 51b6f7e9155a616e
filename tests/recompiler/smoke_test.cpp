/*
 * Checks that the temporary-directory helpers read back written bytes unchanged, including an
 * embedded NUL.
 */
#include <gtest/gtest.h>

#include "tempdir.h"

TEST(TempDir, WritesAndReadsBack) {
  vt::TempDir dir;
  ASSERT_TRUE(vt::write_file(dir.file("a.bin"), std::string("x\0y", 3)));
  EXPECT_EQ(vt::read_file(dir.file("a.bin")), std::string("x\0y", 3));
}
