// m68k-conformance: runs 68000 single-instruction test vectors through the instruction
// emitter and compares the result with the state the real processor reached.
//
//   m68k-conformance DIR [--jobs N] [--keep DIR] [--only NAME] [--cc COMPILER] [--show N]
//
// Every *.json.gz file in DIR holds a JSON array of tests ({name, initial, final}; states
// with d0..d7, a0..a6, usp, ssp, sr, pc, prefetch and ram as [address, byte] pairs). For
// each file one C file is written: a small harness (a flat 16 MiB 24-bit bus and the
// runtime functions the emitted code calls) and one function per test holding the emitted
// text of its instruction. The files are compiled in parallel into shared objects, loaded
// and run: registers, SR and memory are set from `initial`, the function runs, and the
// registers, SR, memory and the next PC are compared with `final`. Calls, tail calls and
// exceptions taken through the runtime are captured at the moment they happen.
//
// Output: one line per file ("ADD.b: 201 passed, 0 failed, 0 skipped"), the first failures
// with the test name and the differing fields, the reasons of skipped tests, and last the
// plain line "N passed, N failed, N skipped". Exit 0 only when nothing failed; 2 when the
// folder or a file cannot be read or a batch cannot be built.
//
// Index:
//   [SECTION] Test records and reading
//   [SECTION] Classification: exceptions and flag masks
//   [SECTION] Harness text
//   [SECTION] Generating a batch
//   [SECTION] Compiling in parallel
//   [SECTION] Running and comparing
//   [SECTION] Main

#include <dirent.h>
#include <dlfcn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "cycle_costs.h"
#include "decoder.h"
#include "emit_blocks.h"
#include "emit_insn.h"
#include "rom_image.h"
#include "runtime_abi.h"
#include "unsupported.h"

