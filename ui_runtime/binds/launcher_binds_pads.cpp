// PlayStation and N64 gamepad-profile glue of the binding facade: which
// connected pad each gamepad player uses, the name shown for it, saving,
// renaming and deleting its profile, and a saved profile for every gamepad
// player before a PlayStation game starts.
//
// [SECTION] Pad names and players
// [SECTION] Save, rename, delete (both consoles)
// [SECTION] PlayStation profiles
// [SECTION] Connected pads
// [SECTION] Saved-pad list

#include <string.h>

#include "binds_common.h"
#include "binds_state.h"
#include "launcher_binds_internal.h"
#include "pad_binds.h"

// [SECTION] Pad names and players

#define LB_NAME_SIZE 64
#define LB_GUID_SIZE 40

// Builds a name from the GUID alone: a null or empty GUID gives "Controller", one shorter than 8
// characters is shown whole, and a longer one keeps only its last 8 characters after the ellipsis.
// For example, a 32-character GUID is printed from guid + 24.
void lb_fallback_pad_name(const char* guid, char* out, size_t size) {
  size_t len = guid ? strlen(guid) : 0;
  if (len == 0) snprintf(out, size, "Controller");
  else if (len < 8) snprintf(out, size, "Controller %s", guid);
  else snprintf(out, size, "Controller \xE2\x80\xA6%s", guid + len - 8);  // U+2026
}

// The comparison with "Gamepad" is case-sensitive, so "gamepad" counts as usable; a null name is
// not usable.
bool lb_usable_name(const char* name) {
  return name && name[0] && strcmp(name, "Gamepad") != 0;
}

// Source 2 is the gamepad source, but a gamepad player whose GUID is still empty does not count.
// There is no range check, so player must be 0..7.
bool lb_uses_pad(const LauncherModel* model, int player) {
  return model->settings.player_source[player] == 2 && model->settings.pad_guid[player][0];
}

// True when a player other than `self` (0..7, -1 for none) uses `guid`.
static bool guid_taken(const LauncherModel* model, const char* guid, int self, int players) {
  // Only players below `players` are checked. Passing -1 as `self` checks all of them, and passing
  // a limit of p checks just the players before p.
  for (int p = 0; p < players; p++)
    if (p != self && lb_uses_pad(model, p) && strcmp(model->settings.pad_guid[p], guid) == 0)
      return true;
  return false;
}

static void set_pad_name(LauncherModel* model, int player, const char* name) {
  // Every path here sets the model's pad name through this helper, which copies at most
  // LB_NAME_SIZE bytes.
  binds_copy(model->pad_name[player], LB_NAME_SIZE, name);
}

// [SECTION] Save, rename, delete (both consoles)

/// What differs between the PlayStation and the N64 profile glue.
struct PadGlue {
  const char* id;                       // system id served
  const RuiPadSpec* spec;               // profile store
  const char* (*path)(void);            // the store's input.ini
  // With true, the N64 glue redraws every player through launcher_binds_refresh after a save; the
  // PlayStation glue redraws only the saved player.
  bool redraw_all;                      // a save redraws every player
};

static const PadGlue kPsxGlue = {"psx", &kPsxPadSpec, lb_psx_pad_path, false};
static const PadGlue kN64Glue = {"n64", &kN64PadSpec, lb_n64_pad_path, true};

// The player (1..8) as 0..7 when the model is the glue's console and the
// player's pad has a GUID; -1 otherwise.
static int glue_player(const PadGlue& g, const LauncherModel* model, int player) {
  // Takes a 1-based player. It does not check that the player's source is a gamepad: save_gamepad
  // checks that itself, while rename and delete act on any player with a GUID.
  if (!lb_is(model, g.id) || player < 1 || player > 8) return -1;
  return model->settings.pad_guid[player - 1][0] ? player - 1 : -1;
}

// Keeps a deadzone within 0..100, so -5 becomes 0 and 150 becomes 100.
static int clamp100(int v) { return v < 0 ? 0 : (v > 100 ? 100 : v); }

