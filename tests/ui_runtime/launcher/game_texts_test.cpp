// Texts the game fills into fixed fields: read no further than the field,
// a character cut by the forced end dropped whole (so that it neither shows
// as half a character nor swallows the text drawn after it), and a long chat
// sender kept to its column.
#include <gtest/gtest.h>
#include <string.h>

#include <functional>
#include <memory>
#include <string>

#include "guarded_field.h"
#include "imgui.h"
#include "imgui_internal.h"
#include "imgui_test_support.h"
#include "launcher/mods_common.h"
#include "launcher/netplay_ui.h"
#include "overlay/launcher_theme.h"

namespace {

std::string g_shown;
void collect_log(void*, const char* text) { g_shown += text; }

using vt::GuardedField;

// A 64-byte field filled to the brim: 61 letters and a euro sign.
const std::string kBrimName = std::string(61, 'a') + "\xE2\x82\xAC";

class GameTextsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ctx_ = imgui_test::create_context(ImVec2(1280.0f, 720.0f));
    ImGui::GetIO().SetClipboardTextFn = collect_log;
    launcher_theme_by_name(&theme_, "psx");
    g_th = &theme_;
    model_.reset(new LauncherModel);
    memset(model_.get(), 0, sizeof *model_);
    table_.user_data = this;
    model_->netplay = &table_;
    model_->netplay_available = 1;
  }
  void TearDown() override {
    g_th = nullptr;
    ImGui::DestroyContext(ctx_);
  }

  // One frame drawn in a window width wide; returns the text it showed.
  std::string frame(const std::function<void()>& draw, float width = 1200.0f) {
    ImGui::NewFrame();
    ImGui::SetNextWindowPos(ImVec2(0, 0));
    ImGui::SetNextWindowSize(ImVec2(width, 700.0f));
    ImGui::Begin("##texts", nullptr, ImGuiWindowFlags_NoDecoration);
    g_shown.clear();
    ImGui::LogToClipboard();
    draw();
    ImGui::LogFinish();
    ImGui::End();
    ImGui::Render();
    return g_shown;
  }

  ImGuiContext* ctx_ = nullptr;
  LauncherTheme theme_{};
  std::unique_ptr<LauncherModel> model_;
  RecompLauncherCNetplayCallbacks table_{};
  std::string brim_ = kBrimName;
};


TEST_F(GameTextsTest, SwapRequesterCutMidCharacterKeepsTheTextAfterIt) {
  table_.incoming_swap_request = [](void*, char* name, size_t size, int* from) {
    memcpy(name, kBrimName.data(), std::min(size, kBrimName.size()));  // no NUL
    *from = -1;
    return 1;
  };
  np_set_swap_decline_until(0.0);
  std::string shown;
  for (int i = 0; i < 2; ++i) shown = frame([&] { draw_lobby_dialogs(model_.get(), theme_); });
  // The euro sign loses its last byte to the forced end, so it goes whole.
  EXPECT_NE(shown.find(std::string(61, 'a') + " wants to swap seats with you."), std::string::npos)
      << shown;
  EXPECT_EQ(shown.find('\xE2'), std::string::npos);
}

TEST_F(GameTextsTest, RecordFetchesDropACharacterCutByTheirEnd) {
  // A member name and a fallback local address filled to the brim.
  table_.member_at = [](void*, int, LobbyMember* out) {
    memcpy(out->name, kBrimName.data(), sizeof out->name);
    return 1;
  };
  table_.local_address = [](void*, char* out, size_t size) {
    memcpy(out, kBrimName.data(), std::min(size, kBrimName.size()));
    return 1;
  };
  LobbyMember member;
  ASSERT_TRUE(np_fetch_member(&table_, 0, &member));
  EXPECT_EQ(std::string(member.name), std::string(61, 'a'));
  np_refresh_host_ip(model_.get());
  ASSERT_EQ(model_->host_address_count, 1);
  EXPECT_EQ(std::string(model_->host_addresses[0].ip), std::string(61, 'a'));

  // A mod package name the same way.
  RecompLauncherCModProvider mods{};
  mods.package_at = [](void*, unsigned, RecompLauncherCModPackage* out) {
    memset(out->name, 'p', sizeof out->name - 2);
    out->name[sizeof out->name - 2] = '\xC3';  // an e acute that the end cuts
    out->name[sizeof out->name - 1] = '\xA9';
    return 1;
  };
  RecompLauncherCModPackage package;
  ASSERT_TRUE(mod_package_fetch(&mods, 0, &package));
  EXPECT_EQ(std::string(package.name), std::string(sizeof package.name - 2, 'p'));
}

TEST_F(GameTextsTest, GameTextIsReadNoFurtherThanItsField) {
  GuardedField field(16);  // sixteen letters and no end: the page after is unreadable
  const std::string shown = frame([&] { np_text(nullptr, field.get(), 16); });
  EXPECT_NE(shown.find(std::string(16, 'x')), std::string::npos) << shown;
}

TEST_F(GameTextsTest, BulkSwitchReadsTheProvidersErrorNoFurtherThanTheMessageLine) {
  static GuardedField* error_text = nullptr;
  GuardedField guarded(300);  // 300 letters and no end
  error_text = &guarded;
  RecompLauncherCModProvider mods{};
  mods.feature_count = [](void*) { return 1; };
  mods.get_feature = [](void*, unsigned, RecompLauncherCModFeature* out) {
    strcpy(out->key, "wide");
    return 1;
  };
  mods.set_feature_enabled = [](void*, const char*, const RecompLauncherCModFeature*, int) {
    return 0;
  };
  mods.last_error = [](void*) -> const char* { return error_text->get(); };
  model_->mods = &mods;
  set_all_mod_features(model_.get(), true);
  EXPECT_EQ(std::string(model_->mods_error), std::string(sizeof model_->mods_error - 1, 'x'));
  error_text = nullptr;
}

TEST_F(GameTextsTest, ChatSenderColumnHasAMaximumWidth) {
  struct Chat {
    ChatLine line;
  } chat{};
  memset(chat.line.sender, 'W', sizeof chat.line.sender - 1);
  strcpy(chat.line.text, "this message stays on one line of the log");
  chat.line.sequence = 1;
  ChatPanelIo io{};
  io.user_data = &chat;
  io.count = [](void*) { return 1; };
  io.line_at = [](void* u, int, ChatLine* out) {
    *out = static_cast<Chat*>(u)->line;
    return 1;
  };
  char input[256] = "";
  uint32_t last = 0;
  uint8_t refocus = 0;
  const auto draw = [&] {
    draw_chat_panel(model_.get(), theme_, io, "chat", "CHAT", "empty", "Say", "failed", input,
                    &last, &refocus);
  };
  std::string shown;
  for (int i = 0; i < 2; ++i) shown = frame(draw, 520.0f);
  ImGuiWindow* log = imgui_test::child_window("##chat_log");
  ASSERT_NE(log, nullptr);
  // The sender is cut with "..." and the message keeps one line.
  EXPECT_NE(shown.find("WWW..."), std::string::npos) << shown;
  EXPECT_LT(log->ContentSize.y, ImGui::GetTextLineHeightWithSpacing() * 2.0f);
}

}  // namespace