namespace {

// [SECTION] Test records and reading

/// One processor state of a test.
struct CfState {
  uint32_t d[8], a[8], usp, ssp, pc;
  uint16_t sr;
  uint16_t prefetch[2];
  std::vector<std::pair<uint32_t, uint8_t>> ram;
};

/// Register file handed to and returned by the harness (same layout as its C struct).
struct CfRegs {
  uint32_t d[8], a[8], usp, ssp, pc;
  uint16_t sr;
};

/// One test and what the runner decided about it.
struct CfTest {
  std::string name;
  CfState initial, final_state;
  DecodedInsn insn;
  const char* skip;  // reason, or null when the test runs
  int index;         // function number in the batch (-1 when skipped)
};

/// One vector file and its batch.
struct CfFile {
  std::string path, label;  // label: file name without ".json.gz"
  std::vector<CfTest> tests;
  std::string c_path, so_path;
  bool ok;            // read and generated
  std::string error;  // why not
};

bool read_gzip(const std::string& path, std::string* out, std::string* error) {
  gzFile f = gzopen(path.c_str(), "rb");
  if (!f) {
    *error = std::string("cannot open: ") + std::strerror(errno ? errno : ENOENT);
    return false;
  }
  char buf[65536];
  for (;;) {
    int n = gzread(f, buf, sizeof buf);
    if (n < 0) {
      int code = 0;
      *error = std::string("cannot read: ") + gzerror(f, &code);
      gzclose(f);
      return false;
    }
    if (n == 0) break;
    out->append(buf, static_cast<size_t>(n));
  }
  if (gzclose(f) != Z_OK) {
    *error = "cannot read: damaged gzip stream";
    return false;
  }
  return true;
}

uint32_t json_u32(const nlohmann::json& j, const char* key) {
  const auto& v = j.at(key);
  if (!v.is_number_integer() && !v.is_number_unsigned()) throw std::runtime_error(std::string(key) + " is not a number");
  return static_cast<uint32_t>(v.get<int64_t>());
}

void parse_state(const nlohmann::json& j, CfState* s) {
  static const char* const kD[8] = {"d0", "d1", "d2", "d3", "d4", "d5", "d6", "d7"};
  static const char* const kA[7] = {"a0", "a1", "a2", "a3", "a4", "a5", "a6"};
  for (int i = 0; i < 8; ++i) s->d[i] = json_u32(j, kD[i]);
  for (int i = 0; i < 7; ++i) s->a[i] = json_u32(j, kA[i]);
  s->a[7] = 0;
  s->usp = json_u32(j, "usp");
  s->ssp = json_u32(j, "ssp");
  s->sr = static_cast<uint16_t>(json_u32(j, "sr"));
  s->pc = json_u32(j, "pc");
  const auto& pf = j.at("prefetch");
  if (!pf.is_array() || pf.size() < 2) throw std::runtime_error("prefetch is not two words");
  s->prefetch[0] = static_cast<uint16_t>(pf[0].get<int64_t>());
  s->prefetch[1] = static_cast<uint16_t>(pf[1].get<int64_t>());
  for (const auto& row : j.at("ram")) {
    if (!row.is_array() || row.size() < 2) throw std::runtime_error("ram row is not [address, byte]");
    s->ram.emplace_back(static_cast<uint32_t>(row[0].get<int64_t>()) & 0xFFFFFFu,
                        static_cast<uint8_t>(row[1].get<int64_t>()));
  }
}

bool read_file(CfFile* file) {
  std::string text;
  if (!read_gzip(file->path, &text, &file->error)) return false;
  try {
    nlohmann::json doc = nlohmann::json::parse(text);
    if (!doc.is_array()) {
      file->error = "not a JSON array of tests";
      return false;
    }
    file->tests.reserve(doc.size());
    for (const auto& t : doc) {
      CfTest test{};
      test.name = t.at("name").get<std::string>();
      parse_state(t.at("initial"), &test.initial);
      parse_state(t.at("final"), &test.final_state);
      test.index = -1;
      file->tests.push_back(std::move(test));
    }
  } catch (const std::exception& e) {
    file->error = std::string("malformed test file: ") + e.what();
    return false;
  }
  return true;
}

// [SECTION] Classification: exceptions and flag masks

// The handler address stored in vector `v` by the test's initial memory, or -1 when the
// memory does not hold all four bytes.
int64_t vector_handler(const CfState& s, unsigned v) {
  uint32_t value = 0;
  for (unsigned i = 0; i < 4; ++i) {
    const uint32_t addr = v * 4 + i;
    auto it = std::find_if(s.ram.begin(), s.ram.end(), [&](const auto& r) { return r.first == addr; });
    if (it == s.ram.end()) return -1;
    value = (value << 8) | it->second;
  }
  return value & 0xFFFFFFu;
}

// The exception vector the real processor took, or -1: the final state is in supervisor
// mode with tracing off and its PC is the handler that the initial memory holds in the
// vector (an instruction may have moved A7 before the frame went on, so the frame's depth
// is not used).
int exception_taken(const CfTest& t) {
  static const unsigned kVectors[] = {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 32, 33, 34, 35, 36, 37, 38, 39,
                                      40, 41, 42, 43, 44, 45, 46, 47};
  const CfState& f = t.final_state;
  if (!(f.sr & 0x2000) || (f.sr & 0x8000)) return -1;
  for (unsigned v : kVectors) {
    const int64_t handler = vector_handler(t.initial, v);
    if (handler >= 0 && static_cast<uint32_t>(handler) == (f.pc & 0xFFFFFFu)) return static_cast<int>(v);
  }
  return -1;
}

// Why a test cannot be compared, or null. The recompiled model raises TRAP, TRAPV and CHK
// exceptions; it takes no trap for a zero divisor (a deliberate choice) and never raises
// bus or address errors, privilege violations, illegal-instruction or trace exceptions.
const char* skip_reason(const CfTest& t) {
  switch (exception_taken(t)) {
    case -1: return nullptr;
    case 2: return "bus error (not raised by the recompiled model)";
    case 3: return "address error (not raised by the recompiled model)";
    case 4: return "illegal instruction (not raised by the recompiled model)";
    case 5: return "division by zero: no trap by design";
    case 8: return "privilege violation (not raised by the recompiled model)";
    case 9: return "trace exception (not raised by the recompiled model)";
    case 10: case 11: return "line A/F instruction (not raised by the recompiled model)";
    default: return nullptr;  // CHK, TRAPV, TRAP: compared
  }
}

// Status-register bits the 68000 manual leaves undefined after this test's instruction.
uint16_t undefined_flags(const CfTest& t, bool exception) {
  switch (t.insn.mnemonic) {
    case MN_DIVU: case MN_DIVS:
      return (t.final_state.sr & 0x2) ? 0x000C : 0;  // N and Z after an overflow
    case MN_ABCD: case MN_SBCD: case MN_NBCD:
      return 0x000A;  // N and V
    case MN_CHK:
      return exception ? 0x0007 : 0x000F;  // Z, V, C; N as well when no trap was taken
    default:
      return 0;
  }
}

// [SECTION] Harness text

// The runtime side of every batch: state, bus, and the functions the emitted code calls.
// Calls and exceptions are captured with the state at the moment they happen.
const char kHarnessTop[] = R"C(
#include <setjmp.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

typedef struct CfRegs { uint32_t d[8], a[8], usp, ssp, pc; uint16_t sr; } CfRegs;

M68KState g_cpu;
uint8_t g_rom[0x400000];
uint8_t g_ram[0x010000];
int g_ws_margin;
int g_dbg_b64_count, g_dbg_b5e_count, g_dbg_b88_count;
static int s_rte_pending;
int *g_rte_pending_ptr = &s_rte_pending;
int g_split_sp_popped;
int g_early_return;
uint64_t g_frame_count, g_native_insn_count;
uint32_t g_cycle_accumulator, g_audio_cycle_counter;
uint32_t g_vblank_threshold = 0xFFFFFFFFu;
uint8_t g_controller1_buttons, g_controller2_buttons;
uint32_t g_miss_count_any, g_miss_last_addr;
uint64_t g_miss_last_frame;
uint32_t g_miss_unique_addrs[MAX_MISS_UNIQUE];
int g_miss_unique_count;

static uint8_t *s_mem;            /* the flat 16 MiB bus */
static uint32_t s_ssp;            /* supervisor stack pointer while in user mode */
static uint32_t s_next_pc;        /* address after the instruction (stacked by traps) */
static int s_kind;                /* what ended the instruction, see CF_ */
static uint32_t s_target;         /* call, tail-call or exception target */
static jmp_buf s_leave;
#define CF_WRITE_LOG 64
static uint32_t s_written[CF_WRITE_LOG];
static int s_written_count;
enum { CF_FALL = 0, CF_TAIL = 1, CF_CALL = 2, CF_EXCEPTION = 3, CF_RTE = 4, CF_RETURN = 5 };

static void note_write(uint32_t a)
{
    if (s_written_count < CF_WRITE_LOG) s_written[s_written_count] = a;
    s_written_count++;
}

uint8_t m68k_read8(uint32_t a) { return s_mem[a & 0xFFFFFFu]; }
uint16_t m68k_read16(uint32_t a) { return (uint16_t)((m68k_read8(a) << 8) | m68k_read8(a + 1)); }
uint32_t m68k_read32(uint32_t a) { return ((uint32_t)m68k_read16(a) << 16) | m68k_read16(a + 2); }
void m68k_write8(uint32_t a, uint8_t v) { s_mem[a & 0xFFFFFFu] = v; note_write(a & 0xFFFFFFu); }
void m68k_write16(uint32_t a, uint16_t v) { m68k_write8(a, (uint8_t)(v >> 8)); m68k_write8(a + 1, (uint8_t)v); }
void m68k_write32(uint32_t a, uint32_t v) { m68k_write16(a, (uint16_t)(v >> 16)); m68k_write16(a + 2, (uint16_t)v); }

uint8_t glue_peek8(uint32_t a) { return m68k_read8(a); }
uint16_t glue_peek16(uint32_t a) { return m68k_read16(a); }
uint32_t glue_peek32(uint32_t a) { return m68k_read32(a); }
void glue_poke8(uint32_t a, uint8_t v) { m68k_write8(a, v); }
void glue_poke16(uint32_t a, uint16_t v) { m68k_write16(a, v); }
void glue_poke32(uint32_t a, uint32_t v) { m68k_write32(a, v); }

void recomp_push_return(uint32_t ret) { g_cpu.A[7] -= 4; m68k_write32(g_cpu.A[7], ret); }
void recomp_tail_call(uint32_t addr) { s_kind = CF_TAIL; s_target = addr; }
void hybrid_jmp_interpret(uint32_t addr) { s_kind = CF_TAIL; s_target = addr; }
void hybrid_call_interpret(uint32_t addr) { s_kind = CF_TAIL; s_target = addr; }
/* A call is captured when it starts: the state then is the 68000's state after JSR. */
void recomp_call_addr(uint32_t addr) { s_kind = CF_CALL; s_target = addr; longjmp(s_leave, 1); }
void recomp_call_func(RecompFuncPtr fn) { (void)fn; s_kind = CF_CALL; s_target = 0xFFFFFFFFu; longjmp(s_leave, 1); }
void call_by_address(uint32_t addr) { recomp_call_addr(addr); }
void *recomp_tail_frame_get(void) { return NULL; }
void recomp_tail_frame_set(void *frame) { (void)frame; }
void recomp_tail_frame_walk(void (*visit)(int, uint32_t, void *), void *user) { (void)visit; (void)user; }
uint32_t recomp_resolve_ram_trampoline(uint32_t addr) { return addr; }
int recomp_dispatch_ram_stub(uint32_t addr) { (void)addr; return 0; }
void genesis_log_dispatch_miss(uint32_t addr) { (void)addr; }
int genesis_write_dispatch_miss_evidence(void) { return 0; }
void glue_yield_for_vblank(void) {}
void glue_yield_for_interrupt_poll(void) {}
void glue_check_vblank(void) { g_cycle_accumulator = 0; }
void genesis_reset_devices(void) {}
void genesis_stop_until_interrupt(uint16_t sr) { (void)sr; }
int genesis_game_instruction_hook(uint32_t pc) { (void)pc; return 0; }
void vdp_write_data(uint16_t v) { (void)v; }
void vdp_write_ctrl(uint16_t v) { (void)v; }
uint16_t vdp_read_data(void) { return 0; }
uint16_t vdp_read_status(void) { return 0; }
void vdp_render_frame(uint32_t *fb) { (void)fb; }
void runtime_init(void) {}
void runtime_request_vblank(void) {}
void log_on_change(const char *label, uint32_t value) { (void)label; (void)value; }

/* Exception entry as the 68000 makes it: supervisor stack, PC then SR stacked. */
static void take_exception(unsigned vector, uint32_t stacked_pc)
{
    uint16_t old = g_cpu.SR;
    if (!(old & 0x2000u)) { g_cpu.USP = g_cpu.A[7]; g_cpu.A[7] = s_ssp; }
    g_cpu.A[7] -= 4; m68k_write32(g_cpu.A[7], stacked_pc);
    g_cpu.A[7] -= 2; m68k_write16(g_cpu.A[7], old);
    g_cpu.SR = (uint16_t)((old | 0x2000u) & ~0x8000u);
    s_kind = CF_EXCEPTION;
    s_target = m68k_read32(vector * 4u);
    longjmp(s_leave, 1);
}
void m68k_trap_vector(uint8_t vec) { take_exception(vec, s_next_pc); }
void m68k_illegal_trap(uint32_t pc, uint16_t opcode) { (void)opcode; take_exception(4u, pc); }
)C";

