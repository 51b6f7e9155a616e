// The Assist Tools page as the player uses it: the host-mode switch, the
// game's note, the fast-forward slider over the game's range, the page of a
// game without shortcuts, the reset of the shortcut tables, and a shortcut
// captured from the page through the main loop's event routing.
#include <SDL.h>

#include <string>

#include "controller_test_support.h"
#include "item_rects.h"
#include "launcher/launcher_internal.h"
#include "launcher_platform.h"

using namespace controller_test;

namespace {

const char* const kShortcuts[] = {"Rewind", "Save state"};
// Defaults for the two shortcuts; the other six entries are zero.
const int32_t kDefaultKeys[8] = {SDL_SCANCODE_J, SDL_SCANCODE_F7};
// Controller defaults matching kShortcuts in order. They are the values a reset must restore.
const int32_t kDefaultPads[8] = {1005, 3};

class AssistTest : public ControllerTest {
 public:
  // The recorder attaches after the base fixture has built the context and detaches before it is
  // torn down.
  void SetUp() override {
    ControllerTest::SetUp();
    rec_.attach(ctx_);
  }
  void TearDown() override {
    rec_.detach();
    ControllerTest::TearDown();
  }

  // A game with the assist mode, its note, a fast-forward range and, when
  // shortcuts is set, two shortcuts with their defaults.
  void game(const char* note, int ff_min, int ff_max, bool shortcuts) {
    // Every host option for the page is set here, so one call fully defines the game under test.
    init("SEGA GENESIS", [&](LauncherHostConfig& h) {
      h.assist_offered = 1;
      h.assist_text = note;
      h.fast_forward_min = ff_min;
      h.fast_forward_max = ff_max;
      h.assist_binds_offered = shortcuts ? 1 : 0;
      h.assist_bind_names = kShortcuts;
      h.assist_bind_count = 2;
      h.assist_default_keys = kDefaultKeys;
      h.assist_default_pads = kDefaultPads;
    });
    // Two frames run before any check, so the page and its recorded items exist when tests look
    // them up.
    draw([this] { draw_assist_tools(m(), theme_); });
    frame();
    frame();
  }
  // Rebuilds the item ID from the page child's ID and the label, the same way the page's widgets
  // are hashed. It returns 0 and fails the test if the page window is missing.
  ImGuiID in_page(const char* label) {
    ImGuiWindow* page = child("assist_tools_page");
    EXPECT_TRUE(page);
    return page ? id_from(page->ID, {label}) : 0;
  }
  ImGuiID slider() { return in_page("##assist_fast_forward_speed"); }

  item_rects::Recorder rec_;
};

// Each press of the box flips settings.assist_enabled between 0 and 1.
TEST_F(AssistTest, SwitchTurnsTheHostModeOnAndOff) {
  game(nullptr, 2, 8, true);
  const ImGuiID box = in_page("Enable Assist Tools / Cheats");
  ASSERT_TRUE(rec_.drawn(box));
  EXPECT_EQ(m()->settings.assist_enabled, 0);
  press(box);
  EXPECT_EQ(m()->settings.assist_enabled, 1);
  press(box);
  EXPECT_EQ(m()->settings.assist_enabled, 0);
  // Any non-zero value is a ticked box: one click turns it off.
  m()->settings.assist_enabled = 7;
  press(box);
  EXPECT_EQ(m()->settings.assist_enabled, 0);
}

// A note containing '%' is shown verbatim, so the text is not used as a format string. A null or
// empty note both fall back to the default text.
TEST_F(AssistTest, NoteIsTheGamesTextOrTheDefault) {
  const std::string fallback =
      "This optional host mode enables game-specific convenience features. The game window "
      "should disclose when it is active.";
  struct Case {
    const char* note;
    const char* shown;
  } cases[] = {
      {"Infinite lives at 100% %s %n.", "Infinite lives at 100% %s %n."},
      {nullptr, nullptr},
      {"", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note ? c.note : "(null)");
    width_ = 3000.0f;  // one line, so the log has the whole text
    game(c.note, 2, 8, false);
    if (c.shown) {
      EXPECT_TRUE(shows(c.shown)) << text_;
      EXPECT_FALSE(shows("This optional host mode")) << text_;
    } else {
      EXPECT_TRUE(shows(fallback)) << text_;
    }
  }
}

// The slider spans the game's range, raising a missing minimum to 2. It is hidden when the range
// is empty or reversed.
TEST_F(AssistTest, FastForwardSliderSpansTheGamesRange) {
  struct Case {
    int min, max;  // as the game gives them
    bool slider;
    int low, high;  // the slider's ends
  } cases[] = {
      {2, 8, true, 2, 8},
      {3, 16, true, 3, 16},
      {0, 5, true, 2, 5},  // no minimum: 2
      {4, 4, false, 0, 0},
      {0, 0, false, 0, 0},
      {6, 3, false, 0, 0},  // a maximum below the minimum is the minimum
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.min << ".." << c.max);
    game(nullptr, c.min, c.max, true);
    EXPECT_EQ(shows("FAST-FORWARD SPEED"), c.slider) << text_;
    EXPECT_EQ(shows("Target emulation speed while Fast-forward is held or latched."), c.slider);
    const item_rects::Seen* s = rec_.last(slider());
    ASSERT_EQ(s != nullptr, c.slider);
    if (!c.slider) continue;
    // The slider is always 360 pixels wide, whatever the range.
    EXPECT_FLOAT_EQ(s->rect.GetWidth(), 360.0f);
    const float y = s->rect.GetCenter().y;
    // Clicking 1 pixel inside the right end selects the maximum; the label then reads like "8x".
    mouse_click(ImVec2(s->rect.Max.x - 1.0f, y), 0);
    EXPECT_EQ(m()->settings.fast_forward_speed, c.high);
    EXPECT_TRUE(shows(std::to_string(c.high) + "x")) << text_;
    mouse_click(ImVec2(s->rect.Min.x + 1.0f, y), 0);
    EXPECT_EQ(m()->settings.fast_forward_speed, c.low);
    EXPECT_TRUE(shows(std::to_string(c.low) + "x")) << text_;
  }
}

