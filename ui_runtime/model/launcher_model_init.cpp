// Model initialisation: builds the LauncherModel for one launcher call from
// the game's settings record, its host record and its ROM path. It copies,
// then repairs: every value the launcher shows is brought into range,
// defaults are filled where the game left zeros, the console profile is
// chosen, the ROM or disc is found again from the sidecar files, and the
// first page (dashboard, net-play lobby or setup wizard) is decided. The
// steps run in a fixed order; later steps read what earlier ones settled.
//
// Index
//   [SECTION] Helpers
//   [SECTION] Host description
//   [SECTION] Settings repairs
//   [SECTION] Net-play page
//   [SECTION] Console profile and players
//   [SECTION] Display values
//   [SECTION] Media, view state, lobby, wizard and toolchain
//   [SECTION] Binding texts
//   [SECTION] Entry point

#include <stdio.h>
#include <string.h>

#include "launcher_model.h"

// [SECTION] Helpers


static float lmi_clamp_float(float v, float lo, float hi) {
  // NaN fails the v >= lo test, so it returns lo rather than passing through; for example 0.7 in
  // 0.01..0.5 gives 0.5, and NaN gives 0.01.
  if (!(v >= lo)) return lo;
  return v > hi ? hi : v;
}

// A null pointer and an empty string count alike as "no text", so a host that leaves a text unset
// and one that sets it to "" behave the same.
static bool lmi_text(const char* s) { return s && *s; }

// Any nonzero value becomes 1, so -1 or 2 from the host both read as 1 in the model's switches.
static int lmi_flag(int32_t v) { return v != 0; }

// [SECTION] Host description

// Leading disc entries with a path, at most count and at most 8.
static int lmi_disc_count(const LauncherDiscEntry* discs, int count) {
  // Counting stops at the first entry with a null or empty path, so later entries are dropped even
  // within count; for example, count 5 with paths at 0 and 1 but not at 2 gives 2. A count of 0 or
  // below gives 0.
  if (!discs) return 0;
  int n = 0;
  while (n < count && n < 8 && lmi_text(discs[n].path)) ++n;
  return n;
}