const char kHarnessBottom[] = R"C(
uint8_t *cf_memory(void)
{
    if (!s_mem) s_mem = (uint8_t *)calloc(1u << 24, 1);
    return s_mem;
}
int cf_test_count(void) { return (int)(sizeof cf_tests / sizeof cf_tests[0]); }
const uint32_t *cf_written(int *count) { *count = s_written_count; return s_written; }

/* Runs test `index` from `in`; `pop_return` makes a plain return act as the call site's
 * slot pop (RTS and RTR leave their slot to the JSR site). Returns the CF_ kind. */
int cf_run(int index, const CfRegs *in, uint32_t next_pc, int pop_return, CfRegs *out)
{
    memcpy(g_cpu.D, in->d, sizeof g_cpu.D);
    memcpy(g_cpu.A, in->a, sizeof g_cpu.A);
    g_cpu.SR = in->sr;
    g_cpu.PC = 0;
    g_cpu.USP = in->usp;
    g_cpu.A[7] = (in->sr & 0x2000u) ? in->ssp : in->usp;
    s_ssp = in->ssp;
    s_next_pc = next_pc;
    s_kind = CF_FALL;
    s_target = 0;
    s_written_count = 0;
    s_rte_pending = 0;
    g_split_sp_popped = 0;
    if (setjmp(s_leave) == 0) {
        cf_tests[index]();
        if (s_rte_pending) {
            s_kind = CF_RTE;
            s_target = g_cpu.PC;
        } else if (s_kind == CF_FALL && pop_return) {
            s_kind = CF_RETURN;
            s_target = m68k_read32(g_cpu.A[7]);
            g_cpu.A[7] += 4;
        } else if (s_kind == CF_FALL) {
            s_target = next_pc;
        }
        /* Leaving supervisor mode switches A7 to the user stack pointer. */
        if ((in->sr & 0x2000u) && !(g_cpu.SR & 0x2000u)) { s_ssp = g_cpu.A[7]; g_cpu.A[7] = g_cpu.USP; }
    }
    memcpy(out->d, g_cpu.D, sizeof out->d);
    memcpy(out->a, g_cpu.A, sizeof out->a);
    out->sr = g_cpu.SR;
    if (g_cpu.SR & 0x2000u) { out->ssp = g_cpu.A[7]; out->usp = g_cpu.USP; }
    else { out->usp = g_cpu.A[7]; out->ssp = s_ssp; }
    out->pc = s_target;
    return s_kind;
}
)C";

