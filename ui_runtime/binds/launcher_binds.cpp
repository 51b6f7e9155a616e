// Binding facade: chooses each console's binding store by the system id,
// converts the facade's player numbers (from 1) to the store's, turns every
// stored binding into a display text of the model, and writes changes into
// the right store and back into the display text.
//
// [SECTION] Path globals and derived paths
// [SECTION] Display texts
// [SECTION] Generic store button tables
// [SECTION] Display of one player
// [SECTION] Loading
// [SECTION] Keyboard bindings
// [SECTION] Gamepad bindings
// [SECTION] Resetting a player
// [SECTION] NES camera keys and Zapper

#include <SDL.h>
#include <stdio.h>
#include <string.h>

#include "binds_common.h"
#include "launcher_binds_internal.h"
#include "recompui_binds.h"

// [SECTION] Path globals and derived paths

// C linkage and default visibility come from the declarations in launcher_binds.h.
const char* g_launcher_keybinds_path = nullptr;
const char* g_launcher_config_path = nullptr;

#define LB_PATH_SIZE 1024

const char* lb_system_id(const LauncherModel* model) {
  if (!model || !model->profile || !model->profile->id) return "";
  return model->profile->id;
}

bool lb_is(const LauncherModel* model, const char* id) {
  return strcmp(lb_system_id(model), id) == 0;
}

// Default binding file of a console; the generic store keeps its own.
static const char* default_binding_file(const char* id) {
  if (strcmp(id, "n64") == 0) return "input.cfg";
  if (strcmp(id, "genesis") == 0) return "settings.ini";
  if (strcmp(id, "gb") == 0 || strcmp(id, "gbc") == 0) return "runtime_prefs.ini";
  return "keybinds.ini";
}

const char* lb_binding_path(const char* id) {
  if (g_launcher_keybinds_path && g_launcher_keybinds_path[0]) return g_launcher_keybinds_path;
  return default_binding_file(id ? id : "");
}

const char* lb_config_path(void) {
  if (g_launcher_config_path && g_launcher_config_path[0]) return g_launcher_config_path;
  return "config.ini";
}

const char* lb_psx_pad_path(void) {
  static char s_path[LB_PATH_SIZE];
  rui_pad_binds_sibling_path(lb_binding_path("psx"), "input.ini", s_path, sizeof s_path);
  return s_path;
}

const char* lb_n64_pad_path(void) {
  static char s_path[LB_PATH_SIZE];
  rui_n64_pad_binds_path(lb_binding_path("n64"), s_path, sizeof s_path);
  return s_path;
}

// [SECTION] Display texts

static const char* const kMouseNames[5] = {"Mouse1", "Mouse2", "Mouse3", "Mouse4", "Mouse5"};

void lb_set_text(char* out, const char* text) { binds_copy(out, 32, text ? text : ""); }

void lb_key_text(int code, char* out) {
  if (code >= 513 && code <= 517) {
    lb_set_text(out, kMouseNames[code - 513]);
    return;
  }
  const char* name = code == 0 ? nullptr : binds_scancode_name(code);
  lb_set_text(out, name ? name : "(unbound)");
}

// Label of a gamepad input given as type, code and sign.
static void pad_label(int type, int code, int sign, char* out) {
  if (type == 1) {
    const char* name = SDL_GameControllerGetStringForButton((SDL_GameControllerButton)code);
    lb_set_text(out, name && name[0] ? name : "(unbound)");
  } else if (type == 2) {
    const char* name = SDL_GameControllerGetStringForAxis((SDL_GameControllerAxis)code);
    char buf[64];
    snprintf(buf, sizeof buf, "%s%c", name && name[0] ? name : "axis", sign < 0 ? '-' : '+');
    lb_set_text(out, buf);
  } else {
    lb_set_text(out, "(unbound)");
  }
}

// Genesis pad label of what the store holds for a button.
static void genesis_pad_text(const char* path, int player, int button, char* out) {
  int32_t kind = 0, index = 0, direction = 0;
  rui_genesis_binds_get_pad(path, player - 1, button, &kind, &index, &direction);
  pad_label(kind, index, direction, out);
}

// [SECTION] Generic store button tables

