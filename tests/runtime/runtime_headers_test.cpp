// The six runtime header texts: they compile alone and twice, as C and as
// C++, with and without GENESIS_COSIM; the embedded copies equal the files;
// the records have the field layout that generated code and runtime objects
// agree on; the inline index helper and the macros behave as generated code
// relies on.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "child_process.h"
#include "runtime_abi.h"
#include "tempdir.h"

#define GENESIS_COSIM
extern "C" {
#include "game_cycles.h"
#include "game_layout.h"
#include "game_spec.h"
#include "game_video.h"
#include "genesis_runtime.h"
}

// The co-simulation names, defined here so this test needs no runtime.
extern "C" {
// Definitions of the co-simulation names that GENESIS_COSIM makes the headers declare, so that
// GEN_COSIM_TICK used in the tests below links without a runtime.
uint64_t g_cosim_cycle;
uint64_t g_cosim_next_cp;
int g_test_checkpoints;
// Counts each call and moves the next checkpoint 100 cycles on, so a tick that reaches
// g_cosim_next_cp fires it once and later ticks stay quiet until another 100 cycles pass.
void cosim_checkpoint(void) {
  ++g_test_checkpoints;
  g_cosim_next_cp += 100;
}
// The pointer that g_rte_pending reads and writes through; it stays null until
// RtePendingIsAnLvalueTheRuntimeCanRedirect points it at locals.
int* g_rte_pending_ptr;
}

