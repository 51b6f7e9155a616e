// The platform header is a public C header: a game written in C compiles
// against it alone.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>

#include "c_harness.h"
#include "launcher_platform.h"
#include "tempdir.h"

namespace {

TEST(PlatformHeader, CompilesAsC) {
  const char* src = getenv("VORBEL_SOURCE");
  const std::string include = std::string(src ? src : ".") + "/ui_runtime/include";
  vt::TempDir dir;
  const std::string file = dir.file("uses_platform.c");
  ASSERT_TRUE(vt::write_file(file, R"(#include "launcher_platform.h"
#include <stddef.h>
_Static_assert(sizeof(LauncherTexture) == 12, "texture record");
_Static_assert(offsetof(LauncherPlatform, quit_requested) == 40, "platform record");
int use(void) {
  LauncherPlatform p;
  LauncherGamepadInfo pads[8];
  LauncherTexture t = launcher_texture_load("x.png");
  launcher_texture_free(&t);
  if (!launcher_platform_open(&p, "C", 800, 600)) return 0;
  launcher_platform_close(&p);
  return launcher_input_poll(pads, 8, 0) + (int)launcher_input_gamepad_button_mask(pads[0].instance_id);
}
)"));
  EXPECT_EQ(vt::syntax_check_c({file}, {"-I" + include}), "");
  // The C++ view of the records is the same.
  EXPECT_EQ(sizeof(LauncherTexture), 12u);
  EXPECT_EQ(offsetof(LauncherPlatform, quit_requested), 40u);
}

}  // namespace