// Copies the host record into the model's host area, with the defaults
// and clamps the launcher relies on.
static void lmi_copy_host(LauncherModel* m, const LauncherHostConfig* h) {
  // Null texts get defaults here, so later code can show the title, region and medium noun without
  // checking for null.
  m->title = h->title ? h->title : "Unknown Game";
  m->region = h->region ? h->region : "";
  m->medium_noun = h->medium_noun ? h->medium_noun : "ROM";
  m->expected_crc32 = h->expected_crc32;
  m->has_expected_crc32 = lmi_flag(h->has_expected_crc32);
  m->expected_sha256 = h->expected_sha256;
  m->expected_sha256_count = h->expected_sha256_count;
  m->expected_sha1_hex = h->expected_sha1_hex;
  m->expected_sha1_hex_count = h->expected_sha1_hex_count;
  // Zero means the host left it unset and becomes 2; any other value is bounded to 1..8 here and
  // later cut again to the profile's limit in lmi_players_and_room.
  m->player_count = h->player_count == 0 ? 2 : lm_clamp(h->player_count, 1, 8);
  m->msu1_note = h->msu1_note;
  m->msu1_patch_path = h->msu1_patch_path;
  m->sram_path = h->sram_path;
  // Only the presence of the pointer is tested, so an empty path still sets has_sram.
  m->has_sram = h->sram_path != nullptr;
  m->system_display_name = h->system_display_name;
  m->theme_name = h->theme_name;
  m->settings_path = h->settings_path;
  m->keybinds_path = h->keybinds_path;
  // This value is the one lmi_pad_modes writes into every slot when the profile's own pad modes
  // are not in use.
  m->default_pad_mode = lm_clamp(h->default_pad_mode, 0, 2);
  m->aspect_mask = h->aspect_mask;
  m->language_names = h->language_names;
  m->language_count = h->language_count;
  m->disc_identify = h->disc_identify;
  m->memcard_inspect = h->memcard_inspect;
  m->boxart_path = h->boxart_path;
  m->aspect_labels = h->aspect_labels;
  m->aspect_label_count = h->aspect_label_count;
  m->audio_device_names = h->audio_device_names;
  m->audio_device_count = h->audio_device_count;
  m->renderer_labels = h->renderer_labels;
  m->renderer_count = h->renderer_count;
  m->renderer_ids = h->renderer_ids;
  m->renderer_note = h->renderer_note;
  // The port count bounded here limits how many ports the entry point inspects in step 19.
  m->pak_port_count = lm_clamp(h->pak_port_count, 0, 4);
  m->tpak_inspect = h->tpak_inspect;
  m->password_text_path = h->password_text_path;
  m->password_label = h->password_label;
  m->password_save_path = h->password_save_path;
  m->password_row_label = h->password_row_label;
  m->password_save_min_size = h->password_save_min_size;
  m->password_offset = h->password_offset;
  m->netplay = h->netplay;
  // Both the offer switch and a callback table are required, so later code that tests
  // netplay_available may dereference m->netplay without a null check of its own.
  m->netplay_available = h->netplay_offered && h->netplay;
  m->netplay_resume_text = h->netplay_resume_text;
  m->bios_verify = h->bios_verify;
  m->rom_cache_name = h->rom_cache_name;
  m->persist_media = h->persist_media;
  m->persist_user = h->persist_user;
  m->mods = h->mods;
  m->display_layout_names = h->display_layout_names;
  m->display_layout_count = h->display_layout_count;
  m->pgo_optimize = h->pgo_optimize;
  m->pgo_text = h->pgo_text;
  m->pgo_done_text = h->pgo_done_text;
  m->fmv_timing_optimize = h->fmv_timing_optimize;
  m->fmv_timing_text = h->fmv_timing_text;
  m->fmv_timing_done_text = h->fmv_timing_done_text;
  m->toolchain_missing_text = h->toolchain_missing_text;
  m->aspect_row_label = h->aspect_row_label;
  m->aspect_row_tooltip = h->aspect_row_tooltip;
  m->assist_text = h->assist_text;
  m->credits_text = h->credits_text;
  m->assist_bind_names = h->assist_bind_names;
  m->assist_bind_count = lm_clamp(h->assist_bind_count, 0, 8);
  m->identity_default_name = h->identity_default_name;
  // The identity panel shows the console's default name under the field.
  m->identity_note = h->identity_default_name;
  // A minimum below 1 becomes 2, and the maximum is never below the minimum; for example, min 0
  // and max 1 give 2 and 2. Step 7 of the entry point bounds the saved speed by this pair.
  m->fast_forward_min = h->fast_forward_min < 1 ? 2 : h->fast_forward_min;
  m->fast_forward_max = h->fast_forward_max < m->fast_forward_min ? m->fast_forward_min
                                                                   : h->fast_forward_max;
  m->rom_patch_note = h->rom_patch_note;
  m->rom_patch_cache_dir = h->rom_patch_cache_dir;
  m->rom_patch_release = h->rom_patch_release;
  // discs is left null when no leading entry has a path, and the disc code tests model->discs
  // before it reads slot entries.
  m->disc_count = lmi_disc_count(h->discs, h->disc_count);
  m->discs = m->disc_count > 0 ? h->discs : nullptr;
  m->icon_path = h->icon_path;
  m->persist_discs = h->persist_discs;
  m->sbi_callback = h->sbi_callback;
  // Without net play the view list stays empty and its count stays 0, so step 3 of the entry point
  // resets any saved view index to 0.
  if (m->netplay_available && h->netplay_view_names) {
    m->netplay_view_names = h->netplay_view_names;
    m->netplay_view_count = lm_clamp(h->netplay_view_count, 0, 16);
  }
  m->disc_patterns = h->disc_patterns;
  m->disc_pattern_count = h->disc_pattern_count;
  m->disc_pattern_label = h->disc_pattern_label;
  m->bios_name = h->bios_name;
  m->bios_patterns = h->bios_patterns;
  m->bios_pattern_count = h->bios_pattern_count;
  m->bios_pattern_label = h->bios_pattern_label;
  m->bios_verify_with_rom = h->bios_verify_with_rom;
  m->bios_user = h->bios_user;
  m->internal_resolution_labels = h->internal_resolution_labels;
  m->internal_resolution_values = h->internal_resolution_values;
  m->internal_resolution_count = h->internal_resolution_count;
  m->internal_resolution_note = h->internal_resolution_note;
  m->netplay_view_changed = h->netplay_view_changed;

  // Switches.
  m->widescreen_offered = lmi_flag(h->widescreen_offered);
  m->msu1_offered = lmi_flag(h->msu1_offered);
  m->pad_modes_offered = lmi_flag(h->pad_modes_offered);
  m->profile_pad_modes = lmi_flag(h->profile_pad_modes);
  m->controller_panel_offered = lmi_flag(h->controller_panel_offered);
  m->window_size_offered = lmi_flag(h->window_size_offered);
  m->renderer_offered = lmi_flag(h->renderer_offered);
  m->internal_resolution_offered = lmi_flag(h->internal_resolution_offered);
  m->antialiasing_offered = lmi_flag(h->antialiasing_offered);
  m->texture_filter_offered = lmi_flag(h->texture_filter_offered);
  m->screen_model_offered = lmi_flag(h->screen_model_offered);
  m->frame_interp_offered = lmi_flag(h->frame_interp_offered);
  m->spu_hq_offered = lmi_flag(h->spu_hq_offered);
  m->skip_fmv_offered = lmi_flag(h->skip_fmv_offered);
  m->flag_b8 = lmi_flag(h->flag_b8);
  m->bios_offered = lmi_flag(h->bios_offered);
  m->deadzone_offered = lmi_flag(h->deadzone_offered);
  m->aspect_experimental = lmi_flag(h->aspect_experimental);
  m->controller_binds_offered = lmi_flag(h->controller_binds_offered);
  // The host record has no switch of its own for hiding the binding tables.
  m->bindings_hidden = !m->controller_binds_offered;
  m->mouse_offered = lmi_flag(h->mouse_offered);
  m->integer_scale_offered = lmi_flag(h->integer_scale_offered);
  m->hd_pack_offered = lmi_flag(h->hd_pack_offered);
  m->zapper_offered = lmi_flag(h->zapper_offered);
  m->solar_offered = lmi_flag(h->solar_offered);
  m->adaptive_view_offered = lmi_flag(h->adaptive_view_offered);
  m->netplay_offered = lmi_flag(h->netplay_offered);
  m->netplay_resume_lobby = lmi_flag(h->netplay_resume_lobby);
  m->setup_wizard_force = lmi_flag(h->setup_wizard_force);
  m->gyro_offered = lmi_flag(h->gyro_offered);
  m->scaling_filter_offered = lmi_flag(h->scaling_filter_offered);
  m->affine_filter_offered = lmi_flag(h->affine_filter_offered);
  m->perspective_offered = lmi_flag(h->perspective_offered);
  m->rewind_offered = lmi_flag(h->rewind_offered);
  m->vsync_offered = lmi_flag(h->vsync_offered);
  m->setup_wizard_offered = lmi_flag(h->setup_wizard_offered);
  m->assist_offered = lmi_flag(h->assist_offered);
  m->assist_binds_offered = lmi_flag(h->assist_binds_offered);
  m->identity_offered = lmi_flag(h->identity_offered);
  m->shader_offered = lmi_flag(h->shader_offered);
  m->fmv_filter_offered = lmi_flag(h->fmv_filter_offered);
  m->rom_patch_offered = lmi_flag(h->rom_patch_offered);
  m->virtual_stylus_offered = lmi_flag(h->virtual_stylus_offered);
  m->frame_blend_offered = lmi_flag(h->frame_blend_offered);
  m->run_ahead_offered = lmi_flag(h->run_ahead_offered);
  m->display_aspect_offered = lmi_flag(h->display_aspect_offered);
  m->opened_in_game = lmi_flag(h->opened_in_game);
  m->hotkeys_offered = lmi_flag(h->hotkeys_offered);
  m->scanlines_offered = lmi_flag(h->scanlines_offered);
  m->host_persists_media = lmi_flag(h->host_persists_media);

  // The setup wizard and its jobs exist only when the game offers the wizard.
  if (m->setup_wizard_offered) {
    // When the wizard is not offered, all of these stay zero from the memset; toolchain_offered is
    // then 0, so lmi_toolchain takes its early path and marks the toolchain installed.
    m->disc_prepare = h->disc_prepare;
    m->disc_prepare_progress = h->disc_prepare_progress;
    m->bios_prepare = h->bios_prepare;
    m->bios_prepare_title = h->bios_prepare_title;
    m->bios_prepare_note = h->bios_prepare_note;
    m->bios_prepare_button = h->bios_prepare_button;
    m->bios_prepare_text = h->bios_prepare_text;
    m->bios_ready_text = h->bios_ready_text;
    m->setup_generate_offered = lmi_flag(h->setup_generate_offered);
    m->rebuild_after_prepare = lmi_flag(h->rebuild_after_prepare);
    m->relaunch_after_rebuild = lmi_flag(h->relaunch_after_rebuild);
    m->setup_requires_prepare = lmi_flag(h->setup_requires_prepare);
    m->toolchain_offered = lmi_flag(h->toolchain_offered);
    m->rebuild = h->rebuild;
    m->setup_action_label = h->setup_action_label;
    m->setup_disc_step_note = h->setup_disc_step_note;
    m->setup_disc_step_text = h->setup_disc_step_text;
    m->disc_prepare_text = h->disc_prepare_text;
    m->disc_ready_text = h->disc_ready_text;
    m->rebuild_text = h->rebuild_text;
    m->rebuild_done_text = h->rebuild_done_text;
    m->toolchain_check = h->toolchain_check;
    m->toolchain_ensure = h->toolchain_ensure;
    m->toolchain_versions = h->toolchain_versions;
  }
}

