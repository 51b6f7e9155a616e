// Option operations of the launcher model: the small set, cycle, toggle and
// label operations the launcher pages change settings with. Each respects
// the host's "offered" switch of its option; every operation tolerates a null
// model (doing nothing or returning its fallback).
//
// Index
//   [SECTION] Helpers
//   [SECTION] View and defaults
//   [SECTION] Window, scaling and picture shape
//   [SECTION] Audio and language
//   [SECTION] Renderer
//   [SECTION] Internal resolution and picture quality
//   [SECTION] Rewind and deadzone

#include <stdio.h>
#include <string.h>

#include "launcher_model.h"

// [SECTION] Helpers


// Entry i of a host text list, "" for a missing list or a null entry.
static const char* lm_list_at(const char* const* list, int i) {
  if (!list) return "";
  return list[i] ? list[i] : "";
}

// Next index of a list of n choices after a (clamped) index; negative gives 1.
static int lm_cycle_index(int index, int n) {
  if (n <= 0) return index;
  if (index < 0) return 1 % n;
  return (lm_clamp(index, 0, n - 1) + 1) % n;
}

// The value after v in a cycle table of n values; other when v is not in it.
static int lm_next_in_cycle(const int* table, int n, int v, int other) {
  for (int i = 0; i < n; ++i)
    if (table[i] == v) return table[(i + 1) % n];
  return other;
}

static bool lm_has_aspect_list(const LauncherModel* m) {
  return m->aspect_labels && m->aspect_label_count > 0;
}

static bool lm_has_renderer_ids(const LauncherModel* m) { return m->renderer_ids != nullptr; }
static bool lm_has_renderer_labels(const LauncherModel* m) {
  return m->renderer_labels && m->renderer_count > 0;
}

// [SECTION] View and defaults

void launcher_model_set_view(LauncherModel* m, int view) {
  // Views outside 0..9 are ignored entirely, so neither the netplay state nor the current view
  // changes for them.
  if (!m || view < 0 || view > 9) return;
  // Views 3, 7, 8 and 9 count as netplay views; entering any of them starts the netplay state.
  bool netplay_view = view == 3 || view == 7 || view == 8 || view == 9;
  // The callback fires only on the transition into netplay and only when netplay is available;
  // moving between two netplay views while already active does not report again.
  if (netplay_view && m->netplay_available && !m->netplay_view_active) {
    m->netplay_view_active = 1;
    if (m->netplay_view_changed) m->netplay_view_changed(1, view);
  } else if (view == 0 && m->netplay_view_active) {
    // Only view 0 ends the netplay state; every other non-netplay view (1, 2, 4, 5, 6) leaves it
    // active.
    m->netplay_view_active = 0;
    if (m->netplay_view_changed) m->netplay_view_changed(0, 0);
  }
  // Leaving view 3 for any other view drops the online flag, even when the new view is another
  // netplay view such as 7.
  if (m->view == 3 && view != 3) m->netplay_online = 0;
  // The view is stored even when netplay is unavailable, so a netplay view can be shown without
  // the netplay state.
  m->view = view;
}

void launcher_model_open_config(LauncherModel* m, int player) {
  if (!m) return;
  // Opens view 2 for the chosen player; the player index is clamped to 0..7, so 9 selects player 7
  // and -1 selects player 0.
  m->view = 2;
  m->selected_player = lm_clamp(player, 0, 7);
}

int launcher_model_can_restore_defaults(const LauncherModel* m) { return m ? m->has_defaults : 0; }

void launcher_model_request_restore_defaults(LauncherModel* m) {
  // Only opens the confirmation; the settings are replaced later by
  // launcher_model_restore_defaults.
  if (m && m->has_defaults) m->restore_confirm_open = 1;
}

// Repairs the rewind values to the sets the cycle operations below walk: an unknown depth becomes
// 50 and an unknown interval becomes 15.
void lm_repair_rewind(LauncherSettings* s) {
  int d = s->rewind_depth;
  if (d != 50 && d != 100 && d != 150 && d != 200) s->rewind_depth = 50;
  int i = s->rewind_interval;
  if (i != 1 && i != 4 && i != 8 && i != 12 && i != 15 && i != 30) s->rewind_interval = 15;
}

void launcher_model_restore_defaults(LauncherModel* m) {
  // With no defaults record this is a no-op, and the confirmation stays as it was.
  if (!m || !m->has_defaults) return;
  m->settings = m->defaults;
  // The whole settings record is replaced, then rewind and run-ahead are forced back into range,
  // because the defaults record is copied as given.
  lm_repair_rewind(&m->settings);
  m->settings.run_ahead = lm_clamp(m->settings.run_ahead, 0, 4);
  m->restore_confirm_open = 0;
}

void launcher_model_cancel_restore_defaults(LauncherModel* m) {
  if (m) m->restore_confirm_open = 0;
}

// [SECTION] Window, scaling and picture shape