// [SECTION] Generating a batch

// A small image holding the instruction at its address (and whatever else of the initial
// memory lies below 64 KiB), for the decoder and the emitter's look-ahead.
constexpr uint32_t kImageSize = 0x10000;

void build_image(const CfState& s, std::vector<uint8_t>* image) {
  std::fill(image->begin(), image->end(), 0);
  for (const auto& r : s.ram)
    if (r.first < kImageSize) (*image)[r.first] = r.second;
  const uint32_t pc = s.pc & 0xFFFFFFu;
  if (pc + 3 < kImageSize) {
    (*image)[pc] = static_cast<uint8_t>(s.prefetch[0] >> 8);
    (*image)[pc + 1] = static_cast<uint8_t>(s.prefetch[0]);
    (*image)[pc + 2] = static_cast<uint8_t>(s.prefetch[1] >> 8);
    (*image)[pc + 3] = static_cast<uint8_t>(s.prefetch[1]);
  }
}

// Writes the batch C file of one vector file; false with a reason when it cannot.
bool generate_batch(CfFile* file, const std::string& work) {
  file->c_path = work + "/" + file->label + ".c";
  file->so_path = work + "/" + file->label + ".so";
  std::string tmp = file->c_path + ".tmp";
  FILE* out = std::fopen(tmp.c_str(), "w");
  if (!out) {
    file->error = "cannot write " + tmp + ": " + std::strerror(errno);
    return false;
  }
  std::fputs("#include \"genesis_runtime.h\"\n", out);
  std::fputs(kHarnessTop, out);

  std::vector<uint8_t> image(kImageSize);
  RomImage rom{};
  rom.data = image.data();
  rom.size = kImageSize;
  U32List labels{};
  int count = 0;
  for (CfTest& t : file->tests) {
    build_image(t.initial, &image);
    decode_insn(&rom, t.initial.pc & 0xFFFFFFu, &t.insn);
    t.skip = skip_reason(t);
    if (t.skip) continue;
    t.index = count++;
    const bool tracking = emit_insn_moves_stack(&t.insn);
    std::fprintf(out, "/* %s */\nstatic void cf_t%d(void) {\n", t.name.c_str(), t.index);
    if (tracking) std::fputs("  int _sp_popped = g_split_sp_popped;\n  g_split_sp_popped = 0;\n", out);
    uint8_t flow_ended = 0;
    emit_insn(out, &rom, &t.insn, &labels, &flow_ended, tracking ? 1 : 0, nullptr, t.insn.address);
    const int cost = insn_cycle_cost(&t.insn);
    if (cost >= 0 && !flow_ended) emit_cycle_line(out, "  ", cost);
    if (tracking) std::fputs("  (void)_sp_popped;\n", out);
    std::fputs("}\n\n", out);
  }
  std::fputs("static void (*const cf_tests[])(void) = {\n", out);
  for (int i = 0; i < count; ++i) std::fprintf(out, "  cf_t%d,\n", i);
  if (count == 0) std::fputs("  0\n", out);
  std::fputs("};\n", out);
  std::fputs(kHarnessBottom, out);
  const bool written = !std::ferror(out);
  if (std::fclose(out) != 0 || !written || std::rename(tmp.c_str(), file->c_path.c_str()) != 0) {
    file->error = "cannot write " + file->c_path;
    std::remove(tmp.c_str());
    return false;
  }
  return true;
}

