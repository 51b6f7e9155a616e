// The recompiler's driver.
//
// Index of sections:
//   [SECTION] Command line
//   [SECTION] Prefix and annotations path
//   [SECTION] Output folder
//   [SECTION] Run

#include "driver.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "codegen.h"
#include "decoder.h"
#include "function_finder.h"
#include "game_config.h"
#include "gen_file.h"
#include "rom_image.h"
#include "unsupported.h"

// Cleared to 0 only when the configured output prefix is exactly "morrow"; every other run keeps
// it at 1.
int g_jmp_table_tail_call = 1;

namespace {

// Printed to stderr when no ROM path is given.
const char kUsage[] =
    "Usage: Calvosk <rom.md|rom.bin> [--game <path/to/game.toml>] [--output-dir <directory>] "
    "[--reverse-debug] [--fail-on-unsupported]\n";

// Longest output folder and longest generated path, in characters.
constexpr size_t kMaxOutputDir = 1023;
// output_path compares with <=, so a generated path of exactly 1023 characters is still accepted.
constexpr size_t kMaxOutputPath = 1023;
// Applies only to a prefix taken from the ROM file name; a prefix from the game config is never
// cut.
constexpr size_t kMaxPrefix = 127;

// Both slash kinds count as separators whatever the host platform.
bool is_separator(char c) { return c == '/' || c == '\\'; }

}  // namespace

// [SECTION] Command line

bool driver_scan_args(int argc, char** argv, DriverOptions* opts) {
  // Defaults are filled before the argc check, so even a failed scan leaves every field defined.
  opts->rom_path = nullptr;
  opts->game_path = nullptr;
  opts->output_dir = "generated";
  opts->reverse_debug = false;
  opts->fail_on_unsupported = false;
  opts->dump_path = nullptr;
  // The ROM path must be argv[1]; options are read only from index 2 on.
  if (argc < 2 || !argv || !argv[1]) return false;
  opts->rom_path = argv[1];
  for (int i = 2; i < argc; ++i) {
    const char* arg = argv[i];
    // A value-taking flag in last position has no value and falls through like an unknown
    // argument, which is silently ignored.
    bool has_value = i + 1 < argc;
    if (std::strcmp(arg, "--game") == 0 && has_value) {
      opts->game_path = argv[++i];
    } else if (std::strcmp(arg, "--output-dir") == 0 && has_value) {
      opts->output_dir = argv[++i];
    } else if (std::strcmp(arg, "--reverse-debug") == 0) {
      opts->reverse_debug = true;
    } else if (std::strcmp(arg, "--fail-on-unsupported") == 0) {
      opts->fail_on_unsupported = true;
    } else if (std::strcmp(arg, "--dump-functions") == 0 && has_value) {
      opts->dump_path = argv[++i];
      // The dump path reaches codegen during the scan itself, before the ROM is loaded.
      codegen_set_dump_path(opts->dump_path);
    }
  }
  return true;
}

// [SECTION] Prefix and annotations path

std::string driver_output_prefix(const char* configured, const char* rom_path) {
  // A non-empty configured prefix is returned unchanged. Otherwise the folder and the last
  // extension are dropped and spaces become underscores: "roms/My Game.v2.md" gives "My Game.v2",
  // then "My_Game.v2".
  if (configured && configured[0]) return configured;
  std::string name = rom_path ? rom_path : "";
  size_t sep = name.find_last_of("/\\");
  if (sep != std::string::npos) name.erase(0, sep + 1);
  size_t dot = name.rfind('.');
  if (dot != std::string::npos) name.resize(dot);
  if (name.size() > kMaxPrefix) name.resize(kMaxPrefix);
  for (char& c : name)
    if (c == ' ') c = '_';
  return name;
}

// Rejects control characters, DEL, a double quote and either slash; an empty prefix passes.
bool driver_prefix_usable(const std::string& prefix) {
  for (char ch : prefix) {
    unsigned char c = static_cast<unsigned char>(ch);
    if (c < 0x20 || c == 0x7F || c == '"' || is_separator(ch)) return false;
  }
  return true;
}

std::string driver_annotations_path(const char* configured, const char* rom_path) {
  if (configured && configured[0]) return configured;
  std::string path = rom_path ? rom_path : "";
  // Only a dot in the file name starts an extension; one in a folder name does not.
  size_t dot = path.rfind('.');
  size_t sep = path.find_last_of("/\\");
  // For "a.b/rom" the dot at 1 lies before the separator at 3, so nothing is cut and the result is
  // "a.b/rom_annotations.csv".
  if (dot != std::string::npos && (sep == std::string::npos || dot > sep)) path.resize(dot);
  return path + "_annotations.csv";
}