// Generic store index of each console button, SNES order (Up, Down, Left,
// Right, A, B, X, Y, L, R, Start, Select); every console but the GBA.
static const int kKbIndexSnes[12] = {8, 9, 10, 11, 0, 1, 2, 3, 4, 5, 6, 7};
// The same for the GBA (Up, Down, Left, Right, A, B, L, R, Start, Select).
static const int kGbaKbIndex[10] = {8, 9, 10, 11, 0, 1, 4, 5, 6, 7};

// Generic table and button count of the model's console.
static const int* generic_table(const LauncherModel* model, int* count) {
  if (lb_is(model, "gba")) {
    *count = 10;
    return kGbaKbIndex;
  }
  *count = 12;
  return kKbIndexSnes;
}

static bool store_is(const char* id, const char* a) { return strcmp(id, a) == 0; }
static bool is_gb(const char* id) { return store_is(id, "gb") || store_is(id, "gbc"); }

// [SECTION] Display of one player

// Both key texts of the 24 PlayStation keys of a player.
static void psx_key_texts(LauncherModel* model, int player) {
  const char* path = lb_binding_path("psx");
  for (int i = 0; i < 24; i++) {
    lb_key_text(rui_psx_binds_get_slot(path, player - 1, i, 0), model->key_text[player - 1][i]);
    lb_key_text(rui_psx_binds_get_slot(path, player - 1, i, 1),
                model->alt_key_text[player - 1][i]);
  }
}

// Key texts of the N64 keyboard device, shared by every player.
static void n64_key_texts(LauncherModel* model, int player) {
  const char* path = lb_binding_path("n64");
  for (int i = 0; i < 18; i++) {
    int32_t kind = 0, value = -1;
    rui_n64_binds_get(path, 0, i, 0, &kind, &value);
    rui_n64_binds_label(kind, value, model->key_text[player - 1][i], 32);
  }
}

void reload_player_display(LauncherModel* model, int player) {
  if (!model || player < 1 || player > 8) return;
  const char* id = lb_system_id(model);
  const char* path = lb_binding_path(id);
  int p = player - 1;
  if (store_is(id, "psx")) {
    psx_key_texts(model, player);
    for (int i = 0; i < 24; i++)
      rui_psx_pad_binds_label(lb_psx_pad_path(), model->settings.pad_guid[p], i,
                              model->pad_text[p][i], 32);
  } else if (store_is(id, "nes")) {
    if (model->assist_binds_offered) return;
    for (int b = 0; b < 8; b++) lb_key_text(rui_nes_binds_get(path, p, b), model->key_text[p][b]);
  } else if (store_is(id, "genesis")) {
    for (int b = 0; b < 12; b++) {
      lb_key_text(rui_genesis_binds_get_key(path, p, b), model->key_text[p][b]);
      genesis_pad_text(path, player, b, model->pad_text[p][b]);
    }
  } else if (is_gb(id)) {
    if (player != 1) return;
    for (int a = 0; a < 8; a++) {
      lb_key_text(rui_gb_binds_get_slot(path, a, 0), model->key_text[0][a]);
      lb_key_text(rui_gb_binds_get_slot(path, a, 1), model->alt_key_text[0][a]);
    }
  } else if (store_is(id, "n64")) {
    n64_key_texts(model, player);
    for (int i = 0; i < 18; i++)
      rui_n64_pad_binds_source(lb_n64_pad_path(), model->settings.pad_guid[p], i,
                               model->pad_text[p][i], 32);
  } else {
    if (player > 2) return;
    int count = 0;
    const int* table = generic_table(model, &count);
    for (int b = 0; b < count; b++)
      lb_key_text(recompui_keybinds_get_button(player, table[b]), model->key_text[p][b]);
    if (store_is(id, "snes")) lb_snes_display(model, p);
  }
}

// Every player's texts; a model without a profile counts as the generic store.
static void reload_all_players(LauncherModel* model) {
  for (int p = 1; p <= 8; p++) reload_player_display(model, p);
}

RUI_API void launcher_binds_refresh(LauncherModel* model) {
  if (!lb_system_id(model)[0]) return;
  reload_all_players(model);
}

// [SECTION] Loading