// [SECTION] Settings repairs

static void lmi_repair_rom_patch(LauncherModel* m) {
  LauncherSettings& s = m->settings;
  if (m->rom_patch_offered) {
    // Enabled survives only with a patch path; for example, enabled 5 with a path becomes 1, and
    // enabled 1 with an empty path becomes 0.
    s.rom_patch_enabled = (s.rom_patch_enabled != 0 && s.rom_patch_path[0]) ? 1 : 0;
  } else {
    s.rom_patch_enabled = 0;
    s.rom_patch_path[0] = 0;
  }
  // The patched image is prepared again before play.
  s.rom_patch_source_path[0] = 0;
  s.rom_patch_sha1[0] = 0;
  s.rom_patch_crc32[0] = 0;
}

// The host tables are read for the full size of the model's arrays, so both must be at least that
// long.
static void lmi_assist_defaults(LauncherModel* m, const LauncherHostConfig* h) {
  LauncherSettings& s = m->settings;
  if (h && h->assist_default_keys && h->assist_default_pads) {
    memcpy(m->assist_default_keys, h->assist_default_keys, sizeof m->assist_default_keys);
    memcpy(m->assist_default_pads, h->assist_default_pads, sizeof m->assist_default_pads);
    // Only the first assist_bind_count entries (0..8) are filled, and only where the saved value
    // is 0, so the user's own bindings are kept.
    for (int i = 0; i < m->assist_bind_count; ++i) {
      if (s.assist_keys[i] == 0) s.assist_keys[i] = m->assist_default_keys[i];
      if (s.assist_pads[i] == 0) s.assist_pads[i] = m->assist_default_pads[i];
    }
  } else {
    // Without host defaults, the saved bindings themselves become the defaults.
    memcpy(m->assist_default_keys, s.assist_keys, sizeof m->assist_default_keys);
    memcpy(m->assist_default_pads, s.assist_pads, sizeof m->assist_default_pads);
  }
}

