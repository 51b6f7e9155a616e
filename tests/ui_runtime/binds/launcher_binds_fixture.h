// Shared fixture of the binding facade tests: a zeroed model in a fresh
// folder that is also the working folder (the generic store and the default
// file names live there), with every binding store forgotten around it.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "binds/binds_state.h"
#include "launcher_binds.h"
#include "model/launcher_model.h"
#include "binds/pad_binds.h"
#include "recompui_binds.h"
#include "tempdir.h"

namespace lbt {

inline void forget_stores() {
  rui_psx_binds_forget();
  rui_n64_binds_forget();
  rui_genesis_binds_forget();
  rui_gb_binds_forget();
  recompui_keybinds_forget();
  rui_nes_binds_forget();
  rui_pad_binds_reset_stores();
  g_launcher_keybinds_path = nullptr;
  g_launcher_config_path = nullptr;
}

class Binds : public ::testing::Test {
 protected:
  void SetUp() override {
    forget_stores();
    old_cwd_ = std::filesystem::current_path();
    std::filesystem::current_path(dir.path());
    model.reset(new LauncherModel());
  }
  void TearDown() override {
    std::filesystem::current_path(old_cwd_);
    forget_stores();
  }
  // A fresh model of one console, loaded with the two paths of this folder.
  void load(const SystemProfile* profile) {
    model.reset(new LauncherModel());
    model->profile = profile;
    model->player_count = 8;
    launcher_binds_load(model.get(), config.c_str(), keybinds.c_str());
  }
  // Gives a player (0-based) a gamepad.
  void give_pad(int player, const char* guid, const char* name) {
    model->settings.player_source[player] = 2;
    snprintf(model->settings.pad_guid[player], 40, "%s", guid);
    snprintf(model->pad_name[player], 64, "%s", name);
  }
  LauncherModel& m() { return *model; }

  vt::TempDir dir;
  std::string keybinds = dir.file("keybinds.ini");
  std::string config = dir.file("config.ini");
  std::unique_ptr<LauncherModel> model;

 private:
  std::filesystem::path old_cwd_;
};

// Value of `key` in [section] of INI text, compared exactly after trimming
// blanks; "<none>" when absent. The last line wins.
inline std::string ini_value(const std::string& text, std::string_view section,
                             std::string_view key) {
  auto trim = [](std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
      s.remove_suffix(1);
    return s;
  };
  std::string found = "<none>";
  std::string_view cur;
  size_t pos = 0;
  while (pos <= text.size()) {
    size_t nl = text.find('\n', pos);
    std::string_view line(text.data() + pos, (nl == std::string::npos ? text.size() : nl) - pos);
    pos = nl == std::string::npos ? text.size() + 1 : nl + 1;
    line = trim(line);
    if (!line.empty() && line.front() == '[') {
      cur = line.substr(1, line.find(']') - 1);
      continue;
    }
    size_t eq = line.find('=');
    if (cur == section && eq != std::string_view::npos && trim(line.substr(0, eq)) == key)
      found = std::string(trim(line.substr(eq + 1)));
  }
  return found;
}

// Comma-separated pieces, blanks trimmed.
inline std::vector<std::string> split_list(const std::string& value) {
  std::vector<std::string> out;
  size_t start = 0;
  while (true) {
    size_t comma = value.find(',', start);
    std::string piece = value.substr(start, comma == std::string::npos ? std::string::npos
                                                                       : comma - start);
    size_t a = piece.find_first_not_of(' '), b = piece.find_last_not_of(' ');
    out.push_back(a == std::string::npos ? "" : piece.substr(a, b - a + 1));
    if (comma == std::string::npos) return out;
    start = comma + 1;
  }
}

}  // namespace lbt
