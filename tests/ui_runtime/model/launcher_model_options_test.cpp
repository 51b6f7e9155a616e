// Option operations of the launcher model, family by family.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "model/launcher_model.h"

namespace {

// Zeroes the whole model, so every offered switch, count and list pointer starts at 0 or null and
// no profile is set. Each test switches on what it needs.
std::unique_ptr<LauncherModel> make_model() {
  auto m = std::make_unique<LauncherModel>();
  memset(m.get(), 0, sizeof *m);
  return m;
}

// Runs an operation n times from a start value and records the values seen.
template <typename Op>
std::vector<int> walk(LauncherModel* m, int* field, int start, int steps, Op op) {
  *field = start;
  std::vector<int> seen;
  for (int i = 0; i < steps; ++i) {
    // op runs before the read, so seen holds the value after each call and never the start value.
    op(m);
    seen.push_back(*field);
  }
  return seen;
}

// Each row puts a start value in one field and records the field after each cycle call. Values in
// the list step to the next entry and wrap, as scale 4 goes 5, 6, 1, 2. Starts outside the list
// jump to a fixed entry: freq 22050 goes to 32000, aa 3 to 0, and rewind interval 7 to 30. Vsync
// and rewind cycles do nothing while their switches are 0 (see HostSwitchesGateTheirOptions), so
// those switches and the FMV filter's are set first.
TEST(LauncherModelOptions, CyclesVisitTheirValues) {
  auto m = make_model();
  LauncherSettings& s = m->settings;
  m->rewind_offered = m->vsync_offered = m->fmv_filter_offered = 1;
  struct Case {
    const char* name;
    int* field;
    int start;
    void (*op)(LauncherModel*);
    std::vector<int> expected;
  } cases[] = {
      {"scale", &s.window_scale, 4, launcher_model_cycle_scale, {5, 6, 1, 2}},
      {"scale from 9", &s.window_scale, 9, launcher_model_cycle_scale, {1}},
      {"fullscreen", &s.fullscreen, 0, launcher_model_cycle_fullscreen, {1, 2, 0}},
      {"fullscreen negative", &s.fullscreen, -3, launcher_model_cycle_fullscreen, {1}},
      {"window size", &s.window_width, 960, launcher_model_cycle_window_size, {1280, 1600, 1920, 960}},
      {"window size other", &s.window_width, 1000, launcher_model_cycle_window_size, {1280}},
      {"freq", &s.audio_freq, 32000, launcher_model_cycle_freq, {44100, 48000, 32040, 32000}},
      {"freq other", &s.audio_freq, 22050, launcher_model_cycle_freq, {32000}},
      {"aa", &s.antialiasing, 0, launcher_model_cycle_aa, {2, 4, 8, 0}},
      {"aa other", &s.antialiasing, 3, launcher_model_cycle_aa, {0}},
      {"supersampling", &s.supersampling, 0, launcher_model_cycle_supersampling, {2, 3, 4, 1, 2}},
      {"supersampling above 4", &s.supersampling, 7, launcher_model_cycle_supersampling, {1}},
      {"vsync", &s.vsync, 1, launcher_model_cycle_vsync, {2, 3, 1}},
      {"vsync other", &s.vsync, 0, launcher_model_cycle_vsync, {2}},
      {"fmv filter", &s.fmv_filter, 1, launcher_model_cycle_fmv_filter, {2, 3, 4, 1}},
      {"fmv filter other", &s.fmv_filter, 9, launcher_model_cycle_fmv_filter, {1}},
      {"interp fps", &s.interp_fps, 0, launcher_model_cycle_interp_fps, {90, 120, 144, 165, 240, 0}},
      {"interp fps other", &s.interp_fps, 60, launcher_model_cycle_interp_fps, {90}},
      {"rewind depth", &s.rewind_depth, 50, launcher_model_cycle_rewind_depth, {100, 150, 200, 50}},
      {"rewind depth other", &s.rewind_depth, 70, launcher_model_cycle_rewind_depth, {100}},
      {"rewind interval", &s.rewind_interval, 1, launcher_model_cycle_rewind_interval,
       {4, 8, 12, 15, 30, 1}},
      {"rewind interval other", &s.rewind_interval, 7, launcher_model_cycle_rewind_interval, {30}},
      {"deadzone", &s.deadzone[0], 48, launcher_model_cycle_deadzone_pct, {50, 0, 5}},
      {"deadzone above range", &s.deadzone[0], 90, launcher_model_cycle_deadzone_pct, {0}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(walk(m.get(), c.field, c.start, (int)c.expected.size(), c.op), c.expected) << c.name;
  // Cycling player 1 from 12 gives 15, and player 2's 99 is overwritten with the same 15.
  s.deadzone[0] = 12;
  s.deadzone[1] = 99;
  launcher_model_cycle_deadzone_pct(m.get());
  EXPECT_EQ(s.deadzone[1], 15) << "player 2 follows player 1";
}

// Each row starts from default settings, sets only its own fields and reads one label. Window
// height follows width and aspect: 1280 at 21:9 is 1280 × 9 / 21 = 548.57, shown as 548; width 0
// reads as 960 with the 4:3 height 720. Out-of-range values clamp or fall back: fullscreen 7 reads
// as the last mode, supersampling 9 and -1 read as 4x and 1x, deadzone 80 reads 50%, and rewind
// values not offered read 15 and 50.
TEST(LauncherModelOptions, Labels) {
  auto m = make_model();
  LauncherSettings& s = m->settings;
  // The rows also show that an AA value outside the list reads On, vsync 0 reads On and FMV 0
  // reads Bicubic. Interp 0 reads as the display refresh, ws_cells 0 reads as 8 cells, and with
  // both filter flags set the sharp filter wins.
  struct Case {
    const char* name;
    void (*set)(LauncherSettings&);
    const char* (*label)(const LauncherModel*);
    const char* expected;
  } cases[] = {
      {"window 1280 at 21:9", [](LauncherSettings& s) { s.window_width = 1280, s.display_aspect = 2; },
       launcher_model_window_size_label, "1280 \xC3\x97 548"},
      {"window default width", [](LauncherSettings& s) { s.window_width = 0, s.display_aspect = 0; },
       launcher_model_window_size_label, "960 \xC3\x97 720"},
      {"window 16:9", [](LauncherSettings& s) { s.window_width = 1920, s.display_aspect = 1; },
       launcher_model_window_size_label, "1920 \xC3\x97 1080"},
      {"fullscreen clamped", [](LauncherSettings& s) { s.fullscreen = 7; },
       launcher_model_fullscreen_label, "Exclusive"},
      {"aa 8", [](LauncherSettings& s) { s.antialiasing = 8; }, launcher_model_aa_label, "8x"},
      {"aa odd", [](LauncherSettings& s) { s.antialiasing = 16; }, launcher_model_aa_label, "On"},
      {"supersampling capped", [](LauncherSettings& s) { s.supersampling = 9; },
       launcher_model_supersampling_label, "4x"},
      {"supersampling low", [](LauncherSettings& s) { s.supersampling = -1; },
       launcher_model_supersampling_label, "1x"},
      {"vsync adaptive", [](LauncherSettings& s) { s.vsync = 3; }, launcher_model_vsync_label,
       "Adaptive"},
      {"vsync other is on", [](LauncherSettings& s) { s.vsync = 0; }, launcher_model_vsync_label, "On"},
      {"fmv other", [](LauncherSettings& s) { s.fmv_filter = 0; }, launcher_model_fmv_filter_label,
       "Bicubic"},
      {"interp 0", [](LauncherSettings& s) { s.interp_fps = 0; }, launcher_model_interp_fps_label,
       "Display refresh"},
      {"interp 144", [](LauncherSettings& s) { s.interp_fps = 144; }, launcher_model_interp_fps_label,
       "144 fps"},
      {"rewind interval 30", [](LauncherSettings& s) { s.rewind_interval = 30; },
       launcher_model_rewind_interval_label, "30"},
      {"rewind interval other", [](LauncherSettings& s) { s.rewind_interval = 2; },
       launcher_model_rewind_interval_label, "15"},
      {"rewind depth other", [](LauncherSettings& s) { s.rewind_depth = 60; },
       launcher_model_rewind_depth_label, "50"},
      {"deadzone clamped", [](LauncherSettings& s) { s.deadzone[0] = 80; },
       launcher_model_deadzone_pct_label, "50%"},
      {"ws cells 0 shows 8", [](LauncherSettings& s) { s.ws_cells = 0; }, launcher_model_ws_cells_label,
       "8 cells"},
      {"screen kind built in", [](LauncherSettings& s) { s.screen_kind = 9; },
       launcher_model_screen_kind_label, "Trinitron"},
      {"scaling filter sharp", [](LauncherSettings& s) { s.sharp_filter = 1, s.linear_filter = 1; },
       launcher_model_scaling_filter_label, "Sharp fractional"},
      {"texture filter", [](LauncherSettings& s) { s.texture_filter = 1; },
       launcher_model_texture_filter_label, "Bilinear"},
      {"aspect built in", [](LauncherSettings& s) { s.display_aspect = 1; }, launcher_model_aspect_label,
       "16:9 (Widescreen)"},
  };
  for (const Case& c : cases) {
    // Value-initialising the settings between rows keeps one row's fields from leaking into the
    // next label.
    s = LauncherSettings{};
    c.set(s);
    EXPECT_STREQ(c.label(m.get()), c.expected) << c.name;
  }
}

// All offered switches are 0 here, so every setter below must leave its field as it was. Vsync
// stays 1, rewind stays off with depth 0, the other toggles stay 0 and the shader path stays
// empty.
TEST(LauncherModelOptions, HostSwitchesGateTheirOptions) {
  auto m = make_model();
  LauncherSettings& s = m->settings;
  s.vsync = 1;
  launcher_model_set_vsync(m.get(), 3);
  launcher_model_toggle_vsync(m.get());
  launcher_model_cycle_vsync(m.get());
  EXPECT_EQ(s.vsync, 1);
  launcher_model_toggle_rewind_enabled(m.get());
  launcher_model_cycle_rewind_depth(m.get());
  EXPECT_EQ(s.rewind_enabled, 0);
  EXPECT_EQ(s.rewind_depth, 0);
  launcher_model_set_run_ahead(m.get(), 3);
  launcher_model_toggle_frame_blend(m.get());
  launcher_model_toggle_affine_filter(m.get());
  launcher_model_toggle_scanlines(m.get());
  launcher_model_toggle_widescreen(m.get());
  launcher_model_cycle_scaling_filter(m.get());
  launcher_model_set_shader_path(m.get(), "a.glslp");
  EXPECT_EQ(s.run_ahead + s.frame_blend + s.affine_filter + s.scanlines + s.widescreen + s.linear_filter,
            0);
  EXPECT_STREQ(s.shader_path, "");

  // Only vsync, run-ahead, scanlines and the scaling filter are switched on for the second half.
  m->vsync_offered = m->run_ahead_offered = m->scanlines_offered = m->scaling_filter_offered = 1;
  launcher_model_set_vsync(m.get(), 3);
  EXPECT_EQ(s.vsync, 3);
  // Vsync accepts 3 but refuses 4, keeping 3.
  launcher_model_set_vsync(m.get(), 4);
  EXPECT_EQ(s.vsync, 3);
  // Run-ahead 9 is clamped to 4 rather than refused.
  launcher_model_set_run_ahead(m.get(), 9);
  EXPECT_EQ(s.run_ahead, 4);
  // Turning scanlines on from a zero strength sets the strength to 50. A strength of 0 percent set
  // afterwards reads back as 1.
  launcher_model_toggle_scanlines(m.get());
  EXPECT_EQ(s.scanlines, 1);
  EXPECT_EQ(s.scanline_strength, 50);
  launcher_model_set_scanline_strength_pct(m.get(), 0);
  EXPECT_EQ(launcher_model_scanline_strength_pct(m.get()), 1);
  // Scaling filter: Nearest -> Linear -> Sharp fractional -> Nearest, never both.
  const char* seen[3];
  // Three cycles from the zeroed Nearest state pass through Linear and Sharp fractional and back
  // to Nearest, never leaving both filter flags set.
  for (auto& label : seen) {
    launcher_model_cycle_scaling_filter(m.get());
    EXPECT_FALSE(s.linear_filter && s.sharp_filter);
    label = launcher_model_scaling_filter_label(m.get());
  }
  EXPECT_STREQ(seen[0], "Linear");
  EXPECT_STREQ(seen[1], "Sharp fractional");
  EXPECT_STREQ(seen[2], "Nearest");
  // toggle_filter from the sharp state turns linear on and sharp off, keeping the two flags
  // exclusive.
  s.sharp_filter = 1;
  launcher_model_toggle_filter(m.get());
  EXPECT_EQ(s.linear_filter, 1);
  EXPECT_EQ(s.sharp_filter, 0);
}

// View mode walks depend on the switches. Widescreen plus adaptive gives 16:9 fixed, Adaptive,
// Native, and round again. An aspect mask of 4 alone puts 21:9 where 16:9 was. A two-entry shape
// list with no other switches alternates through its labels, the first cycle from the zeroed state
// showing entry 1.
TEST(LauncherModelOptions, ViewModeWalks) {
  auto m = make_model();
  m->widescreen_offered = m->adaptive_view_offered = 1;
  std::vector<std::string> seen;
  for (int i = 0; i < 4; ++i) {
    launcher_model_cycle_view_mode(m.get());
    seen.push_back(launcher_model_view_mode_label(m.get()));
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"16:9 fixed", "Adaptive", "Native", "16:9 fixed"}));

  auto m2 = make_model();
  m2->aspect_mask = 4;  // 21:9 only
  m2->adaptive_view_offered = 1;
  seen.clear();
  for (int i = 0; i < 3; ++i) {
    launcher_model_cycle_view_mode(m2.get());
    seen.push_back(launcher_model_view_mode_label(m2.get()));
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"21:9 (Ultrawide)", "Adaptive", "4:3 (Native)"}));

  auto m3 = make_model();
  static const char* const kShapes[] = {"Wide", "Tall"};
  m3->aspect_labels = kShapes;
  m3->aspect_label_count = 2;
  seen.clear();
  for (int i = 0; i < 3; ++i) {
    launcher_model_cycle_view_mode(m3.get());
    seen.push_back(launcher_model_view_mode_label(m3.get()));
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"Tall", "Wide", "Tall"}));
  // A null model reads Native.
  EXPECT_STREQ(launcher_model_view_mode_label(nullptr), "Native");
}