static void lmi_repair_filters(LauncherModel* m) {
  LauncherSettings& s = m->settings;
  if (m->scaling_filter_offered) {
    // Linear wins over sharp; for example, linear 3 and sharp 1 become linear 1 and sharp 0.
    s.linear_filter = s.linear_filter != 0;
    s.sharp_filter = s.linear_filter ? 0 : s.sharp_filter != 0;  // never both
  }
  if (m->frame_blend_offered) s.frame_blend = s.frame_blend != 0;
  // When a switch is not offered, the saved value is left untouched rather than zeroed.
  if (m->run_ahead_offered) s.run_ahead = lm_clamp(s.run_ahead, 0, 4);
}

// [SECTION] Net-play page

static void lmi_netplay_page(LauncherModel* m) {
  LauncherSettings& s = m->settings;
  const RecompLauncherCNetplayCallbacks* t = m->netplay;
  // A match is always negotiated anew.
  memset(s.netplay_match, 0, sizeof s.netplay_match);
  s.netplay_match_extra = 0;
  // The game is asked for a name only when the saved settings hold none; a later saved name always
  // wins.
  if (!s.player_name[0] && t && t->local_player_name)
    safe_copy(s.player_name, sizeof s.player_name, t->local_player_name(t->user_data));
  // The edit field starts as the current name, so editing without confirming leaves s.player_name
  // as it is.
  safe_copy(m->netplay_name_edit, sizeof m->netplay_name_edit, s.player_name);
  if (t && t->lobby_server_url)
    safe_copy(m->lobby_server_url, sizeof m->lobby_server_url, t->lobby_server_url(t->user_data));
  // At most 63 characters of the name are used; for example, "P1" gives "P1's Lobby". With no name
  // the lobby name stays empty from the memset.
  if (s.player_name[0])
    snprintf(m->lobby_name, sizeof m->lobby_name, "%.63s's Lobby", s.player_name);
  safe_copy(m->host_port_text, sizeof m->host_port_text, "7777");
  safe_copy(m->host_ip_text, sizeof m->host_ip_text, "Detecting...");
  safe_copy(m->join_address_text, sizeof m->join_address_text, "127.0.0.1");
  safe_copy(m->join_port_text, sizeof m->join_port_text, "7777");
  // -1 marks that no lobby row is selected, since 0 is the first row.
  m->netplay_selected_lobby = -1;
  // These are starting values; lmi_resume_lobby may replace input_delay with the game's own.
  m->input_delay = 6;
  m->input_prediction = 10;
  // lmi_players_and_room and lmi_resume_lobby may clear this again, and both run later.
  m->can_start_match = 1;
}

// [SECTION] Console profile and players

static const SystemProfile* lmi_choose_profile(const LauncherHostConfig* h, int* limit) {
  *limit = 2;
  // Without a host record there is no display name to look up.
  if (!h) return &kSystemProfileSnes;
  const SystemProfile* p = launcher_profile_by_display_name(h->system_display_name, limit);
  if (p) return p;
  // An unknown console: the PlayStation pages when the game offers what only they show.
  if (h->pad_modes_offered || h->window_size_offered || h->renderer_offered || h->bios_offered ||
      h->internal_resolution_offered) {
    *limit = 8;
    return &kSystemProfilePsx;
  }
  *limit = 2;
  return &kSystemProfileSnes;
}

