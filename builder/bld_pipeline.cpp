/*
 * Runs one game build in bld_build_game through five steps: ROM check, recompiler, parallel
 * compiles, a link through a response file, and installation into Games/<name>. It shares the two
 * folder globals, which bld_main sets before any build, and the g_bld_log stream, which this code
 * opens, hands over and closes. Children write into the same build log through one append-mode
 * descriptor kept in Build, while the builder's own messages go through the stream. The result is
 * 0 on success, 2 when the ROM is refused or fails its check, and 1 for any other error; after a
 * failure the build folder and its log stay in place.
 */
#include "bld_pipeline.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

#include "bld_fs.h"
#include "bld_print.h"
#include "catalogue.h"
#include "rom_check.h"
#include "runtime_abi.h"

// The folder holding the running program; builds and installed games go beneath it.
std::string g_bld_exe_dir;
std::string g_bld_tools_dir;

// [SECTION] Small pieces

int bld_parallel_jobs(int processors) {
  if (processors < 1) return 1;
  // Clamped to 1..16: 0 gives 1, 8 gives 8, 32 gives 16.
  return processors > 16 ? 16 : processors;
}

bool bld_progress_due(int finished, int total) {
  if (total < 5) return true;
  // With 12 files, total / 5 = 2, so progress shows at 2, 4, ... 12; with 23 it shows at every 4th
  // file and at 23.
  return finished == total || finished % (total / 5) == 0;
}

bool bld_rsp_line(FILE* f, const std::string& path) {
  // gcc reads @file arguments like a shell word: inside double quotes a
  // backslash escapes the next character, so '"' and '\' are escaped.
  std::string line = "\"";
  for (char c : path) {
    // A path a"b is written as "a\"b".
    if (c == '"' || c == '\\') line += '\\';
    line += c;
  }
  line += "\"\n";
  return std::fputs(line.c_str(), f) >= 0;
}

void bld_prepend_path(const std::string& dir) {
  const char* old = std::getenv("PATH");
  std::string value = dir;
  // An unset or empty PATH gives just `dir`; a trailing ':' would add an empty entry, which means
  // the current folder.
  if (old && *old) value += std::string(":") + old;
  ::setenv("PATH", value.c_str(), 1);
}

void bld_close_log() {
  if (g_bld_log) std::fclose(g_bld_log);
  // Resetting to null makes a second call do nothing.
  g_bld_log = nullptr;
}