// Returns 0 without touching the store unless the player is a gamepad player with a GUID. The
// saved name is the model's name when usable, otherwise the name built from the GUID.
static int save_gamepad(const PadGlue& g, LauncherModel* model, int player) {
  int p = glue_player(g, model, player);
  if (p < 0 || model->settings.player_source[p] != 2) return 0;
  const char* guid = model->settings.pad_guid[p];
  char name[LB_NAME_SIZE];
  if (lb_usable_name(model->pad_name[p])) binds_copy(name, sizeof name, model->pad_name[p]);
  else lb_fallback_pad_name(guid, name, sizeof name);
  const char* path = g.path();
  // The custom flag is read from the store first, so saving passes back whether the name was
  // custom.
  int custom = rui_pad_binds_name_is_custom(g.spec, path, guid);
  int ok = rui_pad_binds_save_profile(g.spec, path, guid, name, custom,
                                      clamp100(model->settings.deadzone[p]));
  // The model name and the redraw follow even when the save reports failure.
  set_pad_name(model, p, name);
  if (g.redraw_all) launcher_binds_refresh(model);
  else reload_player_display(model, player);
  return ok;
}

static void rename_gamepad(const PadGlue& g, LauncherModel* model, int player, const char* name) {
  int p = glue_player(g, model, player);
  if (p < 0 || !name || !name[0]) return;
  // The store receives the name as given, while the model keeps binds_clean's version.
  rui_pad_binds_rename(g.spec, g.path(), model->settings.pad_guid[p], name);
  set_pad_name(model, p, binds_clean(name).c_str());
}

static void delete_gamepad(const PadGlue& g, LauncherModel* model, int player) {
  int p = glue_player(g, model, player);
  if (p < 0) return;
  // The GUID is copied first, so the comparisons below do not depend on
  // model->settings.pad_guid[p], which launcher_model_set_source may change.
  char guid[LB_GUID_SIZE];
  binds_copy(guid, sizeof guid, model->settings.pad_guid[p]);
  rui_pad_binds_delete(g.spec, g.path(), guid);
  // Every player on the deleted pad, not only `player`, is moved to source 1 before the whole
  // display is refreshed.
  for (int q = 0; q < 8; q++)
    if (lb_uses_pad(model, q) && strcmp(model->settings.pad_guid[q], guid) == 0)
      launcher_model_set_source(model, q, 1, 0, nullptr, nullptr);
  launcher_binds_refresh(model);
}

RUI_API int launcher_binds_save_psx_gamepad(LauncherModel* model, int player) {
  return save_gamepad(kPsxGlue, model, player);
}
RUI_API void launcher_binds_rename_psx_gamepad(LauncherModel* model, int player,
                                               const char* name) {
  rename_gamepad(kPsxGlue, model, player, name);
}
RUI_API void launcher_binds_delete_psx_gamepad(LauncherModel* model, int player) {
  delete_gamepad(kPsxGlue, model, player);
}
RUI_API int launcher_binds_save_n64_gamepad(LauncherModel* model, int player) {
  return save_gamepad(kN64Glue, model, player);
}
RUI_API void launcher_binds_rename_n64_gamepad(LauncherModel* model, int player,
                                               const char* name) {
  rename_gamepad(kN64Glue, model, player, name);
}
RUI_API void launcher_binds_delete_n64_gamepad(LauncherModel* model, int player) {
  delete_gamepad(kN64Glue, model, player);
}

// [SECTION] PlayStation profiles

RUI_API int launcher_binds_save_psx_keyboard(LauncherModel* model, int player) {
  if (!lb_is(model, "psx") || player < 1 || player > 8) return 0;
  // Saves the whole PlayStation binding file; player is used only to choose which display to
  // redraw.
  int ok = rui_psx_binds_save_checked(lb_binding_path("psx"));
  reload_player_display(model, player);
  return ok;
}

RUI_API void launcher_binds_apply_psx_pad_profile(LauncherModel* model, int player) {
  if (!lb_is(model, "psx")) return;
  // Unlike the other entry points, this one takes a 0-based player and clamps it, so 9 becomes 7;
  // the redraw below gets p + 1.
  int p = player < 0 ? 0 : (player > 7 ? 7 : player);
  if (!lb_uses_pad(model, p)) return;
  const char* path = lb_psx_pad_path();
  const char* guid = model->settings.pad_guid[p];
  char name[LB_NAME_SIZE];
  rui_psx_pad_binds_name(path, guid, name, sizeof name);
  // A stored name replaces the model's name only when usable, while the deadzone is taken as the
  // store returns it.
  if (lb_usable_name(name)) set_pad_name(model, p, name);
  model->settings.deadzone[p] = rui_psx_pad_binds_deadzone(path, guid);
  reload_player_display(model, p + 1);
}

