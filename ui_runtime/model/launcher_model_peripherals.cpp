// Console extras of the launcher's input, save and display panels: memory
// cards, the PlayStation multitap, the virtual stylus, Transfer Paks, the
// audio device, battery saves, MSU-1 audio, the solar sensor, integer
// scaling and HD texture packs. Each operation does nothing for a null model
// and nothing when the host does not offer its extra.
//
// Index
//   [SECTION] Helpers
//   [SECTION] Memory cards
//   [SECTION] Multitap and net-play room size
//   [SECTION] Virtual stylus
//   [SECTION] Transfer Pak
//   [SECTION] Audio device
//   [SECTION] Battery saves
//   [SECTION] MSU-1, solar sensor, integer scale, HD packs

#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include "launcher/text_util.h"
#include "launcher_ini.h"
#include "launcher_model.h"
#include "recompui_services.h"

// [SECTION] Helpers


// Host player count as the panels use it, 1..8.
static int lm_players(const LauncherModel* m) { return lm_clamp(m->player_count, 1, 8); }

static bool lm_is_psx(const LauncherModel* m) {
  return m->profile && m->profile->id && strcmp(m->profile->id, "psx") == 0;
}

int lm_store_path(char* dst, size_t size, const char* path) {
  if (!dst || size == 0) return 0;
  if (!path) path = "";
  size_t len = strlen(path);
  if (len >= size) {
    fprintf(stderr, "[launcher] path of %zu characters is longer than %zu; not stored: %.60s...\n",
            len, size - 1, path);
    return 0;
  }
  memcpy(dst, path, len + 1);
  return 1;
}

// Copies text without blanks and tabs at either end, cut to size - 1.
static void lm_copy_trimmed(char* dst, size_t size, const char* text) {
  if (!text) {
    dst[0] = 0;
    return;
  }
  while (*text == ' ' || *text == '\t') ++text;
  size_t len = strlen(text);
  while (len > 0 && (text[len - 1] == ' ' || text[len - 1] == '\t')) --len;
  if (len > size - 1) len = size - 1;
  memcpy(dst, text, len);
  dst[len] = 0;
}

// [SECTION] Memory cards

static bool lm_memcard_slot_ok(int slot) { return slot == 0 || slot == 1; }

void lm_inspect_memcard(LauncherModel* m, int s) {
  if (!m || !lm_memcard_slot_ok(s)) return;
  m->memcard_created[s] = 0;
  m->memcard_inspected[s] = 0;
  m->memcard_formatted[s] = 0;
  m->memcard_used_mask[s] = 0;  // never show the blocks of the card that was there before
  if (!m->memcard_inspect || !m->settings.memcard_path[s][0]) return;
  MemcardInspectResult r;
  memset(&r, 0, sizeof r);
  if (!m->memcard_inspect(m->settings.memcard_path[s], &r)) return;
  uint16_t mask = 0;
  for (int i = 0; i < 15; ++i)
    if (r.block_used[i]) mask = (uint16_t)(mask | (1u << i));
  m->memcard_used_mask[s] = mask;
  m->memcard_inspected[s] = 1;
  m->memcard_formatted[s] = r.formatted != 0;
}

int launcher_model_memcard_blocks_used(const LauncherModel* m, int s) {
  if (!m || !lm_memcard_slot_ok(s)) return 0;
  if (m->memcard_inspected[s]) return m->memcard_used_mask[s];
  // A card the host could not inspect, or one just created, shows as empty.
  if (m->memcard_created[s] || m->memcard_inspect) return 0;
  if (m->profile && m->profile->memcard_hook && m->profile->memcard_hook(m, s))
    return m->memcard_used_mask[s];
  return s == 0 ? 37 : 9;  // preview: blocks 0, 2 and 5; blocks 0 and 3
}

void launcher_model_set_memcard_path(LauncherModel* m, int s, const char* path) {
  if (!m || !lm_memcard_slot_ok(s)) return;
  if (!lm_store_path(m->settings.memcard_path[s], sizeof m->settings.memcard_path[s], path)) return;
  lm_inspect_memcard(m, s);
}