// Bit n of aspect_mask offers display_aspect n. The cycle moves to the next offered value and
// wraps to 0, so mask 6 goes from 1 to 2 and from 2 back to 0. With mask 0, aspect 1 stays 1.
TEST(LauncherModelOptions, AspectCycleSkipsShapesNotOffered) {
  struct Case {
    int mask, start, expected;
  } cases[] = {{2, 0, 1}, {2, 1, 0}, {4, 0, 2}, {4, 2, 0}, {6, 1, 2}, {6, 2, 0}, {0, 1, 1}};
  for (const Case& c : cases) {
    auto m = make_model();
    m->aspect_mask = c.mask;
    m->settings.display_aspect = c.start;
    launcher_model_cycle_aspect(m.get());
    EXPECT_EQ(m->settings.display_aspect, c.expected) << "mask " << c.mask << " from " << c.start;
  }
  // With adaptive view on in fullscreen the cycle leaves the aspect at 0, even though mask 6
  // offers 16:9 and 21:9.
  auto m = make_model();
  m->aspect_mask = 6;
  m->adaptive_view_offered = 1;
  m->settings.adaptive_view = 1;
  m->settings.fullscreen = 1;
  launcher_model_cycle_aspect(m.get());
  EXPECT_EQ(m->settings.display_aspect, 0) << "adaptive fullscreen keeps the aspect";
}

