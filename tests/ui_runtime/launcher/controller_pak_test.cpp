// Player cards and the controller page's pak section as the player uses
// them: the pak kind picker (Transfer Pak, None) on the card and on the page
// with the Transfer Pak body it brings, the Configure button, and the
// connection status, where the keyboard counts as connected.
#include <string>

#include "controller_test_support.h"
#include "item_rects.h"

using namespace controller_test;

namespace {

class PakTest : public ControllerTest {
 public:
  void SetUp() override {
    ControllerTest::SetUp();
    rec_.attach(ctx_);
    init("NINTENDO 64", [](LauncherHostConfig& h) {
      h.pak_port_count = 2;
      h.player_count = 4;
    });
  }
  void TearDown() override {
    rec_.detach();
    ControllerTest::TearDown();
  }
  void card(int player) {
    draw([this, player] { draw_player_panel(m(), theme_, player, 400.0f); });
    frame();
    frame();
  }
  ImGuiID in_card(int player, std::initializer_list<IdPart> parts) {
    ImGuiWindow* c = child("player" + std::to_string(player));
    EXPECT_TRUE(c);
    return c ? id_from(c->ID, parts) : 0;
  }
  // Opens the combo and presses the kind's item (0 None, 1 Transfer Pak).
  void choose(ImGuiID combo, int kind) {
    press(combo);
    ImGuiWindow* list = ImGui::FindWindowByName("##Combo_00");
    ASSERT_TRUE(list && list->Active) << "the combo opened";
    press(id_from(list->ID, {kind, "##item"}));
    frame();
  }
  // Vertices of the window drawn in the colour.
  static int vertices_in(const ImGuiWindow* w, ImU32 colour) {
    int n = 0;
    for (const ImDrawVert& v : w->DrawList->VtxBuffer) n += v.col == colour;
    return n;
  }

  item_rects::Recorder rec_;
};

TEST_F(PakTest, CardPickerTurnsTheTransferPakOnAndOff) {
  // A keyboard player, so that "None" can only be the pak's.
  launcher_model_set_source(m(), 0, 1, 0, nullptr, nullptr);
  card(0);
  const ImGuiID combo = in_card(0, {"pak", "##pakkind"});
  ASSERT_TRUE(rec_.drawn(combo));
  EXPECT_FALSE(launcher_model_tpak_enabled(m(), 0));
  EXPECT_TRUE(shows("None")) << text_;
  EXPECT_FALSE(shows("Transfer Pak"));

  choose(combo, 1);
  EXPECT_TRUE(launcher_model_tpak_enabled(m(), 0));
  EXPECT_FALSE(launcher_model_tpak_enabled(m(), 1)) << "only this player's port";
  EXPECT_TRUE(shows("Transfer Pak")) << text_;
  // The kind already chosen changes nothing.
  choose(combo, 1);
  EXPECT_TRUE(launcher_model_tpak_enabled(m(), 0));

  choose(combo, 0);
  EXPECT_FALSE(launcher_model_tpak_enabled(m(), 0));
  EXPECT_FALSE(shows("Transfer Pak")) << text_;
  EXPECT_TRUE(shows("None"));
  choose(combo, 0);
  EXPECT_FALSE(launcher_model_tpak_enabled(m(), 0));
}

TEST_F(PakTest, OnlyCardsWithAPakPortHaveThePicker) {
  struct Case {
    int player;
    bool picker;
  } cases[] = {{0, true}, {1, true}, {2, false}, {3, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.player);
    card(c.player);
    EXPECT_EQ(rec_.drawn(in_card(c.player, {"pak", "##pakkind"})), c.picker);
  }
  init("PLAYSTATION");
  card(0);
  EXPECT_FALSE(rec_.drawn(in_card(0, {"pak", "##pakkind"}))) << "no pak ports";
}

TEST_F(PakTest, PagePickerShowsTheTransferPakBody) {
  m()->selected_player = 1;
  draw([this] { draw_controller_config_view(m(), theme_); });
  frame();
  frame();
  ImGuiWindow* sec = child("cfg_pak");
  ASSERT_TRUE(sec);
  EXPECT_FALSE(shows("Insert cartridge...")) << text_;
  const ImGuiID combo = id_from(sec->ID, {1, "pak", "##pakkind"});
  ASSERT_TRUE(rec_.drawn(combo));
  choose(combo, 1);
  EXPECT_TRUE(launcher_model_tpak_enabled(m(), 1));
  EXPECT_FALSE(launcher_model_tpak_enabled(m(), 0));
  frame();
  EXPECT_TRUE(shows("Insert cartridge...")) << text_;
  EXPECT_TRUE(shows("No cartridge"));
  choose(combo, 0);
  frame();
  EXPECT_FALSE(shows("Insert cartridge..."));
}

TEST_F(PakTest, ConfigureOpensTheControllerPageForThatPlayer) {
  for (const int player : {1, 0, 3}) {
    SCOPED_TRACE(player);
    m()->view = 0;
    card(player);
    press(in_card(player, {"Configure"}));
    EXPECT_EQ(m()->view, 2);
    EXPECT_EQ(m()->selected_player, player);
  }
}

TEST_F(PakTest, StatusIsConnectedForEverySourceButNone) {
  init("NINTENDO 64", [](LauncherHostConfig& h) { h.mouse_offered = 1; });
  pads({pad(5, "Pad", "gp")});
  struct Case {
    const char* name;
    void (*set)(LauncherModel*);
    bool connected;
  } cases[] = {
      {"none", [](LauncherModel* m) { launcher_model_set_source(m, 0, 0, 0, nullptr, nullptr); },
       false},
      {"keyboard", [](LauncherModel* m) { launcher_model_set_source(m, 0, 1, 0, nullptr, nullptr); },
       true},
      {"keyboard and mouse", [](LauncherModel* m) { launcher_model_set_mouse_source(m, 1); }, true},
      {"gamepad", [](LauncherModel* m) { launcher_model_set_source(m, 0, 2, 5, "Pad", "gp"); },
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.set(m());
    card(0);
    EXPECT_EQ(shows("connected"), c.connected) << text_;
    EXPECT_EQ(shows("not assigned"), !c.connected) << text_;
    // The dot and the word are drawn in the theme's good colour only when
    // connected.
    EXPECT_EQ(vertices_in(child("player0"), th_u32(theme_.good)) > 0, c.connected);
  }
}

}  // namespace
