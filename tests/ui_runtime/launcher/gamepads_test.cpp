// Launcher gamepads over SDL's virtual joysticks (auto-mapped as game
// controllers, so no window and no real pad is needed): listing, opening and
// closing, the at-rest threshold, the button mask and the pad names.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <string.h>

#include <string>
#include <vector>

#include "launcher_platform.h"
#include "xvfb_child.h"

namespace {

constexpr uint32_t kMappedButtons = (1u << 20) - 1;  // 0..19; the touchpad has no mapping

// SDL with a set of virtual game controllers; everything closed afterwards.
class Pads : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(SDL_Init(SDL_INIT_GAMECONTROLLER | SDL_INIT_SENSOR), 0) << SDL_GetError(); }
  void TearDown() override {
    launcher_input_shutdown();
    for (SDL_Joystick* j : handles_)
      if (j) SDL_JoystickClose(j);
    while (SDL_NumJoysticks() > 0) SDL_JoystickDetachVirtual(0);
    SDL_Quit();
  }

  // Attaches one pad; returns its instance id. Its handle is kept to move
  // its sticks and buttons.
  int attach(const std::string& name = "Test Pad") {
    SDL_VirtualJoystickDesc d;
    SDL_zero(d);
    d.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    d.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    d.naxes = 6;
    d.nbuttons = 21;
    d.button_mask = (1u << 21) - 1;
    d.axis_mask = 0x3F;
    d.name = name.c_str();
    const int index = SDL_JoystickAttachVirtualEx(&d);
    EXPECT_GE(index, 0) << SDL_GetError();
    SDL_Joystick* j = SDL_JoystickOpen(index);
    EXPECT_NE(j, nullptr);
    // Triggers rest at the low end of the raw axis.
    SDL_JoystickSetVirtualAxis(j, 4, -32768);
    SDL_JoystickSetVirtualAxis(j, 5, -32768);
    handles_.push_back(j);
    SDL_JoystickUpdate();
    return SDL_JoystickInstanceID(j);
  }

  SDL_Joystick* handle(int instance_id) {
    for (SDL_Joystick* j : handles_)
      if (j && SDL_JoystickInstanceID(j) == instance_id) return j;
    return nullptr;
  }

  // Unplugs the pad with this instance id.
  void detach(int instance_id) {
    for (int i = 0; i < SDL_NumJoysticks(); i++) {
      if (SDL_JoystickGetDeviceInstanceID(i) == instance_id) {
        ASSERT_EQ(SDL_JoystickDetachVirtual(i), 0);
        return;
      }
    }
    FAIL() << "no pad " << instance_id;
  }

  static bool is_open(int instance_id) { return SDL_GameControllerFromInstanceID(instance_id) != nullptr; }

  static int count_lines(const std::string& text, const std::string& start) {
    int n = 0;
    for (size_t pos = 0; (pos = text.find(start, pos)) != std::string::npos; pos += start.size()) n++;
    return n;
  }

  std::vector<SDL_Joystick*> handles_;
};

TEST_F(Pads, NoTableOrNoRoomListsNothingAndClosesNothing) {
  const int a = attach();
  LauncherGamepadInfo pads[8];
  ASSERT_EQ(launcher_input_poll(pads, 8, 0), 1);
  ASSERT_TRUE(is_open(a));

  LauncherGamepadInfo untouched;
  memset(&untouched, 0x5A, sizeof untouched);
  EXPECT_EQ(launcher_input_poll(&untouched, 0, 0), 0);
  EXPECT_EQ(launcher_input_poll(&untouched, -3, 0), 0);
  EXPECT_EQ(launcher_input_poll(nullptr, 8, 0), 0);
  EXPECT_EQ(untouched.instance_id, 0x5A5A5A5A);
  EXPECT_TRUE(is_open(a));
}

TEST_F(Pads, TenPadsListEightAndOpenEachOnce) {
  std::vector<int> ids;
  for (int i = 0; i < 10; i++) ids.push_back(attach("Pad " + std::to_string(i)));

  LauncherGamepadInfo pads[10];
  testing::internal::CaptureStderr();
  const int n = launcher_input_poll(pads, 10, 0);
  const int again = launcher_input_poll(pads, 10, 0);
  const std::string err = testing::internal::GetCapturedStderr();

  ASSERT_EQ(n, 8);
  EXPECT_EQ(again, 8);
  EXPECT_EQ(count_lines(err, "[launcher] gamepad opened: id="), 8) << err;
  for (int i = 0; i < 8; i++) {
    EXPECT_EQ(pads[i].instance_id, ids[i]);
    EXPECT_STREQ(pads[i].name, ("Pad " + std::to_string(i)).c_str());
    EXPECT_EQ(strlen(pads[i].guid), 32u);
    EXPECT_EQ(pads[i].has_gyro, 0);
    EXPECT_TRUE(is_open(ids[i])) << i;
  }
  EXPECT_FALSE(is_open(ids[8]));
  EXPECT_FALSE(is_open(ids[9]));
  // The line names the pad as the record does.
  EXPECT_NE(err.find("name=\"Pad 0\" guid=" + std::string(pads[0].guid) + " mapping=\""), std::string::npos)
      << err;
}