void launcher_model_cycle_scale(LauncherModel* m) {
  if (!m) return;
  int s = m->settings.window_scale;
  // Window scale runs 1..6: values 0..5 step up by one, while 6 and anything outside 0..5 go to 1,
  // so the cycle is 1 -> 2 -> ... -> 6 -> 1.
  m->settings.window_scale = (s >= 0 && s <= 5) ? s + 1 : 1;
}

void launcher_model_set_scale(LauncherModel* m, int scale) {
  if (m) m->settings.window_scale = lm_clamp(scale, 1, 6);
}

void launcher_model_cycle_fullscreen(LauncherModel* m) {
  if (!m) return;
  int f = m->settings.fullscreen;
  // Fullscreen runs Off (0) -> Borderless (1) -> Exclusive (2) -> Off; a negative value goes to 1
  // and a value above 2 goes to 0.
  m->settings.fullscreen = f < 0 ? 1 : (f >= 2 ? 0 : f + 1);
}

const char* launcher_model_fullscreen_label(const LauncherModel* m) {
  static const char* const kNames[] = {"Off", "Borderless", "Exclusive"};
  // An out-of-range mode is labelled by its clamped value, so 5 reads "Exclusive"; a null model
  // reads "Off".
  return kNames[m ? lm_clamp(m->settings.fullscreen, 0, 2) : 0];
}

void launcher_model_set_fullscreen(LauncherModel* m, int mode) {
  if (m) m->settings.fullscreen = lm_clamp(mode, 0, 2);
}

void launcher_model_toggle_fullscreen(LauncherModel* m) {
  // The toggle only moves between 0 and 1; from Exclusive (2) it goes to Off.
  if (m) m->settings.fullscreen = m->settings.fullscreen == 0 ? 1 : 0;
}

void launcher_model_cycle_window_size(LauncherModel* m) {
  if (!m) return;
  // Four widths cycle 960 -> 1280 -> 1600 -> 1920 -> 960; any other width, such as 800, jumps to
  // 1280.
  switch (m->settings.window_width) {
    case 960: m->settings.window_width = 1280; break;
    case 1280: m->settings.window_width = 1600; break;
    case 1600: m->settings.window_width = 1920; break;
    case 1920: m->settings.window_width = 960; break;
    default: m->settings.window_width = 1280; break;
  }
}

const char* launcher_model_window_size_label(const LauncherModel* m) {
  // The returned text lives in a static buffer that the next call overwrites.
  static char buf[32];
  // A null model or a width of zero or less is shown as 960.
  int w = m && m->settings.window_width > 0 ? m->settings.window_width : 960;
  int a = m ? m->settings.display_aspect : 0;
  // Height follows width and aspect: aspect 0 or less gives 4:3, aspect 1 gives 16:9, any other
  // gives 21:9, with integer division; 1280 at aspect 1 gives 720, 1920 at aspect 2 gives 822.
  int h = a <= 0 ? w * 3 / 4 : (a == 1 ? w * 9 / 16 : w * 9 / 21);
  snprintf(buf, sizeof buf, "%d \xC3\x97 %d", w, h);
  return buf;
}

void launcher_model_toggle_filter(LauncherModel* m) {
  if (!m) return;
  m->settings.linear_filter = m->settings.linear_filter ? 0 : 1;
  // Turning linear on clears the sharp filter only when the scaling filter is offered; turning
  // linear off leaves the sharp flag as it was.
  if (m->settings.linear_filter && m->scaling_filter_offered) m->settings.sharp_filter = 0;
}

void launcher_model_cycle_scaling_filter(LauncherModel* m) {
  if (!m || !m->scaling_filter_offered) return;
  LauncherSettings& s = m->settings;
  // Three states, Nearest -> Linear -> Sharp -> Nearest; when both flags are set, sharp wins and
  // the next step returns to Nearest.
  if (s.sharp_filter) {
    s.sharp_filter = 0, s.linear_filter = 0;
  } else if (s.linear_filter) {
    s.sharp_filter = 1, s.linear_filter = 0;
  } else {
    s.linear_filter = 1;
  }
}

const char* launcher_model_scaling_filter_label(const LauncherModel* m) {
  // Sharp is checked first, matching the cycle, so a record with both flags set reads "Sharp
  // fractional".
  if (m && m->settings.sharp_filter) return "Sharp fractional";
  if (m && m->settings.linear_filter) return "Linear";
  return "Nearest";
}

void launcher_model_toggle_affine_filter(LauncherModel* m) {
  if (m && m->affine_filter_offered) m->settings.affine_filter = !m->settings.affine_filter;
}

void launcher_model_toggle_frame_blend(LauncherModel* m) {
  if (m && m->frame_blend_offered) m->settings.frame_blend = !m->settings.frame_blend;
}

void launcher_model_set_run_ahead(LauncherModel* m, int frames) {
  // Frames are clamped to 0..4, the same range launcher_model_restore_defaults repairs to.
  if (m && m->run_ahead_offered) m->settings.run_ahead = lm_clamp(frames, 0, 4);
}