void launcher_model_toggle_memcard(LauncherModel* m, int s) {
  if (!m || !lm_memcard_slot_ok(s)) return;
  m->settings.memcard_enabled[s] = m->settings.memcard_enabled[s] == 0 ? 1 : 0;
}

int launcher_model_new_memcard(LauncherModel* m, int s, const char* path) {
  if (!m || !lm_memcard_slot_ok(s) || !path || !*path) return 0;
  if (strlen(path) >= sizeof m->settings.memcard_path[s]) {
    // Refused before a file is made that the slot could not name.
    fprintf(stderr, "[launcher] memory card path is longer than %zu characters: %.60s...\n",
            sizeof m->settings.memcard_path[s] - 1, path);
    return 0;
  }
  if (recompui_memcard_format_file(path) != 0) return 0;
  lm_store_path(m->settings.memcard_path[s], sizeof m->settings.memcard_path[s], path);
  lm_inspect_memcard(m, s);
  m->memcard_created[s] = 1;
  return 1;
}

// [SECTION] Multitap and net-play room size

bool launcher_model_multitap_available(const LauncherModel* m) {
  return m && lm_players(m) > 2 && lm_is_psx(m);
}

bool launcher_model_multitap_enabled(const LauncherModel* m) {
  return launcher_model_multitap_available(m) && m->settings.multitap != 0;
}

void launcher_model_toggle_multitap(LauncherModel* m) {
  if (!launcher_model_multitap_available(m)) return;
  m->settings.multitap = m->settings.multitap ? 0 : 1;
  int visible = m->settings.multitap ? lm_players(m) : 2;
  if (m->selected_player >= visible) m->selected_player = visible - 1;
}

int launcher_model_visible_player_count(const LauncherModel* m) {
  if (!m) return 1;
  int n = lm_players(m);
  if (lm_is_psx(m) && n > 2 && !m->settings.multitap) return 2;
  return n;
}

bool launcher_model_multitap_analog_available(const LauncherModel* m) {
  return m && lm_players(m) > 2 && (m->profile_pad_modes || m->default_pad_mode != 2) &&
         lm_is_psx(m);
}

bool launcher_model_multitap_analog_enabled(const LauncherModel* m) {
  return launcher_model_multitap_analog_available(m) && m->settings.multitap_analog != 0;
}

void launcher_model_toggle_multitap_analog(LauncherModel* m) {
  if (!launcher_model_multitap_analog_available(m)) return;
  m->settings.multitap_analog = m->settings.multitap_analog ? 0 : 1;
}

int launcher_model_netplay_room_max_players(const LauncherModel* m, int flag) {
  if (!m) return 2;
  if (m->netplay_available && m->netplay && m->netplay->max_players) {
    int n = m->netplay->max_players(m->netplay->user_data, flag ? 1 : 0);
    if (n > 1) return n > 8 ? 8 : n;
  }
  return m->player_count > 1 ? lm_players(m) : 2;
}

// [SECTION] Virtual stylus

bool launcher_model_virtual_stylus_available(const LauncherModel* m) {
  return m && m->virtual_stylus_offered;
}

bool launcher_model_virtual_stylus_enabled(const LauncherModel* m) {
  return launcher_model_virtual_stylus_available(m) && m->settings.virtual_stylus >= 0;
}

void launcher_model_toggle_virtual_stylus(LauncherModel* m) {
  if (!launcher_model_virtual_stylus_available(m)) return;
  m->settings.virtual_stylus = m->settings.virtual_stylus < 0 ? 1 : -1;
}

// [SECTION] Transfer Pak

int launcher_model_pak_ports(const LauncherModel* m) {
  if (!m) return 0;
  int n = lm_players(m);
  if (lm_is_psx(m) && n > 2 && !m->settings.multitap) n = 2;
  // The game says how many ports can hold a pak; a console whose every
  // controller takes one still never shows more than that.
  n = n < m->pak_port_count ? n : m->pak_port_count;
  return lm_clamp(n, 0, 4);
}