// Renderers with id and label lists: an empty label falls back to its id, and an index past the
// count reads empty. On apply, the stored id picks the index. Toggling wraps from the last entry
// to the first, set_renderer clamps 10 to the last, and an unknown id is replaced by the first
// entry's id.
TEST(LauncherModelOptions, RendererWithIdentifiers) {
  auto m = make_model();
  static const char* const kIds[] = {"vk", "gl", "sw"};
  static const char* const kLabels[] = {"Vulkan", "", "Software"};
  m->renderer_offered = m->shader_offered = 1;
  m->renderer_ids = kIds;
  m->renderer_labels = kLabels;
  m->renderer_count = 3;
  EXPECT_EQ(launcher_model_renderer_offered(m.get()), 1);
  EXPECT_STREQ(launcher_model_renderer_label_at(m.get(), 1), "gl") << "empty label shows the id";
  EXPECT_STREQ(launcher_model_renderer_label_at(m.get(), 3), "");
  strcpy(m->settings.renderer_id, "sw");
  launcher_model_apply_renderer_settings(m.get());
  EXPECT_EQ(m->settings.renderer_index, 2);
  launcher_model_toggle_renderer(m.get());
  EXPECT_EQ(m->settings.renderer_index, 0);
  EXPECT_STREQ(m->settings.renderer_id, "vk");
  launcher_model_set_renderer(m.get(), 10);
  EXPECT_STREQ(m->settings.renderer_id, "sw");
  launcher_model_set_renderer_id(m.get(), "gl");
  EXPECT_EQ(m->settings.renderer_index, 1);
  strcpy(m->settings.renderer_id, "unknown");
  launcher_model_apply_renderer_settings(m.get());
  EXPECT_STREQ(m->settings.renderer_id, "vk");

  // An empty shader path leaves the renderer alone. A real path sets output_method 2 and moves the
  // renderer to index 1, id gl.
  launcher_model_set_shader_path(m.get(), "");
  EXPECT_EQ(m->settings.renderer_index, 0) << "empty shader keeps the renderer";
  launcher_model_set_shader_path(m.get(), "crt.glslp");
  EXPECT_EQ(m->settings.output_method, 2);
  EXPECT_EQ(m->settings.renderer_index, 1);
  EXPECT_STREQ(m->settings.renderer_id, "gl");
}