// Without shortcuts, the shortcut heading, names and reset button are all absent, while switch,
// note and slider remain. The "Controller shortcuts hidden" text appears in neither case.
TEST_F(AssistTest, WithoutShortcutsOnlySwitchNoteAndSpeedAreShown) {
  for (const bool shortcuts : {false, true}) {
    SCOPED_TRACE(shortcuts ? "shortcuts" : "no shortcuts");
    game("Note of the game", 2, 8, shortcuts);
    EXPECT_TRUE(rec_.drawn(in_page("Enable Assist Tools / Cheats")));
    EXPECT_TRUE(shows("Note of the game"));
    EXPECT_TRUE(rec_.drawn(slider()));
    EXPECT_EQ(shows("HOST SHORTCUTS"), shortcuts) << text_;
    EXPECT_EQ(shows("Rewind"), shortcuts);
    EXPECT_EQ(rec_.id_of("Reset Host Shortcuts") != 0, shortcuts);
    EXPECT_EQ(shows("Controller shortcuts hidden"), false);
  }
}

// assist_controls_mode decides which heading and which single reset button the page shows. Either
// button restores both keys and pads from the game's defaults.
TEST_F(AssistTest, ResetRestoresBothTablesFromTheGamesDefaults) {
  for (const bool controls : {false, true}) {
    SCOPED_TRACE(controls ? "assist controls" : "host shortcuts");
    game(nullptr, 2, 8, true);
    m()->assist_controls_mode = controls ? 1 : 0;
    ASSERT_EQ(m()->settings.assist_keys[0], SDL_SCANCODE_J);
    ASSERT_EQ(m()->settings.assist_pads[0], 1005);
    // Unbinds one key and one pad, so "(unbound)" is shown before the reset.
    m()->settings.assist_keys[0] = SDL_SCANCODE_Q;
    m()->settings.assist_keys[1] = 0;
    m()->settings.assist_pads[0] = 0;
    m()->settings.assist_pads[1] = 1009;
    frame();
    EXPECT_EQ(shows("ASSIST CONTROLS"), controls) << text_;
    EXPECT_EQ(shows("Global controls; they only operate while Assist Tools is enabled."), controls);
    EXPECT_EQ(shows("Press a controller button or chord."), !controls);
    EXPECT_TRUE(shows("(unbound)")) << text_;
    const char* reset = controls ? "Reset Assist Controls" : "Reset Host Shortcuts";
    ASSERT_NE(rec_.id_of(reset), 0u) << text_;
    EXPECT_EQ(rec_.id_of(controls ? "Reset Host Shortcuts" : "Reset Assist Controls"), 0u);
    press(rec_.id_of(reset));
    EXPECT_EQ(m()->settings.assist_keys[0], SDL_SCANCODE_J);
    EXPECT_EQ(m()->settings.assist_keys[1], SDL_SCANCODE_F7);
    EXPECT_EQ(m()->settings.assist_pads[0], 1005);
    EXPECT_EQ(m()->settings.assist_pads[1], 3);
    EXPECT_TRUE(shows("J")) << text_;
    EXPECT_TRUE(shows("F7"));
    EXPECT_FALSE(shows("(unbound)"));
  }
}

TEST_F(AssistTest, AShortcutKeyIsCapturedFromThePage) {
  game(nullptr, 2, 8, true);
  // The second "###key" button, so capture_index must be 1.
  const ImGuiID key1 = rec_.id_of("###key", 1);
  ASSERT_NE(key1, 0u) << text_;
  EXPECT_FALSE(shows("Listening..."));
  press(key1);
  EXPECT_TRUE(m()->capture_active);
  EXPECT_TRUE(m()->capture_assist);
  EXPECT_FALSE(m()->capture_pad);
  EXPECT_EQ(m()->capture_index, 1);
  EXPECT_TRUE(shows("[ press a key... ]")) << text_;
  EXPECT_TRUE(shows("Listening... (Esc cancels, Backspace unbinds)"));

  // The main loop hands the next key to the capture, not to the page.
  LauncherPlatform platform = {};
  platform.pixel_ratio = 1.0f;
  SDL_Event e = {};
  e.type = SDL_KEYDOWN;
  e.key.state = SDL_PRESSED;
  e.key.keysym.scancode = SDL_SCANCODE_K;
  e.key.keysym.sym = SDLK_k;
  launcher_route_event(&platform, m(), &e);
  EXPECT_FALSE(m()->capture_active);
  EXPECT_EQ(m()->settings.assist_keys[1], SDL_SCANCODE_K);
  // Only the row being captured changes.
  EXPECT_EQ(m()->settings.assist_keys[0], SDL_SCANCODE_J) << "the other row keeps its key";
  frame();
  EXPECT_TRUE(shows("K")) << text_;
  EXPECT_FALSE(shows("Listening..."));
}

// The SDL name of the keypad hash key contains '#', and the test expects the full name "Keypad #"
// to appear.
TEST_F(AssistTest, AKeyNameWithAHashIsShownWhole) {
  game(nullptr, 2, 8, true);
  m()->settings.assist_keys[0] = SDL_SCANCODE_KP_HASH;
  frame();
  EXPECT_TRUE(shows("Keypad #")) << text_;
}

}  // namespace