TEST_F(Pads, DISABLED_FirstPadOfTheProcessIsIdZero) {
  // SDL numbers pads from 0; pad 0 is found, opened and closed like any
  // other, and an empty slot never answers for it.
  const int a = attach();
  ASSERT_EQ(a, 0);
  EXPECT_EQ(launcher_input_gamepad_at_rest(0), 1);  // not open yet
  EXPECT_EQ(launcher_input_gamepad_button_mask(0), 0u);
  LauncherGamepadInfo pads[8];
  testing::internal::CaptureStderr();
  ASSERT_EQ(launcher_input_poll(pads, 8, 0), 1);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(pads[0].instance_id, 0);
  EXPECT_NE(err.find("[launcher] gamepad opened: id=0 "), std::string::npos) << err;
  EXPECT_TRUE(is_open(0));
  SDL_JoystickSetVirtualButton(handle(0), 1, 1);
  SDL_JoystickUpdate();
  EXPECT_EQ(launcher_input_gamepad_button_mask(0), 2u);
  EXPECT_EQ(launcher_input_gamepad_at_rest(0), 0);

  detach(0);
  EXPECT_EQ(launcher_input_poll(pads, 8, 0), 0);
  EXPECT_FALSE(is_open(0));
  EXPECT_EQ(launcher_input_gamepad_button_mask(0), 0u);
  EXPECT_EQ(launcher_input_gamepad_at_rest(0), 1);
}

// Pad 0 exists only in a process that has not numbered a pad yet.
TEST(PadsFresh, FirstPadOfTheProcess) { vt::run_inner_tests("Pads.DISABLED_FirstPadOfTheProcessIsIdZero", false); }

TEST_F(Pads, UnpluggedOrPushedOutPadsAreClosed) {
  const int a = attach(), b = attach(), c = attach();
  LauncherGamepadInfo pads[8];
  ASSERT_EQ(launcher_input_poll(pads, 8, 0), 3);

  detach(b);
  ASSERT_EQ(launcher_input_poll(pads, 8, 0), 2);
  EXPECT_EQ(pads[0].instance_id, a);
  EXPECT_EQ(pads[1].instance_id, c);
  EXPECT_FALSE(is_open(b));
  EXPECT_TRUE(is_open(a));

  // A smaller table pushes the later pad out: it is closed too.
  ASSERT_EQ(launcher_input_poll(pads, 1, 0), 1);
  EXPECT_TRUE(is_open(a));
  EXPECT_FALSE(is_open(c));
  EXPECT_EQ(pads[1].instance_id, c);  // records beyond the capacity are not touched
}

TEST_F(Pads, AtRestThresholdAndButtonMask) {
  const int a = attach();
  LauncherGamepadInfo pads[8];
  ASSERT_EQ(launcher_input_poll(pads, 8, 0), 1);
  SDL_Joystick* j = handle(a);
  EXPECT_EQ(launcher_input_gamepad_at_rest(a), 1);

  struct Case {
    int axis;
    int raw;
    int at_rest;
  } cases[] = {
      {0, 7999, 1}, {0, 8000, 0}, {0, -7999, 1}, {0, -8000, 0}, {1, 8000, 0}, {2, -8000, 0}, {3, 7999, 1},
      {3, 8000, 0}, {4, -32768, 1}, {4, 32767, 0}, {5, 32767, 0},
  };
  for (const Case& c : cases) {
    SDL_JoystickSetVirtualAxis(j, c.axis, c.raw);
    SDL_JoystickUpdate();
    EXPECT_EQ(launcher_input_gamepad_at_rest(a), c.at_rest) << "axis " << c.axis << " raw " << c.raw;
    SDL_JoystickSetVirtualAxis(j, c.axis, c.axis >= 4 ? -32768 : 0);
    SDL_JoystickUpdate();
  }
  ASSERT_EQ(launcher_input_gamepad_at_rest(a), 1);

  for (int b : {0, 6, 11, 19}) SDL_JoystickSetVirtualButton(j, b, 1);
  SDL_JoystickUpdate();
  EXPECT_EQ(launcher_input_gamepad_button_mask(a), (1u << 0) | (1u << 6) | (1u << 11) | (1u << 19));
  EXPECT_EQ(launcher_input_gamepad_at_rest(a), 0);
  for (int b = 0; b < 20; b++) SDL_JoystickSetVirtualButton(j, b, 1);
  SDL_JoystickUpdate();
  EXPECT_EQ(launcher_input_gamepad_button_mask(a), kMappedButtons);
  for (int b = 0; b < 20; b++) SDL_JoystickSetVirtualButton(j, b, 0);
  SDL_JoystickUpdate();
  EXPECT_EQ(launcher_input_gamepad_button_mask(a), 0u);
  EXPECT_EQ(launcher_input_gamepad_at_rest(a), 1);

  // A pad that is not open: at rest, no buttons.
  EXPECT_EQ(launcher_input_gamepad_at_rest(a + 1000), 1);
  EXPECT_EQ(launcher_input_gamepad_button_mask(a + 1000), 0u);
}

TEST_F(Pads, LongNamesAreCutBetweenCharacters) {
  struct Case {
    std::string name;
    std::string want;
  } cases[] = {
      {std::string(62, 'a') + "\xC3\xA9zz", std::string(62, 'a')},             // é would end at byte 64
      {std::string(61, 'a') + "\xC3\xA9zz", std::string(61, 'a') + "\xC3\xA9"},  // é ends at byte 63
      {std::string(61, 'b') + "\xE2\x82\xAC!", std::string(61, 'b')},           // € would end at byte 64
      {std::string(59, 'c') + "\xF0\x9F\x8E\xAE", std::string(59, 'c') + "\xF0\x9F\x8E\xAE"},
      {std::string(60, 'd') + "\xF0\x9F\x8E\xAE", std::string(60, 'd')},
      {std::string(80, 'e'), std::string(63, 'e')},
  };
  for (const Case& c : cases) attach(c.name);
  LauncherGamepadInfo pads[8];
  ASSERT_EQ(launcher_input_poll(pads, 8, 0), 6);
  for (size_t i = 0; i < 6; i++) EXPECT_EQ(std::string(pads[i].name), cases[i].want) << i;
}

}  // namespace