namespace {

// The builder's order of the texts.
const char* const kHeaderNames[] = {"game_cycles.h",      "game_layout.h",    "game_spec.h",
                                    "game_video.h",       "genesis_host_mem.h", "genesis_runtime.h"};

// A label for failure messages plus the command prefix; compile() appends the warning flags, the
// include folder, the mode and the file.
struct Compiler {
  const char* what;
  std::vector<std::string> argv;  // compiler and its language flags
};

// Index 0 is the C compiler, which the C-only tests below pick directly.
const Compiler kCompilers[] = {
    {"C", {VT_C_COMPILER, "-x", "c", "-std=c11"}},
    {"C++", {VT_CXX_COMPILER, "-x", "c++", "-std=c++17"}},
};

// Compiles (or with `preprocess`, preprocesses) `source`; returns the child's result.
vt::ChildResult compile(const vt::TempDir& dir, const Compiler& cc, const std::string& source,
                        bool cosim, bool preprocess = false) {
  // Each call overwrites the same unit.src, so the compiles of one test run one after another,
  // never side by side.
  std::string path = dir.file("unit.src");
  EXPECT_TRUE(vt::write_file(path, source));
  std::vector<std::string> argv = cc.argv;
  // -Werror makes any warning a non-zero exit, so exit code 0 means the text compiled cleanly
  // under -Wall -Wextra -Wpedantic.
  for (const char* flag : {"-Wall", "-Wextra", "-Wpedantic", "-Werror", "-I" VT_ABI_DIR})
    argv.push_back(flag);
  if (cosim) argv.push_back("-DGENESIS_COSIM");
  // With -E the preprocessed text goes to stdout (captured in out), and -P drops the line markers
  // so the expansion can be searched as plain text; otherwise -fsyntax-only checks without writing
  // an object.
  argv.push_back(preprocess ? "-E" : "-fsyntax-only");
  if (preprocess) argv.push_back("-P");
  argv.push_back(path);
  return vt::run_child(argv, {}, dir.path().string());
}

// Runs 6 headers x 2 languages x 1 or 2 inclusions x 2 modes = 48 compiles; the double inclusion
// fails on any repeated definition that lacks an include guard.
TEST(RuntimeHeaders, EachCompilesAloneAndTwiceAsCAndCxxWithAndWithoutCosim) {
  vt::TempDir dir;
  for (const char* name : kHeaderNames)
    for (const Compiler& cc : kCompilers)
      for (int times : {1, 2})
        for (bool cosim : {false, true}) {
          std::string source;
          for (int i = 0; i < times; ++i) source += std::string("#include \"") + name + "\"\n";
          // Keeps the unit non-empty even if a header expands to nothing; -Wpedantic warns on an
          // empty translation unit, and -Werror would turn that into a failure.
          source += "int vt_unit_marker;\n";
          vt::ChildResult r = compile(dir, cc, source, cosim);
          EXPECT_EQ(r.exit_code, 0) << name << " included " << times << "x as " << cc.what
                                    << (cosim ? " with" : " without") << " GENESIS_COSIM\n"
                                    << r.err;
        }
}

// Statements in the shape the emitter and the dispatch file write them.
const char kGeneratedShape[] =
    "#include \"genesis_runtime.h\"\n"
    "#include \"game_spec.h\"\n"
    "#include <stdio.h>\n"
    "#include <stdlib.h>\n"
    "void func_000200(void);\n"
    "void func_000200(void) {\n"
    "  uint32_t _jsr_slot_sp_000200;\n"
    "  recomp_push_return(0x000206u); /* JSR push */\n"
    "  _jsr_slot_sp_000200 = g_cpu.A[7];\n"
    "  { int _saved_split_sp_popped = g_split_sp_popped; g_split_sp_popped = 0;\n"
    "    recomp_call_addr(0x000300u);\n"
    "    g_split_sp_popped = _saved_split_sp_popped;\n"
    "  }\n"
    "  if (g_rte_pending) { --g_rte_pending;\n"
    "    g_native_insn_count++; g_cycle_accumulator += 18; g_audio_cycle_counter += 18; "
    "if (g_cycle_accumulator >= g_vblank_threshold) glue_check_vblank();\n"
    "    GEN_COSIM_TICK(18);\n"
    "    return; }\n"
    "  if (g_cpu.A[7] == _jsr_slot_sp_000200) g_cpu.A[7] += 4;\n"
    "  g_cpu.D[0] = m68k_read32(0xFF0000u + m68k_brief_index_value(0x0800u, g_cpu.D[1], g_cpu.A[1]));\n"
    "  m68k_write16(0xFF0004u, (uint16_t)(g_cpu.SR & (1u<<2)));\n"
    "  if (g_game_spec.dispatch_override && g_game_spec.dispatch_override(0x000200u)) return;\n"
    "  m68k_trap_vector(0x20u);\n"
    "  recomp_tail_call(0x000300u); return;\n"
    "}\n";

// Checks that the statement shapes in kGeneratedShape, including GEN_COSIM_TICK and the
// g_rte_pending decrement, are valid C with and without the co-simulation switch.
TEST(RuntimeHeaders, GeneratedCodeShapeCompilesAsCWithoutWarnings) {
  vt::TempDir dir;
  for (bool cosim : {false, true}) {
    vt::ChildResult r = compile(dir, kCompilers[0], kGeneratedShape, cosim);
    EXPECT_EQ(r.exit_code, 0) << (cosim ? "with" : "without") << " GENESIS_COSIM\n" << r.err;
  }
}

TEST(RuntimeHeaders, CosimTickExpandsToNothingAndHidesCosimNamesWhenSwitchedOff) {
  vt::TempDir dir;
  const Compiler& c = kCompilers[0];
  // The vt_begin and vt_end markers bracket the macro so the preprocessed output can be searched
  // for exactly what GEN_COSIM_TICK(5) became.
  const std::string tick = "#include \"genesis_runtime.h\"\nvt_begin GEN_COSIM_TICK(5) vt_end\n";

  vt::ChildResult off = compile(dir, c, tick, false, true);
  ASSERT_EQ(off.exit_code, 0) << off.err;
  // Switched off, the tick is ((void)0), which still stands as one statement, and no g_cosim name
  // survives anywhere in the output.
  EXPECT_NE(off.out.find("vt_begin ((void)0) vt_end"), std::string::npos) << off.out;
  EXPECT_EQ(off.out.find("g_cosim"), std::string::npos);

  vt::ChildResult on = compile(dir, c, tick, true, true);
  ASSERT_EQ(on.exit_code, 0) << on.err;
  EXPECT_NE(on.out.find("g_cosim_cycle += (uint64_t)(5)"), std::string::npos) << on.out;

  // Without the switch the co-simulation globals are not declared at all.
  const std::string uses = "#include \"genesis_runtime.h\"\nvoid f(void) { g_cosim_cycle = 1; }\n";
  // Without the switch, using g_cosim_cycle is a compile error because the name is undeclared;
  // with it, the same text compiles.
  EXPECT_NE(compile(dir, c, uses, false).exit_code, 0);
  EXPECT_EQ(compile(dir, c, uses, true).exit_code, 0);
}

// Runs the macro itself, since GENESIS_COSIM is defined before the includes at the top: 4 cycles
// reach 4 < 10, no checkpoint; 6 more reach exactly 10 = g_cosim_next_cp, so it fires once and the
// next checkpoint moves to 110.
TEST(RuntimeHeaders, CosimTickCountsAndCallsTheCheckpointWhenItIsReached) {
  g_cosim_cycle = 0;
  g_cosim_next_cp = 10;
  g_test_checkpoints = 0;
  GEN_COSIM_TICK(4);
  EXPECT_EQ(g_test_checkpoints, 0);
  GEN_COSIM_TICK(6);  // reaches 10 exactly
  EXPECT_EQ(g_cosim_cycle, 10u);
  EXPECT_EQ(g_test_checkpoints, 1);
  // An unbraced if/else around the macro only compiles if it expands to a single statement; the
  // cycle is then 11, below 110, so the count stays 1.
  if (true) GEN_COSIM_TICK(1);  // one statement, even without braces
  else g_test_checkpoints = 100;
  EXPECT_EQ(g_test_checkpoints, 1);
}

// g_rte_pending acts as an lvalue through g_rte_pending_ptr: 3 then -- leaves first at 2, and
// after redirecting, ++ turns second from 7 into 8 while first stays 2.
TEST(RuntimeHeaders, RtePendingIsAnLvalueTheRuntimeCanRedirect) {
  int first = 0, second = 7;
  g_rte_pending_ptr = &first;
  g_rte_pending = 3;
  --g_rte_pending;
  EXPECT_EQ(first, 2);
  g_rte_pending_ptr = &second;
  g_rte_pending++;
  EXPECT_EQ(second, 8);
  EXPECT_EQ(first, 2);
}

// The cases show bit 15 of the extension word picking the address register over the data register
// and bit 11 picking the full long over the sign-extended low word; e.g. 0x76FF has bits 15 and 11
// clear, so 0x00018000 yields its low word 0x8000 extended to 0xFFFF8000.
TEST(RuntimeHeaders, BriefIndexValue) {
  struct Case {
    uint16_t ext;
    uint32_t dreg, areg, expected;
    const char* what;
  };
  const Case cases[] = {
      {0x8800, 0x12345678u, 0x87654321u, 0x87654321u, "address register, long"},
      {0x0000, 0x0001FFFFu, 0x55555555u, 0xFFFFFFFFu, "data register, word -1 sign-extended"},
      {0x0800, 0x0001FFFFu, 0x55555555u, 0x0001FFFFu, "data register, long"},
      {0x8000, 0x55555555u, 0x00017FFFu, 0x00007FFFu, "address register, word positive"},
      {0x8000, 0x55555555u, 0x12348000u, 0xFFFF8000u, "address register, word negative"},
      {0x0EFF, 0x00000010u, 0x55555555u, 0x00000010u, "scale and displacement ignored (long)"},
      {0x76FF, 0x00018000u, 0x55555555u, 0xFFFF8000u, "register number and scale ignored (word)"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(m68k_brief_index_value(c.ext, c.dreg, c.areg), c.expected) << c.what;
}

// Pins the status-register bit masks and memory-map values, then the array sizes: g_rom and g_ram
// are ROM_SIZE and RAM_SIZE bytes, and g_miss_unique_addrs holds 64 four-byte entries.
TEST(RuntimeHeaders, MacroValues) {
  struct Case {
    const char* name;
    unsigned long value, expected;
  };
  const Case cases[] = {
      {"SR_C", SR_C, 0x0001},         {"SR_V", SR_V, 0x0002},         {"SR_Z", SR_Z, 0x0004},
      {"SR_N", SR_N, 0x0008},         {"SR_X", SR_X, 0x0010},         {"SR_I0", SR_I0, 0x0100},
      {"SR_I1", SR_I1, 0x0200},       {"SR_I2", SR_I2, 0x0400},       {"SR_S", SR_S, 0x2000},
      {"SR_T", SR_T, 0x8000},         {"ROM_BASE", ROM_BASE, 0},      {"ROM_SIZE", ROM_SIZE, 0x400000},
      {"RAM_BASE", RAM_BASE, 0xFF0000}, {"RAM_SIZE", RAM_SIZE, 0x10000}, {"VDP_BASE", VDP_BASE, 0xC00000},
      {"Z80_BASE", Z80_BASE, 0xA00000}, {"IO_BASE", IO_BASE, 0xA10000}, {"MAX_MISS_UNIQUE", MAX_MISS_UNIQUE, 64},
      {"GAME_LAYOUT_LEVEL_MODES_MAX", GAME_LAYOUT_LEVEL_MODES_MAX, 16},
  };
  for (const Case& c : cases) EXPECT_EQ(c.value, c.expected) << c.name;
  EXPECT_EQ(sizeof(g_rom), 0x400000u);
  EXPECT_EQ(sizeof(g_ram), 0x10000u);
  EXPECT_EQ(sizeof(g_miss_unique_addrs), 64u * 4u);
}

// Offsets worked out by hand from the field tables for x86-64 (pointers and
// size_t 8 bytes, int and uint32_t 4, uint16_t 2), fields in the listed order.
TEST(RuntimeHeaders, RecordLayouts) {
  struct Case {
    const char* field;
    size_t offset, expected;
  };
// Stringizes type and field into the failure label, and offsetof is worked out at compile time, so
// each row compares the real offset with the hand-computed one.
#define VT_AT(type, field, expected) {#type "." #field, offsetof(type, field), expected}
  const Case cases[] = {
      VT_AT(M68KState, D, 0),   VT_AT(M68KState, A, 32),   VT_AT(M68KState, SR, 64),
      VT_AT(M68KState, PC, 68), VT_AT(M68KState, USP, 72), {"sizeof M68KState", sizeof(M68KState), 76},

      VT_AT(GameVideo, configure, 0), VT_AT(GameVideo, enabled, 8), VT_AT(GameVideo, width, 16),
      VT_AT(GameVideo, scanline, 24), VT_AT(GameVideo, overlay_scanline, 32),
      {"sizeof GameVideo", sizeof(GameVideo), 40},

      VT_AT(GameDebugCommand, name, 0), VT_AT(GameDebugCommand, handler, 8),

      VT_AT(GameSpec, video, 0),                 VT_AT(GameSpec, logical_players, 8),
      VT_AT(GameSpec, load_settings, 16),        VT_AT(GameSpec, mods, 24),
      VT_AT(GameSpec, state_build_id, 48),       VT_AT(GameSpec, display_name, 88),
      VT_AT(GameSpec, boxart, 104),              VT_AT(GameSpec, expected_rom_crc32, 112),
      VT_AT(GameSpec, expected_rom_size, 116),   VT_AT(GameSpec, tier3_floor_default, 120),
      VT_AT(GameSpec, z80_step, 128),            VT_AT(GameSpec, sram_start, 136),
      VT_AT(GameSpec, sram_end, 140),            VT_AT(GameSpec, call_entry_point, 144),
      VT_AT(GameSpec, resume_main_loop_pc, 168), VT_AT(GameSpec, save_resume_pc, 176),
      VT_AT(GameSpec, dispatch_main_loop_pc, 184), VT_AT(GameSpec, call_periodic, 192),
      VT_AT(GameSpec, on_hblank, 224),           VT_AT(GameSpec, arg_usage, 240),
      VT_AT(GameSpec, dispatch_override, 248),   VT_AT(GameSpec, instruction_hook, 256),
      VT_AT(GameSpec, fill_frame_record, 272),   VT_AT(GameSpec, frame_record_version, 280),
      VT_AT(GameSpec, commands, 288),            VT_AT(GameSpec, command_count, 296),
      VT_AT(GameSpec, rb_state_save, 304),       VT_AT(GameSpec, netplay_config_adopt, 328),
      {"sizeof GameSpec", sizeof(GameSpec), 336},

      VT_AT(GameRamLayout, game_mode_addr, 0),     VT_AT(GameRamLayout, player_object_addr, 28),
      VT_AT(GameRamLayout, level_modes, 32),       VT_AT(GameRamLayout, level_mode_count, 48),
      VT_AT(GameRamLayout, ws_capable, 52),        VT_AT(GameRamLayout, ws_extra_ram_addr, 56),
      VT_AT(GameRamLayout, ws_max_extra_cells, 60), VT_AT(GameRamLayout, ws_eligible_modes, 64),
      VT_AT(GameRamLayout, ws_eligible_mode_count, 80), VT_AT(GameRamLayout, ws_level_started_addr, 84),
      VT_AT(GameRamLayout, ws_redraw_flag_addr, 92), {"sizeof GameRamLayout", sizeof(GameRamLayout), 96},

      VT_AT(GameInsnCost, addr, 0), VT_AT(GameInsnCost, cost, 4),
      {"sizeof GameInsnCost", sizeof(GameInsnCost), 8},
  };
#undef VT_AT
  // A mismatch names the field, so a layout change shows exactly which offset moved.
  for (const Case& c : cases) EXPECT_EQ(c.offset, c.expected) << c.field;
}

// Index 0..5 follows kHeaderNames; any index out of range, a name that matches only in part (no
// .h) and a null name all give nullptr.
TEST(RuntimeAbiTexts, EmbeddedTextsEqualTheHeaderFilesInTheBuildersOrder) {
  ASSERT_EQ(runtime_abi_count(), 6);
  for (int i = 0; i < 6; ++i) {
    const RuntimeAbiText* t = runtime_abi_text(i);
    ASSERT_NE(t, nullptr);
    EXPECT_STREQ(t->name, kHeaderNames[i]);
    std::string file = vt::read_file(std::string(VT_ABI_DIR) + "/" + kHeaderNames[i]);
    ASSERT_FALSE(file.empty()) << kHeaderNames[i];
    EXPECT_EQ(std::string(t->text, t->size), file) << kHeaderNames[i];
    // Each text has a NUL just past size, so text also works as a C string.
    EXPECT_EQ(t->text[t->size], '\0');
    EXPECT_EQ(runtime_abi_find(kHeaderNames[i]), t);
  }
  EXPECT_EQ(runtime_abi_text(-1), nullptr);
  EXPECT_EQ(runtime_abi_text(6), nullptr);
  EXPECT_EQ(runtime_abi_find("genesis_runtime"), nullptr);
  EXPECT_EQ(runtime_abi_find(nullptr), nullptr);
}

// Each embedded text has no carriage return, no comment opener and ends in a line feed.
TEST(RuntimeAbiTexts, TextsArePlainHeadersWithLineFeedsAndNoComments) {
  for (int i = 0; i < runtime_abi_count(); ++i) {
    const RuntimeAbiText* t = runtime_abi_text(i);
    std::string text(t->text, t->size);
    EXPECT_EQ(text.find('\r'), std::string::npos) << t->name;
    EXPECT_EQ(text.find("/*"), std::string::npos) << t->name;
    EXPECT_EQ(text.find("//"), std::string::npos) << t->name;
    // Checked before back(), which must not be called on an empty string.
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.back(), '\n') << t->name;
  }
}

}  // namespace