static bool lm_pak_port_ok(const LauncherModel* m, int port) {
  return m && port >= 0 && port < launcher_model_pak_ports(m);
}

void lm_inspect_tpak(LauncherModel* m, int port) {
  if (!m || port < 0 || port > 3) return;
  memset(&m->tpak_info[port], 0, sizeof m->tpak_info[port]);
  m->tpak_inspected[port] = 0;
  const char* rom = m->settings.tpak_rom_path[port];
  if (!m->tpak_inspect || !rom[0]) return;
  const char* save = m->settings.tpak_save_path[port][0] ? m->settings.tpak_save_path[port] : nullptr;
  TpakInfo info;
  memset(&info, 0, sizeof info);
  if (!m->tpak_inspect(rom, save, &info)) return;
  // The game fills the texts; one it left open ends at its last whole
  // character.
  launcher_end_field(info.title);
  launcher_end_field(info.save_text);
  launcher_end_field(info.id_text);
  m->tpak_info[port] = info;
  m->tpak_inspected[port] = 1;
}

void launcher_model_set_tpak_rom(LauncherModel* m, int port, const char* path) {
  if (!lm_pak_port_ok(m, port)) return;
  LauncherSettings& s = m->settings;
  if (!lm_store_path(s.tpak_rom_path[port], sizeof s.tpak_rom_path[port], path)) return;
  if (s.tpak_rom_path[port][0]) s.tpak_mode[port] = 1;
  lm_inspect_tpak(m, port);
}

void launcher_model_set_tpak_save(LauncherModel* m, int port, const char* path) {
  if (!lm_pak_port_ok(m, port)) return;
  LauncherSettings& s = m->settings;
  if (!lm_store_path(s.tpak_save_path[port], sizeof s.tpak_save_path[port], path)) return;
  lm_inspect_tpak(m, port);
}

void launcher_model_clear_tpak(LauncherModel* m, int port) {
  if (!lm_pak_port_ok(m, port)) return;
  m->settings.tpak_rom_path[port][0] = 0;
  m->settings.tpak_save_path[port][0] = 0;
  m->settings.tpak_mode[port] = 0;
  lm_inspect_tpak(m, port);
}

bool launcher_model_tpak_enabled(const LauncherModel* m, int port) {
  if (!lm_pak_port_ok(m, port)) return false;
  int mode = m->settings.tpak_mode[port];
  if (mode > 0) return true;
  if (mode < 0) return false;
  return m->settings.tpak_rom_path[port][0] != 0;  // automatic: on with a cartridge
}

void launcher_model_toggle_tpak(LauncherModel* m, int port) {
  if (!lm_pak_port_ok(m, port)) return;
  m->settings.tpak_mode[port] = launcher_model_tpak_enabled(m, port) ? -1 : 1;
}

// [SECTION] Audio device

void launcher_model_set_audio_device(LauncherModel* m, const char* name) {
  if (m) safe_copy(m->settings.audio_device, sizeof m->settings.audio_device, name);
}

const char* launcher_model_audio_device_label(const LauncherModel* m) {
  if (!m || !m->settings.audio_device[0]) return "(system default)";
  return m->settings.audio_device;
}

// [SECTION] Battery saves

// "<save>.bak" into buf (600 bytes); 0 (reported) when it does not fit, so a
// cut name can never be the save itself.
static int lm_sram_backup_name(const char* save, char* buf, size_t size) {
  int n = snprintf(buf, size, "%s.bak", save);
  if (n < 0 || (size_t)n >= size) {
    fprintf(stderr, "[launcher] battery save path is too long for its backup name: %.60s...\n",
            save);
    return 0;
  }
  return 1;
}