void launcher_model_toggle_widescreen(LauncherModel* m) {
  if (m && m->widescreen_offered) m->settings.widescreen = !m->settings.widescreen;
}

void launcher_model_toggle_adaptive_view(LauncherModel* m) {
  if (m && m->adaptive_view_offered) m->settings.adaptive_view = !m->settings.adaptive_view;
}

void launcher_model_cycle_view_mode(LauncherModel* m) {
  if (!m) return;
  LauncherSettings& s = m->settings;
  const bool adaptive_offered = m->adaptive_view_offered;
  // Adaptive counts as on only when it is offered, so a stale adaptive flag in the settings is
  // ignored for the cycle.
  const bool adaptive_on = adaptive_offered && s.adaptive_view;
  // With a host aspect list the order is list entry 0, 1, ..., last, then Adaptive when offered,
  // then entry 0 again; with two entries and adaptive offered: 0 -> 1 -> Adaptive -> 0.
  if (lm_has_aspect_list(m)) {
    const int n = m->aspect_label_count;
    if (adaptive_on) {
      s.adaptive_view = 0;
      s.display_aspect = 0;
    } else if (lm_clamp(s.display_aspect, 0, n - 1) + 1 < n) {
      s.display_aspect = lm_clamp(s.display_aspect, 0, n - 1) + 1;
    } else if (adaptive_offered) {
      s.adaptive_view = 1;
    } else {
      s.display_aspect = 0;
    }
    return;
  }
  // Without an aspect mask only the widescreen flag and adaptive view form the cycle; when neither
  // is offered nothing changes.
  if (m->aspect_mask == 0) {
    const bool ws_offered = m->widescreen_offered;
    if (adaptive_on) {  // Adaptive -> Native
      s.adaptive_view = 0;
      s.widescreen = 0;
    } else if (ws_offered && s.widescreen) {  // 16:9 fixed -> Adaptive or Native
      if (adaptive_offered)
        s.adaptive_view = 1;
      else
        s.widescreen = 0;
    } else if (ws_offered) {  // Native -> 16:9 fixed
      s.widescreen = 1;
    } else if (adaptive_offered) {  // Native -> Adaptive
      // Widescreen is cleared here because this branch is reached only when widescreen is not
      // offered.
      s.widescreen = 0;
      s.adaptive_view = 1;
    }
    return;
  }
  // With an aspect mask, Adaptive always returns to 4:3.
  if (adaptive_on) {
    s.adaptive_view = 0;
    s.display_aspect = 0;
    return;
  }
  // Unoffered aspects are skipped: with only bit 2 of the mask set, 4:3 steps past 16:9 straight
  // to 21:9; past 21:9 the cycle goes to Adaptive when offered, else back to 4:3.
  int next = lm_clamp(s.display_aspect, 0, 2) + 1;
  while (next <= 2 && !launcher_model_aspect_offered(m, next)) ++next;
  if (next <= 2) {
    s.display_aspect = next;
  } else if (adaptive_offered) {
    s.adaptive_view = 1;
  } else {
    s.display_aspect = 0;
  }
}

// Entry i matches display_aspect i and, for 1 and 2, bit i of aspect_mask.
static const char* const kBuiltinAspectNames[] = {"4:3 (Native)", "16:9 (Widescreen)",
                                                  "21:9 (Ultrawide)"};

const char* launcher_model_view_mode_label(const LauncherModel* m) {
  if (!m) return "Native";
  // Adaptive is named first when offered and on, whatever aspect is stored.
  if (m->adaptive_view_offered && m->settings.adaptive_view) return "Adaptive";
  if (lm_has_aspect_list(m))
    return lm_list_at(m->aspect_labels,
                      lm_clamp(m->settings.display_aspect, 0, m->aspect_label_count - 1));
  // Without a mask the label comes from the widescreen flag, matching the branch of
  // launcher_model_cycle_view_mode above.
  if (m->aspect_mask == 0) return m->settings.widescreen ? "16:9 fixed" : "Native";
  return kBuiltinAspectNames[lm_clamp(m->settings.display_aspect, 0, 2)];
}

void launcher_model_cycle_display_layout(LauncherModel* m) {
  // With no layout names, or a count of zero or less, the layout stays as it is.
  if (!m || !m->display_layout_names || m->display_layout_count <= 0) return;
  m->settings.display_layout = lm_cycle_index(m->settings.display_layout, m->display_layout_count);
}

const char* launcher_model_display_layout_label(const LauncherModel* m) {
  if (!m || !m->display_layout_names || m->display_layout_count <= 0) return "Default";
  return lm_list_at(m->display_layout_names,
                    lm_clamp(m->settings.display_layout, 0, m->display_layout_count - 1));
}

