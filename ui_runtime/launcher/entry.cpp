// The launcher entry: what a built game calls before play and again from
// inside the running game. One call owns the model, the window and the theme,
// runs the frame loop, persists what changed and tells the game what to do
// next. The same call settles a match negotiated outside the game, without a
// window, when RECOMP_NETPLAY_LAUNCH names a launch record.
//
// [SECTION] Text helpers
// [SECTION] Relaunch target and SDL switch
// [SECTION] Window-size file
// [SECTION] Hand-off status file
// [SECTION] Net-play hand-off
// [SECTION] Result of a launcher run
// [SECTION] Launcher run
#include "launcher/entry.h"

#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "launcher/launcher_internal.h"
#include "launcher_pickers.h"
#include "launcher_platform.h"
#include "model/launcher_ini.h"
#include "model/launcher_model.h"
#include "overlay/launcher_theme.h"
#include "recompui_services.h"

namespace {

// [SECTION] Text helpers

constexpr size_t kMessageSize = 512;        // hand-off failure messages
constexpr long kRecordMaxBytes = 4194304;   // largest launch record

// Length of the valid UTF-8 sequence starting at s (at most avail bytes), or
// 0 when the bytes there are not one.
size_t utf8_sequence(const unsigned char* s, size_t avail) {
  unsigned char c = s[0];
  if (c < 0x80) return 1;
  size_t n;
  unsigned lo = 0x80, hi = 0xBF;
  if (c >= 0xC2 && c <= 0xDF) {
    n = 2;
  } else if (c >= 0xE0 && c <= 0xEF) {
    n = 3;
    if (c == 0xE0) lo = 0xA0;        // no overlong forms
    if (c == 0xED) hi = 0x9F;        // no surrogates
  } else if (c >= 0xF0 && c <= 0xF4) {
    n = 4;
    if (c == 0xF0) lo = 0x90;
    if (c == 0xF4) hi = 0x8F;        // nothing above U+10FFFF
  } else {
    return 0;
  }
  if (avail < n) return 0;
  if (s[1] < lo || s[1] > hi) return 0;
  for (size_t i = 2; i < n; ++i)
    if (s[i] < 0x80 || s[i] > 0xBF) return 0;
  return n;
}

// The text as one log line: control characters (line breaks included)
// become spaces, so a path or a game's message cannot forge further lines.
std::string one_line(const char* text) {
  std::string s = text ? text : "";
  for (char& c : s)
    if ((unsigned char)c < 0x20 || c == 0x7F) c = ' ';
  return s;
}

// printf into a std::string (the message is cut later, where it is stored).
std::string format(const char* fmt, const char* a, const char* b = nullptr) {
  int n = snprintf(nullptr, 0, fmt, a, b);
  if (n < 0) return std::string();
  std::vector<char> buf((size_t)n + 1);
  snprintf(buf.data(), buf.size(), fmt, a, b);
  return std::string(buf.data(), (size_t)n);
}

// Writes data to path through a temporary in the same folder and a rename,
// silently (the status file is a courtesy to the tool that started the game).
bool write_quietly_atomic(const std::string& path, const std::string& data) {
  std::string tmp = path + ".XXXXXX";
  std::vector<char> name(tmp.begin(), tmp.end());
  name.push_back(0);
  int fd = mkstemp(name.data());
  if (fd < 0) return false;
  bool ok = true;
  size_t done = 0;
  while (ok && done < data.size()) {
    ssize_t w = write(fd, data.data() + done, data.size() - done);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) ok = false;
    else done += (size_t)w;
  }
  fchmod(fd, 0644);
  if (close(fd) != 0) ok = false;
  if (ok && rename(name.data(), path.c_str()) != 0) ok = false;
  if (!ok) unlink(name.data());
  return ok;
}

// [SECTION] Relaunch target and SDL switch

// Executable the last launcher run asked the game to start; empty for none.
std::string g_last_relaunch_exe;

}  // namespace

extern "C" RUI_API int recomp_launcher_relaunch_exe(char* buf, size_t size) {
  if (!buf || size == 0) return 0;
  buf[0] = 0;
  if (g_last_relaunch_exe.empty()) return 0;
  if (g_last_relaunch_exe.size() >= size) {
    // A cut path would start the wrong program: give none.
    fprintf(stderr, "[launcher] the relaunch path (%zu bytes) does not fit a %zu-byte buffer\n",
            g_last_relaunch_exe.size(), size);
    return 0;
  }
  memcpy(buf, g_last_relaunch_exe.c_str(), g_last_relaunch_exe.size() + 1);
  return 1;
}

