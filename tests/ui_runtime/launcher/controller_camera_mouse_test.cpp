// The controller page's device sections as the player uses them: a camera
// row pressed, then the key the main loop routes to it (Backspace unbinds,
// Escape cancels), the camera reset; the mouse section's sensitivity,
// invert boxes and button combos; the light-gun boxes and what they store.
#include <SDL.h>

#include <string>
#include <vector>

#include "controller_test_support.h"
#include "item_rects.h"
#include "launcher/launcher_internal.h"
#include "launcher_platform.h"
#include "tempdir.h"

using namespace controller_test;

namespace {

SDL_Event key(SDL_Scancode sc, SDL_Keycode sym, bool repeat = false) {
  SDL_Event e = {};
  e.type = SDL_KEYDOWN;
  e.key.state = SDL_PRESSED;
  e.key.repeat = repeat ? 1 : 0;
  e.key.keysym.scancode = sc;
  e.key.keysym.sym = sym;
  return e;
}

class DeviceTest : public ControllerTest {
 public:
  void SetUp() override {
    ControllerTest::SetUp();
    rec_.attach(ctx_);
    RecompLauncherCModFeature voxel;
    memset(&voxel, 0, sizeof voxel);
    voxel.enabled = 1;
    voxel.camera_controls = 1;
    features_.list = {voxel};
    memset(&provider_, 0, sizeof provider_);
    provider_.user = &features_;
    provider_.feature_count = feature_count;
    provider_.get_feature = feature_at;
  }
  void TearDown() override {
    rec_.detach();
    ControllerTest::TearDown();
  }
  void page() {
    draw([this] { draw_controller_config_view(m(), theme_); });
    frame();
    frame();
  }
  // What the main loop does with an event while a capture is armed.
  void route(SDL_Event e) {
    LauncherPlatform platform = {};
    platform.pixel_ratio = 1.0f;
    launcher_route_event(&platform, m(), &e);
    frame();
  }
  int count(const std::string& s) const {
    int n = 0;
    for (size_t at = text_.find(s); at != std::string::npos; at = text_.find(s, at + 1)) ++n;
    return n;
  }
  std::string keybinds() const { return vt::read_file(keybinds_); }
  // The camera row's key button (the rows' buttons come in row order).
  ImGuiID camera_row(int j) const { return rec_.id_of("###cam", j); }
  // The value of a slider at its far right and far left ends.
  template <typename Read>
  void slide_ends(ImGuiID slider, Read read, float high, float low) {
    const item_rects::Seen* s = rec_.last(slider);
    ASSERT_TRUE(s);
    const float y = s->rect.GetCenter().y;
    mouse_click(ImVec2(s->rect.Max.x - 1.0f, y), 0);
    EXPECT_FLOAT_EQ(read(), high);
    mouse_click(ImVec2(s->rect.Min.x + 1.0f, y), 0);
    EXPECT_FLOAT_EQ(read(), low);
  }