void launcher_model_ws_cells_delta(LauncherModel* m, int delta) {
  if (!m || !m->profile || !m->profile->ws_cells_offered) return;
  // A stored 0 stands for 8 cells, so the first step of +1 gives 9; the result is held to 1..16
  // and never returns to 0.
  int cur = m->settings.ws_cells == 0 ? 8 : m->settings.ws_cells;
  m->settings.ws_cells = lm_clamp(cur + delta, 1, 16);
}

const char* launcher_model_ws_cells_label(const LauncherModel* m) {
  static char buf[32];
  int v = m ? m->settings.ws_cells : 0;
  // Uses the same mapping as the delta operation: 0 reads as 8, anything else is clamped to 1..16.
  snprintf(buf, sizeof buf, "%d cells", lm_clamp(v == 0 ? 8 : v, 1, 16));
  return buf;
}

int launcher_model_aspect_offered(const LauncherModel* m, int type) {
  // 4:3 (type 0) is offered even for a null model; types 1 and 2 read bits 1 and 2 of aspect_mask,
  // so bit 0 is never consulted.
  if (type == 0) return 1;
  if (!m) return 0;
  if (type == 1) return (m->aspect_mask >> 1) & 1;
  if (type == 2) return (m->aspect_mask >> 2) & 1;
  return 0;
}

void launcher_model_cycle_aspect(LauncherModel* m) {
  if (!m) return;
  LauncherSettings& s = m->settings;
  // The aspect is locked while adaptive view is offered and on and fullscreen is not Off.
  if (m->adaptive_view_offered && s.adaptive_view && s.fullscreen != 0) return;
  if (lm_has_aspect_list(m)) {
    s.display_aspect = lm_cycle_index(s.display_aspect, m->aspect_label_count);
    return;
  }
  // With neither a list nor a mask the aspect cannot change here.
  if (m->aspect_mask == 0) return;
  int next = lm_clamp(s.display_aspect, 0, 2) + 1;
  if (next > 2) next = 0;
  // An unoffered next aspect falls to 21:9 when that is offered, else to 4:3; with only 16:9
  // offered the aspect alternates 0 -> 1 -> 0.
  if (!launcher_model_aspect_offered(m, next)) next = launcher_model_aspect_offered(m, 2) ? 2 : 0;
  s.display_aspect = next;
}

const char* launcher_model_aspect_label(const LauncherModel* m) {
  if (m && lm_has_aspect_list(m))
    return lm_list_at(m->aspect_labels,
                      lm_clamp(m->settings.display_aspect, 0, m->aspect_label_count - 1));
  return kBuiltinAspectNames[m ? lm_clamp(m->settings.display_aspect, 0, 2) : 0];
}

// [SECTION] Audio and language

void launcher_model_cycle_freq(LauncherModel* m) {
  if (!m) return;
  // Rates cycle 32000 -> 44100 -> 48000 -> 32040; 32040 and any other rate go to 32000.
  switch (m->settings.audio_freq) {
    case 32000: m->settings.audio_freq = 44100; break;
    case 44100: m->settings.audio_freq = 48000; break;
    case 48000: m->settings.audio_freq = 32040; break;
    default: m->settings.audio_freq = 32000; break;
  }
}

int launcher_model_volume_delta(LauncherModel* m, int delta) {
  if (!m) return 0;
  // The sum is widened to long and clamped to 0..100; the new volume is returned.
  long v = (long)m->settings.volume + delta;
  m->settings.volume = (int)(v < 0 ? 0 : (v > 100 ? 100 : v));
  return m->settings.volume;
}

int launcher_model_toggle_spu_hq(LauncherModel* m) {
  if (!m) return 0;
  // Returns the new state, 0 or 1.
  return m->settings.spu_hq = !m->settings.spu_hq;
}

void launcher_model_cycle_language(LauncherModel* m) {
  if (!m || m->language_count <= 0) return;
  // The stored index is clamped before stepping, so an index past the end steps from the last
  // language and wraps to 0.
  int i = lm_clamp(m->settings.language_index, 0, m->language_count - 1);
  m->settings.language_index = (i + 1) % m->language_count;
}

const char* launcher_model_language_label(const LauncherModel* m) {
  // Without languages the label is empty rather than null.
  if (!m || m->language_count <= 0 || !m->language_names) return "";
  return lm_list_at(m->language_names, lm_clamp(m->settings.language_index, 0, m->language_count - 1));
}

// [SECTION] Renderer

int launcher_model_renderer_offered(const LauncherModel* m) {
  // With identifiers present the option is offered only when at least one exists; otherwise the
  // offered switch alone decides.
  if (!m || !m->renderer_offered) return 0;
  return lm_has_renderer_ids(m) ? m->renderer_count > 0 : 1;
}

int launcher_model_renderer_count(const LauncherModel* m) {
  if (!m) return 0;
  // Identifier mode reports its count (never negative), label mode its label count, and the
  // built-in fallback two renderers.
  if (lm_has_renderer_ids(m)) return m->renderer_count > 0 ? m->renderer_count : 0;
  return lm_has_renderer_labels(m) ? m->renderer_count : 2;
}