// [SECTION] Output folder

bool ensure_directory(const char* path) {
  struct stat st;
  // An existing path that is not a folder fails rather than being replaced.
  if (stat(path, &st) == 0) return S_ISDIR(st.st_mode);
  // The 0777 mode is still reduced by the process umask.
  if (mkdir(path, 0777) == 0) return true;
  // Someone else may have created it in between.
  return errno == EEXIST && stat(path, &st) == 0 && S_ISDIR(st.st_mode);
}

bool driver_make_output_dir(const char* dir) {
  // The length limit is checked before trailing separators are trimmed.
  if (!dir || !dir[0] || std::strlen(dir) > kMaxOutputDir) return false;
  std::string copy = dir;
  // Trailing separators are dropped so the final ensure_directory sees a plain name: "out///"
  // becomes "out".
  while (copy.size() > 1 && is_separator(copy.back())) {
    if (copy.size() == 3 && copy[1] == ':') break;  // drive root such as C:\ keeps its separator
    copy.pop_back();
  }
  for (size_t i = 1; i < copy.size(); ++i) {
    if (!is_separator(copy[i])) continue;
    if (i == 2 && copy[1] == ':') continue;  // the separator right after a drive letter
    if (!ensure_directory(copy.substr(0, i).c_str())) return false;
  }
  return ensure_directory(copy.c_str());
}

// [SECTION] Run

namespace {

// Everything one run owns, released in one place on every way out.
struct DriverRun {
  // All four members are released by finish, so each must be zeroed or initialised before the
  // first early return.
  RomImage rom;
  GameConfig config;
  AnnotationList annotations;
  FunctionTable functions;
};

// Frees everything whether or not it was loaded, then flushes both streams so buffered messages
// appear before the process exits with code.
int finish(DriverRun* run, int code) {
  rom_free(&run->rom);
  function_table_free(&run->functions);
  annotations_free(&run->annotations);
  game_config_free(&run->config);
  std::fflush(stdout);
  std::fflush(stderr);
  return code;
}

// "%s/%s_%s.c" for one generated file; false when it would be too long.
bool output_path(const char* dir, const std::string& prefix, const char* word, std::string* out) {
  *out = std::string(dir) + "/" + prefix + "_" + word + ".c";
  // A path longer than kMaxOutputPath is still built in full in *out but reported as unusable.
  return out->size() <= kMaxOutputPath;
}

}  // namespace

