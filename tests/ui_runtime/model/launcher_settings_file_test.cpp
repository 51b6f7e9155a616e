// Settings file: reading config.ini rows into the settings record and writing
// back only what changed.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "brenmar_launcher.h"
#include "tempdir.h"

namespace {

// Host builds the host config each test passes to load and save. The display name "SUPER NINTENDO"
// makes the settings supported, and settings_path points at config.ini inside the given temporary
// folder.
struct Host {
  LauncherHostConfig cfg{};
  // cfg.settings_path points into this string through c_str(). Host must outlive every call that
  // uses cfg, path must not be reassigned, and a copied Host would still point at the original's
  // path.
  std::string path;
  explicit Host(const vt::TempDir& dir) {
    path = dir.file("config.ini");
    cfg.system_display_name = "SUPER NINTENDO";
    cfg.settings_path = path.c_str();
  }
};

// Returns a heap record whose every field starts at zero, so each test states only the fields it
// cares about.
std::unique_ptr<LauncherSettings> fresh() {
  auto s = std::make_unique<LauncherSettings>();
  *s = LauncherSettings{};
  return s;
}

// Only the name "SUPER NINTENDO" in any letter case is supported. A longer name, an empty name, a
// null name or another console all give 0.
TEST(LauncherSettingsFile, SupportedOnlyForSuperNintendo) {
  struct Case {
    const char* name;
    int expected;
  } cases[] = {{"SUPER NINTENDO", 1}, {"super nintendo", 1}, {"Super Nintendo", 1},
               {"SUPER NINTENDO 2", 0}, {"", 0}, {nullptr, 0}, {"PLAYSTATION", 0}};
  for (const Case& c : cases) {
    LauncherHostConfig host{};
    host.system_display_name = c.name;
    // A null name is printed as "(null)" because streaming a null char pointer is undefined.
    EXPECT_EQ(launcher_settings_supported(&host), c.expected) << (c.name ? c.name : "(null)");
  }
  // A null host config is itself unsupported rather than dereferenced.
  EXPECT_EQ(launcher_settings_supported(nullptr), 0);
}

// One load case: host switches on any gates in the config, and field picks the single record value
// to check.
struct ReadCase {
  const char* name;
  const char* text;
  std::function<void(LauncherHostConfig&)> host;
  std::function<int(const LauncherSettings&)> field;
  int expected;  // value of the field after the load (it starts at 77)
};

// Each case loads one small file. Getting 77 back means the row was refused and the field was left
// untouched.
TEST(LauncherSettingsFile, ReadsValueKindsAndGates) {
  // none leaves every offered flag at zero, so gated rows such as VSync are ignored, as the "vsync
  // gated off" case expects.
  auto none = [](LauncherHostConfig&) {};
  const ReadCase cases[] = {
      {"integer", "[Graphics]\nWindowScale = 3\n", none,
       [](const LauncherSettings& s) { return s.window_scale; }, 3},
      {"integer above max", "[Graphics]\nWindowScale = 9\n", none,
       [](const LauncherSettings& s) { return s.window_scale; }, 77},
      {"integer with trailing letters", "[Graphics]\nWindowScale = 3x\n", none,
       [](const LauncherSettings& s) { return s.window_scale; }, 77},
      {"integer overflow", "[Sound]\nVolume = 99999999999999999999\n", none,
       [](const LauncherSettings& s) { return s.volume; }, 77},
      {"integer with ; comment", "[Sound]\nVolume = 50 ; loud\n", none,
       [](const LauncherSettings& s) { return s.volume; }, 50},
      {"empty value", "[Sound]\nVolume =\n", none,
       [](const LauncherSettings& s) { return s.volume; }, 77},
      {"section and key any case", "[sound]\nvOLUME=20\n", none,
       [](const LauncherSettings& s) { return s.volume; }, 20},
      {"later line wins", "[Sound]\nVolume = 20\nVolume = 30\n", none,
       [](const LauncherSettings& s) { return s.volume; }, 30},
      {"key in another section", "[Graphics]\nVolume = 20\n", none,
       [](const LauncherSettings& s) { return s.volume; }, 77},
      {"header without bracket matches nothing", "[Sound\nVolume = 20\n", none,
       [](const LauncherSettings& s) { return s.volume; }, 77},
      {"boolean true", "[Sound]\nEnableAudio = TRUE\n", none,
       [](const LauncherSettings& s) { return s.enable_audio; }, 1},
      {"boolean 0", "[Sound]\nEnableAudio = 0\n", none,
       [](const LauncherSettings& s) { return s.enable_audio; }, 0},
      {"boolean 2 refused", "[Sound]\nEnableAudio = 2\n", none,
       [](const LauncherSettings& s) { return s.enable_audio; }, 77},
      {"output method", "[Graphics]\nOutputMethod = sdl-software\n", none,
       [](const LauncherSettings& s) { return s.output_method; }, 1},
      {"output method number refused", "[Graphics]\nOutputMethod = 2\n", none,
       [](const LauncherSettings& s) { return s.output_method; }, 77},
      {"vsync adaptive with comment", "[Graphics]\nVSync = adaptive # best\n",
       [](LauncherHostConfig& h) { h.vsync_offered = 1; },
       [](const LauncherSettings& s) { return s.vsync; }, 3},
      {"vsync false is off", "[Graphics]\nVSync = false\n",
       [](LauncherHostConfig& h) { h.vsync_offered = 1; },
       [](const LauncherSettings& s) { return s.vsync; }, 2},
      {"vsync 2 ignored", "[Graphics]\nVSync = 2\n",
       [](LauncherHostConfig& h) { h.vsync_offered = 1; },
       [](const LauncherSettings& s) { return s.vsync; }, 77},
      {"vsync gated off", "[Graphics]\nVSync = 1\n", none,
       [](const LauncherSettings& s) { return s.vsync; }, 77},
      {"aspect square pixels", "[Graphics]\nDisplayAspect = SquarePixels\n",
       [](LauncherHostConfig& h) { h.display_aspect_offered = 1; },
       [](const LauncherSettings& s) { return s.display_aspect; }, 1},
      {"aspect 1:1", "[Graphics]\nDisplayAspect = 1:1\n",
       [](LauncherHostConfig& h) { h.display_aspect_offered = 1; },
       [](const LauncherSettings& s) { return s.display_aspect; }, 2},
      {"rewind interval 30 accepted", "[Rewind]\nInterval = 30\n",
       [](LauncherHostConfig& h) { h.rewind_offered = 1; },
       [](const LauncherSettings& s) { return s.rewind_interval; }, 30},
      {"deadzone of player 2", "[GamepadMap]\nDeadzoneP2 = 25\n", none,
       [](const LauncherSettings& s) { return s.deadzone[1] * 1000 + s.deadzone[0]; }, 25077},
      {"CRLF line", "[Sound]\r\nVolume = 40\r\n", none,
       [](const LauncherSettings& s) { return s.volume; }, 40},
      {"long line skipped, next line read",
       nullptr, none, [](const LauncherSettings& s) { return s.volume; }, 40},
  };
  // A fresh folder per case means no earlier config.ini can leak into the next load.
  for (const ReadCase& c : cases) {
    vt::TempDir dir;
    Host host(dir);
    c.host(host.cfg);
    // A null text builds the long-line case: the first Volume line is padded with 2100 spaces. The
    // case expects that line to be skipped and the following "Volume = 40" to be read.
    std::string text = c.text ? c.text
                              : "[Sound]\nVolume = 1" + std::string(2100, ' ') + "\nVolume = 40\n";
    ASSERT_TRUE(vt::write_file(host.path, text));
    auto s = fresh();
    s->window_scale = s->volume = s->enable_audio = s->output_method = s->vsync = 77;
    // The deadzone check folds both players into one number. P2 = 25 and an untouched P1 = 77 give
    // 25 * 1000 + 77 = 25077.
    s->display_aspect = s->rewind_interval = s->deadzone[0] = s->deadzone[1] = 77;
    launcher_settings_load(s.get(), &host.cfg);
    EXPECT_EQ(c.field(*s), c.expected) << c.name;
  }
}

TEST(LauncherSettingsFile, ReadsStrings) {
  vt::TempDir dir;
  Host host(dir);
  // Only the shader row is offered. The Renderer and Msu1Dir rows must be refused even though the
  // file contains them.
  host.cfg.shader_offered = 1;
  std::string long_dir(600, 'd');
  // String values are trimmed at both ends but not cut at ';' or '#'. So "  crt;royale # v2 "
  // becomes "crt;royale # v2".
  ASSERT_TRUE(vt::write_file(host.path, "[Graphics]\nShader =  crt;royale # v2 \nRenderer = vk\n"
                                        "[Sound]\nMsu1Dir = " + long_dir + "\n"
                                        "[Controller]\nGuidP2 = 0300abcd\n"));
  auto s = fresh();
  // These preset values are what the refused rows must leave in place.
  strcpy(s->renderer_id, "gl");
  strcpy(s->msu1_dir, "old");
  launcher_settings_load(s.get(), &host.cfg);
  EXPECT_STREQ(s->shader_path, "crt;royale # v2");
  EXPECT_STREQ(s->renderer_id, "gl");  // renderer not offered
  EXPECT_STREQ(s->msu1_dir, "old");    // not offered, and too long anyway
  EXPECT_STREQ(s->pad_guid[1], "0300abcd");
}

// A load that cannot or must not apply the file leaves the record exactly as it was.
TEST(LauncherSettingsFile, OtherConsolesAndMissingFileKeepTheRecord) {
  vt::TempDir dir;
  Host host(dir);
  auto s = fresh();
  s->volume = 33;
  launcher_settings_load(s.get(), &host.cfg);  // no file
  EXPECT_EQ(s->volume, 33);
  ASSERT_TRUE(vt::write_file(host.path, "[Sound]\nVolume = 10\n"));
  // The file now holds a valid Volume row, but the console is not supported, so 33 must survive.
  host.cfg.system_display_name = "NINTENDO 64";
  launcher_settings_load(s.get(), &host.cfg);
  EXPECT_EQ(s->volume, 33);
  // Null record or null host must simply return.
  launcher_settings_load(nullptr, &host.cfg);
  launcher_settings_load(s.get(), nullptr);
}

// Save compares live against snap and writes only fields that differ. Rows it does not change keep
// their text, apart from line endings.
TEST(LauncherSettingsFile, SaveWritesOnlyChangedRows) {
  vt::TempDir dir;
  Host host(dir);
  host.cfg.vsync_offered = 1;
  host.cfg.display_aspect_offered = 1;
  const std::string before =
      "; user settings\r\n[Graphics]\r\nWindowScale = 4\r\n#VSync = 1\r\n\r\n[Sound]\r\nVolume = 80\r\n";
  ASSERT_TRUE(vt::write_file(host.path, before));
  auto snap = fresh();
  snap->window_scale = 2;  // differs from the file, but unchanged by the user
  snap->volume = 50;
  snap->vsync = 1;
  snap->output_method = 0;
  auto live = fresh();
  *live = *snap;

  launcher_settings_save(live.get(), snap.get(), &host.cfg);
  EXPECT_EQ(vt::read_file(host.path), before) << "nothing changed: file untouched";

  live->vsync = 3;
  live->output_method = 2;
  live->display_aspect = 1;
  live->volume = 101;  // outside the row's range: not written
  live->player_source[1] = 2;
  strcpy(live->shader_path, "x.glslp");  // shader not offered
  launcher_settings_save(live.get(), snap.get(), &host.cfg);
  // The CRLF endings become LF. WindowScale 4 stays because it is unchanged, and the "#VSync = 1"
  // line is replaced by the new row. Volume 101 is out of range, so the file keeps 80. New
  // [Controller] and [GamepadMap] sections are appended, and there is no Shader row because the
  // shader is not offered.
  EXPECT_EQ(vt::read_file(host.path),
            "; user settings\n[Graphics]\nWindowScale = 4\nVSync = adaptive\nOutputMethod = OpenGL\n"
            "DisplayAspect = 8:7\n\n[Sound]\nVolume = 80\n\n[Controller]\nSourceP2 = 2\n\n"
            "[GamepadMap]\nEnableGamepad2 = true\n");
}

// String rows whose value could break the one-line format are refused.
TEST(LauncherSettingsFile, SaveSkipsStringsWithLineBreaksAndUnterminated) {
  vt::TempDir dir;
  Host host(dir);
  host.cfg.shader_offered = 1;
  auto snap = fresh();
  auto live = fresh();
  strcpy(live->shader_path, "a\n[Evil]");
  // This fills the whole buffer with no terminator, so the value has no safe end and must not be
  // written.
  memset(live->pad_guid[0], 'g', sizeof live->pad_guid[0]);  // no terminator
  launcher_settings_save(live.get(), snap.get(), &host.cfg);
  // Both differing strings were refused, so the file ends up with no text.
  EXPECT_EQ(vt::read_file(host.path), "");
  strcpy(live->shader_path, "shaders/crt.glslp");
  // Emptying the GUID makes it equal to snap again, so only the shader differs.
  live->pad_guid[0][0] = 0;
  launcher_settings_save(live.get(), snap.get(), &host.cfg);
  EXPECT_EQ(vt::read_file(host.path), "[Graphics]\nShader = shaders/crt.glslp\n");
}

TEST(LauncherSettingsFile, RoundTripThroughTheFile) {
  vt::TempDir dir;
  Host host(dir);
  // All three gates are switched on so the VSync, Rewind interval and DisplayAspect rows are both
  // written and read.
  host.cfg.vsync_offered = host.cfg.rewind_offered = host.cfg.display_aspect_offered = 1;
  auto snap = fresh();
  auto live = fresh();
  live->vsync = 2;
  live->rewind_interval = 30;
  live->display_aspect = 2;
  live->fullscreen = 1;
  live->output_method = 1;
  live->enable_audio = 1;
  launcher_settings_save(live.get(), snap.get(), &host.cfg);
  // back starts at zero, so every matching value proves it came from the file that save wrote.
  auto back = fresh();
  launcher_settings_load(back.get(), &host.cfg);
  EXPECT_EQ(back->vsync, 2);
  EXPECT_EQ(back->rewind_interval, 30);
  EXPECT_EQ(back->display_aspect, 2);
  EXPECT_EQ(back->fullscreen, 1);
  EXPECT_EQ(back->output_method, 1);
  EXPECT_EQ(back->enable_audio, 1);
}

}  // namespace