RUI_API void launcher_binds_hydrate_psx_pad_names(LauncherModel* model) {
  if (!lb_is(model, "psx")) return;
  for (int p = 0; p < 8; p++) {
    // Only gamepad players whose name is empty or "Gamepad" are filled in; any other name is kept.
    if (!lb_uses_pad(model, p) || lb_usable_name(model->pad_name[p])) continue;
    const char* guid = model->settings.pad_guid[p];
    char name[LB_NAME_SIZE];
    rui_psx_pad_binds_name(lb_psx_pad_path(), guid, name, sizeof name);
    if (!lb_usable_name(name)) lb_fallback_pad_name(guid, name, sizeof name);
    set_pad_name(model, p, name);
  }
}

// [SECTION] Connected pads

static bool have_pads(const LauncherGamepadInfo* pads, int count) { return pads && count > 0; }

// First connected pad with `guid`, or null.
static const LauncherGamepadInfo* pad_with_guid(const LauncherGamepadInfo* pads, int count,
                                                const char* guid) {
  // Safe with a null list, which counts as no pads.
  for (int i = 0; pads && i < count; i++)
    if (strcmp(pads[i].guid, guid) == 0) return &pads[i];
  return nullptr;
}

// Gives a gamepad player without a pad the first saved profile no other
// player uses.
static void assign_saved_profile(LauncherModel* model, int player, const char* path) {
  // Scans saved profiles in store order, skipping unreadable entries and GUIDs held by another
  // player. Instance id 0 is passed, as no connected pad backs the profile. If every profile is
  // taken, the player keeps an empty GUID.
  int n = rui_psx_pad_binds_known_count(path);
  for (int i = 0; i < n; i++) {
    char guid[LB_GUID_SIZE], name[LB_NAME_SIZE];
    if (!rui_psx_pad_binds_known_at(path, i, guid, sizeof guid, name, sizeof name)) continue;
    if (guid_taken(model, guid, player, 8)) continue;
    if (!lb_usable_name(name)) lb_fallback_pad_name(guid, name, sizeof name);
    launcher_model_set_source(model, player, 2, 0, name, guid);
    return;
  }
}

RUI_API void launcher_binds_sync_psx_pad_sources(LauncherModel* model,
                                                 const LauncherGamepadInfo* pads, int count) {
  if (!lb_is(model, "psx")) return;
  const char* path = lb_psx_pad_path();
  // Only visible players are synced, at most 8.
  int players = launcher_model_visible_player_count(model);
  if (players > 8) players = 8;
  for (int p = 0; p < players; p++) {
    if (model->settings.player_source[p] != 2) continue;
    // A gamepad player without a GUID takes the first connected pad that has a GUID no other
    // player uses. With pads A and B and A on player 0, player 1 gets B. If only A is connected,
    // the fallback pads[0] gives player 1 A as well.
    if (!model->settings.pad_guid[p][0]) {
      if (have_pads(pads, count)) {
        const LauncherGamepadInfo* pick = &pads[0];
        for (int i = 0; i < count; i++) {
          if (pads[i].guid[0] && !guid_taken(model, pads[i].guid, p, 8)) {
            pick = &pads[i];
            break;
          }
        }
        launcher_model_set_source(model, p, 2, pick->instance_id, pick->name, pick->guid);
      } else {
        assign_saved_profile(model, p, path);
      }
    }
    // Re-read after the assignment above, which may have filled the slot.
    const char* guid = model->settings.pad_guid[p];
    if (!guid[0]) continue;
    char name[LB_NAME_SIZE];
    if (const LauncherGamepadInfo* pad = pad_with_guid(pads, count, guid)) {
      model->pad_instance_id[p] = pad->instance_id;
      // A custom stored name wins. Otherwise the pad's own name is used, and the store is told
      // about it only when it differs from the model's name.
      if (rui_psx_pad_binds_name_is_custom(path, guid)) {
        rui_psx_pad_binds_name(path, guid, name, sizeof name);
        if (name[0]) set_pad_name(model, p, name);
      } else if (lb_usable_name(pad->name)) {
        binds_copy(name, sizeof name, pad->name);
        if (strcmp(name, model->pad_name[p]) != 0) {
          set_pad_name(model, p, name);
          rui_psx_pad_binds_remember(path, guid, pad->name, -1);
        }
      }
    } else {
      // For a pad that is not connected, the stored name is used if usable, else the model's
      // usable name is kept, else the GUID name is built. Instance id 0 matches what
      // assign_saved_profile gives an absent pad.
      rui_psx_pad_binds_name(path, guid, name, sizeof name);
      if (lb_usable_name(name)) set_pad_name(model, p, name);
      else if (!lb_usable_name(model->pad_name[p])) {
        lb_fallback_pad_name(guid, name, sizeof name);
        set_pad_name(model, p, name);
      }
      model->pad_instance_id[p] = 0;
    }
  }
}

