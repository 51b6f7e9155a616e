// The audio and system panels: sample rate only without a fixed rate, the
// volume buttons, the output device list ("(system default)" first, device
// names kept whole), and the BIOS rows and the FMV optimisation's gates.
#include <string.h>

#include <string>
#include <vector>

#include "launcher/file_browser.h"
#include "picker_test_support.h"
#include "settings_test_support.h"

namespace {

using settings_test::SettingsTest;

// Has the signature of the host's pgo_optimize job and returns 1; the FMV test only needs the
// pointer to be set so that the Optimize button is drawn.
int fake_job(const char*, char*, size_t, char*, size_t, LauncherProgressFn, void*) { return 1; }

// Draws one panel at a time at a content width of 520; audio() and system() register the panel's
// draw callback and render one frame, so item() and click_item() see that panel's controls.
class AudioSystemTest : public SettingsTest {
 protected:
  void SetUp() override {
    SettingsTest::SetUp();
    width(520.0f);
  }
  void audio() {
    draw([this] { draw_audio_controls(m(), theme_); });
    frame();
  }
  void system() {
    draw([this] { draw_system_controls(m(), theme_); });
    frame();
  }
  // The open combo list, drawn in the last frame.
  static ImGuiWindow* popup() {
    // Requiring both Active and WasActive skips a popup that appeared only in the current frame,
    // so pick() finds the list only after the extra frame it waits.
    for (ImGuiWindow* w : GImGui->Windows)
      if ((w->Flags & ImGuiWindowFlags_Popup) && w->Active && w->WasActive) return w;
    return nullptr;
  }
  static ImGuiID entry_id(ImGuiWindow* list, int index) {
    // Entries are pushed under their integer index inside the list window, so the id hashes the
    // index seeded with the window's ID and then "##entry" on top; entries are found by position,
    // never by label, which is why names containing "##" or "###" do not matter here.
    return ImHashStr("##entry", 0, ImHashData(&index, sizeof index, list->ID));
  }
  // Opens the combo id and clicks its entry index.
  void pick(ImGuiID combo, int index) {
    // The combo must have been drawn in the last frame; entry 0 is the first entry of the list,
    // e.g. "(system default)" for the device combo.
    ASSERT_TRUE(click_item(combo));
    frame();  // the list is measured in its first frame
    ImGuiWindow* list = popup();
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(click_item(entry_id(list, index))) << "entry " << index;
  }
};

TEST_F(AudioSystemTest, SampleRateOnlyWithoutAFixedRate) {
  struct Case {
    const char* console;
    bool rate_row;
  } cases[] = {{"PLAYSTATION", true}, {"NINTENDO ENTERTAINMENT SYSTEM", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.console);
    init(c.console);
    audio();
    EXPECT_EQ(item(id("##freq")) != nullptr, c.rate_row);
    EXPECT_NE(item(id("-", {"vol"})), nullptr);
  }
}

TEST_F(AudioSystemTest, VolumeButtonsStepByFive) {
  init("PLAYSTATION");
  // Starting at 50, one "+" gives 55 and two "-" give 45, so each click moves the volume by
  // exactly 5 and is applied within click_item's frames.
  m()->settings.volume = 50;
  audio();
  ASSERT_TRUE(click_item(id("+", {"vol"})));
  EXPECT_EQ(m()->settings.volume, 55);
  ASSERT_TRUE(click_item(id("-", {"vol"})));
  ASSERT_TRUE(click_item(id("-", {"vol"})));
  EXPECT_EQ(m()->settings.volume, 45);
}

TEST_F(AudioSystemTest, DeviceListStartsWithTheSystemDefault) {
  // Two devices whose names Dear ImGui would otherwise read as identifiers.
  static const char* const kDevices[] = {"USB##2", "", "HDMI###out"};
  init("PLAYSTATION", [](LauncherHostConfig& h) {
    h.audio_device_names = kDevices;
    // The count includes the empty name; entry n of the list is device n-1, so entry 3 is
    // "HDMI###out", entry 1 is "USB##2" and entry 2 would be the empty name.
    h.audio_device_count = 3;
  });
  audio();
  ASSERT_NE(item(id("##audiodev")), nullptr);
  pick(id("##audiodev"), 3);
  EXPECT_STREQ(m()->settings.audio_device, "HDMI###out");
  pick(id("##audiodev"), 1);
  EXPECT_STREQ(m()->settings.audio_device, "USB##2");
  // The empty name has no entry.
  ASSERT_TRUE(click_item(id("##audiodev")));
  frame();
  ImGuiWindow* list = popup();
  ASSERT_NE(list, nullptr);
  // The empty name's slot stays unused rather than shifting later entries down, so entry 3 still
  // maps to kDevices[2].
  EXPECT_EQ(item(entry_id(list, 2)), nullptr);
  // The first entry clears the choice.
  ASSERT_TRUE(click_item(entry_id(list, 0)));
  EXPECT_STREQ(m()->settings.audio_device, "");

  // Without devices there is no row.
  init("PLAYSTATION");
  audio();
  EXPECT_EQ(item(id("##audiodev")), nullptr);
}

TEST_F(AudioSystemTest, BiosRowsByConsole) {
  struct Case {
    const char* name;
    const char* console;
    const char* bios_path;
    std::vector<const char*> buttons;  // present, enabled
    std::vector<const char*> disabled;
    std::vector<const char*> absent;
  } cases[] = {
      {"psx without a BIOS: OpenBIOS already in use", "PLAYSTATION", "", {"##browse_bios"},
       {"Use OpenBIOS"}, {"Clear"}},
      {"psx with a BIOS", "PLAYSTATION", "/bios/scph.bin", {"##browse_bios", "Use OpenBIOS"}, {},
       {"Clear"}},
      {"gba without a BIOS: no second row", "GAME BOY ADVANCE", "", {"##browse_bios"}, {},
       {"Clear", "Use OpenBIOS"}},
      {"gba with a BIOS", "GAME BOY ADVANCE", "/bios/gba.bin", {"##browse_bios", "Clear"}, {},
       {"Use OpenBIOS"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    init(c.console);
    // Copies the case's path into the fixed-size record, cutting it at the array size; an empty
    // string stands for no BIOS chosen.
    snprintf(m()->settings.bios_path, sizeof m()->settings.bios_path, "%s", c.bios_path);
    system();
    for (const char* b : c.buttons) {
      ASSERT_NE(item(id(b)), nullptr) << b;
      EXPECT_FALSE(item(id(b))->disabled) << b;
      // Every enabled button in these rows must be exactly 34 pixels tall.
      EXPECT_FLOAT_EQ(item(id(b))->rect.GetHeight(), 34.0f) << b;
    }
    for (const char* b : c.disabled) {
      ASSERT_NE(item(id(b)), nullptr) << b;
      EXPECT_TRUE(item(id(b))->disabled) << b;
    }
    for (const char* b : c.absent) EXPECT_EQ(item(id(b)), nullptr) << b;
  }
}

TEST_F(AudioSystemTest, UseOpenBiosAndClearForgetTheFile) {
  for (const char* console : {"PLAYSTATION", "GAME BOY ADVANCE"}) {
    SCOPED_TRACE(console);
    // The configured path names a file that does not exist; the button must still empty it, "Use
    // OpenBIOS" on PLAYSTATION and "Clear" on GAME BOY ADVANCE.
    init(console, [](LauncherHostConfig& h) { h.bios_offered = 1; });
    snprintf(m()->settings.bios_path, sizeof m()->settings.bios_path, "%s", "/missing/bios.bin");
    system();
    ASSERT_TRUE(click_item(id(strcmp(console, "PLAYSTATION") == 0 ? "Use OpenBIOS" : "Clear")));
    EXPECT_STREQ(m()->settings.bios_path, "");
  }
}

TEST_F(AudioSystemTest, OptimizeNeedsAReadableImageAndNoJob) {
  struct Case {
    const char* name;
    bool rom_set;
    const char* size_label;
    bool job;
    bool opens;
  } cases[] = {
      {"readable image", true, "650.0 MB", false, true},
      {"unreadable image", true, "--", false, false},
      {"no image", false, "650.0 MB", false, false},
      {"a job runs", true, "650.0 MB", true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    init("PLAYSTATION", [](LauncherHostConfig& h) { h.pgo_optimize = fake_job; });
    m()->rom_set = c.rom_set;
    snprintf(m()->rom_path, sizeof m()->rom_path, "%s", "/games/disc.cue");
    snprintf(m()->rom_size_label, sizeof m()->rom_size_label, "%s", c.size_label);
    // Each case breaks one gate: rom_set off, a size label of "--" for an unreadable image, or
    // job_running on; only the first case may open the confirmation.
    m()->job_running = c.job;
    system();
    const ImGuiID optimize = id("Optimize FMV Playback");
    ASSERT_NE(item(optimize), nullptr);
    EXPECT_EQ(item(optimize)->disabled, !c.opens);
    // The button is clicked even when disabled, so a disabled click must leave pgo_confirm_open at
    // 0.
    ASSERT_TRUE(click_item(optimize));
    EXPECT_EQ(m()->pgo_confirm_open != 0, c.opens);
  }
  // Without the game's job there is no button.
  init("PLAYSTATION");
  system();
  EXPECT_EQ(item(id("Optimize FMV Playback")), nullptr);
}

TEST_F(AudioSystemTest, NamedBiosPicksWithItsName) {
  init("PLAYSTATION", [](LauncherHostConfig& h) {
    // With a BIOS name the row shows ##select_bios instead of ##browse_bios, and Clear still
    // empties the path.
    h.bios_name = "SCPH-1001";
    h.bios_offered = 1;
  });
  snprintf(m()->settings.bios_path, sizeof m()->settings.bios_path, "%s", "/bios/x.bin");
  system();
  EXPECT_NE(item(id("##select_bios")), nullptr);
  EXPECT_EQ(item(id("##browse_bios")), nullptr);
  ASSERT_TRUE(click_item(id("Clear")));
  EXPECT_STREQ(m()->settings.bios_path, "");
}

// A BIOS file whose path does not fit is refused, and the page it was picked
// on says so (the built-in browser answers: there is no desktop here).
TEST_F(AudioSystemTest, RefusedLongBiosPickWarnsOnThePage) {
  picker_test::EnvGuard env;
  // With neither display variable set, the click must open g_picker, which the test then finishes
  // itself through builtin_picker_finish.
  env.unset("DISPLAY");
  env.unset("WAYLAND_DISPLAY");
  const struct {
    const char* bios_name;
    const char* button;
  } cases[] = {{nullptr, "##browse_bios"}, {"SCPH-1001", "##select_bios"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.button);
    // The hook captures c by reference; a null bios_name gives the ##browse_bios button,
    // "SCPH-1001" gives ##select_bios.
    init("PLAYSTATION", [&](LauncherHostConfig& h) {
      h.bios_name = c.bios_name;
      h.bios_offered = 1;
    });
    std::string shown;
    // The log captures the panel's text every frame and overwrites shown, so each check sees only
    // the last frame drawn.
    draw([&] {
      imgui_test::log_begin();
      draw_system_controls(m(), theme_);
      shown = imgui_test::log_end();
    });
    frame();
    ASSERT_TRUE(click_item(id(c.button)));
    ASSERT_TRUE(g_picker.open);
    // The picked path is 1 + 600 + 4 = 605 bytes, over the 512-byte limit, so bios_path must stay
    // empty.
    builtin_picker_finish(("/" + std::string(600, 'b') + ".bin").c_str());
    frame();
    EXPECT_STREQ(m()->settings.bios_path, "");
    EXPECT_NE(shown.find("That path is too long (512 bytes or more); nothing was changed."),
              std::string::npos)
        << shown;
    // A new pick clears the warning.
    ASSERT_TRUE(click_item(id(c.button)));
    // A null result ends the pick with nothing chosen; the next frame's text must no longer hold
    // the warning.
    builtin_picker_finish(nullptr);
    frame();
    EXPECT_EQ(shown.find("too long"), std::string::npos) << shown;
  }
}

}  // namespace