// Without id lists the count reads 2 with built-in labels, and the first label changes with
// kSystemProfileNes. Apply clamps index 5 to 1. With three labels, index -1 resolves to the first
// label containing OpenGL, here 1, and set_renderer clamps 7 to 2. A null entry reads empty.
// Clearing the label list while the count stays 3 falls back to built-in text.
TEST(LauncherModelOptions, RendererWithoutIdentifiers) {
  auto m = make_model();
  m->renderer_offered = 1;
  EXPECT_EQ(launcher_model_renderer_count(m.get()), 2);
  EXPECT_STREQ(launcher_model_renderer_label_at(m.get(), 0), "Software");
  EXPECT_STREQ(launcher_model_renderer_label_at(m.get(), 1), "OpenGL");
  m->profile = &kSystemProfileNes;
  EXPECT_STREQ(launcher_model_renderer_label_at(m.get(), 0), "Accelerated");
  m->settings.renderer_index = 5;
  launcher_model_apply_renderer_settings(m.get());
  EXPECT_EQ(m->settings.renderer_index, 1);
  static const char* const kLabels[] = {"Direct", "OpenGL 3", nullptr};
  m->renderer_labels = kLabels;
  m->renderer_count = 3;
  m->settings.renderer_index = -1;
  launcher_model_apply_renderer_settings(m.get());
  EXPECT_EQ(m->settings.renderer_index, 1) << "first label containing OpenGL";
  EXPECT_STREQ(launcher_model_renderer_label_at(m.get(), 2), "") << "null entry reads as empty";
  launcher_model_set_renderer(m.get(), 7);
  EXPECT_EQ(m->settings.renderer_index, 2);
  m->renderer_labels = nullptr;  // a count without its list
  EXPECT_STREQ(launcher_model_renderer_label_at(m.get(), 1), "Software");
}