// Writes the six runtime header texts into the work folder.
bool write_headers(const std::string& work) {
  for (int i = 0; i < runtime_abi_count(); ++i) {
    const RuntimeAbiText* t = runtime_abi_text(i);
    std::string path = work + "/" + t->name;
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(t->text, 1, t->size, f) == t->size;
    if (std::fclose(f) != 0) ok = false;
    if (!ok) return false;
  }
  return true;
}

// [SECTION] Compiling in parallel

pid_t start_compile(const std::string& cc, const std::string& work, const CfFile& f) {
  pid_t pid = fork();
  if (pid != 0) return pid;
  std::string log = f.c_path + ".log";
  FILE* err = std::freopen(log.c_str(), "w", stderr);
  (void)err;
  std::string inc = "-I" + work;
  execlp(cc.c_str(), cc.c_str(), "-x", "c", "-std=gnu11", "-O1", "-w", "-shared", "-fPIC", "-Wl,-Bsymbolic",
         inc.c_str(), "-o", f.so_path.c_str(), f.c_path.c_str(), static_cast<char*>(nullptr));
  std::fprintf(stderr, "cannot run %s: %s\n", cc.c_str(), std::strerror(errno));
  _exit(127);
}

// Compiles every generated batch with at most `jobs` compilers at a time.
void compile_all(std::vector<CfFile>* files, const std::string& cc, const std::string& work, int jobs) {
  std::map<pid_t, size_t> running;
  size_t next = 0;
  while (next < files->size() || !running.empty()) {
    while (next < files->size() && static_cast<int>(running.size()) < jobs) {
      CfFile& f = (*files)[next];
      if (f.ok) {
        pid_t pid = start_compile(cc, work, f);
        if (pid < 0) {
          f.ok = false;
          f.error = "cannot start the compiler";
        } else {
          running[pid] = next;
        }
      }
      ++next;
    }
    if (running.empty()) continue;
    int status = 0;
    pid_t done = wait(&status);
    if (done < 0) break;
    auto it = running.find(done);
    if (it == running.end()) continue;
    CfFile& f = (*files)[it->second];
    running.erase(it);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      f.ok = false;
      f.error = "the batch did not compile; see " + f.c_path + ".log";
    }
  }
}

