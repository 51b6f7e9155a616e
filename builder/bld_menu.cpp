#include "bld_menu.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>
#include <vector>

#include "bld_fs.h"
#include "bld_pipeline.h"
#include "bld_print.h"
#include "catalogue.h"

namespace {

bool s_pause = true;

/// Reads one line from standard input; false at end of input. The whole
/// line is consumed, so nothing of a long answer is left for the next read.
bool read_line(std::string* line) {
  line->clear();
  int c;
  while ((c = std::getchar()) != EOF) {
    if (c == '\n') return true;
    line->push_back(static_cast<char>(c));
  }
  return !line->empty();
}

void banner() {
  const char* rule = "==============================================================";
  bld_say("%s\n Build Genesis games from your own ROMs\n%s\n", rule, rule);
  bld_say(" DISCLAIMER: You must own the original game cartridge for any\n"
          " ROM you use with Vorbel. Vorbel does not include any games or ROMs.\n"
          " Use only ROMs you have legally dumped from cartridges you own.\n"
          " Vorbel is not affiliated with, endorsed by or sponsored by SEGA.\n");
  bld_say("%s\n", rule);
}

/// Entries the tools folder must hold, in the order they are checked.
std::vector<std::string> tools_check_list(const std::string& tools) {
  std::vector<std::string> list = {
      tools + "/vorbel-recompiler",         tools + "/toolchain/bin/gcc",
      tools + "/runtime/main-ui.o",         tools + "/runtime/lib/libBrenmarUiRuntime.so",
      tools + "/assets",                    tools + "/vorbel-video.ini",
  };
  for (const CatalogueEntry& e : kCatalogue) {
    list.push_back(tools + "/games/" + e.id + "/game.toml");
    list.push_back(tools + "/runtime/spec/" + e.id + ".o");
  }
  return list;
}

bool env_set(const char* name) {
  const char* v = std::getenv(name);
  return v && *v;
}

/// The zenity program: the first executable regular file named zenity in
/// PATH's folders. Empty and relative entries are passed over, so a ROM
/// folder the builder was started in can never supply the program it runs.
bool find_zenity(std::string* exe) {
  const char* path = std::getenv("PATH");
  const std::string dirs = path ? path : "/bin:/usr/bin";
  size_t start = 0;
  while (start <= dirs.size()) {
    size_t end = dirs.find(':', start);
    if (end == std::string::npos) end = dirs.size();
    const std::string dir = dirs.substr(start, end - start);
    const std::string candidate = dir + "/zenity";
    struct stat st;
    if (!dir.empty() && dir[0] == '/' && ::stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
        ::access(candidate.c_str(), X_OK) == 0) {
      *exe = std::move(candidate);
      return true;
    }
    start = end + 1;
  }
  return false;
}

/// The desktop's file dialog can open: a desktop is there and zenity is found.
bool have_display_dialog(std::string* zenity) {
  if (!env_set("DISPLAY") && !env_set("WAYLAND_DISPLAY")) return false;
  return find_zenity(zenity);
}

/// The system's open-file dialog (zenity, started without a shell).
bool open_file_dialog(const CatalogueEntry& game, const std::string& zenity, std::string* out) {
  char title[160];
  std::snprintf(title, sizeof title, "Select your %.128s ROM", game.title);
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) return false;
  std::vector<std::string> argv = {
      zenity, "--file-selection", std::string("--title=") + title,
      "--file-filter=Genesis / Mega Drive ROM (*.bin;*.md;*.gen;*.smd) | *.bin *.md *.gen *.smd",
      "--file-filter=All files (*.*) | *"};
  // Only the chosen path comes back through the pipe: GTK's messages on
  // standard error must not become part of it.
  pid_t pid = bld_spawn(argv, "", fds[1], true);
  ::close(fds[1]);
  if (pid < 0) {
    ::close(fds[0]);
    return false;
  }
  std::string chosen;
  char buf[4096];
  ssize_t n;
  while ((n = ::read(fds[0], buf, sizeof buf)) > 0) chosen.append(buf, static_cast<size_t>(n));
  ::close(fds[0]);
  int code = bld_wait_pid(pid);
  while (!chosen.empty() && (chosen.back() == '\n' || chosen.back() == '\r')) chosen.pop_back();
  if (code != 0 || chosen.empty()) return false;
  *out = chosen;
  return true;
}

}  // namespace