const char* launcher_model_renderer_id(const LauncherModel* m) {
  return m ? m->settings.renderer_id : "";
}

const char* launcher_model_renderer_label_at(const LauncherModel* m, int i) {
  if (!m) return "";
  if (lm_has_renderer_ids(m)) {
    // Out-of-range indices read as "" in both list modes; an empty or missing label falls back to
    // the identifier itself.
    if (i < 0 || i >= m->renderer_count) return "";
    const char* label = m->renderer_labels ? lm_list_at(m->renderer_labels, i) : "";
    return *label ? label : lm_list_at(m->renderer_ids, i);
  }
  if (lm_has_renderer_labels(m)) {
    if (i < 0 || i >= m->renderer_count) return "";
    return lm_list_at(m->renderer_labels, i);
  }
  // The profile's labels are read as a pair: index 0 takes the first, every other index the
  // second.
  if (m->profile && m->profile->renderer_labels)
    return lm_list_at(m->profile->renderer_labels, i == 0 ? 0 : 1);
  return i == 0 ? "Software" : "OpenGL";
}

const char* launcher_model_renderer_label(const LauncherModel* m) {
  if (!m) return "";
  int i = m->settings.renderer_index;
  // Only label mode clamps here; identifier mode passes the index through, so a stored index
  // outside the list reads as "".
  if (!lm_has_renderer_ids(m) && lm_has_renderer_labels(m)) i = lm_clamp(i, 0, m->renderer_count - 1);
  return launcher_model_renderer_label_at(m, i);
}

const char* launcher_model_renderer_note(const LauncherModel* m) {
  return m ? m->renderer_note : nullptr;
}

// Selects renderer identifier i (inside the list) and copies it.
static void lm_select_renderer_id(LauncherModel* m, int i) {
  // The index and the identifier text are written together so the two stay in step.
  m->settings.renderer_index = i;
  safe_copy(m->settings.renderer_id, sizeof m->settings.renderer_id, lm_list_at(m->renderer_ids, i));
}

void launcher_model_toggle_renderer(LauncherModel* m) {
  if (!m) return;
  LauncherSettings& s = m->settings;
  if (lm_has_renderer_ids(m)) {
    // With identifiers present but none counted, the toggle does nothing.
    if (m->renderer_count <= 0) return;
    lm_select_renderer_id(m, (lm_clamp(s.renderer_index, 0, m->renderer_count - 1) + 1) %
                                 m->renderer_count);
  } else if (lm_has_renderer_labels(m)) {
    s.renderer_index = (lm_clamp(s.renderer_index, 0, m->renderer_count - 1) + 1) % m->renderer_count;
  } else {
    // The built-in pair toggles 0 <-> 1; any nonzero index goes to 0.
    s.renderer_index = s.renderer_index == 0 ? 1 : 0;
  }
}

void launcher_model_set_renderer(LauncherModel* m, int i) {
  if (!m || !m->renderer_offered) return;
  if (lm_has_renderer_ids(m)) {
    if (m->renderer_count <= 0) return;
    // A negative index selects the first renderer; larger ones are clamped to the last.
    lm_select_renderer_id(m, i < 0 ? 0 : lm_clamp(i, 0, m->renderer_count - 1));
    return;
  }
  int last = lm_has_renderer_labels(m) ? m->renderer_count - 1 : 1;
  m->settings.renderer_index = lm_clamp(i, 0, last);
  // Outside identifier mode the stored identifier is cleared so no stale text remains.
  m->settings.renderer_id[0] = 0;
}

void launcher_model_set_renderer_id(LauncherModel* m, const char* id) {
  if (!m || !m->renderer_offered || !lm_has_renderer_ids(m) || !id || !*id) return;
  // An identifier not in the list leaves the selection unchanged; the first matching entry wins.
  for (int i = 0; i < m->renderer_count; ++i) {
    if (strcmp(lm_list_at(m->renderer_ids, i), id) == 0) {
      lm_select_renderer_id(m, i);
      return;
    }
  }
}

