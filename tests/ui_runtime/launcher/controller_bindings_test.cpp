// Binding tables of the controller page on binding files in a temp folder:
// arming captures, clearing with the right button, duplicate keys, save
// notes, the auto-map walk (order, fallback, Escape), and a game that keeps
// its bindings in the settings record.
#include <SDL.h>

#include <string>
#include <vector>

#include "controller_test_support.h"

using namespace controller_test;

namespace {

class BindingsTest : public ControllerTest {
 public:
  void page() {
    draw([this] { draw_controller_config_view(m(), theme_); });
    frame();
    frame();
  }
  ImGuiWindow* binds() { return child("cfg_binds"); }
  ImGuiID key_slot(int button, int slot) {
    return id_from(binds()->ID, {"psx_key_binds", button, slot, "###key"});
  }
  ImGuiID generic(int button, const char* kind) {
    return id_from(binds()->ID, {"binds", button, kind});
  }
  ImGuiID button(const char* label) { return id_from(binds()->ID, {label}); }
  // Where the first PlayStation key slot (button 0, primary) lies.
  ImVec2 first_slot() {
    ImGuiWindow* w = binds();
    return find(key_slot(0, 0), ImVec2(w->Pos.x + 60.0f, w->Pos.y + 20.0f),
                ImVec2(w->Pos.x + 360.0f, w->Pos.y + 90.0f), 6.0f);
  }
  std::string keys_file() { return vt::read_file(keybinds_); }
};

SDL_Event key_event(SDL_Keycode sym, SDL_Scancode code) {
  SDL_Event ev;
  memset(&ev, 0, sizeof ev);
  ev.type = SDL_KEYDOWN;
  ev.key.keysym.sym = sym;
  ev.key.keysym.scancode = code;
  return ev;
}

// [1] PlayStation key grid

TEST_F(BindingsTest, PressingASlotArmsItsCapture) {
  page();
  ASSERT_TRUE(binds());
  press(key_slot(5, 1));
  EXPECT_TRUE(m()->capture_active);
  EXPECT_EQ(m()->capture_index, 5);
  EXPECT_EQ(m()->capture_slot, 1);
  EXPECT_FALSE(m()->capture_pad);
  EXPECT_TRUE(shows("[ press... ]"));
  EXPECT_TRUE(shows("Map an alternate key / mouse button to")) << text_;
}

TEST_F(BindingsTest, RightClickClearsABoundSlotOnlyWhenNothingIsArmed) {
  page();
  ASSERT_STRNE(m()->key_text[0][0], "(unbound)") << "the default bindings bind button 0";
  const ImVec2 at = first_slot();
  ASSERT_GE(at.x, 0.0f);

  // While a capture is armed the file stays as it is.
  press(key_slot(7, 0));
  const std::string before = keys_file();
  mouse_click(at, 1);
  EXPECT_EQ(keys_file(), before);
  launcher_model_cancel_capture(m());

  mouse_click(at, 1);
  EXPECT_NE(keys_file(), before);
  EXPECT_STREQ(m()->key_text[0][0], "(unbound)");

  // An unbound slot: nothing more is written.
  const std::string cleared = keys_file();
  mouse_click(at, 1);
  EXPECT_EQ(keys_file(), cleared);
}

TEST_F(BindingsTest, SameKeyOnTwoButtonsNamesTheOtherInTheTooltip) {
  launcher_binds_set_button_slot(m(), 1, 0, 0, SDL_SCANCODE_F9);
  launcher_binds_set_button_slot(m(), 1, 7, 1, SDL_SCANCODE_F9);
  page();
  const ImVec2 at = first_slot();
  ASSERT_GE(at.x, 0.0f);
  ImGui::GetIO().AddMousePosEvent(at.x, at.y);
  frame();
  frame();
  const std::string other = m()->profile->pad_buttons[7].name;
  EXPECT_TRUE(shows("Also bound to: " + other + "\n")) << text_;

  // Every button on one key: the list stops at 159 characters, cut inside
  // the name that does not fit.
  std::string all;
  for (int b = 0; b < 24; ++b) {
    launcher_binds_set_button_slot(m(), 1, b, 0, SDL_SCANCODE_F9);
    if (b > 0) all += std::string(all.empty() ? "" : ", ") + m()->profile->pad_buttons[b].name;
  }
  ASSERT_GT(all.size(), 159u) << "the case needs a long list";
  frame();
  frame();
  const std::string mark = "Also bound to: ";
  const size_t start = text_.find(mark);
  ASSERT_NE(start, std::string::npos) << text_;
  const size_t end = text_.find('\n', start);
  const std::string list = text_.substr(start + mark.size(), end - start - mark.size());
  EXPECT_EQ(list, all.substr(0, 159));
}

TEST_F(BindingsTest, SaveNoteTellsWhetherTheProfileWasWritten) {
  page();
  press(button("Save Profile"));
  EXPECT_TRUE(shows("Input Profile Saved!")) << text_;

  // A folder that is a plain file: the save fails and says so.
  ASSERT_TRUE(vt::write_file(file("plain"), "x"));
  const std::string bad = file("plain") + "/keybinds.ini";
  launcher_binds_load(m(), config_.c_str(), bad.c_str());
  g_controller_page = ControllerPageState{};
  page();
  press(button("Save Profile"));
  EXPECT_TRUE(shows("Could not save the input profile.")) << text_;
  EXPECT_FALSE(shows("Input Profile Saved!"));
  launcher_binds_load(m(), config_.c_str(), keybinds_.c_str());
}

// [2] Auto-map walk

// Walks until the capture is no longer re-armed; the buttons it armed.
std::vector<int> walk(BindingsTest& t, int limit) {
  std::vector<int> order;
  for (int i = 0; i < limit; ++i) {
    t.frame();
    if (!t.m()->capture_active) {
      if (!automap_running()) break;
      continue;
    }
    order.push_back(t.m()->capture_index);
    launcher_model_cancel_capture(t.m());  // as if the main loop stored it
  }
  return order;
}

TEST_F(BindingsTest, AutoMapWalksTheLayoutColumnByColumn) {
  init("NINTENDO 64");
  launcher_model_set_source(m(), 0, 1, 0, nullptr, nullptr);
  page();
  press(button("Auto Map All"));
  EXPECT_TRUE(automap_running());
  const std::vector<int> order = walk(*this, 60);
  const std::vector<int> want = {4, 5, 6, 7, 0, 1, 2, 3, 14, 15, 16, 17, 10, 11, 12, 13, 8, 9};
  EXPECT_EQ(order, want);
  EXPECT_FALSE(automap_running());
}

TEST_F(BindingsTest, AutoMapFallsBackToButtonOrderWhenTheLayoutDoesNotFit) {
  SystemProfile odd = kSystemProfileN64;
  odd.bind_order_traits[1] = 5;  // 15 cells for 18 buttons
  init("NINTENDO 64");
  m()->profile = &odd;
  launcher_model_set_source(m(), 0, 1, 0, nullptr, nullptr);
  page();
  press(button("Auto Map All"));
  std::vector<int> want;
  for (int i = 0; i < 18; ++i) want.push_back(i);
  EXPECT_EQ(walk(*this, 60), want);
}

TEST_F(BindingsTest, EscapeEndsTheWalkAndNothingIsArmedAgain) {
  init("NINTENDO 64");
  launcher_model_set_source(m(), 0, 1, 0, nullptr, nullptr);
  page();
  press(button("Auto Map All"));
  frame();
  ASSERT_TRUE(m()->capture_active);
  EXPECT_TRUE(shows("Auto Map 1/18 - press D-Pad Up")) << text_;
  // Escape while a capture is armed goes to the capture, never to Dear ImGui.
  SDL_Event esc = key_event(SDLK_ESCAPE, SDL_SCANCODE_ESCAPE);
  capture_handle_event(m(), &esc);
  for (int i = 0; i < 5; ++i) frame();
  EXPECT_FALSE(automap_running());
  EXPECT_FALSE(m()->capture_active);

  // Between two captures Escape reaches the page.
  press(button("Auto Map All"));
  frame();
  launcher_model_cancel_capture(m());
  ImGui::GetIO().AddKeyEvent(ImGuiKey_Escape, true);
  frame();
  ImGui::GetIO().AddKeyEvent(ImGuiKey_Escape, false);
  for (int i = 0; i < 5; ++i) frame();
  EXPECT_FALSE(automap_running());
  EXPECT_FALSE(m()->capture_active);
}

// [3] Bindings kept in the settings record

const char* const kAssistNames[] = {"Rewind"};

TEST_F(BindingsTest, RecordModeCapturesLandInTheSettingsRecord) {
  init("SEGA GENESIS", [](LauncherHostConfig& h) {
    h.assist_binds_offered = 1;
    h.assist_bind_names = kAssistNames;
    h.assist_bind_count = 1;
  });
  page();
  EXPECT_TRUE(shows("INPUT BINDINGS - PLAYER 1")) << text_;
  press(generic(6, "###key"));
  ASSERT_TRUE(m()->capture_active);
  ASSERT_EQ(m()->capture_index, 6);

  // A mouse button is no key of the record: the capture keeps waiting.
  SDL_Event click;
  memset(&click, 0, sizeof click);
  click.type = SDL_MOUSEBUTTONDOWN;
  click.button.button = 1;
  capture_handle_event(m(), &click);
  EXPECT_TRUE(m()->capture_active);

  SDL_Event j = key_event(SDLK_j, SDL_SCANCODE_J);
  capture_handle_event(m(), &j);
  EXPECT_EQ(m()->settings.key_table[0][6], SDL_SCANCODE_J);
  EXPECT_FALSE(m()->capture_active);
  page();
  EXPECT_TRUE(shows("J")) << text_;

  // Backspace unbinds in the record too.
  press(generic(6, "###key"));
  SDL_Event back = key_event(SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE);
  capture_handle_event(m(), &back);
  EXPECT_EQ(m()->settings.key_table[0][6], 0);

  // A pad player's table: button codes as the pad labels read them.
  launcher_model_set_source(m(), 0, 2, 0, "Pad", "gp");
  page();
  press(generic(6, "###pad"));
  ASSERT_TRUE(m()->capture_pad);
  SDL_Event b;
  memset(&b, 0, sizeof b);
  b.type = SDL_CONTROLLERBUTTONDOWN;
  b.cbutton.which = 0;
  b.cbutton.button = SDL_CONTROLLER_BUTTON_X;
  capture_handle_event(m(), &b);
  EXPECT_EQ(m()->settings.pad_table[0][6], SDL_CONTROLLER_BUTTON_X + 1);
  char label[96];
  settings_pad_label(m()->settings.pad_table[0][6], label, sizeof label);
  page();
  EXPECT_TRUE(shows(label)) << text_;
}

}  // namespace