// Copies the save to its backup. 1 when backed up, 0 when there is no save,
// -1 (reported) when the save exists but could not be read or backed up.
static int lm_backup_sram(const char* save, const char* backup) {
  int len = 0;
  errno = 0;
  char* data = read_whole(save, &len);
  if (!data) {
    if (errno == ENOENT) return 0;
    fprintf(stderr, "[launcher] cannot read the battery save %s: %s; nothing changed\n", save,
            strerror(errno ? errno : EIO));
    return -1;
  }
  int ok = launcher_write_file_atomic(backup, data, (size_t)len);
  free(data);
  if (!ok) {
    fprintf(stderr, "[launcher] cannot back up the battery save to %s; nothing changed\n", backup);
    return -1;
  }
  return 1;
}

static bool lm_has_sram(const LauncherModel* m) { return m && m->sram_path && m->sram_path[0]; }

int launcher_model_import_sram(LauncherModel* m, const char* path) {
  if (!lm_has_sram(m) || !path || !*path) return 0;
  char backup[600];
  if (!lm_sram_backup_name(m->sram_path, backup, sizeof backup)) return 0;
  // Read the chosen file before the backup is made: it may be the backup itself.
  unsigned char* data = nullptr;
  size_t len = 0;
  if (!lm_read_whole_file(path, &data, &len)) {
    fprintf(stderr, "[launcher] cannot read %s: %s; battery save unchanged\n", path,
            strerror(errno ? errno : EIO));
    return 0;
  }
  int ok = lm_backup_sram(m->sram_path, backup) >= 0;
  if (ok) ok = launcher_write_file_atomic(m->sram_path, data, len);
  free(data);
  return ok;
}

int launcher_model_clear_sram(LauncherModel* m) {
  if (!lm_has_sram(m)) return 0;
  char backup[600];
  if (!lm_sram_backup_name(m->sram_path, backup, sizeof backup)) return 0;
  int r = lm_backup_sram(m->sram_path, backup);
  if (r <= 0) return r == 0;
  if (unlink(m->sram_path) != 0 && errno != ENOENT) {
    fprintf(stderr, "[launcher] cannot delete the battery save %s: %s\n", m->sram_path,
            strerror(errno));
    return 0;
  }
  return 1;
}

// [SECTION] MSU-1, solar sensor, integer scale, HD packs

void launcher_model_toggle_msu1(LauncherModel* m) {
  if (m && m->msu1_offered) m->settings.msu1_enabled = m->settings.msu1_enabled == 0 ? 1 : 0;
}

void launcher_model_set_msu1_dir(LauncherModel* m, const char* dir) {
  if (m) lm_store_path(m->settings.msu1_dir, sizeof m->settings.msu1_dir, dir);
}

void launcher_model_set_solar_zip(LauncherModel* m, const char* zip) {
  if (m && m->solar_offered) lm_copy_trimmed(m->settings.solar_zip, sizeof m->settings.solar_zip, zip);
}

void launcher_model_set_solar_country(LauncherModel* m, const char* country) {
  if (m && m->solar_offered)
    lm_copy_trimmed(m->settings.solar_country, sizeof m->settings.solar_country, country);
}

void launcher_model_set_solar_source(LauncherModel* m, int source) {
  if (m && m->solar_offered) m->settings.solar_source = source != 0 ? 1 : 0;
}

void launcher_model_set_solar_manual_step(LauncherModel* m, int step) {
  if (m && m->solar_offered) m->settings.solar_manual_step = lm_clamp(step, 0, 8);
}

void launcher_model_set_solar_full_sun(LauncherModel* m, int wm2) {
  if (m && m->solar_offered) m->settings.solar_full_sun = lm_clamp(wm2, 300, 1200);
}

void launcher_model_toggle_integer_scale(LauncherModel* m) {
  if (m && m->integer_scale_offered)
    m->settings.integer_scale = m->settings.integer_scale == 0 ? 1 : 0;
}

void launcher_model_toggle_hdpack(LauncherModel* m) {
  if (m && m->hd_pack_offered) m->settings.hd_pack = m->settings.hd_pack == 0 ? 1 : 0;
}

void launcher_model_set_hdpack_dir(LauncherModel* m, const char* dir) {
  if (m) lm_store_path(m->settings.hd_pack_dir, sizeof m->settings.hd_pack_dir, dir);
}