// Counts without their arrays act as empty lists. The language reads empty, the layout cycle
// leaves Default, and the aspect label stays at the built-in 4:3 text. Internal resolution reports
// count 0 and index -1. Once names are present, a null entry reads empty and the cycle moves from
// it to index 2.
TEST(LauncherModelOptions, ListsRequireTheList) {
  auto m = make_model();
  m->language_count = 3;  // count without names
  EXPECT_STREQ(launcher_model_language_label(m.get()), "");
  m->display_layout_count = 2;
  launcher_model_cycle_display_layout(m.get());
  EXPECT_STREQ(launcher_model_display_layout_label(m.get()), "Default");
  m->aspect_label_count = 2;
  EXPECT_STREQ(launcher_model_aspect_label(m.get()), "4:3 (Native)");
  m->internal_resolution_offered = 1;
  m->internal_resolution_count = 2;
  EXPECT_EQ(launcher_model_internal_resolution_count(m.get()), 0);
  EXPECT_EQ(launcher_model_internal_resolution_index(m.get()), -1);
  static const char* const kLangs[] = {"English", nullptr, "Deutsch"};
  m->language_names = kLangs;
  m->settings.language_index = 1;
  EXPECT_STREQ(launcher_model_language_label(m.get()), "");
  launcher_model_cycle_language(m.get());
  EXPECT_STREQ(launcher_model_language_label(m.get()), "Deutsch");
}