// The room size comes from the game when net play is available and it answers at least 2, capped
// at 8; otherwise it comes from the player count bounded to 2..8. For example, an answer of 12
// gives 8, and an answer of 1 with player_count 1 gives 2.
static void lmi_players_and_room(LauncherModel* m, int limit) {
  if (m->player_count > limit) m->player_count = limit;
  const RecompLauncherCNetplayCallbacks* t = m->netplay;
  int room = 0;
  if (m->netplay_available && t && t->max_players) {
    int answer = t->max_players(t->user_data, 0);
    if (answer >= 2) room = answer > 8 ? 8 : answer;
  }
  if (room == 0) room = lm_clamp(m->player_count, 2, 8);
  m->netplay_room_size = room;
  // This runs whenever the callback exists, even without net play. A negative answer leaves
  // can_start_match as it was, 0 clears it, and a positive answer sets it.
  if (t && t->set_max_players) {
    int answer = t->set_max_players(t->user_data, room);
    if (answer >= 0) m->can_start_match = answer != 0;
  }
}

// A linear search of the profile's pad modes for a matching id.
static bool lmi_is_profile_mode(const SystemProfile* p, int mode) {
  for (int i = 0; i < p->pad_mode_count; ++i)
    if (p->pad_modes[i].id == mode) return true;
  return false;
}

// All 8 slots are repaired, not only the ones in play. There are three cases: with a profile list,
// unknown modes become the first listed id; with profile modes but no list, 0 becomes 1 and a
// player whose source is 1 is forced to mode 2; otherwise every slot takes the host default, which
// overrides saved choices.
static void lmi_pad_modes(LauncherModel* m) {
  if (!m->pad_modes_offered) return;
  LauncherSettings& s = m->settings;
  const SystemProfile* p = m->profile;
  bool list = p && p->pad_modes && p->pad_mode_count > 0;
  for (int i = 0; i < 8; ++i) {
    if (m->profile_pad_modes && list) {
      if (!lmi_is_profile_mode(p, s.pad_mode[i])) s.pad_mode[i] = p->pad_modes[0].id;
    } else if (m->profile_pad_modes) {
      if (s.pad_mode[i] == 0) s.pad_mode[i] = 1;
      if (s.player_source[i] == 1) s.pad_mode[i] = 2;
    } else {
      s.pad_mode[i] = m->default_pad_mode;
    }
  }
}

// [SECTION] Display values

static void lmi_repair_aspect(LauncherModel* m) {
  int& a = m->settings.display_aspect;
  if (m->aspect_labels && m->aspect_label_count > 0) {
    a = lm_clamp(a, 0, m->aspect_label_count - 1);
    return;
  }
  // A zero mask means the host set no built-in choices, so the saved value is left as it is.
  if (m->aspect_mask == 0) return;
  if (a <= 0) {
    a = 0;
    return;
  }
  if (a > 2) a = 2;  // the built-in choices end at 21:9
  // A choice the mask lacks falls back to 1 if bit 1 is set, else to 0; for example, mask 0b011
  // with a=2 gives 1, and mask 0b101 with a=1 gives 0.
  if (!(m->aspect_mask & (1 << a))) a = (m->aspect_mask & 2) ? 1 : 0;
}