RUI_API void launcher_binds_load(LauncherModel* model, const char* config_path,
                                 const char* keybinds_path) {
  if (!model) return;
  g_launcher_config_path = config_path;
  g_launcher_keybinds_path = keybinds_path;
  const char* id = lb_system_id(model);
  const char* path = lb_binding_path(id);
  if (store_is(id, "psx")) {
    rui_psx_binds_init(path);
    rui_psx_pad_binds_init(lb_psx_pad_path());
    launcher_binds_hydrate_psx_pad_names(model);
  } else if (store_is(id, "n64")) {
    rui_n64_binds_init(path);
    rui_n64_pad_binds_init(lb_n64_pad_path());
  } else if (store_is(id, "nes")) {
    if (!model->assist_binds_offered) {
      rui_nes_binds_init(path);
      int mouse = 1, crosshair = 1;
      rui_nes_zapper_get(path, &mouse, &crosshair);
      model->zapper_mouse_aim = mouse != 0;
      model->zapper_crosshair = crosshair != 0;
    }
  } else if (store_is(id, "genesis")) {
    rui_genesis_binds_init(path);
  } else if (is_gb(id)) {
    rui_gb_binds_init(path);
  } else {
    recompui_keybinds_init(nullptr);
  }
  reload_all_players(model);
  launcher_binds_refresh_camera(model);
  lb_load_hotkey_texts(model);
}

// [SECTION] Keyboard bindings

RUI_API void launcher_binds_set_button_slot(LauncherModel* model, int player, int key, int slot,
                                            int code) {
  if (slot < 0 || slot > 1) return;
  const char* id = lb_system_id(model);
  if (is_gb(id)) {
    if (player != 1 || key < 0 || key > 7) return;
    rui_gb_binds_set_slot(lb_binding_path(id), key, slot, code);
    reload_player_display(model, 1);
  } else if (store_is(id, "psx")) {
    if (player < 1 || player > 8 || key < 0 || key > 23) return;
    rui_psx_binds_set_slot(lb_binding_path(id), player - 1, key, slot, code);
    // Setting one slot can clear the other slot of the same key.
    psx_key_texts(model, player);
  }
}

RUI_API void launcher_binds_set_button(LauncherModel* model, int player, int button, int code) {
  if (!model) return;
  const char* id = lb_system_id(model);
  const char* path = lb_binding_path(id);
  if (store_is(id, "n64")) {
    if (player < 1 || player > 8 || button < 0 || button > 17) return;
    rui_n64_binds_set(path, 0, button, 0, 1, code);
    launcher_binds_refresh(model);  // every player shares the keyboard device
    return;
  }
  if (store_is(id, "psx")) {
    launcher_binds_set_button_slot(model, player, button, 0, code);
    return;
  }
  if (store_is(id, "nes")) {
    if (player < 1 || player > 8 || button < 0 || button > 7) return;
    rui_nes_binds_set(path, player - 1, button, code);
    // The store keeps four players: show what it holds, not what was asked.
    lb_key_text(rui_nes_binds_get(path, player - 1, button), model->key_text[player - 1][button]);
    return;
  }
  if (player < 1 || player > 2) return;
  if (store_is(id, "genesis")) {
    if (button < 0 || button > 11) return;
    rui_genesis_binds_set_key(path, player - 1, button, code);
    lb_key_text(rui_genesis_binds_get_key(path, player - 1, button),
                model->key_text[player - 1][button]);
  } else if (is_gb(id)) {
    launcher_binds_set_button_slot(model, player, button, 0, code);
  } else {
    int count = 0;
    const int* table = generic_table(model, &count);
    if (button < 0 || button >= count) return;
    recompui_keybinds_set_button(player, table[button], code);
    recompui_keybinds_save();
    lb_key_text(recompui_keybinds_get_button(player, table[button]),
                model->key_text[player - 1][button]);
  }
}

RUI_API void launcher_binds_set_field(LauncherModel* model, int player, int input, int slot,
                                      int type, int value) {
  if (!lb_is(model, "n64")) return;
  if (player < 1 || player > 8 || input < 0 || input > 17 || slot < 0 || slot > 1) return;
  int device = type == 1 ? 0 : (model->settings.player_source[player - 1] == 2 ? 1 : 0);
  rui_n64_binds_set(lb_binding_path("n64"), device, input, slot, type, value);
  launcher_binds_refresh(model);
}

// [SECTION] Gamepad bindings

// N64 input-file kind and value of a gamepad input.
static void n64_pad_field(int type, int code, int sign, int* kind, int* value) {
  if (type == 1) {
    *kind = 2;
    *value = code;
  } else if (type == 2) {
    *kind = sign < 0 ? 4 : 3;
    *value = code;
  } else {
    *kind = 0;
    *value = -1;
  }
}