extern "C" RUI_API void recomp_launcher_set_preserve_sdl(int preserve) {
  launcher_platform_set_quit_sdl(preserve ? 0 : 1);
}

// [SECTION] Window-size file

int launcher_window_dimension(const char* text) {
  if (!text) return 0;
  errno = 0;
  char* end = nullptr;
  long v = strtol(text, &end, 10);
  if (errno == ERANGE || end == text) return 0;
  if (v < 200 || v > 16384) return 0;
  for (const char* p = end; *p; ++p)
    if (*p != ' ' && *p != '\t' && *p != '\r' && *p != '\n') return 0;
  return (int)v;
}

std::string launcher_window_size_path(const char* settings_path) {
  if (!settings_path || !*settings_path) return std::string();
  const char* slash = strrchr(settings_path, '/');
  const char* back = strrchr(settings_path, '\\');
  const char* sep = slash > back ? slash : back;  // the later one; null when neither
  std::string path;
  if (sep) path.assign(settings_path, (size_t)(sep - settings_path) + 1);
  path += "launcher-window.ini";
  return path;
}

void launcher_window_size_read(const std::string& path, int* width, int* height) {
  int w = 0, h = 0;
  if (!path.empty()) {
    FILE* f = fopen(path.c_str(), "rb");
    if (f) {
      std::string line;
      int c;
      auto take = [&]() {
        static const char kW[] = "logical_width=";
        static const char kH[] = "logical_height=";
        if (line.compare(0, sizeof kW - 1, kW) == 0)
          w = launcher_window_dimension(line.c_str() + sizeof kW - 1);
        else if (line.compare(0, sizeof kH - 1, kH) == 0)
          h = launcher_window_dimension(line.c_str() + sizeof kH - 1);
        line.clear();
      };
      while ((c = fgetc(f)) != EOF) {
        if (c == '\n') take();
        else line.push_back((char)c);
      }
      if (!line.empty()) take();
      fclose(f);
    }
  }
  if (!w || !h) {
    w = kLauncherDefaultWidth;
    h = kLauncherDefaultHeight;
  }
  if (width) *width = w;
  if (height) *height = h;
}

int launcher_window_size_write(const std::string& path, int width, int height) {
  if (path.empty()) return 0;
  if (width < 200 || width > 16384 || height < 200 || height > 16384) return 0;
  char text[128];
  int n = snprintf(text, sizeof text,
                   "# Launcher dimensions in logical UI units.\nlogical_width=%d\nlogical_height=%d\n",
                   width, height);
  return launcher_write_file_atomic(path.c_str(), text, (size_t)n);
}

// [SECTION] Hand-off status file

std::string launcher_status_json(bool ok, const char* why) {
  if (ok) return "{\"ok\":true}\n";
  std::string s = "{\"ok\":false,\"why\":\"";
  const unsigned char* p = (const unsigned char*)(why ? why : "");
  size_t left = strlen((const char*)p);
  while (left > 0) {
    unsigned char c = *p;
    if (c == '"' || c == '\\') {
      s.push_back('\\');
      s.push_back((char)c);
    } else if (c < 0x20) {
      s.push_back(' ');
    } else if (c < 0x80) {
      s.push_back((char)c);
    } else {
      size_t n = utf8_sequence(p, left);
      if (n == 0) {
        s += "\\ufffd";
        n = 1;
      } else {
        s.append((const char*)p, n);
      }
      p += n;
      left -= n;
      continue;
    }
    ++p;
    --left;
  }
  s += "\"}\n";
  return s;
}