std::string bld_trim_typed_path(const std::string& line) {
  size_t b = 0, e = line.size();
  while (b < e && (line[b] == '\t' || line[b] == ' ')) ++b;
  while (e > b && (line[e - 1] == '\n' || line[e - 1] == '\r' || line[e - 1] == ' ' ||
                   line[e - 1] == '\t'))
    --e;
  const std::string text = line.substr(b, e - b);

  // Read the text as one word the way a terminal writes it when a file is
  // dropped or completed: '...' is literal, "..." keeps its backslash escapes
  // for " \ $ and `, and a backslash outside quotes escapes the next
  // character (a blank, a quote). Blanks stay part of the path.
  std::string out;
  bool whole = true;
  for (size_t i = 0; i < text.size() && whole; ++i) {
    const char c = text[i];
    if (c == '\'') {
      size_t close = text.find('\'', i + 1);
      if (close == std::string::npos) {
        whole = false;
        break;
      }
      out.append(text, i + 1, close - i - 1);
      i = close;
    } else if (c == '"') {
      size_t j = i + 1;
      for (; j < text.size() && text[j] != '"'; ++j) {
        if (text[j] == '\\' && j + 1 < text.size() &&
            std::strchr("\"\\$`", text[j + 1]) != nullptr)
          ++j;
        out.push_back(text[j]);
      }
      if (j >= text.size()) whole = false;
      i = j;
    } else if (c == '\\' && i + 1 < text.size()) {
      out.push_back(text[++i]);
    } else {
      out.push_back(c);
    }
  }
  if (!whole) {
    // An unmatched quote: the text is a plain path (a name with an
    // apostrophe); only stray double quotes around it are dropped.
    size_t qb = 0, qe = text.size();
    while (qb < qe && text[qb] == '"') ++qb;
    while (qe > qb && text[qe - 1] == '"') --qe;
    out = text.substr(qb, qe - qb);
  }
  if (out.size() >= 2 && out[0] == '~' && out[1] == '/') {
    const char* home = std::getenv("HOME");
    if (home && *home) out = std::string(home) + out.substr(1);
  }
  return out;
}

void bld_usage() {
  bld_say("Usage (Vorbel %s):\n"
          "  Vorbel                           interactive menu\n"
          "  Vorbel --game <id> --rom <file> [--no-pause]\n"
          "  ids:",
          kVorbelVersion);
  for (const CatalogueEntry& e : kCatalogue) bld_say(" %s", e.id);
  bld_say("\n"
          "  --no-pause: do not wait for Enter before exiting, nor after each\n"
          "              build in the menu (for scripts and terminals)\n");
}

void bld_pause_exit(int code) {
  if (s_pause) {
    bld_say("\nPress Enter to continue...");
    std::string ignored;
    read_line(&ignored);
  }
  bld_close_log();
  std::exit(code);
}

bool bld_ask_rom_path(int index, std::string* out) {
  const CatalogueEntry& game = kCatalogue[index];
  // The window is offered only where it can open.
  std::string zenity;
  const bool dialog = have_display_dialog(&zenity);
  if (dialog)
    bld_say("\nPress Enter to choose your %s ROM file in a window,\n"
            "or type/paste its full path and press Enter: ",
            game.title);
  else
    bld_say("\nType or paste the full path of your %s ROM file and press Enter: ", game.title);
  std::string line;
  if (!read_line(&line)) return false;
  std::string path = bld_trim_typed_path(line);
  if (!path.empty()) {
    *out = path;
    return true;
  }
  out->clear();
  return dialog && open_file_dialog(game, zenity, out);
}