static void lmi_display_values(LauncherModel* m) {
  LauncherSettings& s = m->settings;
  lmi_repair_aspect(m);
  // Without layout names only layout 0 exists.
  if (m->display_layout_names && m->display_layout_count > 0)
    s.display_layout = lm_clamp(s.display_layout, 0, m->display_layout_count - 1);
  else
    s.display_layout = 0;
  if (m->window_size_offered) {
    int w = s.window_width;
    // Only these four widths are accepted; any other value, including 0, becomes 960.
    if (w != 960 && w != 1280 && w != 1600 && w != 1920) s.window_width = 960;
  }
  if (m->internal_resolution_offered) {
    // Supersampling is bounded before the internal resolution settings are applied, so that call
    // sees a value in 1..4.
    s.supersampling = s.supersampling == 0 ? 1 : lm_clamp(s.supersampling, 1, 4);
    launcher_model_apply_internal_resolution_settings(m);
  }
  if (m->screen_model_offered) {
    const SystemProfile* p = m->profile;
    // When the profile lists no screen kinds, 4 kinds are assumed, so indices run 0..3.
    int kinds = (p && p->screen_kinds && p->screen_kind_count >= 1) ? p->screen_kind_count : 4;
    s.screen_kind = lm_clamp(s.screen_kind, 0, kinds - 1);
  }
  if (m->texture_filter_offered) s.texture_filter = s.texture_filter != 0;
  // Values outside 1..4, including 0, become 4.
  if (m->fmv_filter_offered && (s.fmv_filter < 1 || s.fmv_filter > 4)) s.fmv_filter = 4;
  // This call runs whether or not the renderer is offered.
  launcher_model_apply_renderer_settings(m);
  if (m->frame_interp_offered) {
    int f = s.interp_fps;
    // Only these rates are kept; any other value becomes 0.
    if (f != 0 && f != 90 && f != 120 && f != 144 && f != 165 && f != 240) s.interp_fps = 0;
  }
  // Values outside 1..3, including 0, become 1.
  if (m->vsync_offered && (s.vsync < 1 || s.vsync > 3)) s.vsync = 1;
  if (m->language_count >= 1) s.language_index = lm_clamp(s.language_index, 0, m->language_count - 1);
  if (m->deadzone_offered) {
    // The value is rounded down to a multiple of 5 and bounded to 0..50, and both entries take it;
    // for example, 37 gives 35, 73 gives 50, and -3 gives 0. The negative branch keeps % away from
    // negative values.
    int dz = s.deadzone[0] < 0 ? 0 : lm_clamp(s.deadzone[0] - s.deadzone[0] % 5, 0, 50);
    s.deadzone[0] = s.deadzone[1] = dz;
  }
  if (m->mouse_offered) {
    // The test !(x > 0) catches 0, negatives and NaN alike. Any of them installs the whole mouse
    // default set, including mouse as player 1's source; a positive value is only bounded, so 0.8
    // becomes 0.5.
    if (!(s.mouse_sensitivity > 0.0f)) {
      s.player_source[0] = 1;
      s.mouse_enabled = 1;
      s.mouse_sensitivity = 0.06f;
      s.mouse_invert_x = 0;
      s.mouse_invert_y = 1;
      s.mouse_bind[0] = 0;
      s.mouse_bind[1] = 2;
      s.mouse_bind[2] = -1;
    } else {
      s.mouse_sensitivity = lmi_clamp_float(s.mouse_sensitivity, 0.01f, 0.5f);
    }
  }
  if (m->gyro_offered) {
    // As with the mouse, 0, negatives and NaN give 1.0, and positive values are bounded; for
    // example, 6 gives 4.0.
    if (!(s.gyro_sensitivity > 0.0f))
      s.gyro_sensitivity = 1.0f;
    else
      s.gyro_sensitivity = lmi_clamp_float(s.gyro_sensitivity, 0.25f, 4.0f);
  }
  // Zero becomes 8; other values are bounded to 1..16, and only when the profile asks for it.
  if (m->profile && m->profile->ws_cells_offered)
    s.ws_cells = s.ws_cells == 0 ? 8 : lm_clamp(s.ws_cells, 1, 16);
}

// [SECTION] Media, view state, lobby, wizard and toolchain

// 1 when path names a regular file that opens for reading.
static int lmi_readable_file(const char* path) {
  // The file is opened only to test it and is closed at once.
  if (!lm_regular_file(path)) return 0;
  FILE* f = fopen(path, "rb");
  if (!f) return 0;
  fclose(f);
  return 1;
}

// Finds the ROM again: the path the game gave, else the cache file, else
// "rom.cfg", else the first disc of "disc.cfg", else the path as given.
static void lmi_find_rom(LauncherModel* m, const char* rom_path) {
  // Each fallback is skipped when the cache name is already that file, so no file is read twice.
  // If every try fails, the path as given is passed on even when it is null or unreadable. The
  // password is reloaded only after the ROM is settled.
  const char* cache = lmi_text(m->rom_cache_name) ? m->rom_cache_name : "rom.cfg";
  char found[1024];
  const char* chosen = rom_path;
  if (lmi_text(rom_path) && lmi_readable_file(rom_path))
    chosen = rom_path;
  else if (lm_try_cached_rom_name(cache, found))
    chosen = found;
  else if (!lm_same_cache_name(cache, "rom.cfg") && lm_try_cached_rom_name("rom.cfg", found))
    chosen = found;
  else if (!lm_same_cache_name(cache, "disc.cfg") && lm_try_cached_rom_name("disc.cfg", found))
    chosen = found;
  launcher_model_set_rom(m, chosen);
  launcher_model_password_reload(m);
}

static void lmi_view_state(LauncherModel* m) {
  // View 0 is the starting page; lmi_resume_lobby may switch to view 3 afterwards.
  m->view = 0;
  m->launch_action = 0;
  m->selected_player = 0;
  m->setup_wizard_open = 0;
  // This is the default wizard page; lmi_toolchain decides the final one.
  m->setup_wizard_page = 1;
  m->toolchain_auto_download = 1;
  m->toolchain_installed = m->toolchain_update_available = m->toolchain_update_skipped = 0;
  m->toolchain_installed_version[0] = m->toolchain_latest_version[0] = 0;
  m->toolchain_zip_path[0] = 0;
  m->bios_confirm_open = 0;
  m->bios_pending_path[0] = 0;
  m->bios_swap_pending = 0;
  m->bios_previous_path[0] = 0;
  m->bios_play_prompt_open = 0;
  m->setup_reopen_after_job = 0;
  m->job_running = 0;
  m->pgo_confirm_open = m->fmv_timing_confirm_open = 0;
  m->job_anim_phase = 0.0f;
  m->job_progress = -1.0f;
  // job_error is left as it is: the model starts zeroed, and the only text
  // it can hold by now is why the game's ROM path was refused.
  m->job_title[0] = m->job_status[0] = 0;
  m->media_prepared = 0;
  m->build_output_path[0] = 0;
}