namespace {

// [SECTION] Net-play hand-off

struct Handoff {
  const std::string& record_path;
  LauncherSettings* settings;
  const LauncherHostConfig* host;
  const char* rom_path;
  char* out;
  size_t out_size;
};

// Fills the game's ROM buffer with text, or with the empty text when it
// would not fit whole (a cut path names some other file).
void fill_rom_out(char* out, size_t size, const char* text) {
  if (!out || size == 0) return;
  if (!launcher_copy_utf8(out, size, text)) {
    out[0] = 0;
    fprintf(stderr, "[launcher] the ROM path (%zu bytes) does not fit the game's %zu-byte buffer\n",
            strlen(text), size);
  }
}

void write_status(const std::string& record_path, bool ok, const char* why) {
  write_quietly_atomic(record_path + ".status", launcher_status_json(ok, why));
}

// Runs the hand-off; fills msg with the failure message and returns 0 on
// failure, 1 on success.
int handoff_steps(const Handoff& h, char* msg, NetplayLaunchRecord* rec) {
  const RecompLauncherCNetplayCallbacks* np = h.host ? h.host->netplay : nullptr;
  if (!np || !np->accept_launch_record || !np->get_match) {
    launcher_copy_utf8(msg, kMessageSize,
                       "this build of the game cannot start a match it did not negotiate itself; "
                       "update the game");
    return 0;
  }
  // The settled match is kept in the settings record; without one the match
  // would be accepted and then lost.
  if (!h.settings) {
    launcher_copy_utf8(msg, kMessageSize, "the game passed no settings record to keep the match in");
    return 0;
  }
  const char* path = h.record_path.c_str();
  FILE* f = fopen(path, "rb");
  if (!f) {
    launcher_copy_utf8(msg, kMessageSize, format("cannot read the launch record %s", path).c_str());
    return 0;
  }
  long size = -1;
  if (fseek(f, 0, SEEK_END) == 0) size = ftell(f);
  if (size <= 0 || size > kRecordMaxBytes) {
    fclose(f);
    launcher_copy_utf8(msg, kMessageSize,
                       format("the launch record %s is empty or too large", path).c_str());
    return 0;
  }
  std::unique_ptr<char, void (*)(void*)> text((char*)malloc((size_t)size + 1), free);
  bool read_ok = text && fseek(f, 0, SEEK_SET) == 0 &&
                 fread(text.get(), 1, (size_t)size, f) == (size_t)size;
  fclose(f);
  if (!read_ok) {
    launcher_copy_utf8(msg, kMessageSize, format("cannot read the launch record %s", path).c_str());
    return 0;
  }
  text.get()[size] = 0;

  char err[kMessageSize];
  memset(err, 0, sizeof err);
  int refused = np->accept_launch_record(np->user_data, text.get(), err, sizeof err);
  err[sizeof err - 1] = 0;  // the game may fill the buffer to the brim
  if (refused != 0) {
    launcher_copy_utf8(msg, kMessageSize, err[0] ? err : "the game refused the launch record");
    return 0;
  }

  memset(rec, 0, sizeof *rec);
  if (np->get_match(np->user_data, rec) == 0 || rec->ready == 0) {
    const char* why = np->last_error ? np->last_error(np->user_data) : nullptr;
    bool has = why && *why;
    launcher_copy_utf8(msg, kMessageSize,
                       format("the game could not settle the match%s%s", has ? ": " : "",
                              has ? why : "").c_str());
    return 0;
  }

  const RecompLauncherCModProvider* mods = h.host->mods;
  if (mods && mods->apply_match_mods) {
    if (mods->apply_match_mods(mods->user, h.rom_path ? h.rom_path : "") == 0) {
      launcher_copy_utf8(msg, kMessageSize, "the game's mods could not be cleared for the match");
      return 0;
    }
  }
  if (np->match_started) np->match_started(np->user_data);

  static_assert(sizeof(NetplayLaunchRecord) ==
                    sizeof h.settings->netplay_match + sizeof h.settings->netplay_match_extra,
                "the match area holds one match record");
  memcpy(h.settings->netplay_match, rec, sizeof h.settings->netplay_match);
  memcpy(&h.settings->netplay_match_extra, (const unsigned char*)rec + sizeof h.settings->netplay_match,
         sizeof h.settings->netplay_match_extra);
  fill_rom_out(h.out, h.out_size, h.rom_path ? h.rom_path : "");
  return 1;
}

int run_handoff(const Handoff& h) {
  char msg[kMessageSize];
  msg[0] = 0;
  NetplayLaunchRecord rec;
  memset(&rec, 0, sizeof rec);
  if (handoff_steps(h, msg, &rec)) {
    fprintf(stderr, "netplay handoff: %s -> session %u, slot %d\n", one_line(h.record_path.c_str()).c_str(),
            rec.session, rec.seat);
    write_status(h.record_path, true, nullptr);
    return 0;
  }
  fprintf(stderr, "netplay handoff: %s\n", one_line(msg).c_str());
  write_status(h.record_path, false, msg);
  return 1;
}

}  // namespace

