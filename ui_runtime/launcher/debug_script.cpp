// Scripted launcher runs for automated tests and screenshots. LNG_SCRIPT holds
// commands separated by ';'; the main loop runs one per frame after drawing,
// just before presenting, so a shot sees the frame the user would see.
//
// [SECTION] Script state
// [SECTION] Parsing
// [SECTION] Commands
// [SECTION] Step
// [SECTION] Screenshot
#include "launcher/debug_script.h"

#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <string>
#include <vector>

#include <GL/gl.h>
#include <SDL.h>
#include <stb/stb_image_write.h>

#include "launcher/entry.h"
#include "launcher_platform.h"
#include "model/launcher_model.h"

namespace {

// [SECTION] Script state

constexpr size_t kMaxCommands = 64;

// The commands of LNG_SCRIPT, split afresh at the start of every launcher run.
std::vector<std::string> g_cmds;
// Progress lasts for the whole process: a later launcher run goes on after
// the last command that ran.
size_t g_cmd_index = 0;
int g_wait_frames = 0;
bool g_active = false;
// Text of the latest "text:" command.
char s_text[256];

// [SECTION] Parsing

// A whole decimal int (leading blanks and a sign allowed, nothing after).
bool parse_int(const char* text, int* out) {
  errno = 0;
  char* end = nullptr;
  long v = strtol(text, &end, 10);
  if (end == text || *end || errno == ERANGE || v < -2147483647L || v > 2147483647L) return false;
  *out = (int)v;
  return true;
}

// Two numbers joined by sep, each parsed with parse (fractions allowed when
// the caller asks for doubles).
bool split_pair(const char* text, char sep, std::string* a, std::string* b) {
  const char* mid = strchr(text, sep);
  if (!mid) return false;
  a->assign(text, (size_t)(mid - text));
  b->assign(mid + 1);
  return !a->empty() && !b->empty();
}

bool parse_double(const std::string& text, double* out) {
  errno = 0;
  char* end = nullptr;
  double v = strtod(text.c_str(), &end);
  if (end == text.c_str() || *end || errno == ERANGE) return false;
  *out = v;
  return true;
}

// Text after a command word ("view:"), or null when cmd does not start with it.
const char* arg_of(const std::string& cmd, const char* word) {
  size_t n = strlen(word);
  return cmd.compare(0, n, word) == 0 ? cmd.c_str() + n : nullptr;
}

// [SECTION] Commands

// The views a script may open. The Mods view is not among them: a script
// reaches it as a player does, through the header's button.
int view_index(const char* name) {
  static const struct {
    const char* name;
    int view;
  } kViews[] = {{"dashboard", 0}, {"settings", 1}, {"controller", 2}, {"netplay", 3},
                {"assist_tools", 5}, {"credits", 6}, {"lobby", 7},    {"netplay_mode", 8}};
  for (const auto& v : kViews)
    if (strcmp(name, v.name) == 0) return v.view;
  return -1;
}

Uint32 window_id(LauncherPlatform* p) { return p && p->window ? SDL_GetWindowID(p->window) : 0; }

void cmd_view(LauncherModel* m, const char* name) {
  int v = view_index(name);
  if (v < 0) return;
  launcher_model_set_view(m, v);
  if (v == 3) m->netplay_online = 0;
}

void cmd_size(LauncherPlatform* p, const char* arg) {
  std::string a, b;
  int w = 0, h = 0;
  if (!split_pair(arg, 'x', &a, &b) || !parse_int(a.c_str(), &w) || !parse_int(b.c_str(), &h)) return;
  if (w <= 0 || h <= 0 || !p || !p->window) return;
  SDL_SetWindowSize(p->window, w, h);
  launcher_platform_refresh_metrics(p);
}

void cmd_click(LauncherPlatform* p, const char* arg) {
  std::string a, b;
  double x = 0, y = 0;
  if (!split_pair(arg, ',', &a, &b) || !parse_double(a, &x) || !parse_double(b, &y)) return;
  if (!p || !p->window) return;
  int ix = (int)x, iy = (int)y;
  Uint32 id = window_id(p);
  SDL_WarpMouseInWindow(p->window, ix, iy);

  SDL_Event ev;
  memset(&ev, 0, sizeof ev);
  ev.type = SDL_MOUSEMOTION;
  ev.motion.windowID = id;
  ev.motion.x = ix;
  ev.motion.y = iy;
  SDL_PushEvent(&ev);

  memset(&ev, 0, sizeof ev);
  ev.type = SDL_MOUSEBUTTONDOWN;
  ev.button.windowID = id;
  ev.button.button = SDL_BUTTON_LEFT;
  ev.button.state = SDL_PRESSED;
  ev.button.clicks = 1;
  ev.button.x = ix;
  ev.button.y = iy;
  SDL_PushEvent(&ev);

  ev.type = SDL_MOUSEBUTTONUP;
  ev.button.state = SDL_RELEASED;
  SDL_PushEvent(&ev);
}

void cmd_key(LauncherPlatform* p, const char* name) {
  SDL_Keycode key = strcmp(name, "escape") == 0 ? SDLK_ESCAPE : SDL_GetKeyFromName(name);
  if (key == SDLK_UNKNOWN) {
    fprintf(stderr, "[dbg] unknown key: %s\n", name);
    return;
  }
  SDL_Event ev;
  memset(&ev, 0, sizeof ev);
  ev.type = SDL_KEYDOWN;
  ev.key.windowID = window_id(p);
  ev.key.state = SDL_PRESSED;
  ev.key.keysym.sym = key;
  ev.key.keysym.scancode = SDL_GetScancodeFromKey(key);
  SDL_PushEvent(&ev);
  ev.type = SDL_KEYUP;
  ev.key.state = SDL_RELEASED;
  SDL_PushEvent(&ev);
}

void cmd_text(LauncherPlatform* p, const char* text) {
  launcher_copy_utf8(s_text, sizeof s_text, text);
  SDL_Event ev;
  memset(&ev, 0, sizeof ev);
  ev.type = SDL_TEXTINPUT;
  ev.text.windowID = window_id(p);
  // The event holds 31 bytes of text; a cut never splits a character.
  launcher_copy_utf8(ev.text.text, sizeof ev.text.text, s_text);
  SDL_PushEvent(&ev);
}

void run_command(LauncherPlatform* p, LauncherModel* m, const std::string& cmd) {
  const char* arg;
  int n = 0;
  if ((arg = arg_of(cmd, "view:"))) {
    cmd_view(m, arg);
  } else if ((arg = arg_of(cmd, "player:"))) {
    if (parse_int(arg, &n)) m->selected_player = lm_clamp(n, 0, 7);
  } else if ((arg = arg_of(cmd, "capbtn:"))) {
    if (parse_int(arg, &n)) launcher_model_begin_capture(m, n);
  } else if ((arg = arg_of(cmd, "caphk:"))) {
    if (parse_int(arg, &n)) launcher_model_begin_hk_capture(m, n);
  } else if ((arg = arg_of(cmd, "size:"))) {
    cmd_size(p, arg);
  } else if ((arg = arg_of(cmd, "click:"))) {
    cmd_click(p, arg);
  } else if ((arg = arg_of(cmd, "key:"))) {
    cmd_key(p, arg);
  } else if ((arg = arg_of(cmd, "text:"))) {
    cmd_text(p, arg);
  } else if ((arg = arg_of(cmd, "wait:"))) {
    if (parse_int(arg, &n)) g_wait_frames = n > 0 ? n : 0;
  } else if ((arg = arg_of(cmd, "shot:"))) {
    launcher_capture_png(arg, p ? p->drawable_w : 0, p ? p->drawable_h : 0);
  } else if (cmd == "quit") {
    m->launch_action = 2;
  } else {
    fprintf(stderr, "[dbg] unknown command: %s\n", cmd.c_str());
  }
}

}  // namespace

