// Shared pieces of the file-picker tests: a stand-in zenity on PATH that logs
// its arguments and answers as told, the environment it needs, and a
// windowless Dear ImGui frame around the built-in browser.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "imgui.h"
#include "imgui_test_support.h"
#include "launcher/file_browser.h"
#include "overlay/launcher_theme.h"
#include "tempdir.h"

namespace picker_test {

// Sets or unsets environment variables for one test and puts them back after.
class EnvGuard {
 public:
  ~EnvGuard() {
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
      if (it->second)
        setenv(it->first.c_str(), it->second->c_str(), 1);
      else
        unsetenv(it->first.c_str());
    }
  }
  void set(const std::string& name, const std::string& value) {
    save(name);
    setenv(name.c_str(), value.c_str(), 1);
  }
  void unset(const std::string& name) {
    save(name);
    unsetenv(name.c_str());
  }

 private:
  void save(const std::string& name) {
    const char* v = getenv(name.c_str());
    saved_.push_back({name, v ? std::optional<std::string>(v) : std::nullopt});
  }
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

// A zenity script in dir/bin: call n writes its arguments, one a line, to
// argv.<n>; it prints the files stdout and stderr when present and exits with
// the number in code ("kill": ends itself by a signal).
class ZenityStub {
 public:
  explicit ZenityStub(const std::filesystem::path& dir) : dir_(dir / "bin") {
    std::filesystem::create_directories(dir_);
    const std::string script = R"(#!/bin/sh
d=$(dirname "$0")
n=$(cat "$d/calls" 2>/dev/null || echo 0)
n=$((n+1))
echo "$n" > "$d/calls"
for a in "$@"; do printf '%s\n' "$a"; done > "$d/argv.$n"
if [ -f "$d/stderr" ]; then cat "$d/stderr" >&2; fi
if [ -f "$d/stdout" ]; then cat "$d/stdout"; fi
code=$(cat "$d/code" 2>/dev/null || echo 0)
if [ "$code" = kill ]; then kill -9 $$; fi
exit "$code"
)";
    vt::write_file(file("zenity"), script);
    chmod(file("zenity").c_str(), 0755);
    env.set("PATH", dir_.string() + ":/usr/bin:/bin");
    env.set("DISPLAY", ":99");
    env.unset("WAYLAND_DISPLAY");
  }

  // The next runs print out on standard output, err on standard error, and
  // exit with code ("kill" for a signal).
  void answer(const std::string& out, const std::string& code, const std::string& err = "") {
    vt::write_file(file("stdout"), out);
    vt::write_file(file("code"), code + "\n");
    vt::write_file(file("stderr"), err);
  }
  int calls() const { return atoi(vt::read_file(file("calls")).c_str()); }
  // Arguments of call n (1-based), program name left out.
  std::vector<std::string> argv(int n) const {
    std::vector<std::string> out;
    std::istringstream in(vt::read_file(file("argv." + std::to_string(n))));
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
  }
  void reset_log() {
    std::error_code ec;
    for (int n = 1; n <= calls(); ++n)
      std::filesystem::remove(file("argv." + std::to_string(n)), ec);
    std::filesystem::remove(file("calls"), ec);
  }
  std::string file(const std::string& name) const { return (dir_ / name).string(); }

  EnvGuard env;

 private:
  std::filesystem::path dir_;
};

// A Dear ImGui context without a GPU: the font atlas is built on the CPU and
// each frame is rendered into draw lists only.
class ImguiFrame {
 public:
  ImguiFrame() {
    ctx_ = imgui_test::create_context(ImVec2(1280, 900));
  }
  ~ImguiFrame() { ImGui::DestroyContext(ctx_); }

  // One frame with the browser hosted the way the window frame hosts it.
  void frame(LauncherModel* model = nullptr) {
    ImGui::NewFrame();
    builtin_picker_draw_modal(model, theme);
    ImGui::Render();
  }
  const BuiltinPickerHit* find(const std::string& name) const {
    for (const BuiltinPickerHit& h : builtin_picker_hits())
      if (h.name == name) return &h;
    return nullptr;
  }
  // Clicks the middle of a control of the browser; false when it is not shown.
  bool click(const std::string& name, LauncherModel* model = nullptr) {
    frame(model);
    frame(model);
    const BuiltinPickerHit* h = find(name);
    if (!h) return false;
    ImGuiIO& io = ImGui::GetIO();
    io.AddMousePosEvent((h->min.x + h->max.x) / 2, (h->min.y + h->max.y) / 2);
    frame(model);
    io.AddMouseButtonEvent(0, true);
    frame(model);
    io.AddMouseButtonEvent(0, false);
    frame(model);
    return true;
  }
  void type(const std::string& text, LauncherModel* model = nullptr) {
    ImGui::GetIO().AddInputCharactersUTF8(text.c_str());
    frame(model);
  }
  void key(ImGuiKey k, LauncherModel* model = nullptr) {
    ImGui::GetIO().AddKeyEvent(k, true);
    frame(model);
    ImGui::GetIO().AddKeyEvent(k, false);
    frame(model);
  }

  LauncherTheme theme{};

 private:
  ImGuiContext* ctx_ = nullptr;
};

// What a completion received, in order (nullopt: null).
struct Answers {
  std::vector<std::optional<std::string>> got;
  PickCompletion completion() {
    return [this](const char* path) {
      got.push_back(path ? std::optional<std::string>(path) : std::nullopt);
    };
  }
};

}  // namespace picker_test