// [SECTION] Result of a launcher run

int launcher_entry_finish(const LauncherModel* model, LauncherSettings* settings, int action,
                          const char* rom_path, char* out_rom_path, size_t out_size) {
  g_last_relaunch_exe.clear();  // only this run's answer counts
  if (action == 1 || action == 3) {
    const char* rom = model ? launcher_model_effective_rom_path(model) : "";
    if (!rom || !*rom) rom = rom_path ? rom_path : "";
    fill_rom_out(out_rom_path, out_size, rom);
    if (action == 1) return 0;
    if (model && model->relaunch_exe[0]) {
      size_t n = strnlen(model->relaunch_exe, sizeof model->relaunch_exe);
      g_last_relaunch_exe.assign(model->relaunch_exe, n);
    }
    return 3;
  }
  // No stale match may survive a quit.
  if (settings) {
    memset(settings->netplay_match, 0, sizeof settings->netplay_match);
    settings->netplay_match_extra = 0;
  }
  return 1;
}

// [SECTION] Launcher run

extern "C" RUI_API int recomp_launcher_run_window(const char* title, LauncherSettings* settings,
                                                  const LauncherHostConfig* host, void* reserved,
                                                  const char* rom_path, char* out_rom_path,
                                                  size_t out_size) {
  (void)reserved;
  g_last_relaunch_exe.clear();
  if (launcher_file_picker_selftest()) return 2;

  const char* launch = getenv("RECOMP_NETPLAY_LAUNCH");
  if (launch && *launch) {
    std::string record_path = launch;
    // Cleared first, so a launcher reopened in this process never repeats it.
    setenv("RECOMP_NETPLAY_LAUNCH", "", 1);
    Handoff h{record_path, settings, host, rom_path, out_rom_path, out_size};
    return run_handoff(h);
  }

  launcher_boot_timing_mark("rui:run_window:enter");
  std::string size_path = launcher_window_size_path(host ? host->settings_path : nullptr);
  int width = kLauncherDefaultWidth, height = kLauncherDefaultHeight;
  if (!size_path.empty()) launcher_window_size_read(size_path, &width, &height);

  LauncherPlatform platform;
  memset(&platform, 0, sizeof platform);
  if (!launcher_platform_open(&platform, title ? title : "Launcher", width, height)) return 2;

  // The model holds two settings records and the binding texts: keep it off the stack.
  std::unique_ptr<LauncherModel, void (*)(void*)> model((LauncherModel*)calloc(1, sizeof(LauncherModel)),
                                                         free);
  std::unique_ptr<LauncherSettings, void (*)(void*)> snapshot(
      (LauncherSettings*)calloc(1, sizeof(LauncherSettings)), free);
  if (!model || !snapshot) {
    fprintf(stderr, "[launcher] out of memory\n");
    launcher_platform_close(&platform);
    return 2;
  }

  if (host) {
    launcher_platform_set_icon(&platform, host->icon_path);
    if (!host->opened_in_game) launcher_settings_load(settings, host);
    launcher_model_init(model.get(), settings, host, rom_path);
    const char* shown = host->system_display_name;
    model->is_snes_profile = shown && strcasecmp(shown, "SUPER NINTENDO") == 0;
    launcher_binds_load(model.get(), host->settings_path, host->keybinds_path);
  } else {
    launcher_platform_set_icon(&platform, nullptr);
    launcher_settings_load(settings, nullptr);
    launcher_model_init(model.get(), settings, nullptr, rom_path);
    model->is_snes_profile = 0;
    launcher_binds_load(model.get(), nullptr, nullptr);
  }
  *snapshot = model->settings;
  launcher_boot_timing_mark("rui:model+binds_ready");

  LauncherTheme theme;
  launcher_theme_by_name(&theme, host ? host->theme_name : nullptr);

  int action = launcher_backend_run(&platform, model.get(), &theme);

  if (!size_path.empty()) {
    int w = platform.logical_w, h = platform.logical_h;
    if (w >= 200 && w <= 16384 && h >= 200 && h <= 16384)
      launcher_window_size_write(size_path, w, h);
  }
  launcher_platform_close(&platform);
  launcher_boot_timing_mark("rui:platform_closed");

  launcher_model_commit(model.get(), settings);
  launcher_settings_save(&model->settings, snapshot.get(), host);

  return launcher_entry_finish(model.get(), settings, action, rom_path, out_rom_path, out_size);
}