static void lmi_resume_lobby(LauncherModel* m) {
  if (!m->netplay_resume_lobby || !m->netplay_available) return;
  const RecompLauncherCNetplayCallbacks* t = m->netplay;
  // The game is notified only when the view was not already active, so it never gets a duplicate
  // change.
  if (!m->netplay_view_active) {
    m->netplay_view_active = 1;
    if (m->netplay_view_changed) m->netplay_view_changed(1, 3);
  }
  m->view = 3;
  m->netplay_online = 1;
  m->netplay_join_text[0] = 0;
  m->netplay_in_room = 0;
  // t is non-null here because netplay_available requires the callback table. Without the in_lobby
  // callback, the lobby page opens but no room is entered.
  if (!t->in_lobby || !t->in_lobby(t->user_data)) return;
  if (lmi_text(m->netplay_resume_text))
    safe_copy(m->netplay_join_text, sizeof m->netplay_join_text, m->netplay_resume_text);
  m->netplay_in_room = 1;
  // The game's rollback answer replaces the value left by lmi_players_and_room.
  if (t->rollback_enabled) m->can_start_match = t->rollback_enabled(t->user_data) != 0;
  if (t->input_delay) {
    int delay = t->input_delay(t->user_data);
    // Answers below 2 are replaced by the default of 6.
    m->input_delay = delay < 2 ? 6 : delay;
  }
}

static void lmi_setup_wizard(LauncherModel* m) {
  if (!m->setup_wizard_offered) return;
  // A firmware that only needs a rebuild does not count as missing.
  bool firmware_missing = m->bios_offered && !m->bios_ok && !m->bios_needs_rebuild;
  // setup_wizard_open was zeroed in step 23, so this check decides it afresh. It reads rom_set and
  // rom_size_label from step 21 and bios_ok from the status refresh just before it.
  if (!m->rom_set || strcmp(m->rom_size_label, "--") == 0 || firmware_missing ||
      m->setup_wizard_force)
    m->setup_wizard_open = 1;
}

static void lmi_toolchain(LauncherModel* m, const LauncherHostConfig* h) {
  // Without the toolchain, it is treated as installed and the wizard opens on page 1.
  if (!m->toolchain_offered) {
    m->setup_wizard_page = 1;
    m->toolchain_installed = 1;
    return;
  }
  if (m->toolchain_check && m->toolchain_check()) m->toolchain_installed = 1;
  if (m->toolchain_installed) {
    if (m->toolchain_versions) {
      char installed[64] = {0}, latest[64] = {0};
      // A nonzero return means an update is available. Both buffers are terminated afterwards
      // whatever the callback wrote, and a version is copied only when its text is nonempty.
      if (m->toolchain_versions(installed, sizeof installed, latest, sizeof latest))
        m->toolchain_update_available = 1;
      installed[63] = latest[63] = 0;
      if (installed[0])
        safe_copy(m->toolchain_installed_version, sizeof m->toolchain_installed_version, installed);
      if (latest[0])
        safe_copy(m->toolchain_latest_version, sizeof m->toolchain_latest_version, latest);
    }
    // update_skipped was zeroed in step 23, so at this point it never holds back the update page.
    bool offer_update = m->setup_wizard_open && m->toolchain_update_available &&
                        !m->toolchain_update_skipped;
    m->setup_wizard_page = offer_update ? 0 : 1;
    return;
  }
  // The missing-toolchain text goes into job_status, which step 23 emptied.
  if (h && m->toolchain_missing_text) {
    const char* text = m->toolchain_missing_text();
    if (lmi_text(text)) safe_copy(m->job_status, sizeof m->job_status, text);
  }
  // With the toolchain missing, an open wizard starts on page 0.
  m->setup_wizard_page = m->setup_wizard_open ? 0 : 1;
}

// [SECTION] Binding texts

static const char* const kP1Defaults[12] = {"Up", "Down", "Left", "Right", "X",     "Z",
                                            "S",  "A",    "D",    "C",     "Enter", "RShift"};