// Resolution values are 1, 2 and 4. A stored 3 matches none, so apply resets it to the first
// value, 1. The setter takes a list index: 2 stores 4, and 3, past the list, leaves 4. With
// geometry correction on at resolution 1, the inert check reports 1.
TEST(LauncherModelOptions, InternalResolution) {
  auto m = make_model();
  static const char* const kLabels[] = {"Native", "2x", "4x"};
  static const int32_t kValues[] = {1, 2, 4};
  m->internal_resolution_offered = 1;
  m->internal_resolution_labels = kLabels;
  m->internal_resolution_values = kValues;
  m->internal_resolution_count = 3;
  m->settings.internal_resolution = 3;
  launcher_model_apply_internal_resolution_settings(m.get());
  EXPECT_EQ(m->settings.internal_resolution, 1);
  launcher_model_set_internal_resolution(m.get(), 2);
  EXPECT_STREQ(launcher_model_internal_resolution_label(m.get()), "4x");
  launcher_model_set_internal_resolution(m.get(), 3);
  EXPECT_EQ(m->settings.internal_resolution, 4);
  m->settings.geometry_correction = 1;
  m->settings.internal_resolution = 1;
  EXPECT_EQ(launcher_model_geometry_correction_inert(m.get()), 1);
}

// With net-play available, entering view 3 reports (1, 3). Views 7 and 1 report nothing; by view
// 1, netplay_online is 0 while netplay_view_active stays 1. Returning to view 0 reports (0, 0),
// and view 10 is refused, so exactly two calls are recorded.
TEST(LauncherModelOptions, ViewsAndNetplayCallback) {
  static std::vector<std::pair<int, int>> calls;
  calls.clear();
  auto m = make_model();
  m->netplay_available = 1;
  m->netplay_view_changed = [](int active, int view) { calls.push_back({active, view}); };
  launcher_model_set_view(m.get(), 3);
  m->netplay_online = 1;
  launcher_model_set_view(m.get(), 7);
  launcher_model_set_view(m.get(), 1);
  EXPECT_EQ(m->netplay_online, 0);
  EXPECT_EQ(m->netplay_view_active, 1) << "leaving for settings keeps the net-play view active";
  launcher_model_set_view(m.get(), 0);
  launcher_model_set_view(m.get(), 10);
  EXPECT_EQ(m->view, 0);
  EXPECT_EQ(calls, (std::vector<std::pair<int, int>>{{1, 3}, {0, 0}}));
  // open_config with player 12 switches to view 2 and clamps the selected player to 7.
  launcher_model_open_config(m.get(), 12);
  EXPECT_EQ(m->view, 2);
  EXPECT_EQ(m->selected_player, 7);
}

