// The text lookup hook passes texts through and never hands out null.
#include <gtest/gtest.h>

#include "recompui_services.h"

TEST(I18n, PassesTextsThrough) {
  EXPECT_STREQ(launcher_i18n_language(), "en");
  const char* text = "PLAY";
  EXPECT_EQ(launcher_i18n_text(text), text);
  ASSERT_NE(launcher_i18n_text(nullptr), nullptr);
  EXPECT_STREQ(launcher_i18n_text(nullptr), "");
}