static void lmi_binding_texts(LauncherModel* m) {
  // Without a profile, 12 rows are filled; otherwise the profile's button count, bounded to 0..24.
  int n = m->profile ? lm_clamp(m->profile->pad_button_count, 0, 24) : 12;
  for (int i = 0; i < n; ++i) {
    // Only player 1's keyboard gets default names, and only for the first 12 rows; every other row
    // of every table reads "(unbound)".
    safe_copy(m->key_text[0][i], sizeof m->key_text[0][i], i < 12 ? kP1Defaults[i] : "(unbound)");
    safe_copy(m->key_text[1][i], sizeof m->key_text[1][i], "(unbound)");
    safe_copy(m->pad_text[0][i], sizeof m->pad_text[0][i], "(unbound)");
    safe_copy(m->pad_text[1][i], sizeof m->pad_text[1][i], "(unbound)");
  }
  // All 18 hotkey texts start empty.
  for (int i = 0; i < 18; ++i) m->hotkey_text[i][0] = 0;
}

// [SECTION] Entry point

void launcher_model_init(LauncherModel* m, const LauncherSettings* settings,
                         const LauncherHostConfig* h, const char* rom_path) {
  if (!m) return;
  LauncherSettings& s = m->settings;
  // s is a reference into m, so it stays valid after the memset. Every field not set below is
  // zero.
  memset(m, 0, sizeof *m);                                                 // 1
  // SDL numbers pads from 0, so "no pad" is -1, not the zero of the memset.
  for (int p = 0; p < 8; ++p) m->pad_instance_id[p] = -1;
  // Without a host, only the four defaults lmi_copy_host would supply are set; every switch stays
  // off.
  if (h) {                                                                 // 2
    lmi_copy_host(m, h);
  } else {
    m->title = "Unknown Game";
    m->region = "";
    m->medium_noun = "ROM";
    m->player_count = 2;
  }
  // Without saved settings, s stays zero, and the repairs below fill in defaults.
  if (settings) memcpy(&s, settings, sizeof s);                            // 3
  if (s.netplay_view_index < 0 || s.netplay_view_index >= m->netplay_view_count)
    s.netplay_view_index = 0;
  // Settings count discs from 1, slots from 0; for example, selected_disc 2 gives slot 1, and 0 is
  // bounded up to slot 0. With no discs the slot is -1.
  m->disc_slot_selected =                                                  // 4
      m->disc_count > 0 ? lm_clamp(s.selected_disc - 1, 0, m->disc_count - 1) : -1;
  lm_repair_rewind(&s);                                                    // 5
  lmi_repair_rom_patch(m);                                                 // 6
  // For example, with min 2 and max 8, a speed of 0 becomes 2 and a speed of 12 becomes 8.
  s.fast_forward_speed = s.fast_forward_speed < 1                          // 7
                             ? m->fast_forward_min
                             : lm_clamp(s.fast_forward_speed, m->fast_forward_min,
                                         m->fast_forward_max);
  lmi_assist_defaults(m, h);                                               // 8
  lmi_repair_filters(m);                                                   // 9
  lmi_netplay_page(m);                                                     // 10-13
  if (h && h->defaults) {                                                  // 14
    memcpy(&m->defaults, h->defaults, sizeof m->defaults);
    m->has_defaults = 1;
  }
  s.adaptive_view = m->adaptive_view_offered ? s.adaptive_view != 0 : 0;   // 15
  // Any value of 0 or above becomes 1, so a zero from a fresh settings record enables the card;
  // only negatives give 0.
  for (int i = 0; i < 2; ++i) s.memcard_enabled[i] = s.memcard_enabled[i] >= 0 ? 1 : 0;
  int limit = 2;                                                           // 16
  // The profile must be chosen before steps 17, 18, 20 and 28, which read m->profile or the limit.
  m->profile = lmi_choose_profile(h, &limit);
  lmi_players_and_room(m, limit);                                          // 17
  lmi_pad_modes(m);                                                        // 18
  // The ports are inspected after the profile is chosen and before the ROM is found.
  for (int p = 0; p < launcher_model_pak_ports(m); ++p) lm_inspect_tpak(m, p);  // 19
  lmi_display_values(m);                                                   // 20
  // The ROM is found after the display values are repaired and before the memory cards are
  // inspected.
  lmi_find_rom(m, rom_path);                                               // 21
  for (int i = 0; i < 2; ++i) lm_inspect_memcard(m, i);                    // 22
  lmi_view_state(m);                                                       // 23
  // The wizard was offered without the toolchain, so the toolchain callbacks copied in
  // lmi_copy_host are dropped and cannot be called later.
  if (h && !m->toolchain_offered) {                                        // 24
    m->toolchain_check = nullptr;
    m->toolchain_ensure = nullptr;
    m->toolchain_versions = nullptr;
  }
  // The status is refreshed before step 26, which reads bios_ok and bios_needs_rebuild.
  launcher_model_refresh_bios_status(m);
  lmi_resume_lobby(m);                                                     // 25
  // Must run before step 27, which reads setup_wizard_open to pick the wizard page.
  lmi_setup_wizard(m);                                                     // 26
  lmi_toolchain(m, h);                                                     // 27
  lmi_binding_texts(m);                                                    // 28
}