// [SECTION] Running and comparing

using CfRunFn = int (*)(int, const CfRegs*, uint32_t, int, CfRegs*);
using CfMemoryFn = uint8_t* (*)();
using CfWrittenFn = const uint32_t* (*)(int*);
using CfCountFn = int (*)();

struct FileResult {
  int passed = 0, failed = 0, skipped = 0;
  std::map<std::string, int> skip_reasons;
  std::vector<std::string> failures;  // first few, formatted
};

void add_diff(std::string* text, const char* field, uint32_t want, uint32_t got) {
  char buf[96];
  std::snprintf(buf, sizeof buf, " %s=$%08X (want $%08X)", field, got, want);
  *text += buf;
}

// Runs one test; an empty result means it passed.
std::string run_test(const CfTest& t, CfRunFn run, uint8_t* mem, CfWrittenFn written) {
  const CfState& i = t.initial;
  const CfState& f = t.final_state;
  for (const auto& r : i.ram) mem[r.first] = r.second;
  CfRegs in{}, out{};
  std::memcpy(in.d, i.d, sizeof in.d);
  std::memcpy(in.a, i.a, sizeof in.a);
  in.usp = i.usp;
  in.ssp = i.ssp;
  in.sr = i.sr;
  const bool pops = t.insn.mnemonic == MN_RTS || t.insn.mnemonic == MN_RTR;
  const int kind = run(t.index, &in, t.insn.address + t.insn.length, pops ? 1 : 0, &out);

  std::string diff;
  static const char* const kD[8] = {"D0", "D1", "D2", "D3", "D4", "D5", "D6", "D7"};
  static const char* const kA[7] = {"A0", "A1", "A2", "A3", "A4", "A5", "A6"};
  for (int r = 0; r < 8; ++r)
    if (out.d[r] != f.d[r]) add_diff(&diff, kD[r], f.d[r], out.d[r]);
  for (int r = 0; r < 7; ++r)
    if (out.a[r] != f.a[r]) add_diff(&diff, kA[r], f.a[r], out.a[r]);
  if (out.usp != f.usp) add_diff(&diff, "USP", f.usp, out.usp);
  if (out.ssp != f.ssp) add_diff(&diff, "SSP", f.ssp, out.ssp);
  const uint16_t mask = static_cast<uint16_t>(~undefined_flags(t, kind == 3));
  if ((out.sr & mask) != (f.sr & mask)) add_diff(&diff, "SR", f.sr, out.sr);
  if ((out.pc & 0xFFFFFFu) != (f.pc & 0xFFFFFFu)) add_diff(&diff, kind == 2 ? "call" : kind == 1 ? "jump" : "PC", f.pc, out.pc);
  // A trap stacks SR: its undefined flags are undefined in the stacked copy as well.
  const uint32_t stacked_sr_low = kind == 3 ? ((f.ssp + 1) & 0xFFFFFFu) : 0xFFFFFFFFu;
  for (const auto& r : f.ram) {
    const uint8_t byte_mask = r.first == stacked_sr_low ? static_cast<uint8_t>(mask) : 0xFF;
    if ((mem[r.first] & byte_mask) != (r.second & byte_mask)) {
      char field[32];
      std::snprintf(field, sizeof field, "mem[$%06X]", r.first);
      add_diff(&diff, field, r.second, mem[r.first]);
    }
  }
  // Every byte written must be one the real processor's final state lists.
  int count = 0;
  const uint32_t* w = written(&count);
  for (int k = 0; k < count && k < 64; ++k) {
    const uint32_t a = w[k];
    bool listed = std::any_of(f.ram.begin(), f.ram.end(), [&](const auto& r) { return r.first == a; });
    if (!listed) {
      char field[40];
      std::snprintf(field, sizeof field, "stray write $%06X", a);
      diff += std::string(" ") + field;
      mem[a] = 0;
    }
  }
  for (const auto& r : i.ram) mem[r.first] = 0;
  for (const auto& r : f.ram) mem[r.first] = 0;
  return diff;
}