int bld_main(int argc, char** argv) {
  g_bld_exe_dir = bld_self_dir();
  g_bld_tools_dir = g_bld_exe_dir;  // the tools live beside the builder

  std::string game_id, rom;
  bool have_game = false, have_rom = false;
  for (int i = 1; i < argc; ++i) {
    const char* a = argv[i];
    if (!std::strcmp(a, "--no-pause")) {
      s_pause = false;
    } else if (!std::strcmp(a, "--game") && i + 1 < argc) {
      game_id = argv[++i];
      have_game = true;
    } else if (!std::strcmp(a, "--rom") && i + 1 < argc) {
      rom = argv[++i];
      have_rom = true;
    } else if (!std::strcmp(a, "--help") || !std::strcmp(a, "-h") || !std::strcmp(a, "/?")) {
      banner();
      bld_usage();
      return 0;
    } else {
      // Say which argument stopped the parse before the usage.
      banner();
      if (!std::strcmp(a, "--game"))
        bld_say("The option --game needs a game id after it.\n");
      else if (!std::strcmp(a, "--rom"))
        bld_say("The option --rom needs a ROM file after it.\n");
      else
        bld_say("Option not understood: %s\n", a);
      bld_usage();
      return 1;
    }
  }
  banner();

  for (const std::string& entry : tools_check_list(g_bld_tools_dir)) {
    if (bld_exists(entry)) continue;
    bld_say("Missing: %s\n", entry.c_str());
    bld_say("The tools folder is missing or incomplete:\n  %s\n"
            "Re-extract the whole Vorbel zip (keep its folder structure).\n",
            g_bld_tools_dir.c_str());
    bld_pause_exit(1);
  }

  if (have_game) {
    int index = -1;
    for (int i = 0; i < kCatalogueCount; ++i)
      if (!strcasecmp(kCatalogue[i].id, game_id.c_str())) index = i;
    if (index < 0) {
      bld_say("Unknown game '%s'. Use --help.\n", game_id.c_str());
      bld_pause_exit(1);
    }
    if (!have_rom && !bld_ask_rom_path(index, &rom)) {
      bld_say("No ROM selected.\n");
      bld_pause_exit(1);
    }
    bld_say("\nBuilding %s. This takes about 1-5 minutes...\n", kCatalogue[index].title);
    bld_pause_exit(bld_build_game(index, rom));
  }

  for (;;) {
    bld_say("\n");
    for (int i = 0; i < kCatalogueCount; ++i) {
      const CatalogueEntry& e = kCatalogue[i];
      std::string program = g_bld_exe_dir + "/Games/" + e.name + "/" + e.name;
      bld_say("  %d) %s%s\n", i + 1, e.title, bld_exists(program) ? "   (built)" : "");
    }
    bld_say("  Q) Quit\n\nChoose a game: ");
    std::string line;
    if (!read_line(&line)) return 0;
    if (!line.empty() && (line[0] == 'Q' || line[0] == 'q')) return 0;
    long choice = std::strtol(line.c_str(), nullptr, 10);
    if (choice < 1 || choice > kCatalogueCount) {
      bld_say("\nThat choice was not understood: type a number from 1 to %d, or Q to quit.\n",
              kCatalogueCount);
      continue;
    }
    const int index = static_cast<int>(choice) - 1;
    std::string path;
    if (have_rom) {
      path = rom;
    } else if (!bld_ask_rom_path(index, &path)) {
      bld_say("No ROM selected.\n");
      continue;
    }
    bld_say("\nBuilding %s. This takes about 1-5 minutes...\n", kCatalogue[index].title);
    bld_build_game(index, path);
    if (s_pause) {
      bld_say("\nPress Enter to return to the menu...");
      std::string ignored;
      if (!read_line(&ignored)) return 0;
    }
    have_rom = false;
  }
}