  item_rects::Recorder rec_;
  Features features_;
  RecompLauncherCModProvider provider_{};
};

// [1] Camera keys

TEST_F(DeviceTest, ACameraRowCapturesTheNextKeyAndStoresIt) {
  init("NINTENDO ENTERTAINMENT SYSTEM");
  m()->mods = &provider_;
  page();
  ASSERT_TRUE(drawn("cfg_camera"));
  EXPECT_STREQ(m()->camera_text[2], "Keypad 4") << "defaults on the numpad";
  EXPECT_TRUE(shows("Look left"));
  EXPECT_TRUE(shows("Right stick left"));
  EXPECT_FALSE(shows("Listening..."));
  const ImGuiID row2 = camera_row(2);
  ASSERT_NE(row2, 0u) << text_;

  press(row2);
  EXPECT_TRUE(m()->camera_capture_active);
  EXPECT_EQ(m()->camera_capture_index, 2);
  EXPECT_TRUE(shows("[ press a key... ]")) << text_;
  EXPECT_TRUE(shows("Listening... (Esc cancels, Backspace unbinds)"));
  EXPECT_TRUE(capture_any_armed(m())) << "no input reaches the page while it listens";

  route(key(SDL_SCANCODE_J, SDLK_j));
  EXPECT_FALSE(m()->camera_capture_active);
  EXPECT_STREQ(m()->camera_text[2], "J");
  EXPECT_NE(keybinds().find("look_left = J"), std::string::npos) << keybinds();
  EXPECT_TRUE(shows("J")) << "the row shows its new key: " << text_;
  EXPECT_FALSE(shows("[ press a key... ]"));
  EXPECT_FALSE(shows("Listening..."));
  EXPECT_STREQ(m()->camera_text[3], "Keypad 6") << "the other rows keep their keys";
}

TEST_F(DeviceTest, BackspaceUnbindsARepeatedOneBindsItAndEscapeKeepsTheKey) {
  init("NINTENDO ENTERTAINMENT SYSTEM");
  m()->mods = &provider_;
  page();
  struct Case {
    const char* name;
    int row;
    SDL_Event event;
    const char* text;     // the row's key text afterwards
    const char* in_file;  // its line in keybinds.ini
  } cases[] = {
      {"Backspace", 0, key(SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE), "(unbound)", "look_up = None"},
      {"repeated Backspace", 1, key(SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, true), "Backspace",
       "look_down = Backspace"},
      {"Escape", 6, key(SDL_SCANCODE_ESCAPE, SDLK_ESCAPE), "Keypad +", "zoom_in = Keypad +"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ImGuiID row = camera_row(c.row);
    ASSERT_NE(row, 0u) << text_;
    press(row);
    ASSERT_TRUE(m()->camera_capture_active);
    route(c.event);
    EXPECT_FALSE(m()->camera_capture_active);
    EXPECT_STREQ(m()->camera_text[c.row], c.text);
    if (std::string(c.name) == "Escape") {
      EXPECT_EQ(keybinds().find("zoom_in = Escape"), std::string::npos);
    } else {
      EXPECT_NE(keybinds().find(c.in_file), std::string::npos) << keybinds();
    }
  }

  // Pressing another row while one listens moves the capture there.
  press(camera_row(4));
  press(camera_row(5));
  EXPECT_TRUE(m()->camera_capture_active);
  EXPECT_EQ(m()->camera_capture_index, 5);
  route(key(SDL_SCANCODE_K, SDLK_k));
  EXPECT_STREQ(m()->camera_text[5], "K");
  EXPECT_STREQ(m()->camera_text[4], "Keypad 7");

  // The reset brings every default back, in the file too.
  press(rec_.id_of("Reset Camera Bindings"));
  EXPECT_STREQ(m()->camera_text[0], "Keypad 8");
  EXPECT_STREQ(m()->camera_text[1], "Keypad 2");
  EXPECT_STREQ(m()->camera_text[5], "Keypad 9");
  EXPECT_NE(keybinds().find("look_up = Keypad 8"), std::string::npos) << keybinds();
}

TEST_F(DeviceTest, AKeyNameWithAHashIsShownWhole) {
  init("NINTENDO ENTERTAINMENT SYSTEM");
  m()->mods = &provider_;
  page();
  press(camera_row(0));
  route(key(SDL_SCANCODE_KP_HASH, SDLK_KP_HASH));
  ASSERT_STREQ(m()->camera_text[0], "Keypad #");
  frame();
  EXPECT_TRUE(shows("Keypad #")) << text_;
  // The row is still the same button.
  press(camera_row(0));
  EXPECT_TRUE(m()->camera_capture_active);
  EXPECT_EQ(m()->camera_capture_index, 0);
  // The next run reads it back from the binding file.
  init("NINTENDO ENTERTAINMENT SYSTEM");
  EXPECT_STREQ(m()->camera_text[0], "Keypad #") << keybinds();
}

TEST_F(DeviceTest, AShortcutArmedAfterACameraRowTakesTheNextKey) {
  // A game with assist shortcuts and a mod with camera controls: both
  // tables are on the first player's page.
  static const char* const kNames[] = {"Rewind"};
  init("NINTENDO ENTERTAINMENT SYSTEM", [](LauncherHostConfig& h) {
    h.assist_binds_offered = 1;
    h.assist_bind_names = kNames;
    h.assist_bind_count = 1;
  });
  m()->mods = &provider_;
  page();
  ASSERT_TRUE(drawn("cfg_camera"));
  ASSERT_TRUE(drawn("cfg_assist_binds"));
  press(camera_row(0));
  ASSERT_TRUE(m()->camera_capture_active);
  // The shortcut table comes last on the page: its key button is the last
  // "key" button (the player's table above has its own).
  ImGuiID shortcut = 0;
  for (int n = 0; rec_.id_of("###key", n) != 0; ++n) shortcut = rec_.id_of("###key", n);
  ASSERT_NE(shortcut, 0u);
  press(shortcut);
  EXPECT_FALSE(m()->camera_capture_active) << "one capture listens at a time";
  ASSERT_TRUE(m()->capture_active && m()->capture_assist);
  route(key(SDL_SCANCODE_K, SDLK_k));
  EXPECT_EQ(m()->settings.assist_keys[0], SDL_SCANCODE_K);
  EXPECT_FALSE(m()->capture_active);
  EXPECT_FALSE(capture_any_armed(m()));
}

// [2] Mouse

TEST_F(DeviceTest, MouseSensitivityInvertBoxesAndButtonCombos) {
  // Without the binding table, whose button names would be in the text too.
  init("PLAYSTATION", [](LauncherHostConfig& h) {
    h.mouse_offered = 1;
    h.controller_binds_offered = 0;
  });
  launcher_model_set_source(m(), 0, 1, 0, nullptr, nullptr);
  page();
  ImGuiWindow* sec = child("cfg_mouse");
  ASSERT_TRUE(sec);
  // The defaults: left click is Up, right click Left, middle click nothing.
  EXPECT_TRUE(shows("Sensitivity"));
  EXPECT_TRUE(shows("0.06")) << text_;
  EXPECT_TRUE(shows("Left click"));
  EXPECT_TRUE(shows("Up")) << text_;
  EXPECT_TRUE(shows("Left")) << text_;
  EXPECT_EQ(count("None"), 1) << text_;

  slide_ends(id_from(sec->ID, {"##msens"}), [&] { return m()->settings.mouse_sensitivity; },
             0.5f, 0.01f);

  EXPECT_EQ(m()->settings.mouse_invert_x, 0);
  EXPECT_EQ(m()->settings.mouse_invert_y, 1);
  press(id_from(sec->ID, {"Invert X"}));
  press(id_from(sec->ID, {"Invert Y"}));
  EXPECT_EQ(m()->settings.mouse_invert_x, 1);
  EXPECT_EQ(m()->settings.mouse_invert_y, 0);

  // A combo per mouse button: pick a console button, then None.
  auto choose = [&](int row, std::initializer_list<IdPart> item) {
    press(id_from(sec->ID, {row, "##mbtn"}));
    ImGuiWindow* list = ImGui::FindWindowByName("##Combo_00");
    ASSERT_TRUE(list && list->Active) << "the combo opened";
    press(id_from(list->ID, item));
    frame();
  };
  choose(2, {6, "##b"});
  EXPECT_EQ(m()->settings.mouse_bind[2], 6);
  EXPECT_TRUE(shows("Cross")) << text_;
  choose(0, {"None"});
  EXPECT_EQ(m()->settings.mouse_bind[0], -1);
  EXPECT_EQ(m()->settings.mouse_bind[2], 6) << "each row has its own binding";

  // A binding past the console's buttons reads None and can be chosen again.
  m()->settings.mouse_bind[1] = 99;
  frame();
  EXPECT_EQ(count("None"), 2) << text_;
  choose(1, {23, "##b"});
  EXPECT_EQ(m()->settings.mouse_bind[1], 23);
  EXPECT_TRUE(shows("R-Stick Right")) << text_;
}

// [3] Light gun

TEST_F(DeviceTest, LightGunBoxesToggleAndAreKeptInTheBindingFile) {
  init("NINTENDO ENTERTAINMENT SYSTEM", [](LauncherHostConfig& h) { h.zapper_offered = 1; });
  page();
  ImGuiWindow* sec = child("cfg_zapper");
  ASSERT_TRUE(sec);
  EXPECT_TRUE(shows("The mouse is the Zapper: move to aim, left-click to fire."));
  EXPECT_EQ(m()->zapper_mouse_aim, 1);
  EXPECT_EQ(m()->zapper_crosshair, 1);

  press(id_from(sec->ID, {"Mouse acts as the Zapper"}));
  EXPECT_EQ(m()->zapper_mouse_aim, 0);
  EXPECT_EQ(m()->zapper_crosshair, 1);
  EXPECT_NE(keybinds().find("mouse = false"), std::string::npos) << keybinds();
  EXPECT_NE(keybinds().find("crosshair = true"), std::string::npos);

  press(id_from(sec->ID, {"Show crosshair (hides the OS cursor)"}));
  EXPECT_EQ(m()->zapper_crosshair, 0);
  EXPECT_NE(keybinds().find("crosshair = false"), std::string::npos) << keybinds();

  // The next run reads both back.
  init("NINTENDO ENTERTAINMENT SYSTEM", [](LauncherHostConfig& h) { h.zapper_offered = 1; });
  EXPECT_EQ(m()->zapper_mouse_aim, 0);
  EXPECT_EQ(m()->zapper_crosshair, 0);
  page();
  press(id_from(child("cfg_zapper")->ID, {"Mouse acts as the Zapper"}));
  EXPECT_EQ(m()->zapper_mouse_aim, 1);
  EXPECT_NE(keybinds().find("mouse = true"), std::string::npos) << keybinds();
}

}  // namespace