RUI_API void launcher_binds_set_pad_button(LauncherModel* model, int player, int button,
                                           int type, int code, int sign) {
  if (player < 1 || player > 8) return;
  const char* id = lb_system_id(model);
  int p = player - 1;
  const char* guid = model ? model->settings.pad_guid[p] : "";
  if (store_is(id, "psx")) {
    if (button < 0 || button > 23 || !guid[0]) return;
    const char* pads = lb_psx_pad_path();
    rui_psx_pad_binds_set(pads, guid, button, type, code, sign);
    rui_psx_pad_binds_remember(pads, guid, model->pad_name[p], -1);
    rui_psx_pad_binds_label(pads, guid, button, model->pad_text[p][button], 32);
  } else if (store_is(id, "n64")) {
    if (button < 0 || button > 17 || !guid[0]) return;
    const char* pads = lb_n64_pad_path();
    rui_n64_pad_binds_set(pads, guid, button, type, code, sign);
    rui_n64_pad_binds_remember(pads, guid, model->pad_name[p], -1);
    int kind = 0, value = -1;
    n64_pad_field(type, code, sign, &kind, &value);
    rui_n64_binds_set(lb_binding_path(id), 1, button, 0, kind, value);
    rui_n64_pad_binds_source(pads, guid, button, model->pad_text[p][button], 32);
  } else if (store_is(id, "snes")) {
    if (player > 2) return;
    lb_snes_bind_pad(model, p, button, type, code, sign);
  } else if (store_is(id, "genesis")) {
    if (player > 2 || button < 0 || button > 11) return;
    const char* path = lb_binding_path(id);
    rui_genesis_binds_set_pad(path, p, button, type, code, sign);
    genesis_pad_text(path, player, button, model->pad_text[p][button]);
  }
}

// [SECTION] Resetting a player

RUI_API void launcher_binds_reset_player(LauncherModel* model, int player) {
  if (!model || player < 1 || player > 8) return;
  const char* id = lb_system_id(model);
  const char* path = lb_binding_path(id);
  int p = player - 1;
  const char* guid = model->settings.pad_guid[p];
  if (store_is(id, "n64")) {
    if (model->settings.player_source[p] == 2 && guid[0]) {
      rui_n64_pad_binds_reset(lb_n64_pad_path(), guid);
      rui_n64_binds_reset_device(path, 1);
    } else {
      rui_n64_binds_reset_device(path, 0);
    }
    launcher_binds_refresh(model);
    return;
  }
  if (store_is(id, "psx")) {
    if (guid[0]) rui_psx_pad_binds_reset(lb_psx_pad_path(), guid);
    else rui_psx_binds_reset(path, p);
  } else if (store_is(id, "nes")) {
    rui_nes_binds_reset(path, p);
  } else if (is_gb(id)) {
    if (player != 1) return;
    rui_gb_binds_reset(path);
  } else {
    if (player > 2) return;
    if (store_is(id, "genesis")) {
      rui_genesis_binds_reset(path, p);
    } else {
      recompui_keybinds_reset_player(player);
      recompui_keybinds_save();
      if (store_is(id, "snes")) lb_snes_reset_controls(p);
    }
  }
  reload_player_display(model, player);
}

// [SECTION] NES camera keys and Zapper

// Camera keys are served for the NES without assist bindings only.
static bool camera_served(const LauncherModel* model) {
  return lb_is(model, "nes") && !model->assist_binds_offered;
}

RUI_API void launcher_binds_refresh_camera(LauncherModel* model) {
  if (!camera_served(model)) return;
  const char* path = lb_binding_path("nes");
  for (int i = 0; i < 12; i++) lb_key_text(rui_nes_camera_bind_get(path, i), model->camera_text[i]);
}

RUI_API void launcher_binds_set_camera(LauncherModel* model, int action, int code) {
  if (!camera_served(model) || action < 0 || action > 11) return;
  const char* path = lb_binding_path("nes");
  rui_nes_camera_bind_set(path, action, code);
  lb_key_text(rui_nes_camera_bind_get(path, action), model->camera_text[action]);
}

RUI_API void launcher_binds_reset_camera(LauncherModel* model) {
  if (!camera_served(model)) return;
  rui_nes_camera_bind_reset(lb_binding_path("nes"));
  launcher_binds_refresh_camera(model);
}

RUI_API void launcher_binds_set_zapper(int mouse_aim, int crosshair) {
  rui_nes_zapper_set(lb_binding_path("nes"), mouse_aim, crosshair);
}