void launcher_model_apply_renderer_settings(LauncherModel* m) {
  if (!m || !m->renderer_offered) return;
  LauncherSettings& s = m->settings;
  if (!lm_has_renderer_ids(m)) {
    if (lm_has_renderer_labels(m)) {
      // In label mode a valid index is kept; otherwise the first label containing "OpenGL" is
      // chosen, or index 0 when none does.
      if (s.renderer_index >= 0 && s.renderer_index < m->renderer_count) return;
      s.renderer_index = 0;
      for (int i = 0; i < m->renderer_count; ++i) {
        if (strstr(lm_list_at(m->renderer_labels, i), "OpenGL")) {
          s.renderer_index = i;
          break;
        }
      }
    } else {
      // The built-in pair is normalised to 0 or 1.
      s.renderer_index = s.renderer_index != 0 ? 1 : 0;
    }
    return;
  }
  // An empty identifier list clears both the index and the identifier.
  if (m->renderer_count <= 0) {
    s.renderer_index = 0;
    s.renderer_id[0] = 0;
    return;
  }
  int chosen = 0;
  // memchr confirms the stored identifier is terminated inside its field before comparing; an
  // empty or unmatched identifier falls back to entry 0.
  if (s.renderer_id[0] && memchr(s.renderer_id, 0, sizeof s.renderer_id)) {
    for (int i = 0; i < m->renderer_count; ++i) {
      if (strcmp(lm_list_at(m->renderer_ids, i), s.renderer_id) == 0) {
        chosen = i;
        break;
      }
    }
  }
  // The identifier is always rewritten from the list, so the index and identifier agree even when
  // the stored text matched.
  lm_select_renderer_id(m, chosen);
}

void launcher_model_set_vsync(LauncherModel* m, int value) {
  // Only 1 (On), 2 (Off) and 3 (Adaptive) are accepted; other values are ignored.
  if (m && m->vsync_offered && value >= 1 && value <= 3) m->settings.vsync = value;
}

void launcher_model_cycle_vsync(LauncherModel* m) {
  if (!m || !m->vsync_offered) return;
  int v = m->settings.vsync;
  // The cycle runs On -> Off -> Adaptive -> On; an out-of-range value goes to 2 (Off).
  m->settings.vsync = (v < 1 || v > 3) ? 2 : (v == 3 ? 1 : v + 1);
}

void launcher_model_toggle_vsync(LauncherModel* m) {
  // The toggle moves between Off and On; from Adaptive (3) it goes to Off.
  if (m && m->vsync_offered) m->settings.vsync = m->settings.vsync == 2 ? 1 : 2;
}

const char* launcher_model_vsync_label(const LauncherModel* m) {
  int v = m ? m->settings.vsync : 1;
  // Every value other than 2 and 3, including out-of-range ones, reads "On".
  return v == 2 ? "Off" : (v == 3 ? "Adaptive" : "On");
}

// [SECTION] Internal resolution and picture quality

void launcher_model_cycle_supersampling(LauncherModel* m) {
  if (!m) return;
  int v = m->settings.supersampling;
  // Supersampling runs 1 -> 2 -> 3 -> 4 -> 1; zero or less goes to 2 and anything above 4 goes to
  // 1.
  m->settings.supersampling = v <= 0 ? 2 : (v >= 4 ? 1 : v + 1);
}

const char* launcher_model_supersampling_label(const LauncherModel* m) {
  static char buf[16];
  int v = m ? m->settings.supersampling : 1;
  if (v <= 1) return "1x";
  // Values above 4 are shown as 4x; the text lives in a static buffer overwritten by the next
  // call.
  snprintf(buf, sizeof buf, "%dx", v > 4 ? 4 : v);
  return buf;
}

static bool lm_resolution_lists(const LauncherModel* m) {
  // All four host values must be present, plus a positive count, before any resolution operation
  // acts.
  return m && m->internal_resolution_offered && m->internal_resolution_labels &&
         m->internal_resolution_values && m->internal_resolution_count > 0;
}

int launcher_model_internal_resolution_offered(const LauncherModel* m) {
  return lm_resolution_lists(m) ? 1 : 0;
}

int launcher_model_internal_resolution_count(const LauncherModel* m) {
  return lm_resolution_lists(m) ? m->internal_resolution_count : 0;
}

const char* launcher_model_internal_resolution_label_at(const LauncherModel* m, int i) {
  if (!lm_resolution_lists(m) || i < 0 || i >= m->internal_resolution_count) return "";
  return lm_list_at(m->internal_resolution_labels, i);
}

int launcher_model_internal_resolution_index(const LauncherModel* m) {
  if (!lm_resolution_lists(m)) return -1;
  // The current resolution is found by value, not by stored index; -1 means the stored value is
  // not in the list.
  for (int i = 0; i < m->internal_resolution_count; ++i)
    if (m->internal_resolution_values[i] == m->settings.internal_resolution) return i;
  return -1;
}

const char* launcher_model_internal_resolution_label(const LauncherModel* m) {
  // A value missing from the list gives index -1, which reads as "".
  return launcher_model_internal_resolution_label_at(m, launcher_model_internal_resolution_index(m));
}

void launcher_model_set_internal_resolution(LauncherModel* m, int i) {
  if (!lm_resolution_lists(m) || i < 0 || i >= m->internal_resolution_count) return;
  // The list's value is stored, not the index, so the selection survives a reordered list.
  m->settings.internal_resolution = m->internal_resolution_values[i];
}

const char* launcher_model_internal_resolution_note(const LauncherModel* m) {
  return lm_resolution_lists(m) ? m->internal_resolution_note : nullptr;
}

