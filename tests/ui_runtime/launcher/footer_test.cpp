// The footer drawn in whole launcher frames: PLAY and why it is disabled,
// the BIOS prompt, the way into the setup wizard, the mods applied on PLAY,
// QUIT GAME and NETPLAY; and the lobby host's delay and prediction rules.
#include <gtest/gtest.h>
#include <limits.h>
#include <string.h>

#include <string>
#include <vector>

#include "frame_test_support.h"

namespace {

using frame_test::LauncherFrameTest;

// [SECTION] Lobby match rules

TEST(LobbyRules, InputDelayFollowsTheHighestLatency) {
  // Each row gives a mode, a measured latency and the delay expected. Most rows sit on either side
  // of a step: rollback 79 ms gives 5 but 80 ms gives 7, and lockstep 33 ms gives 4 but 34 ms
  // gives 5. Together they fix each threshold from both sides, plus the clamps at 4 and at 10 or
  // 20.
  struct Case {
    bool rollback;
    int latency, delay;
  } cases[] = {
      {true, 49, 4},       {true, 50, 5},   {true, 79, 5},    {true, 80, 7},    {true, 119, 7},
      {true, 120, 8},      {true, 159, 8},  {true, 160, 9},   {true, 199, 9},   {true, 200, 10},
      {true, -40, 4},      {true, INT_MAX, 10},               {true, INT_MIN, 4},
      {false, 0, 4},       {false, 33, 4},  {false, 34, 5},   {false, 100, 7},  {false, 600, 20},
      {false, -1, 4},      {false, INT_MIN, 4},
      // A huge latency must not wrap around into a short delay.
      {false, INT_MAX, 20}, {false, INT_MAX - 31, 20},
  };
  // The streamed mode and latency name the failing row, since one loop covers every case.
  for (const Case& c : cases)
    EXPECT_EQ(lobby_auto_input_delay(c.rollback, c.latency), c.delay)
        << (c.rollback ? "rollback " : "lockstep ") << c.latency;
}

// The shown points fit the delay plus 4, held between 6 and 16: 4 gives 8 and 10 gives 14, while 0
// or -3 give 6 and 20 gives 16. INT_MAX must give 16, so the sum must not wrap.
TEST(LobbyRules, PredictionFollowsTheInputDelay) {
  struct Case {
    int delay, prediction;
  } cases[] = {{1, 6}, {2, 6}, {0, 6}, {-3, 6}, {4, 8}, {10, 14}, {12, 16}, {20, 16}, {INT_MAX, 16}};
  for (const Case& c : cases) EXPECT_EQ(lobby_auto_prediction(c.delay), c.prediction) << c.delay;
}

// The members the two callbacks below read. Tests assign the list directly between calls.
struct FakeRoom {
  std::vector<LobbyMember> members;
};

// The member-count slot. user is the FakeRoom stored in the table's user_data.
int room_count(void* user) { return static_cast<int>(static_cast<FakeRoom*>(user)->members.size()); }

// The member-at slot. It returns 0 for any index outside the list and leaves out untouched.
// Otherwise it copies the member and returns 1.
int room_member(void* user, int index, LobbyMember* out) {
  FakeRoom* r = static_cast<FakeRoom*>(user);
  if (index < 0 || index >= static_cast<int>(r->members.size())) return 0;
  *out = r->members[index];
  return 1;
}

// The whole record is zeroed first, so every field the test does not set reads as 0.
LobbyMember member(int latency, bool self) {
  LobbyMember m;
  memset(&m, 0, sizeof m);
  m.latency_ms = latency;
  m.is_self = self;
  return m;
}

// A null table and a table with no count or member slots both give 0. The self member's 900 ms and
// the -1 latency lose to 120, and a room holding only self gives 0.
TEST(LobbyRules, HighestLatencyCountsOnlyTheOtherMembers) {
  FakeRoom room;
  // The braces value-initialise the table, so both member slots start null.
  RecompLauncherCNetplayCallbacks table{};
  table.user_data = &room;
  EXPECT_EQ(lobby_highest_peer_latency(nullptr), 0);
  EXPECT_EQ(lobby_highest_peer_latency(&table), 0);  // no member slots
  table.member_count = room_count;
  table.member_at = room_member;
  EXPECT_EQ(lobby_highest_peer_latency(&table), 0);  // nobody there
  room.members = {member(900, true), member(40, false), member(120, false), member(-1, false)};
  EXPECT_EQ(lobby_highest_peer_latency(&table), 120);
  room.members = {member(900, true)};
  EXPECT_EQ(lobby_highest_peer_latency(&table), 0);
}

// [SECTION] PLAY

class FooterTest : public LauncherFrameTest {
 protected:
  // A Mega Drive game with a readable ROM: PLAY is enabled.
  void playable() {
    // Sets a ROM path and a size label on top of init. The ASSERT only returns from this helper,
    // so the caller's test goes on after a failure.
    init("SEGA GENESIS");
    model_->rom_set = 1;
    strcpy(model_->rom_path, "/games/sonic.bin");
    strcpy(model_->rom_size_label, "1.00 MB (8 Mbit)");
    ASSERT_TRUE(launcher_model_can_launch(model_.get()));
  }
  // Searches the frame for PLAY and clicks it, even when it is disabled.
  void click_play() {
    const ImVec2 at = find_play();
    ASSERT_TRUE(found(at));
    click(at);
  }
};

// Fills a 256-byte buffer with the text explaining why PLAY is disabled.
std::string reason(const LauncherModel* m) {
  char text[256];
  footer_play_disabled_reason(m, text, sizeof text);
  return text;
}

TEST_F(FooterTest, DisabledPlayNamesTheFirstMissingThing) {
  playable();
  LauncherModel& m = *model_;
  m.medium_noun = "Cartridge";
  m.has_expected_crc32 = 1;  // a ROM that does not match
  EXPECT_EQ(reason(&m), "Select a valid Cartridge first");
  // A running job is reported ahead of the bad checksum.
  m.job_running = 1;
  EXPECT_EQ(reason(&m), "Wait for the current setup job to finish");
  // The profile is copied, so the disc flag changes only this model's profile. With a disc console
  // and verdict 3, the text asks for a verified medium.
  SystemProfile disc = *m.profile;
  disc.disc_console = 1;
  m.profile = &disc;
  m.disc_identity.verdict = 3;
  EXPECT_EQ(reason(&m), "Select a verified Cartridge first");
  // A size label of "--" gives the "valid" text again, even on the disc path.
  strcpy(m.rom_size_label, "--");
  EXPECT_EQ(reason(&m), "Select a valid Cartridge first");
  // With no medium noun the text says "ROM".
  m.medium_noun = nullptr;
  m.rom_set = 0;
  EXPECT_EQ(reason(&m), "Select a valid ROM first");
  // A blocked BIOS is reported ahead of the unset ROM.
  m.bios_offered = 1;
  m.bios_ok = 0;
  EXPECT_EQ(reason(&m), "Select a valid BIOS first (or Use OpenBIOS when this build allows it).");
  // The BIOS name comes out exactly as given, format characters included.
  m.bios_name = "SCPH-1001 %s%n";
  EXPECT_EQ(reason(&m), "Select the SCPH-1001 %s%n first");
}

TEST_F(FooterTest, PlayLaunchesAndAppliesTheModsFirst) {
  struct FakeMods {
    int result = 1;
    std::vector<std::string> applied;
  } fake;
  RecompLauncherCModProvider mods{};
  mods.user = &fake;
  // Records the ROM path it was handed and returns the result the test chose.
  mods.apply_mods = [](void* user, const char* rom) {
    FakeMods* f = static_cast<FakeMods*>(user);
    f->applied.push_back(rom);
    return f->result;
  };
  mods.last_error = [](void*) -> const char* { return "Package \"x\" is broken"; };

  playable();
  click_play();
  EXPECT_EQ(model_->launch_action, 1);

  // The provider is attached after playable(), so it sits on the model that the click acts on.
  playable();
  model_->mods = &mods;
  // When applying fails, the launch is held back and last_error's text lands in mods_error.
  // Applying runs once, with the ROM path.
  fake.result = 0;
  click_play();
  EXPECT_EQ(model_->launch_action, 0);
  EXPECT_STREQ(model_->mods_error, "Package \"x\" is broken");
  ASSERT_EQ(fake.applied.size(), 1u);
  EXPECT_EQ(fake.applied[0], "/games/sonic.bin");

  // The same model, now with a succeeding apply: the next click launches.
  fake.result = 1;
  click_play();
  EXPECT_EQ(model_->launch_action, 1);
}

TEST_F(FooterTest, BlockedBiosOpensItsPromptInsteadOfLaunching) {
  // A BIOS path is set but bios_ok is 0. PLAY is then disabled, yet
  // launcher_model_bios_blocks_play holds.
  playable();
  model_->bios_offered = 1;
  model_->bios_ok = 0;
  strcpy(model_->settings.bios_path, "scph1001.bin");
  ASSERT_FALSE(launcher_model_can_launch(model_.get()));
  ASSERT_TRUE(launcher_model_bios_blocks_play(model_.get()));
  click_play();
  EXPECT_EQ(model_->launch_action, 0);
  EXPECT_EQ(model_->bios_play_prompt_open, 1);
  // The click only raises the flag. The popup shows from the next frame.
  frame();
  EXPECT_TRUE(popup_open("BIOS not ready to Play"));
}

TEST_F(FooterTest, ClickOnDisabledPlayOpensTheWizardWhenOffered) {
  // Without a ROM, PLAY is disabled. A click opens the wizard only when it is offered, and it
  // never launches.
  for (bool offered : {false, true}) {
    init("SEGA GENESIS");
    model_->setup_wizard_offered = offered;
    ASSERT_FALSE(launcher_model_can_launch(model_.get()));
    click_play();
    EXPECT_EQ(model_->setup_wizard_open, offered ? 1 : 0);
    EXPECT_EQ(model_->launch_action, 0);
  }
  // An enabled PLAY launches and leaves the wizard alone.
  playable();
  model_->setup_wizard_offered = 1;
  click_play();
  EXPECT_EQ(model_->setup_wizard_open, 0);
  EXPECT_EQ(model_->launch_action, 1);
}

TEST_F(FooterTest, SecondButtonQuitsOrOpensNetPlay) {
  // Draws a frame, then searches a box left of the window's lower right corner in 10-pixel steps.
  const auto find_second = [this](const char* label) {
    frame();
    return find(id_in("##launcher", label), ImVec2(frame_test::kWidth - 400.0f, frame_test::kHeight - 80.0f),
                ImVec2(frame_test::kWidth - 230.0f, frame_test::kHeight - 10.0f), 10.0f);
  };
  // Opened from inside a game, the second button reads QUIT GAME and sets launch_action to 2.
  init("SEGA GENESIS", [](LauncherHostConfig& h) { h.opened_in_game = 1; });
  ASSERT_TRUE(model_->opened_in_game);
  const ImVec2 quit = find_second("QUIT GAME");
  ASSERT_TRUE(found(quit));
  click(quit);
  EXPECT_EQ(model_->launch_action, 2);

  // An empty callback table is enough to offer net play.
  RecompLauncherCNetplayCallbacks table{};
  init("SEGA GENESIS", [&](LauncherHostConfig& h) {
    h.netplay_offered = 1;
    h.netplay = &table;
  });
  EXPECT_FALSE(found(find_second("QUIT GAME")));
  const ImVec2 netplay = find_second("NETPLAY");
  ASSERT_TRUE(found(netplay));
  // NETPLAY leads to view 8, the mode page.
  click(netplay);
  EXPECT_EQ(model_->view, 8);
  // The mode page has neither a second button nor PLAY.
  EXPECT_FALSE(found(find_second("NETPLAY")));
  EXPECT_FALSE(found(find_play()));
}

TEST_F(FooterTest, BackspaceOrStartFocusesTheFirstFooterButton) {
  // Each row gives a key, whether the launcher was opened in game, whether a dialog is open, and
  // the label expected to gain focus.
  struct Case {
    ImGuiKey key;
    bool in_game, dialog;
    const char* focused;  // null: the focus stays where it was
  } cases[] = {
      {ImGuiKey_Backspace, false, false, "##play"},
      {ImGuiKey_GamepadStart, false, false, "##play"},
      {ImGuiKey_GamepadFaceRight, true, false, "QUIT GAME"},
      {ImGuiKey_Backspace, false, true, nullptr},  // not while a dialog is open
  };
  for (const Case& c : cases) {
    // A new context each time, so no focus is left over from the last case.
    TearDown();
    SetUp();
    ImGuiIO& io = ImGui::GetIO();
    io.BackendFlags |= ImGuiBackendFlags_HasGamepad;  // a pad is connected
    // A playable game: Dear ImGui cannot focus a disabled button.
    playable();
    model_->opened_in_game = c.in_game;
    model_->restore_confirm_open = c.dialog;
    frame();
    frame();
    // PLAY holds the default focus: start from nothing focused.
    ImGui::GetCurrentContext()->NavId = 0;
    // NavId was just cleared, so "before" is 0.
    const ImGuiID before = 0;
    // The press and the release go out in separate frames, so the key is seen as pressed.
    io.AddKeyEvent(c.key, true);
    frame();
    io.AddKeyEvent(c.key, false);
    frame();
    frame();
    const ImGuiID after = ImGui::GetCurrentContext()->NavId;
    // In the null row, NavId must still be 0 after the key.
    if (c.focused) {
      EXPECT_NE(before, after) << c.focused;
      EXPECT_EQ(after, id_in("##launcher", c.focused)) << c.focused;
    } else {
      EXPECT_EQ(after, before);
    }
  }
}

}  // namespace