void launcher_debug_init(void) {
  g_cmds.clear();
  const char* env = getenv("LNG_SCRIPT");
  if (!env || !*env) return;
  // Kept whole: a long script must not lose the end of its last path.
  std::string script = env;
  size_t start = 0;
  while (start <= script.size() && g_cmds.size() < kMaxCommands) {
    size_t end = script.find(';', start);
    if (end == std::string::npos) end = script.size();
    size_t first = start;
    while (first < end && script[first] == ' ') ++first;
    if (first < end) g_cmds.emplace_back(script, first, end - first);
    start = end + 1;
  }
  if (g_cmds.empty()) return;
  g_active = true;
  fprintf(stderr, "[dbg] script: %d commands\n", (int)g_cmds.size());
}

// [SECTION] Step

void launcher_debug_step(struct LauncherPlatform* platform, struct LauncherModel* model) {
  if (!g_active || !model || model->launch_action != 0) return;
  if (g_wait_frames > 0) {
    --g_wait_frames;
    return;
  }
  if (g_cmd_index < g_cmds.size()) {
    run_command(platform, model, g_cmds[g_cmd_index++]);
    return;
  }
  // A finished script always closes the launcher.
  model->launch_action = 2;
}

int launcher_debug_active(void) { return g_active ? 1 : 0; }

// [SECTION] Screenshot

int launcher_capture_png(const char* path, int width, int height) {
  if (width <= 0 || height <= 0 || !path) return 0;
  size_t w = (size_t)width, h = (size_t)height;
  std::vector<unsigned char> rgba, rgb;
  try {
    rgba.resize(w * h * 4);
    rgb.resize(w * h * 3);
  } catch (...) {
    fprintf(stderr, "[dbg] shot FAILED -> %s\n", path);
    return 0;
  }
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  // GL's first row is the bottom of the window; the PNG's is the top.
  for (size_t y = 0; y < h; ++y) {
    const unsigned char* src = rgba.data() + (h - 1 - y) * w * 4;
    unsigned char* dst = rgb.data() + y * w * 3;
    for (size_t x = 0; x < w; ++x) {
      dst[x * 3 + 0] = src[x * 4 + 0];
      dst[x * 3 + 1] = src[x * 4 + 1];
      dst[x * 3 + 2] = src[x * 4 + 2];
    }
  }
  if (!stbi_write_png(path, width, height, 3, rgb.data(), width * 3)) {
    fprintf(stderr, "[dbg] shot FAILED -> %s\n", path);
    return 0;
  }
  fprintf(stderr, "[dbg] shot -> %s (%dx%d)\n", path, width, height);
  return 1;
}