void launcher_model_apply_internal_resolution_settings(LauncherModel* m) {
  // An unlisted stored value is replaced by the first listed value.
  if (lm_resolution_lists(m) && launcher_model_internal_resolution_index(m) < 0)
    m->settings.internal_resolution = m->internal_resolution_values[0];
}

void launcher_model_cycle_aa(LauncherModel* m) {
  if (!m) return;
  // Antialiasing cycles 0 -> 2 -> 4 -> 8 -> 0; any other value goes to 0, and the label calls such
  // values "On".
  switch (m->settings.antialiasing) {
    case 0: m->settings.antialiasing = 2; break;
    case 2: m->settings.antialiasing = 4; break;
    case 4: m->settings.antialiasing = 8; break;
    default: m->settings.antialiasing = 0; break;
  }
}

const char* launcher_model_aa_label(const LauncherModel* m) {
  switch (m ? m->settings.antialiasing : 0) {
    case 0: return "Off";
    case 2: return "2x";
    case 4: return "4x";
    case 8: return "8x";
    default: return "On";
  }
}

int launcher_model_toggle_texture_filter(LauncherModel* m) {
  if (!m) return 0;
  return m->settings.texture_filter = !m->settings.texture_filter;
}

const char* launcher_model_texture_filter_label(const LauncherModel* m) {
  return m && m->settings.texture_filter ? "Bilinear" : "Nearest";
}

void launcher_model_cycle_fmv_filter(LauncherModel* m) {
  if (!m || !m->fmv_filter_offered) return;
  int v = m->settings.fmv_filter;
  // The FMV filter cycles 1 -> 2 -> 3 -> 4 -> 1; any other value goes to 1, and the label reads
  // "Bicubic" for 4 and every unknown value, 0 included.
  m->settings.fmv_filter = (v < 1 || v >= 4) ? 1 : v + 1;
}

const char* launcher_model_fmv_filter_label(const LauncherModel* m) {
  switch (m ? m->settings.fmv_filter : 0) {
    case 1: return "Nearest";
    case 2: return "Bilinear";
    case 3: return "Sharp";
    default: return "Bicubic";
  }
}

void launcher_model_set_shader_path(LauncherModel* m, const char* path) {
  if (!m || !m->shader_offered) return;
  safe_copy(m->settings.shader_path, sizeof m->settings.shader_path, path);
  // An empty path only clears the shader; the output and renderer choices stay as they were.
  if (!m->settings.shader_path[0]) return;
  // A shader selects output method 2 and the second renderer.
  m->settings.output_method = 2;
  m->settings.renderer_index = 1;
  // With fewer than two identifiers, or none, the renderer identifier is cleared instead.
  const char* second = (m->renderer_ids && m->renderer_count >= 2) ? lm_list_at(m->renderer_ids, 1) : "";
  safe_copy(m->settings.renderer_id, sizeof m->settings.renderer_id, second);
}

void launcher_model_clear_shader_path(LauncherModel* m) {
  // Clearing the shader does not undo the output method or renderer chosen when it was set.
  if (m && m->shader_offered) m->settings.shader_path[0] = 0;
}

int launcher_model_toggle_geometry_correction(LauncherModel* m) {
  if (!m) return 0;
  return m->settings.geometry_correction = !m->settings.geometry_correction;
}

int launcher_model_toggle_perspective_texturing(LauncherModel* m) {
  if (!m) return 0;
  return m->settings.perspective_texturing = !m->settings.perspective_texturing;
}

int launcher_model_geometry_correction_inert(const LauncherModel* m) {
  if (!m || !m->settings.geometry_correction) return 0;
  // Reports 1 when correction is on but the resolution list's value is 1, or, without that list,
  // when supersampling is below 2.
  if (lm_resolution_lists(m)) return m->settings.internal_resolution == 1;
  return m->settings.supersampling < 2;
}

static const char* const kScreenKindNames[] = {"Raw", "CRT", "Composite", "Trinitron"};

static int lm_screen_kind_count(const LauncherModel* m) {
  // A profile list of screen kinds replaces the four built-in names when it has entries.
  if (m->profile && m->profile->screen_kinds && m->profile->screen_kind_count > 0)
    return m->profile->screen_kind_count;
  return 4;
}

void launcher_model_cycle_screen_kind(LauncherModel* m) {
  if (!m) return;
  m->settings.screen_kind = lm_cycle_index(m->settings.screen_kind, lm_screen_kind_count(m));
}

const char* launcher_model_screen_kind_label(const LauncherModel* m) {
  if (!m) return kScreenKindNames[0];
  // The index is clamped to the active list, so a kind past the end reads as the last name.
  int i = lm_clamp(m->settings.screen_kind, 0, lm_screen_kind_count(m) - 1);
  if (m->profile && m->profile->screen_kinds && m->profile->screen_kind_count > 0)
    return lm_list_at(m->profile->screen_kinds, i);
  return kScreenKindNames[i];
}