// Exit codes are 1 for bad arguments or any failed step and 2 when --fail-on-unsupported meets
// unsupported events; 0 otherwise.
int calvosk_main(int argc, char** argv) {
  DriverOptions opts;
  if (!driver_scan_args(argc, argv, &opts)) {
    std::fputs(kUsage, stderr);
    return 1;
  }
  if (opts.reverse_debug)
    std::printf(
        "[Calvosk] --reverse-debug ON: emitting pgrdb_write* hooks + g_rdb_current_func. Runner "
        "must be built with -DPELLOW_REVERSE_DEBUG=ON.\n");

  // Being static, the same storage is reused on every call, so the memsets below reset it each
  // time.
  static DriverRun run;  // the function table and configuration live for the whole process
  std::memset(&run.rom, 0, sizeof run.rom);
  std::memset(&run.annotations, 0, sizeof run.annotations);
  std::memset(&run.functions, 0, sizeof run.functions);
  // Initialised before the ROM load so an early finish can free the config.
  game_config_init(&run.config);

  std::printf("[Calvosk] Loading ROM: %s\n", opts.rom_path);
  if (!rom_load(opts.rom_path, &run.rom)) {
    std::fprintf(stderr, "[Calvosk] Failed to parse ROM\n");
    return finish(&run, 1);
  }
  std::printf("[Calvosk] ROM: %u bytes, \"%s\"\n", run.rom.size, run.rom.domestic_name);
  std::printf("[Calvosk] Vectors: RESET_SSP=$%08X  RESET_PC=$%08X\n", run.rom.reset_ssp,
              run.rom.reset_pc);
  std::printf("[Calvosk] Checksum: $%04X (header), $%04X (computed)\n", run.rom.header_checksum,
              run.rom.computed_checksum);

  if (opts.game_path) {
    // A config that fails to load only warns; the run goes on.
    if (game_config_load(&run.config, opts.game_path))
      std::printf("[Calvosk] Game config: %s  (prefix='%s', %d jump tables, %d extra funcs)\n",
                  opts.game_path, run.config.output_prefix, run.config.jump_table_count,
                  run.config.extra_count);
    else
      std::fprintf(stderr, "[Calvosk] Warning: could not load game config '%s'\n", opts.game_path);
  } else {
    game_config_init(&run.config);
    std::printf("[Calvosk] No --game config; using empty dispatch tables\n");
  }
  // Must be set before function_finder_run and codegen decode any instruction, since it changes
  // how $FF branch displacements decode.
  decoder_set_68020_branches(run.config.allow_68020_branch);
  if (std::strcmp(run.config.output_prefix, "morrow") == 0) g_jmp_table_tail_call = 0;

  std::string prefix = driver_output_prefix(run.config.output_prefix, opts.rom_path);
  if (!driver_prefix_usable(prefix)) {
    std::fprintf(stderr,
                 "[Calvosk] Output prefix '%s' cannot name the generated files (it holds a quote,"
                 " a path separator or a control character); set output_prefix in game.toml\n",
                 prefix.c_str());
    return finish(&run, 1);
  }
  std::string annotations_path = driver_annotations_path(run.config.annotations, opts.rom_path);
  // A missing or unreadable annotations file is not an error and prints nothing.
  if (annotations_load(&run.annotations, annotations_path.c_str()))
    std::printf("[Calvosk] Annotations: %d entries from %s\n", run.annotations.count,
                annotations_path.c_str());

  if (!driver_make_output_dir(opts.output_dir)) {
    std::fprintf(stderr, "[Calvosk] Could not create output directory '%s'\n", opts.output_dir);
    return finish(&run, 1);
  }

  function_finder_run(&run.rom, &run.functions, &run.config, opts.output_dir);
  std::printf("[Calvosk] Found %d functions\n", run.functions.count);

  std::string dispatch_path, layout_path, cycles_path;
  // All three paths are checked before codegen runs, so an overlong path fails without generating
  // code first.
  if (!output_path(opts.output_dir, prefix, "dispatch", &dispatch_path) ||
      !output_path(opts.output_dir, prefix, "layout", &layout_path) ||
      !output_path(opts.output_dir, prefix, "cycles", &cycles_path)) {
    std::fprintf(stderr, "[Calvosk] Output path is too long\n");
    return finish(&run, 1);
  }

  if (!codegen_run(&run.rom, &run.functions, opts.output_dir, prefix.c_str(),
                   dispatch_path.c_str(), &run.annotations, &run.config, opts.reverse_debug)) {
    std::fprintf(stderr, "[Calvosk] Code generation failed\n");
    return finish(&run, 1);
  }

  // The link needs the cycles table, so a cycles file that cannot be written fails the run.
  GenFile cycles;
  // Written through gen_file_open and gen_file_commit; both the open and the commit are checked,
  // each with the errno text.
  if (!gen_file_open(&cycles, cycles_path.c_str())) {
    std::fprintf(stderr, "[Calvosk] Could not write %s: %s\n", cycles_path.c_str(),
                 std::strerror(errno));
    return finish(&run, 1);
  }
  codegen_write_cycles(cycles.fp);
  if (!gen_file_commit(&cycles)) {
    std::fprintf(stderr, "[Calvosk] Could not write %s: %s\n", cycles_path.c_str(),
                 std::strerror(errno));
    return finish(&run, 1);
  }
  std::printf("[Calvosk] Emitted %s\n", cycles_path.c_str());

  // A layout failure exits with 1; this function prints no message of its own for it.
  if (!game_config_write_layout(&run.config, layout_path.c_str())) return finish(&run, 1);

  const char* dir = opts.output_dir;
  const char* p = prefix.c_str();
  // The part file count and last index are fixed values (32 files, part00 to part31), not counted
  // from the generated output.
  std::printf("[Calvosk] Done. Output:\n  %s/%s_decls.h\n  %s/%s_part00.c .. %s_part%02d.c  (%d files)\n  %s\n  %s\n",
              dir, p, dir, p, p, 31, 32, dispatch_path.c_str(), layout_path.c_str());

  // stdout is flushed before the summary goes to stderr so the two keep their order in a combined
  // log.
  std::fflush(stdout);
  unsupported_print_summary(stderr);
  int events = unsupported_total();
  // Unsupported events fail the run only with --fail-on-unsupported, and then with code 2 to set
  // them apart from other failures.
  if (events > 0 && opts.fail_on_unsupported) {
    std::fprintf(stderr, "[Calvosk] --fail-on-unsupported: %d unsupported events; failing build.\n",
                 events);
    return finish(&run, 2);
  }
  return finish(&run, 0);
}