RUI_API void launcher_binds_prepare_psx_launch(LauncherModel* model,
                                               const LauncherGamepadInfo* pads, int count) {
  if (!lb_is(model, "psx")) return;
  const char* path = lb_psx_pad_path();
  // Covers all 8 players, not only the visible ones, so every gamepad player with a GUID gets a
  // saved profile before launch.
  for (int p = 0; p < 8; p++) {
    if (model->settings.player_source[p] != 2) continue;
    if (!model->settings.pad_guid[p][0] && have_pads(pads, count)) {
      const LauncherGamepadInfo* pick = &pads[0];
      // Player 0 always takes pads[0]. A later player takes the first pad not held by players
      // 0..p-1, while pads without a GUID are not skipped here.
      for (int i = 0; p > 0 && i < count; i++) {
        if (!guid_taken(model, pads[i].guid, -1, p)) {
          pick = &pads[i];
          break;
        }
      }
      launcher_model_set_source(model, p, 2, pick->instance_id, pick->name, pick->guid);
    }
    const char* guid = model->settings.pad_guid[p];
    if (!guid[0]) continue;
    int custom = rui_psx_pad_binds_name_is_custom(path, guid);
    char name[LB_NAME_SIZE];
    if (custom) {
      rui_psx_pad_binds_name(path, guid, name, sizeof name);
      if (!name[0]) lb_fallback_pad_name(guid, name, sizeof name);
    } else {
      // A non-custom name starts from the model or the GUID. A connected pad with the same GUID
      // and a non-empty name overrides it, and also updates the model's name and instance id.
      if (lb_usable_name(model->pad_name[p])) binds_copy(name, sizeof name, model->pad_name[p]);
      else lb_fallback_pad_name(guid, name, sizeof name);
      for (int i = 0; pads && i < count; i++) {
        if (strcmp(pads[i].guid, guid) != 0 || !pads[i].name[0]) continue;
        binds_copy(name, sizeof name, pads[i].name);
        set_pad_name(model, p, name);
        model->pad_instance_id[p] = pads[i].instance_id;
        break;
      }
    }
    // The custom flag read above is written back unchanged, with the clamped deadzone; the save
    // result is not checked.
    rui_psx_pad_binds_save_profile(path, guid, name, custom, clamp100(model->settings.deadzone[p]));
  }
}

// [SECTION] Saved-pad list

RUI_API int launcher_binds_psx_known_count(void) {
  return rui_psx_pad_binds_known_count(lb_psx_pad_path());
}

RUI_API int launcher_binds_psx_known_at(int index, char* guid, int guid_size, char* name,
                                        int name_size) {
  return rui_psx_pad_binds_known_at(lb_psx_pad_path(), index, guid, guid_size, name, name_size);
}

RUI_API int launcher_binds_psx_name_is_custom(const char* guid) {
  // A null or empty GUID gives 0 without reading the store.
  if (!guid || !guid[0]) return 0;
  return rui_psx_pad_binds_name_is_custom(lb_psx_pad_path(), guid);
}