FileResult run_file(const CfFile& file) {
  FileResult res;
  for (const CfTest& t : file.tests)
    if (t.skip) {
      res.skipped++;
      res.skip_reasons[t.skip]++;
    }
  void* lib = dlopen(file.so_path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!lib) {
    res.failures.push_back(std::string("cannot load the batch: ") + dlerror());
    res.failed = static_cast<int>(file.tests.size()) - res.skipped;
    return res;
  }
  auto run = reinterpret_cast<CfRunFn>(dlsym(lib, "cf_run"));
  auto memory = reinterpret_cast<CfMemoryFn>(dlsym(lib, "cf_memory"));
  auto written = reinterpret_cast<CfWrittenFn>(dlsym(lib, "cf_written"));
  uint8_t* mem = memory ? memory() : nullptr;
  if (!run || !mem || !written) {
    res.failures.push_back("the batch lacks its entry points");
    res.failed = static_cast<int>(file.tests.size()) - res.skipped;
    dlclose(lib);
    return res;
  }
  for (const CfTest& t : file.tests) {
    if (t.skip) continue;
    std::string diff = run_test(t, run, mem, written);
    if (diff.empty()) {
      res.passed++;
    } else {
      res.failed++;
      res.failures.push_back(t.name + ":" + diff);
    }
  }
  std::free(mem);  // calloc'd by the batch; the same C library owns it
  dlclose(lib);
  return res;
}

// [SECTION] Main

void usage(FILE* out) {
  std::fputs("Usage: m68k-conformance DIR [--jobs N] [--keep DIR] [--only NAME] [--cc COMPILER] [--show N]\n"
             "  DIR         folder of 68000 single-instruction test files (*.json.gz)\n"
             "  --jobs N    compile N batches at a time (default: processors, at most 8)\n"
             "  --keep DIR  write the batches into DIR and keep them (default: a temporary folder)\n"
             "  --only NAME run only the files whose name starts with NAME (repeatable)\n"
             "  --cc CC     C compiler for the batches (default: $CC, else cc)\n"
             "  --show N    print the first N failures of each file (default 3)\n",
             out);
}

bool ends_with(const std::string& s, const char* suffix) {
  const size_t n = std::strlen(suffix);
  return s.size() >= n && s.compare(s.size() - n, n, suffix) == 0;
}

void remove_tree(const std::string& dir) {
  DIR* d = opendir(dir.c_str());
  if (!d) return;
  while (dirent* e = readdir(d)) {
    if (!std::strcmp(e->d_name, ".") || !std::strcmp(e->d_name, "..")) continue;
    std::remove((dir + "/" + e->d_name).c_str());
  }
  closedir(d);
  rmdir(dir.c_str());
}

}  // namespace