namespace {

std::string absolute_path(const std::string& path) {
  std::error_code ec;
  std::filesystem::path abs = std::filesystem::absolute(path, ec);
  // If the path cannot be made absolute, it is returned unchanged.
  if (ec) return path;
  // "/r/./x/../rom.bin" becomes "/r/rom.bin".
  return abs.lexically_normal().string();
}

/// Running compiles: their pids and the files they compile.
struct CompileSlot {
  pid_t pid;
  // Index into the sorted list of generated .c names, used to name a failing file.
  size_t file;
};

/// Waits for every compile still running (an early stop must not leave
/// compilers writing into a folder the next build deletes).
void reap_all(std::vector<CompileSlot>* slots) {
  // Exit codes are dropped; only the waiting matters here.
  for (const CompileSlot& s : *slots) bld_wait_pid(s.pid);
  slots->clear();
}

/// Waits for any one running compile; index of its slot and its exit code,
/// or false when the wait names none of them.
bool wait_any(const std::vector<CompileSlot>& slots, size_t* slot, int* code) {
  for (;;) {
    int status = 0;
    // -1 waits for any child, so the status of a child that is not a compile is consumed and lost
    // to whoever started it.
    pid_t pid = ::waitpid(-1, &status, 0);
    if (pid < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    for (size_t i = 0; i < slots.size(); ++i) {
      if (slots[i].pid != pid) continue;
      *slot = i;
      *code = WIFEXITED(status) ? WEXITSTATUS(status) : 1;
      return true;
    }
    // Not one of ours (e.g. a child of the caller): keep waiting.
  }
}

struct Build {
  int index;
  const CatalogueEntry* game;
  std::string build_dir;
  std::string log_path;
  int log_fd = -1;

  // Closes the children's descriptor and passes `code` through, so each error path can be `return
  // b.fail(1)`.
  int fail(int code) {
    if (log_fd >= 0) ::close(log_fd);
    log_fd = -1;
    return code;
  }
};

bool write_text_file(const std::string& path, const std::string& text) {
  return bld_write_file(path, text.data(), text.size());
}

}  // namespace

// [SECTION] The five steps

int bld_build_game(int index, const std::string& rom_path) {
  if (index < 0 || index >= kCatalogueCount) return 1;
  bld_close_log();  // a stream left open by an earlier failed build

  Build b;
  b.index = index;
  b.game = &kCatalogue[index];
  const std::string& exe = g_bld_exe_dir;
  const std::string& tools = g_bld_tools_dir;
  // Made absolute because the recompiler runs in another working folder.
  const std::string abs_rom = absolute_path(rom_path);

  // Refused before the old build folder is removed: nothing is touched.
  if (const char* reason = bld_rom_path_refusal(abs_rom)) {
    bld_say("This file was rejected: %s\n  %s\n", reason, abs_rom.c_str());
    return 2;
  }

  // Preparation.
  b.build_dir = exe + "/build/" + b.game->id;
  // A leftover folder from an earlier build is removed whole before anything new is written.
  bld_remove_tree(b.build_dir);
  bld_make_dirs(b.build_dir);
  bld_make_dirs(b.build_dir + "/generated");
  bld_make_dirs(b.build_dir + "/obj");
  b.log_path = b.build_dir + "/build.log";
  g_bld_log = std::fopen(b.log_path.c_str(), "w");
  if (!g_bld_log) {
    bld_say("ERROR: cannot create %s\n", b.log_path.c_str());
    return 1;
  }
  bld_log("Vorbel %s build of %s from %s\n", kVorbelVersion, b.game->title, abs_rom.c_str());

  // [1/5] check the ROM.
  BldRomImage image;
  if (bld_check_rom(index, abs_rom, &image) != 0) return 2;
  std::string rom_for_recompiler = abs_rom;
  // A converted image is written into the build folder, and the recompiler reads that copy instead
  // of the user's file.
  if (image.converted()) {
    rom_for_recompiler = b.build_dir + "/rom.bin";
    if (!bld_write_file(rom_for_recompiler, image.bytes.data(), image.length)) {
      bld_say_log("ERROR: cannot write %s\n", rom_for_recompiler.c_str());
      return 1;
    }
  }
  // The runtime ABI texts go into the build folder, which every compile gets as an -I folder.
  for (int i = 0; i < runtime_abi_count(); ++i) {
    const RuntimeAbiText* h = runtime_abi_text(i);
    std::string path = b.build_dir + "/" + h->name;
    if (!bld_write_file(path, h->text, h->size)) {
      bld_say_log("ERROR: cannot write %s\n", path.c_str());
      return 1;
    }
  }

  // Log handover: the children append to the same file through one descriptor.
  bld_close_log();
  // O_APPEND puts each write at the current end, so children and the reopened stream add to the
  // log without overwriting each other. O_CLOEXEC closes this number on exec; the child keeps the
  // dup2 copies on 1 and 2.
  b.log_fd = ::open(b.log_path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  g_bld_log = std::fopen(b.log_path.c_str(), "a");
  if (b.log_fd < 0 || !g_bld_log) {
    bld_say_log("ERROR: cannot write %s\n", b.log_path.c_str());
    return b.fail(1);
  }

  // [2/5] recompile.
  bld_say_log("[2/5] Recompiling the game code on this PC...\n");
  const std::string generated = b.build_dir + "/generated";
  // The working folder is tools/games/<id>, so the relative "game.toml" is found there.
  int rc = bld_run_process({tools + "/vorbel-recompiler", rom_for_recompiler, "--game", "game.toml",
                            "--output-dir", generated},
                           tools + "/games/" + b.game->id, b.log_fd);
  if (rc != 0) {
    bld_say_log("ERROR: recompiler failed (code %d). See %s\n", rc, b.log_path.c_str());
    return b.fail(1);
  }
  std::vector<std::string> files;
  // A failed listing leaves `files` empty and is caught by the next check.
  bld_list_suffix(generated, ".c", &files);
  if (files.empty()) {
    bld_say_log("ERROR: the recompiler produced no code. See %s\n", b.log_path.c_str());
    return b.fail(1);
  }

  // [3/5] compile, several at a time.
  const int total = static_cast<int>(files.size());
  const int jobs = bld_parallel_jobs(bld_processor_count());
  bld_say_log("[3/5] Compiling %d generated files with the bundled compiler (%d at a time)...\n",
              total, jobs);
  const std::string gcc = tools + "/toolchain/bin/gcc";
  // Children inherit the environment, so any program they look up by name is found in the bundled
  // toolchain first.
  bld_prepend_path(tools + "/toolchain/bin");
  std::vector<CompileSlot> running;
  size_t next = 0;
  int finished = 0, failures = 0;
  // Start compiles until `jobs` run or none remain, then reap exactly one; each pass finishes one
  // file, so the loop ends after `total` passes.
  while (finished < total) {
    while (static_cast<int>(running.size()) < jobs && next < files.size()) {
      // Drops ".c": "code_01.c" becomes "code_01", giving obj/code_01.o.
      const std::string base = files[next].substr(0, files[next].size() - 2);
      std::vector<std::string> argv = {gcc, "-w", "-c", "-O2", "-I" + b.build_dir,
                                       "-I" + generated, "-DGENESIS_GAME_VERSION=0.1.0",
                                       "-DDEFAULT_DEBUG_PORT=4380", "-DINCLUDE_GENERATED_CODE=1",
                                       "-DENABLE_RECOMPILED_CODE=1", "-DOWN_BACKEND=1", "-o",
                                       b.build_dir + "/obj/" + base + ".o",
                                       generated + "/" + files[next]};
      bld_log("> %s\n", bld_command_text(argv).c_str());
      pid_t pid = bld_spawn(argv, generated, b.log_fd);
      if (pid < 0) {
        bld_say_log("ERROR: cannot start the compiler: %s\n", gcc.c_str());
        // Compiles already started are waited for before returning.
        reap_all(&running);
        return b.fail(1);
      }
      running.push_back({pid, next});
      ++next;
    }
    size_t slot = 0;
    int code = 1;
    if (!wait_any(running, &slot, &code)) {
      bld_say_log("ERROR: wait failed\n");
      reap_all(&running);
      return b.fail(1);
    }
    if (code != 0) {
      ++failures;
      bld_say_log("  compile FAILED: %s\n", files[running[slot].file].c_str());
    }
    // Swap-remove: slot order does not matter, because each slot carries its own file index.
    running[slot] = running.back();
    running.pop_back();
    ++finished;
    if (bld_progress_due(finished, total)) bld_say_log("      %d/%d\n", finished, total);
  }
  // Failures are counted rather than stopping early, so the log names every file that failed.
  if (failures > 0) {
    bld_say_log("ERROR: %d file(s) failed to compile. See %s\n", failures, b.log_path.c_str());
    return b.fail(1);
  }

  // [4/5] link through a response file.
  const std::string name = b.game->name;
  bld_say_log("[4/5] Linking %s...\n", name.c_str());
  const std::string game_dir = exe + "/Games/" + name;
  bld_make_dirs(game_dir);
  const std::string program = game_dir + "/" + name;
  const std::string rsp_path = b.build_dir + "/link.rsp";
  {
    FILE* rsp = std::fopen(rsp_path.c_str(), "w");
    bool ok = rsp != nullptr;
    // Order in the response file: generated objects, then every runtime .o, then the game's spec
    // object, then the shared libraries.
    if (ok) {
      for (const std::string& f : files)
        ok = bld_rsp_line(rsp, b.build_dir + "/obj/" + f.substr(0, f.size() - 2) + ".o") && ok;
      std::vector<std::string> objects;
      bld_list_suffix(tools + "/runtime", ".o", &objects);
      for (const std::string& o : objects) ok = bld_rsp_line(rsp, tools + "/runtime/" + o) && ok;
      ok = bld_rsp_line(rsp, tools + "/runtime/spec/" + b.game->id + ".o") && ok;
      std::vector<std::string> libs;
      bld_list_suffix(tools + "/runtime/lib", ".so", &libs);
      for (const std::string& l : libs) ok = bld_rsp_line(rsp, tools + "/runtime/lib/" + l) && ok;
      if (std::fclose(rsp) != 0) ok = false;
    }
    if (!ok) {
      bld_say_log("ERROR: cannot write %s\n", rsp_path.c_str());
      return b.fail(1);
    }
  }
  // Builder text in the stream is written out before the linker appends to the same file.
  std::fflush(g_bld_log);
  // No shell is involved, so "$ORIGIN" reaches the linker literally, and the loader then looks for
  // libraries beside the program.
  rc = bld_run_process({gcc, "-O2", "-no-pie", "-o", program, "@" + rsp_path,
                        "-Wl,-rpath,$ORIGIN", "-l:libSDL2-2.0.so.0", "-lpthread", "-lm"},
                       b.build_dir, b.log_fd);
  if (rc != 0) {
    bld_say_log("ERROR: link failed (code %d). See %s\n", rc, b.log_path.c_str());
    return b.fail(1);
  }
  // From here on, no child writes to the log, so the descriptor is closed.
  b.fail(0);  // closes the children's log descriptor

  // [5/5] install.
  bld_say_log("[5/5] Installing runtime files...\n");
  {
    std::vector<std::string> libs;
    bld_list_suffix(tools + "/runtime/lib", ".so", &libs);
    for (const std::string& l : libs) {
      std::string src = tools + "/runtime/lib/" + l;
      // The libraries are copied beside the program, where the $ORIGIN run path looks for them.
      if (!bld_copy_file(src, game_dir + "/" + l)) {
        bld_say_log("ERROR: cannot copy %s\n", src.c_str());
        return 1;
      }
    }
  }
  if (!bld_copy_tree(tools + "/assets", game_dir + "/assets")) {
    bld_say_log("ERROR: cannot copy launcher assets\n");
    return 1;
  }
  // Copied only when absent, so an existing file in the game folder is kept on a rebuild.
  if (!bld_exists(game_dir + "/vorbel-video.ini")) {
    std::string src = tools + "/vorbel-video.ini";
    if (!bld_copy_file(src, game_dir + "/vorbel-video.ini")) {
      bld_say_log("ERROR: cannot copy %s\n", src.c_str());
      return 1;
    }
  }
  // The default settings are written only when no settings.ini exists; a failed write does not
  // stop the build.
  if (!bld_exists(game_dir + "/settings.ini"))
    write_text_file(game_dir + "/settings.ini",
                    "[video]\nwindow_scale = 2\nwidescreen = 0\nbrenmar_terrain_widescreen = 0\n"
                    "[general]\nskip_launcher = 0\n");
  std::string game_rom = abs_rom;
  if (image.converted()) {
    // The converted ROM is stored in the game folder, because the build folder is deleted at the
    // end.
    game_rom = game_dir + "/" + name + "-rom.bin";
    if (!bld_write_file(game_rom, image.bytes.data(), image.length)) {
      bld_say_log("ERROR: cannot store the converted ROM\n");
      return 1;
    }
  }
  const std::string cfg = game_dir + "/rom-" + name + ".cfg";
  // The file holds one line: a path with a line break in it cannot be stored.
  if (game_rom.find_first_of("\r\n") != std::string::npos ||
      !write_text_file(cfg, game_rom + "\n")) {
    bld_say_log("ERROR: cannot write %s\n", cfg.c_str());
    return 1;
  }
  bld_say_log(
      "\nDone! %s is ready:\n  %s\n\nStart it by double-clicking %s in that folder\n"
      "(keep the libraries and the assets folder beside it).\n",
      b.game->title, program.c_str(), name.c_str());
  // Closing flushes the stream, so the copy holds the whole log.
  bld_close_log();
  bld_copy_file(b.log_path, exe + "/build/" + b.game->id + "-last-build.log");
  // The build folder is removed only after success; the log survives as <id>-last-build.log.
  bld_remove_tree(b.build_dir);
  return 0;
}