void launcher_model_toggle_scanlines(LauncherModel* m) {
  if (!m || !m->scanlines_offered) return;
  m->settings.scanlines = !m->settings.scanlines;
  // Turning scanlines on with strength 0 starts them at 50 percent.
  if (m->settings.scanlines && m->settings.scanline_strength == 0) m->settings.scanline_strength = 50;
}

void launcher_model_set_scanline_strength_pct(LauncherModel* m, int pct) {
  // Strength is held to 1..100 percent.
  if (m && m->scanlines_offered) m->settings.scanline_strength = lm_clamp(pct, 1, 100);
}

int launcher_model_scanline_strength_pct(const LauncherModel* m) {
  int v = m ? m->settings.scanline_strength : 0;
  // A strength outside 1..100, 0 included, reads as 50.
  return (v >= 1 && v <= 100) ? v : 50;
}

int launcher_model_toggle_frame_interp(LauncherModel* m) {
  if (!m) return 0;
  return m->settings.frame_interp = !m->settings.frame_interp;
}

// 0 stands for the display's own refresh rate; the last entry wraps back to it.
static const int kInterpFpsTable[] = {0, 90, 120, 144, 165, 240};

void launcher_model_cycle_interp_fps(LauncherModel* m) {
  if (!m) return;
  // An unknown rate goes to 90, and 240 wraps to 0.
  m->settings.interp_fps = lm_next_in_cycle(
      kInterpFpsTable, (int)(sizeof kInterpFpsTable / sizeof kInterpFpsTable[0]),
      m->settings.interp_fps, 90);
}

const char* launcher_model_interp_fps_label(const LauncherModel* m) {
  static char buf[16];
  int v = m ? m->settings.interp_fps : 0;
  if (v == 0) return "Display refresh";
  snprintf(buf, sizeof buf, "%d fps", v);
  return buf;
}

int launcher_model_toggle_skip_fmv(LauncherModel* m) {
  if (!m) return 0;
  return m->settings.skip_fmv = !m->settings.skip_fmv;
}

int launcher_model_toggle_turbo_loads(LauncherModel* m) {
  if (!m) return 0;
  return m->settings.turbo_loads = !m->settings.turbo_loads;
}

// [SECTION] Rewind and deadzone

void launcher_model_toggle_rewind_enabled(LauncherModel* m) {
  if (m && m->rewind_offered) m->settings.rewind_enabled = !m->settings.rewind_enabled;
}

void launcher_model_cycle_rewind_depth(LauncherModel* m) {
  if (!m || !m->rewind_offered) return;
  int d = m->settings.rewind_depth;
  // Depth cycles 50 -> 100 -> 150 -> 200 -> 50; an unknown depth, which the label shows as 50,
  // steps to 100.
  m->settings.rewind_depth = d == 50 ? 100 : d == 100 ? 150 : d == 150 ? 200 : d == 200 ? 50 : 100;
}

const char* launcher_model_rewind_depth_label(const LauncherModel* m) {
  static char buf[16];
  int d = m ? m->settings.rewind_depth : 50;
  if (d != 50 && d != 100 && d != 150 && d != 200) d = 50;
  snprintf(buf, sizeof buf, "%d", d);
  return buf;
}

// The same interval set as lm_repair_rewind uses; the label below checks against it too.
static const int opts[] = {1, 4, 8, 12, 15, 30};

void launcher_model_cycle_rewind_interval(LauncherModel* m) {
  if (!m || !m->rewind_offered) return;
  // Intervals cycle through the table and 30 wraps to 1; an unknown interval goes to 30.
  m->settings.rewind_interval =
      lm_next_in_cycle(opts, (int)(sizeof opts / sizeof opts[0]), m->settings.rewind_interval, 30);
}

const char* launcher_model_rewind_interval_label(const LauncherModel* m) {
  static char buf[16];
  int v = m ? m->settings.rewind_interval : 15;
  bool known = false;
  for (int o : opts) known = known || o == v;
  // An interval outside the table is shown as 15, the value lm_repair_rewind would store.
  snprintf(buf, sizeof buf, "%d", known ? v : 15);
  return buf;
}

void launcher_model_cycle_deadzone_pct(LauncherModel* m) {
  if (!m) return;
  // Rounds down to a multiple of 5, then adds 5: 23 becomes 25, and 50 reaches 55, which wraps to
  // 0.
  int d = lm_clamp(m->settings.deadzone[0], 0, 50) / 5 * 5 + 5;
  if (d >= 55) d = 0;
  // Both deadzone entries take the same value, so the second follows the first.
  m->settings.deadzone[0] = m->settings.deadzone[1] = d;
}

const char* launcher_model_deadzone_pct_label(const LauncherModel* m) {
  static char buf[16];
  // Shows only the first deadzone entry, clamped to 0..50.
  snprintf(buf, sizeof buf, "%d%%", m ? lm_clamp(m->settings.deadzone[0], 0, 50) : 0);
  return buf;
}