int main(int argc, char** argv) {
  std::string dir, keep, cc = std::getenv("CC") ? std::getenv("CC") : "cc";
  std::vector<std::string> only;
  long procs = sysconf(_SC_NPROCESSORS_ONLN);
  int jobs = static_cast<int>(std::clamp(procs, 1L, 8L));
  int show = 3;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto value = [&](const char* opt) -> const char* {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "m68k-conformance: %s needs a value\n", opt);
        std::exit(2);
      }
      return argv[++i];
    };
    if (a == "--help" || a == "-h") {
      usage(stdout);
      return 0;
    } else if (a == "--jobs") {
      jobs = std::atoi(value("--jobs"));
      if (jobs < 1) jobs = 1;
    } else if (a == "--keep") {
      keep = value("--keep");
    } else if (a == "--only") {
      only.push_back(value("--only"));
    } else if (a == "--cc") {
      cc = value("--cc");
    } else if (a == "--show") {
      show = std::max(0, std::atoi(value("--show")));
    } else if (!a.empty() && a[0] == '-') {
      std::fprintf(stderr, "m68k-conformance: unknown option %s\n", a.c_str());
      usage(stderr);
      return 2;
    } else if (dir.empty()) {
      dir = a;
    } else {
      std::fprintf(stderr, "m68k-conformance: more than one folder given (%s, %s)\n", dir.c_str(), a.c_str());
      return 2;
    }
  }
  if (dir.empty()) {
    usage(stderr);
    return 2;
  }

  std::vector<CfFile> files;
  DIR* d = opendir(dir.c_str());
  if (!d) {
    std::fprintf(stderr, "m68k-conformance: cannot read folder %s: %s\n", dir.c_str(), std::strerror(errno));
    return 2;
  }
  while (dirent* e = readdir(d)) {
    std::string name = e->d_name;
    if (!ends_with(name, ".json.gz")) continue;
    std::string label = name.substr(0, name.size() - 8);
    if (!only.empty() && std::none_of(only.begin(), only.end(), [&](const std::string& o) { return label.rfind(o, 0) == 0; }))
      continue;
    CfFile f{};
    f.path = dir + "/" + name;
    f.label = label;
    files.push_back(std::move(f));
  }
  closedir(d);
  std::sort(files.begin(), files.end(), [](const CfFile& a, const CfFile& b) { return a.label < b.label; });
  if (files.empty()) {
    std::fprintf(stderr, "m68k-conformance: no *.json.gz test files in %s\n", dir.c_str());
    return 2;
  }

  std::string work = keep;
  if (work.empty()) {
    char tmpl[] = "/tmp/m68k-conformance.XXXXXX";
    const char* base = std::getenv("TMPDIR");
    std::string t = base && *base ? std::string(base) + "/m68k-conformance.XXXXXX" : tmpl;
    std::vector<char> buf(t.begin(), t.end());
    buf.push_back('\0');
    if (!mkdtemp(buf.data())) {
      std::fprintf(stderr, "m68k-conformance: cannot create a work folder: %s\n", std::strerror(errno));
      return 2;
    }
    work = buf.data();
  } else if (mkdir(work.c_str(), 0777) != 0 && errno != EEXIST) {
    std::fprintf(stderr, "m68k-conformance: cannot create %s: %s\n", work.c_str(), std::strerror(errno));
    return 2;
  }
  if (!write_headers(work)) {
    std::fprintf(stderr, "m68k-conformance: cannot write the runtime headers into %s\n", work.c_str());
    if (keep.empty()) remove_tree(work);
    return 2;
  }

  unsupported_reset();
  for (CfFile& f : files) f.ok = read_file(&f) && generate_batch(&f, work);
  compile_all(&files, cc, work, jobs);

  int passed = 0, failed = 0, skipped = 0;
  bool broken = false;
  for (const CfFile& f : files) {
    if (!f.ok) {
      std::printf("%s: %s\n", f.label.c_str(), f.error.c_str());
      broken = true;
      continue;
    }
    FileResult r = run_file(f);
    std::printf("%s: %d passed, %d failed, %d skipped\n", f.label.c_str(), r.passed, r.failed, r.skipped);
    for (int k = 0; k < static_cast<int>(r.failures.size()) && k < show; ++k)
      std::printf("  FAIL %s\n", r.failures[static_cast<size_t>(k)].c_str());
    for (const auto& [reason, n] : r.skip_reasons) std::printf("  skipped %d: %s\n", n, reason.c_str());
    passed += r.passed;
    failed += r.failed;
    skipped += r.skipped;
  }
  std::printf("%d passed, %d failed, %d skipped\n", passed, failed, skipped);
  std::fflush(stdout);
  if (keep.empty()) remove_tree(work);
  if (broken) return 2;
  return failed == 0 ? 0 : 1;
}