// The request opens the confirm only when defaults exist. Restoring copies the defaults but
// repairs values the launcher does not offer: depth 75 becomes 50, run-ahead 9 becomes 4, interval
// 30 is kept and 16 becomes 15. The confirm closes afterwards.
TEST(LauncherModelOptions, RestoreDefaultsRepairs) {
  auto m = make_model();
  launcher_model_request_restore_defaults(m.get());
  EXPECT_EQ(m->restore_confirm_open, 0);
  m->has_defaults = 1;
  m->defaults.volume = 42;
  m->defaults.rewind_depth = 75;
  m->defaults.rewind_interval = 30;
  m->defaults.run_ahead = 9;
  launcher_model_request_restore_defaults(m.get());
  EXPECT_EQ(m->restore_confirm_open, 1);
  launcher_model_restore_defaults(m.get());
  EXPECT_EQ(m->settings.volume, 42);
  EXPECT_EQ(m->settings.rewind_depth, 50);
  EXPECT_EQ(m->settings.rewind_interval, 30) << "30 is a value the launcher offers";
  EXPECT_EQ(m->settings.run_ahead, 4);
  EXPECT_EQ(m->restore_confirm_open, 0);
  m->defaults.rewind_interval = 16;
  launcher_model_restore_defaults(m.get());
  EXPECT_EQ(m->settings.rewind_interval, 15);
}

// Every operation here accepts a null model. Actions do nothing, and queries return fixed
// fallbacks such as 0 counts, an empty renderer id, Nearest, On, 15, 50 and a null renderer note.
TEST(LauncherModelOptions, NullModelIsHarmless) {
  LauncherModel* n = nullptr;
  launcher_model_set_view(n, 1);
  launcher_model_open_config(n, 1);
  launcher_model_restore_defaults(n);
  launcher_model_cycle_scale(n);
  launcher_model_cycle_view_mode(n);
  launcher_model_cycle_aspect(n);
  launcher_model_toggle_renderer(n);
  launcher_model_apply_renderer_settings(n);
  launcher_model_set_shader_path(n, "x");
  launcher_model_cycle_deadzone_pct(n);
  launcher_model_cycle_rewind_interval(n);
  EXPECT_EQ(launcher_model_volume_delta(n, 5), 0);
  EXPECT_EQ(launcher_model_can_restore_defaults(n), 0);
  EXPECT_EQ(launcher_model_renderer_count(n), 0);
  EXPECT_STREQ(launcher_model_renderer_id(n), "");
  EXPECT_STREQ(launcher_model_scaling_filter_label(n), "Nearest");
  EXPECT_STREQ(launcher_model_vsync_label(n), "On");
  EXPECT_STREQ(launcher_model_fmv_filter_label(n), "Bicubic");
  EXPECT_STREQ(launcher_model_rewind_interval_label(n), "15");
  EXPECT_STREQ(launcher_model_rewind_depth_label(n), "50");
  EXPECT_STREQ(launcher_model_display_layout_label(n), "Default");
  EXPECT_EQ(launcher_model_scanline_strength_pct(n), 50);
  EXPECT_EQ(launcher_model_renderer_note(n), nullptr);
}

// volume_delta returns the new volume: 95 + 10 clamps to 100, then -250 clamps to 0.
TEST(LauncherModelOptions, VolumeClamps) {
  auto m = make_model();
  m->settings.volume = 95;
  EXPECT_EQ(launcher_model_volume_delta(m.get(), 10), 100);
  EXPECT_EQ(launcher_model_volume_delta(m.get(), -250), 0);
}

}  // namespace
