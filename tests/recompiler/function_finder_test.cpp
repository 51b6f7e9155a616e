// Function finder: small hand-assembled 68000 programs and the rows, flags, counters and
// unresolved sites each one must yield.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "cart_image.h"
#include "contains.h"
#include "function_finder.h"
#include "function_finder_internal.h"
#include "run_program.h"
#include "tempdir.h"

namespace fs = std::filesystem;

namespace {

// Compared with EXPECT_EQ, so a row with the right address but a wrong flag bit fails the case
// just as a missing row does. Going by the expected lists below, the flag values are 1 for the
// reset entry, 2 for an `extra` entry, 3 when both apply, 4 for a discovered call target, and 10
// ORed in for `late_extra`.
struct Row {
  uint32_t addr;
  uint32_t flags;
  bool operator==(const Row& o) const { return addr == o.addr && flags == o.flags; }
};

// gtest finds this overload by argument-dependent lookup, so a failing comparison prints rows as
// `{$000210, 4}` rather than raw bytes. The 32-byte buffer holds the longest form: 8 hex digits
// plus 10 decimal digits plus the punctuation.
void PrintTo(const Row& r, std::ostream* os) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "{$%06X, %u}", r.addr, r.flags);
  *os << buf;
}

// One unresolved dispatch site: jump PC, table base, extension word and reason. The reason codes
// are those spelled out in the log header below: 0 means no manual directive, 1 means the
// auto-walk found too few entries, and 2 means a JMP variant that is not PC-indexed.
struct Site {
  uint32_t pc, base;
  uint16_t ext;
  uint8_t reason;
  bool operator==(const Site& o) const {
    return pc == o.pc && base == o.base && ext == o.ext && reason == o.reason;
  }
};

// Printed in the same field order as a line of the unresolved log, so a mismatch reads like the
// log line it stands for.
void PrintTo(const Site& s, std::ostream* os) {
  char buf[48];
  std::snprintf(buf, sizeof buf, "{$%06X $%06X %04X %u}", s.pc, s.base, s.ext, s.reason);
  *os << buf;
}

// The lists of a test configuration; make() points a GameConfig into them.
struct Cfg {
  // The vectors own the storage, and make() hands the GameConfig raw pointers into them. A Cfg
  // must therefore outlive every use of the config it made, and none of its vectors may grow after
  // make() is called.
  std::vector<uint32_t> extra, late_extra, helpers, blacklist, code_addrs, runtime_pcs;
  std::vector<JumpTableSpec> jump_tables;
  bool autodiscovery = false, promotions = false;
  std::string prefix;

  // Starts from the game_config_init defaults and overrides only the lists and switches these
  // tests set. An empty vector gives a count of 0 next to whatever data() returns.
  GameConfig make() {
    GameConfig c;
    game_config_init(&c);
    // Sets pointer and count in one step so the two can never describe different vectors.
    auto set = [](std::vector<uint32_t>& v, uint32_t** p, int* n) {
      *p = v.data();
      *n = static_cast<int>(v.size());
    };
    set(extra, &c.extra, &c.extra_count);
    set(late_extra, &c.late_extra, &c.late_extra_count);
    set(helpers, &c.function_pointer_helpers, &c.function_pointer_helper_count);
    set(blacklist, &c.blacklist, &c.blacklist_count);
    set(code_addrs, &c.code_addrs, &c.code_addr_count);
    set(runtime_pcs, &c.runtime_pcs, &c.runtime_pc_count);
    // Each spec is given below as {start, end, stride, kind}; the cases exercise an end below the
    // start, an end short of one stride, and stride 8.
    c.jump_tables = jump_tables.data();
    c.jump_table_count = static_cast<int>(jump_tables.size());
    c.jump_table_autodiscovery = autodiscovery;
    c.runtime_table_promotions = promotions;
    // "%s" copies the prefix, truncated to the fixed buffer and always terminated. An empty prefix
    // leaves an empty string, and UnresolvedLog shows that this switches the log off.
    std::snprintf(c.output_prefix, sizeof c.output_prefix, "%s", prefix.c_str());
    return c;
  }
};

// Everything one run leaves behind. Sites and counters are copied out of the global g_finder
// because the finder keeps them there, not in the table.
struct Found {
  std::vector<Row> rows;
  std::vector<Site> sites;
  FinderCounters counters;
  std::string out, err;
};

// The ROM bytes are copied into a local vector that outlives the call, since `rom` only points
// into it. Taking `cfg` by value keeps its vectors alive for as long as `config` points at them.
Found run_finder(const vt::CartImage& cart, Cfg cfg, const char* output_dir = nullptr) {
  std::vector<uint8_t> bytes = cart.data();
  RomImage rom{};
  rom.data = bytes.data();
  rom.size = static_cast<uint32_t>(bytes.size());
  GameConfig config = cfg.make();
  FunctionTable table{};
  // Both streams are captured before the run so the statistics lines and diagnostics can be
  // compared exactly. Each capture is read back right after the run, before any other capture
  // starts.
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  function_finder_run(&rom, &table, &config, output_dir);
  Found f;
  f.out = testing::internal::GetCapturedStdout();
  f.err = testing::internal::GetCapturedStderr();
  // Rows are copied in table order and compared in order, and every expected list in this file is
  // ascending by address.
  for (int i = 0; i < table.count; ++i)
    f.rows.push_back({table.entries[i].address, table.entries[i].flags});
  // Read after the run, so this holds only this run's sites; RunsRepeatWithoutLeftovers checks
  // that a second run starts with an empty list.
  for (const UnresolvedSite& s : g_finder.sites)
    f.sites.push_back({s.jmp_pc, s.table_base, s.ext_word, s.reason});
  f.counters = g_finder.counters;
  // The table is freed only after its rows are copied, while the counters were already copied by
  // value.
  function_table_free(&table);
  return f;
}

// 4 KiB image, reset entry $200, all vectors 0.
vt::CartImage small_cart() { return vt::CartImage(0x1000); }

// NOP; NOP; JMP (2,PC,D0.W) at $204: the table lies at $208 and nothing before the JMP
// loads from it, so the in-function table probe does not apply.
void bare_indexed_jmp(vt::CartImage& c) { c.words(0x200, {0x4E71, 0x4E71, 0x4EFB, 0x0002}); }

// MOVEA.L ($220,PC,D0.W),A0; JSR (A0); RTS: a long-pointer table at $220.
void pointer_dispatch(vt::CartImage& c) { c.words(0x200, {0x207B, 0x001E, 0x4E90, 0x4E75}); }

// 70 NOPs at $400..$48A and an RTS; the pointer table at $220 names each NOP.
void seventy_pointers(vt::CartImage& c) {
  // The MOVEA.L extension word sits at $202, and $202 + $1E = $220, which is the table base.
  pointer_dispatch(c);
  // Entry i at $220 + 4i holds $400 + 2i. For the last one, i = 69, the entry at $334 points at
  // $48A.
  for (uint32_t i = 0; i < 70; ++i) {
    c.word(0x400 + 2 * i, 0x4E71);
    c.lng(0x220 + 4 * i, 0x400 + 2 * i);
  }
  // The RTS right after the last NOP ends the walk from any of the 70 entries.
  c.word(0x48C, 0x4E75);
}

// The reset row comes first, then one flag-4 row per index. Ascending indices give the ascending
// order that run_finder's rows come out in.
std::vector<Row> nop_rows(std::vector<uint32_t> indices) {
  std::vector<Row> rows = {{0x200, 1}};
  for (uint32_t i : indices) rows.push_back({0x400 + 2 * i, 4});
  return rows;
}

// Indices 0..n-1, so first_n(64) names the first 64 table entries.
std::vector<uint32_t> first_n(uint32_t n) {
  std::vector<uint32_t> v;
  for (uint32_t i = 0; i < n; ++i) v.push_back(i);
  return v;
}

// Long code pointers $300, $310, $320 at $208, then a 0 (which points at the header: not code).
void long_table(vt::CartImage& c) {
  // The JMP's extension word is at $206, and $206 + 2 = $208, so the long pointers written next
  // are exactly where the JMP indexes.
  bare_indexed_jmp(c);
  // The trailing 0 is what ends the manual walks below and is counted as rejected.
  c.longs(0x208, {0x300, 0x310, 0x320, 0});
  c.words(0x300, {0x4E75}).words(0x310, {0x4E75}).words(0x320, {0x4E75});
}

// MOVE.W ($208,PC,D0.W),D0; JMP ($208,PC,D0.W); offsets (first, 8); case bodies at $20C
// (BSR.S $230; RTS) and $210 (BSR.S $220; RTS).
void compact_switch(vt::CartImage& c, uint16_t first_offset) {
  // Both PC-relative operands resolve to $208: $202 + 6 and $206 + 2. With offset 4 the first case
  // is at $20C, whose BSR.S lands at $20E + $22 = $230. With offset 8 the second is at $210, whose
  // BSR.S lands at $212 + $0E = $220. An odd first_offset such as 3 gives $20B.
  c.words(0x200, {0x303B, 0x0006, 0x4EFB, 0x0002, first_offset, 0x0008, 0x6122, 0x4E75, 0x610E,
                  0x4E75})
      .words(0x220, {0x4E75})
      .words(0x230, {0x4E75});
}

// MOVE.W ($222,PC,D0.W),D0; JSR ($222,PC,D0.W); RTS; word offsets to $230 and $234, then a
// word that is no offset.
void jsr_word_table(vt::CartImage& c) {
  // Both operands resolve to $222: $202 + $20 and $206 + $1C. Offsets $0E and $12 give $230 and
  // $234. $7FFF would give $8221, which is past the 4 KiB image.
  c.words(0x200, {0x303B, 0x0020, 0x4EBB, 0x001C, 0x4E75})
      .words(0x222, {0x000E, 0x0012, 0x7FFF})
      .words(0x230, {0x4E75, 0x4E71, 0x4E75});
}

// LEA $300.L,A1; BSR.S $280; RTS
void pointer_in_a1(vt::CartImage& c) {
  // LEA loads $300 into A1. The BSR.S at $206 goes to $208 + $78 = $280.
  c.words(0x200, {0x43F9, 0x0000, 0x0300, 0x6178, 0x4E75})
      .words(0x280, {0x4E75})
      .words(0x300, {0x4E75});
}

// LEA $F00,A0; JSR $1000; JSR (A0); RTS at $200 and an RTS at $F00. Five routines at $1000,
// $2000, .. $5000 are each `calls` JSRs of the next and an RTS. With `sixth`, the calls of the
// fifth go to an RTS at $6000; without it the fifth is `calls` NOPs and an RTS.
void nested_calls(vt::CartImage& c, uint32_t calls, bool sixth) {
  // A0 holds $F00 before `JSR $1000`, and the JSR (A0) at $20C is reached only after the whole
  // chain of calls returns.
  c.words(0x200, {0x41F9, 0x0000, 0x0F00, 0x4EB9, 0x0000, 0x1000, 0x4E90, 0x4E75})
      .words(0xF00, {0x4E75});
  // Level n lives at n × $1000, so routines $1000..$5000 each call the next level up.
  for (uint32_t level = 1; level <= 5; ++level) {
    const uint32_t at = level * 0x1000;
    // A JSR abs.L takes 6 bytes, so call k sits at at + 6k. The level-5 NOPs take 2 bytes each, so
    // call k sits at at + 2k there.
    for (uint32_t k = 0; k < calls; ++k) {
      if (level < 5 || sixth)
        c.words(at + 6 * k, {0x4EB9}).lng(at + 6 * k + 2, at + 0x1000);
      else
        c.words(at + 2 * k, {0x4E71});
    }
    // The RTS goes right after the last call. With 150 calls that is at + 900, which is well
    // inside each $1000-byte level.
    c.words(at + (level < 5 || sixth ? 6 : 2) * calls, {0x4E75});
  }
  if (sixth) c.words(0x6000, {0x4E75});
}

// LEA $F00,A0 (or $400 with `table`); BEQ.S $210; JSR `first`; RTS; $210: JSR `second`; RTS.
// Both calls are traced with the constant in A0, the first one before the second.
void two_traced_calls(vt::CartImage& c, uint32_t first, uint32_t second, bool table) {
  // The BEQ.S at $206 branches to $208 + 8 = $210. The first JSR's target long is at $20A and the
  // second's at $212. The table variant loads $400 into A0 instead of $F00.
  c.words(0x200, {0x41F9, 0x0000, static_cast<uint16_t>(table ? 0x400 : 0xF00), 0x6708, 0x4EB9})
      .lng(0x20A, first)
      .words(0x20E, {0x4E75, 0x4EB9})
      .lng(0x212, second)
      .words(0x216, {0x4E75})
      .words(0xF00, {0x4E75});
}

// One program: `build` fills a fresh cart and Cfg. `rows` and `sites` must match exactly and in
// order, and `more` holds the counter or output checks.
struct Case {
  const char* name;
  std::function<void(vt::CartImage&, Cfg&)> build;
  std::vector<Row> rows;
  std::vector<Site> sites;
  std::function<void(const Found&)> more;  // extra checks, may be empty
};

// ProgramTable runs every case on its own small_cart() and default Cfg, so no case sees another's
// bytes or settings.
const Case kCases[] = {
    {"call targets become rows, branch and jump targets are paths",
     [](vt::CartImage& c, Cfg&) {
       // The targets are $202 + $0E = $210, $204 + $1C = $220, and $20C + $24 = $230. Only the BSR
       // and JSR targets ($210, $240, $234, $254) become flag-4 rows; the branch and JMP targets
       // $220, $230 and $250 are walked but get no row.
       c.words(0x200, {0x610E,                    // BSR.S $210
                       0x671C,                    // BEQ.S $220
                       0x4EB9, 0x0000, 0x0240,    // JSR $240
                       0x6024})                   // BRA.S $230
           .words(0x210, {0x4E75})
           .words(0x220, {0x4EF9, 0x0000, 0x0250})  // JMP $250
           .words(0x230, {0x6102, 0x60FE, 0x4E75})  // BSR.S $234; BRA.S *; RTS
           .words(0x240, {0x4E75})
           .words(0x250, {0x6102, 0x4E75, 0x4E75});  // BSR.S $254; RTS; RTS
     },
     {{0x200, 1}, {0x210, 4}, {0x234, 4}, {0x240, 4}, {0x254, 4}},
     {},
     nullptr},
    {"vectors of 0 and $FFFFFF and past the end seed nothing",
     [](vt::CartImage& c, Cfg&) {
       // v % 3 picks 0, $FFFFFF or $FFFFFFFF for vectors 2..63.
       for (int v = 2; v <= 63; ++v) c.vector(v, v % 3 == 0 ? 0 : v % 3 == 1 ? 0xFFFFFF : 0xFFFFFFFF);
       // $5000 lies past the 4 KiB image, so vector 30 seeds nothing either.
       c.vector(30, 0x5000);
       c.words(0x200, {0x4E75});
     },
     {{0x200, 1}},
     {},
     nullptr},
    {"reset entry past the end is still a row",
     [](vt::CartImage& c, Cfg&) { c.reset(0xFFFE00, 0x3000); },
     {{0x3000, 1}},
     {},
     [](const Found& f) { EXPECT_EQ(f.counters.validator_stops, 0); }},
    {"an extra entry that is also a vector has flags 3",
     [](vt::CartImage& c, Cfg& cfg) {
       // $300 is named by both vector 30 and `extra`, so its flags are 1 | 2 = 3; $310 is named
       // only by `extra`, so its flags are 2.
       c.vector(30, 0x300).words(0x200, {0x4E75}).words(0x300, {0x4E75}).words(0x310, {0x4E75});
       cfg.extra = {0x300, 0x310};
     },
     {{0x200, 1}, {0x300, 3}, {0x310, 2}},
     {},
     nullptr},
    {"late entries OR 10 and are not walked again",
     [](vt::CartImage& c, Cfg& cfg) {
       // The BSR.W extension word is at $202, and $202 + $FE = $300. The walk stops at $300, so
       // validator_stops is 1, and $300 ends up with 4 | 10 = 14. $400 is seeded only late and
       // gets 10, while $410, found from it, gets 4.
       c.words(0x200, {0x6100, 0x00FE, 0x4E75})  // BSR.W $300; RTS
           .words(0x300, {0x7100})                // not an instruction: ends the path
           .words(0x400, {0x610E, 0x4E75})        // BSR.S $410; RTS
           .words(0x410, {0x4E75});
       // $300 is already a call target when the late list names it again, and it must not be
       // walked a second time.
       cfg.late_extra = {0x300, 0x400};
     },
     {{0x200, 1}, {0x300, 14}, {0x400, 10}, {0x410, 4}},
     {},
     [](const Found& f) { EXPECT_EQ(f.counters.validator_stops, 1); }},
    {"code gate, blacklist and the 4 MiB limit keep addresses out",
     [](vt::CartImage& c, Cfg& cfg) {
       // The two BSR.S reach $202 + $0E = $210 and $204 + $1C = $220. $220 is left out of
       // code_addrs, so it gets no row even though it is called.
       c.words(0x200, {0x610E, 0x611C, 0x4E75})  // BSR.S $210; BSR.S $220; RTS
           .words(0x210, {0x4E75})
           .words(0x220, {0x4E75});
       // $3FFFFE is the last word below 4 MiB and is kept, even though it is past the 4 KiB image.
       // $400000 is kept out despite being in both lists.
       cfg.code_addrs = {0x200, 0x210, 0x230, 0x3FFFFE, 0x400000};
       // Blacklisting $230 overrides its presence in both code_addrs and extra.
       cfg.blacklist = {0x230};
       // Of these three extra entries only $3FFFFE survives, as a flag-2 row.
       cfg.extra = {0x230, 0x3FFFFE, 0x400000};
     },
     {{0x200, 1}, {0x210, 4}, {0x3FFFFE, 2}},
     {},
     nullptr},
    {"a routine that pops its return address makes the return address an entry",
     [](vt::CartImage& c, Cfg&) {
       // The BSR.S pushes $202, and $210 pops it and jumps. The finder makes $202 a row and logs
       // the JMP (A0) at $212 with reason 2, with base and extension 0.
       c.words(0x200, {0x610E, 0x4E75})          // BSR.S $210; RTS
           .words(0x210, {0x205F, 0x4ED0});      // MOVEA.L (A7)+,A0; JMP (A0)
     },
     {{0x200, 1}, {0x202, 4}, {0x210, 4}},
     {{0x212, 0, 0, 2}},
     nullptr},
    {"a routine that pushes before popping does not",
     [](vt::CartImage& c, Cfg&) {
       // The pop now takes the pushed D0, not the return address, so $202 is no row. The JMP (A0)
       // moves to $214.
       c.words(0x200, {0x610E, 0x4E75})
           .words(0x210, {0x2F00, 0x205F, 0x4ED0});  // MOVE.L D0,-(A7); MOVEA.L (A7)+,A0; JMP (A0)
     },
     {{0x200, 1}, {0x210, 4}},
     {{0x214, 0, 0, 2}},
     nullptr},
    {"an immediate pushed as a return address becomes an entry",
     [](vt::CartImage& c, Cfg&) {
       // MOVE.L takes 6 bytes, so the push is at $206 and the RTS at $208 returns to the pushed
       // $300.
       c.words(0x200, {0x203C, 0x0000, 0x0300, 0x2F00, 0x4E75})  // MOVE.L #$300,D0; MOVE.L D0,-(A7)
           .words(0x300, {0x4E75});
     },
     {{0x200, 1}, {0x300, 4}},
     {},
     nullptr},
    {"an odd pushed immediate is not code",
     [](vt::CartImage& c, Cfg&) {
       // Same program with $301: an odd address is not taken as an instruction start.
       c.words(0x200, {0x203C, 0x0000, 0x0301, 0x2F00, 0x4E75});
     },
     {{0x200, 1}},
     {},
     nullptr},
    {"an immediate pushed from another register is not a return address",
     [](vt::CartImage& c, Cfg&) {
       // The constant is in D0 but D1 is pushed, so the RTS target is not known.
       c.words(0x200, {0x203C, 0x0000, 0x0300, 0x2F01, 0x4E75})  // ...; MOVE.L D1,-(A7)
           .words(0x300, {0x4E75});
     },
     {{0x200, 1}},
     {},
     nullptr},
    {"inline data after a call is skipped",
     [](vt::CartImage& c, Cfg&) {
       // The return address $204 holds one data word. The routine at $300 skips it by reading it
       // through the stacked return address and storing the advanced pointer back at (8,A7); the 8
       // is the two longs saved by MOVEM. The return therefore lands at $206, which becomes a row,
       // and $226 does not.
       c.words(0x200, {0x6100, 0x00FE,  // BSR.W $300
                       0x6120,          // one data word (BSR.S $226 if it were code)
                       0x4E75})
           .words(0x226, {0x4E75})
           // MOVEM.L D0/A0,-(A7); MOVEA.L (8,A7),A0; MOVE.W (A0)+,D0; MOVE.L A0,(8,A7);
           // MOVEM.L (A7)+,D0/A0; RTS
           .words(0x300, {0x48E7, 0x8080, 0x206F, 0x0008, 0x3018, 0x2F48, 0x0008, 0x4CDF, 0x0101,
                          0x4E75});
     },
     {{0x200, 1}, {0x206, 4}, {0x300, 4}},
     {},
     nullptr},
    {"compact jump table: both case bodies are walked, nothing is logged",
     [](vt::CartImage& c, Cfg&) { compact_switch(c, 4); },
     {{0x200, 1}, {0x220, 4}, {0x230, 4}},
     {},
     [](const Found& f) {
       // The MOVE.W from the table makes this a PC-indexed site that is resolved in-function, so
       // it is counted here...
       EXPECT_EQ(f.counters.pc_indexed, 1);
       // ...and is neither logged nor counted as unresolved.
       EXPECT_EQ(f.counters.unresolved, 0);
     }},
    {"compact jump table with an odd offset is logged",
     [](vt::CartImage& c, Cfg&) { compact_switch(c, 3); },
     {{0x200, 1}},
     {{0x204, 0x208, 0x0002, 0}},
     [](const Found& f) { EXPECT_EQ(f.counters.unresolved, 1); }},
    {"a table whose case bodies start beyond 64 bytes is not compact",
     [](vt::CartImage& c, Cfg&) {
       // The operands again point at a table at $208.
       c.words(0x200, {0x303B, 0x0006, 0x4EFB, 0x0002});
       // Each word $0080 gives $208 + $80 = $288, more than 64 bytes past the table, so the
       // compact form is refused.
       for (uint32_t i = 0; i < 32; ++i) c.word(0x208 + 2 * i, 0x0080);  // all to $288
       // The RTS at $288 gives the would-be cases a valid instruction, so the refusal comes from
       // the distance alone.
       c.words(0x288, {0x4E75});
     },
     {{0x200, 1}},
     {{0x204, 0x208, 0x0002, 0}},
     nullptr},
    {"odd offset with autodiscovery: the offset walk finds too few",
     [](vt::CartImage& c, Cfg& cfg) {
       // The odd offset of 3 again...
       compact_switch(c, 3);
       // ...but with autodiscovery on, the same site is logged with reason 1 instead of 0.
       cfg.autodiscovery = true;
     },
     {{0x200, 1}},
     {{0x204, 0x208, 0x0002, 1}},
     nullptr},
    {"autodiscovery turns word offsets into rows",
     [](vt::CartImage& c, Cfg& cfg) {
       // The table base is $208, right after the JMP.
       bare_indexed_jmp(c);
       // Offsets 4 and 8 give $20C and $210. Those slots become rows, and their BSR.S targets $230
       // and $220 become rows as well.
       c.words(0x208, {0x0004, 0x0008, 0x6122, 0x4E75, 0x610E, 0x4E75})
           .words(0x220, {0x4E75})
           .words(0x230, {0x4E75});
       // Without this switch the same site would stay unresolved.
       cfg.autodiscovery = true;
     },
     {{0x200, 1}, {0x20C, 4}, {0x210, 4}, {0x220, 4}, {0x230, 4}},
     {},
     [](const Found& f) {
       // One table found by the auto-walk...
       EXPECT_EQ(f.counters.auto_tables, 1);
       // ...and its two offsets counted as targets.
       EXPECT_EQ(f.counters.table_targets, 2);
     }},
    {"manual row with end below start walks until a bad entry",
     [](vt::CartImage& c, Cfg& cfg) {
       // The pointers are $300, $310, $320, then 0.
       long_table(c);
       // End $200 is below start $208, so the walk runs until the 0 entry is rejected: 3 targets
       // and 1 rejected.
       cfg.jump_tables = {{0x208, 0x200, 4, kJumpTableLong}};
     },
     {{0x200, 1}, {0x300, 4}, {0x310, 4}, {0x320, 4}},
     {},
     [](const Found& f) {
       // One manual row is used...
       EXPECT_EQ(f.counters.manual_tables, 1);
       // ...three of its entries become targets...
       EXPECT_EQ(f.counters.table_targets, 3);
       // ...and the 0 that ends the walk is the one rejected entry.
       EXPECT_EQ(f.counters.rejected, 1);
     }},
    {"manual row shorter than one stride walks one entry",
     [](vt::CartImage& c, Cfg& cfg) {
       // Same table as above.
       long_table(c);
       // End $20A is only 2 bytes past start $208, less than one stride, yet one entry is still
       // read ($300).
       cfg.jump_tables = {{0x208, 0x20A, 4, kJumpTableLong}};
     },
     {{0x200, 1}, {0x300, 4}},
     {},
     nullptr},
    {"manual row with stride 8",
     [](vt::CartImage& c, Cfg& cfg) {
       // Same table as above.
       long_table(c);
       // With stride 8 over $208..$218, entries at $208 and $210 are read, giving $300 and $320;
       // $310 is stepped over.
       cfg.jump_tables = {{0x208, 0x218, 8, kJumpTableLong}};
     },
     {{0x200, 1}, {0x300, 4}, {0x320, 4}},
     {},
     nullptr},
    {"manual row skips a blacklisted entry and counts it rejected",
     [](vt::CartImage& c, Cfg& cfg) {
       // Same table as above.
       long_table(c);
       // End below start, so the walk again runs to the 0.
       cfg.jump_tables = {{0x208, 0x200, 4, kJumpTableLong}};
       // $310 is skipped but the walk goes on to $320.
       cfg.blacklist = {0x310};
     },
     {{0x200, 1}, {0x300, 4}, {0x320, 4}},
     {},
     [](const Found& f) { EXPECT_EQ(f.counters.rejected, 2); }},
    {"manual row of 16-bit offsets from the table base",
     [](vt::CartImage& c, Cfg& cfg) {
       // The table sits right after the JMP at $208.
       bare_indexed_jmp(c);
       // Offsets from base $208: $208 + $F8 = $300 and $208 + $108 = $310.
       c.words(0x208, {0x00F8, 0x0108}).words(0x300, {0x4E75}).words(0x310, {0x4E75});
       // Each 2-byte entry is read as an offset from the table base, not as an absolute pointer.
       cfg.jump_tables = {{0x208, 0x20C, 2, kJumpTablePcrel16}};
     },
     {{0x200, 1}, {0x300, 4}, {0x310, 4}},
     {},
     nullptr},
    {"manual row of BRA.S slots adds the slots",
     [](vt::CartImage& c, Cfg& cfg) {
       // The table sits right after the JMP at $208.
       bare_indexed_jmp(c);
       // $20A + $76 and $20C + $74 both give $280.
       c.words(0x208, {0x6076, 0x6074}).words(0x280, {0x4E75});  // BRA.S $280 twice
       // Here the rows are the slots $208 and $20A themselves, not their shared target.
       cfg.jump_tables = {{0x208, 0x20C, 2, kJumpTableBraS}};
     },
     {{0x200, 1}, {0x208, 4}, {0x20A, 4}},
     {},
     nullptr},
    {"BRA.W table of three slots",
     [](vt::CartImage& c, Cfg&) {
       // The BRA.W slots give $20A + $F6 = $300, $20E + $102 = $310 and $212 + $10E = $320. The
       // RTS at $214 ends the run. Although autodiscovery is off in this case, the slots are still
       // counted as an auto table.
       bare_indexed_jmp(c);
       // BRA.W $300; BRA.W $310; BRA.W $320; RTS
       c.words(0x208, {0x6000, 0x00F6, 0x6000, 0x0102, 0x6000, 0x010E, 0x4E75})
           .words(0x300, {0x4E75})
           .words(0x310, {0x4E75})
           .words(0x320, {0x4E75});
     },
     {{0x200, 1}, {0x208, 4}, {0x20C, 4}, {0x210, 4}},
     {},
     [](const Found& f) {
       // One auto table is found...
       EXPECT_EQ(f.counters.auto_tables, 1);
       // ...with three targets.
       EXPECT_EQ(f.counters.table_targets, 3);
     }},
    {"BRA.S table of three slots",
     [](vt::CartImage& c, Cfg&) {
       // The table sits right after the JMP at $208.
       bare_indexed_jmp(c);
       // $20A + $76, $20C + $74 and $20E + $72 all give $280. Each slot is a row, and the RTS at
       // $20E ends the run.
       c.words(0x208, {0x6076, 0x6074, 0x6072, 0x4E75}).words(0x280, {0x4E75});
     },
     {{0x200, 1}, {0x208, 4}, {0x20A, 4}, {0x20C, 4}},
     {},
     nullptr},
    {"BRA table of one slot stays unresolved",
     [](vt::CartImage& c, Cfg&) {
       // The table sits right after the JMP at $208.
       bare_indexed_jmp(c);
       // A single BRA.W slot before the RTS is too few, so the site stays logged with reason 0.
       c.words(0x208, {0x6000, 0x00F6, 0x4E75}).words(0x300, {0x4E75});
     },
     {{0x200, 1}},
     {{0x204, 0x208, 0x0002, 0}},
     nullptr},
    {"BRA table of one slot with autodiscovery: reason 1",
     [](vt::CartImage& c, Cfg& cfg) {
       // Same single-slot table as above...
       bare_indexed_jmp(c);
       // ...with the RTS right after the one BRA.W.
       c.words(0x208, {0x6000, 0x00F6, 0x4E75}).words(0x300, {0x4E75});
       // Autodiscovery switches the logged reason to 1.
       cfg.autodiscovery = true;
     },
     {{0x200, 1}},
     {{0x204, 0x208, 0x0002, 1}},
     nullptr},
    {"pointer table: leading zeros skipped, a zero after an entry ends it",
     [](vt::CartImage& c, Cfg&) {
       // The table is read at $220, as in pointer_dispatch.
       pointer_dispatch(c);
       // The two leading zeros are skipped. The 0 after $310 ends the table, so $320 is never
       // read.
       c.longs(0x220, {0, 0, 0x300, 0x310, 0, 0x320})
           .words(0x300, {0x4E75})
           .words(0x310, {0x4E75})
           .words(0x320, {0x4E75});
     },
     {{0x200, 1}, {0x300, 4}, {0x310, 4}},
     {},
     [](const Found& f) {
       // The MOVEA.L/JSR pair is counted as a two-step site...
       EXPECT_EQ(f.counters.two_step_sites, 1);
       // ...and its table is counted as enumerated.
       EXPECT_EQ(f.counters.two_step_tables, 1);
     }},
    {"pointer table: four leading zeros are skipped",
     [](vt::CartImage& c, Cfg&) {
       // The table is read at $220, as in pointer_dispatch.
       pointer_dispatch(c);
       // Four leading zeros are still skipped, so $300 is reached.
       c.longs(0x220, {0, 0, 0, 0, 0x300}).words(0x300, {0x4E75});
     },
     {{0x200, 1}, {0x300, 4}},
     {},
     nullptr},
    {"pointer table: five leading zeros end it",
     [](vt::CartImage& c, Cfg&) {
       // The table is read at $220, as in pointer_dispatch.
       pointer_dispatch(c);
       // A fifth leading zero ends the table before $300.
       c.longs(0x220, {0, 0, 0, 0, 0, 0x300}).words(0x300, {0x4E75});
     },
     {{0x200, 1}},
     {},
     [](const Found& f) {
       // The site is still counted...
       EXPECT_EQ(f.counters.two_step_sites, 1);
       // ...but no table is enumerated from it.
       EXPECT_EQ(f.counters.two_step_tables, 0);
     }},
    {"pointer table stops after 64 entries",
     [](vt::CartImage& c, Cfg&) { seventy_pointers(c); },
     nop_rows(first_n(64)),
     {},
     nullptr},
    {"a configured pointer table of 70 entries is taken whole",
     [](vt::CartImage& c, Cfg& cfg) {
       // The 70 NOPs and the 70-entry pointer table again.
       seventy_pointers(c);
       // The configured end is $220 + 280 = $338, covering all 70 entries. The 6 beyond the
       // 64-entry limit are counted as bounded promotions.
       cfg.jump_tables = {{0x220, 0x220 + 70 * 4, 4, kJumpTableLong}};
     },
     nop_rows(first_n(70)),
     {},
     [](const Found& f) { EXPECT_EQ(f.counters.bounded_promotions, 6); }},
    {"pointer table entries past 64 are promoted only when observed",
     [](vt::CartImage& c, Cfg& cfg) {
       // The 70 NOPs and the 70-entry pointer table again.
       seventy_pointers(c);
       // These are the NOPs of entries 66 and 68, at $484 and $488.
       cfg.runtime_pcs = {0x400 + 2 * 66, 0x400 + 2 * 68};
       // Only with promotions on do the observed PCs add rows past the first 64.
       cfg.promotions = true;
     },
     [] {
       // The first 64 entries as usual...
       std::vector<uint32_t> idx = first_n(64);
       // ...plus the observed entry 66...
       idx.push_back(66);
       // ...and the observed entry 68.
       idx.push_back(68);
       // Entries 64, 65, 67 and 69 stay out because no runtime PC names them.
       return nop_rows(idx);
     }(),
     {},
     [](const Found& f) { EXPECT_EQ(f.counters.runtime_promotions, 2); }},
    {"a constant loaded into A0 and moved by ADDQ is traced to JSR (A0)",
     [](vt::CartImage& c, Cfg&) {
       // LEA $2FC.L,A0; ADDQ.L #4,A0; JSR (A0); RTS
       c.words(0x200, {0x41F9, 0x0000, 0x02FC, 0x5888, 0x4E90, 0x4E75}).words(0x300, {0x4E75});
     },
     {{0x200, 1}, {0x300, 4}},
     {},
     nullptr},
    {"a constant traced through calls five levels down reaches the JSR (A0) after them",
     [](vt::CartImage& c, Cfg&) { nested_calls(c, 5, false); },
     {{0x200, 1}, {0xF00, 4}, {0x1000, 4}, {0x2000, 4}, {0x3000, 4}, {0x4000, 4}, {0x5000, 4}},
     {},
     nullptr},
    {"six levels are more than the path check follows: the JSR (A0) is not reached",
     // The routines are checked at shallow depths first, where the sixth is still in reach.
     [](vt::CartImage& c, Cfg&) { nested_calls(c, 5, true); },
     {{0x200, 1}, {0x1000, 4}, {0x2000, 4}, {0x3000, 4}, {0x4000, 4}, {0x5000, 4}, {0x6000, 4}},
     {},
     nullptr},
    {"a routine traced at the depth limit is traced again when met higher up",
     [](vt::CartImage& c, Cfg&) {
       // $300 calls $320, which calls $340: met there at depth 3, $340's call of $360 is not
       // followed. The second path calls $340 at depth 1, and $360 holds JSR (A0).
       two_traced_calls(c, 0x300, 0x340, false);
       // Each BSR.W adds $1E to its extension word: $302 + $1E = $320, $322 + $1E = $340, $342 +
       // $1E = $360.
       c.words(0x300, {0x6100, 0x001E, 0x4E75})   // BSR.W $320; RTS
           .words(0x320, {0x6100, 0x001E, 0x4E75})  // BSR.W $340; RTS
           .words(0x340, {0x6100, 0x001E, 0x4E75})  // BSR.W $360; RTS
           .words(0x360, {0x4E90, 0x4E75});         // JSR (A0); RTS
     },
     {{0x200, 1}, {0x300, 4}, {0x320, 4}, {0x340, 4}, {0x360, 4}, {0xF00, 4}},
     {},
     nullptr},
    {"a pointer table reached by the same trace twice is counted twice",
     [](vt::CartImage& c, Cfg&) {
       // $300: MOVEA.L (0,A0,D0.W),A1; JSR (A1); RTS, called on both paths with A0 = $400.
       two_traced_calls(c, 0x300, 0x300, true);
       // MOVEA.L (0,A0,D0.W),A1 with A0 = $400 reads $380 and $390, then the 0 ends the table.
       // Both traced calls reach it, so table_targets is 2 × 2 = 4.
       c.words(0x300, {0x2270, 0x0000, 0x4E91, 0x4E75})
           .longs(0x400, {0x380, 0x390, 0})
           .words(0x380, {0x4E75})
           .words(0x390, {0x4E75});
     },
     {{0x200, 1}, {0x300, 4}, {0x380, 4}, {0x390, 4}},
     {},
     [](const Found& f) { EXPECT_EQ(f.counters.table_targets, 4); }},
    {"a pointer handed to a configured helper in A1",
     [](vt::CartImage& c, Cfg& cfg) {
       // LEA puts $300 in A1, then the BSR.S calls $280.
       pointer_in_a1(c);
       // Naming $280 as a helper makes the $300 held in A1 a row and counts one helper edge.
       cfg.helpers = {0x280};
     },
     {{0x200, 1}, {0x280, 4}, {0x300, 4}},
     {},
     [](const Found& f) { EXPECT_EQ(f.counters.helper_edges, 1); }},
    {"the same pointer without a configured helper is not code",
     [](vt::CartImage& c, Cfg&) { pointer_in_a1(c); },
     {{0x200, 1}, {0x280, 4}},
     {},
     nullptr},
    {"JMP (A0) reached only in the late pass is not recorded",
     [](vt::CartImage& c, Cfg& cfg) {
       // $400 holds a JMP (A0) that nothing else reaches.
       c.words(0x200, {0x4E75}).words(0x400, {0x4ED0});
       // Reached only through the late list, the JMP (A0) gives no site, and $400 keeps flags 10.
       cfg.late_extra = {0x400};
     },
     {{0x200, 1}, {0x400, 10}},
     {},
     nullptr},
    {"JSR word-offset table with one observed case body",
     [](vt::CartImage& c, Cfg& cfg) {
       // Word offsets from $222 lead to $230 and $234.
       jsr_word_table(c);
       // Only the first case body, $230, is observed at runtime.
       cfg.runtime_pcs = {0x230};
       // Without promotions the table is left alone; see the next case.
       cfg.promotions = true;
     },
     {{0x200, 1}, {0x230, 4}, {0x234, 4}},
     {},
     [](const Found& f) {
       // One word-offset table is found...
       EXPECT_EQ(f.counters.word_offset_tables, 1);
       // ...one case body is promoted by the runtime PC...
       EXPECT_EQ(f.counters.runtime_promotions, 1);
       // ...and $234 is added as a sibling of the observed case. The standard-error note is the
       // only diagnostic the run writes.
       EXPECT_EQ(f.err,
                 "[FunctionFinder] jsr-table $000222: sibling-proven case body $000234 (live "
                 "table, entry not yet runtime-observed)\n");
     }},
    {"JSR word-offset table is left alone without runtime promotions",
     [](vt::CartImage& c, Cfg&) { jsr_word_table(c); },
     {{0x200, 1}},
     {},
     nullptr},
};

}  // namespace

// Every case is run and checked in turn.
TEST(FunctionFinder, ProgramTable) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // A fresh 4 KiB cart per case...
    vt::CartImage cart = small_cart();
    // ...and a fresh default Cfg, so no case sees another's bytes or settings.
    Cfg cfg;
    // `build` writes the program and any config lists.
    c.build(cart, cfg);
    // One finder run per case.
    Found f = run_finder(cart, cfg);
    // Rows must match exactly and in order.
    EXPECT_EQ(f.rows, c.rows);
    // Unresolved sites likewise.
    EXPECT_EQ(f.sites, c.sites);
    // Counter and output checks, for the cases that have them.
    if (c.more) c.more(f);
  }
}

// Checks both the rows and a bound on the work done.
TEST(FunctionFinder, NestedCallsAreTracedOnce) {
  // 150 calls a level: walked again at every level, the trace and the path check would decode
  // about 150^5 instructions. Each routine is worked out once per depth instead.
  vt::CartImage cart = small_cart();
  // 150 JSRs per level at $1000..$4000, and 150 NOPs at $5000.
  nested_calls(cart, 150, false);
  // A default Cfg: no lists, no switches.
  Found f = run_finder(cart, Cfg{});
  // JSR (A0) still resolves to $F00 through all five levels.
  std::vector<Row> rows = {{0x200, 1},  {0xF00, 4},  {0x1000, 4}, {0x2000, 4},
                           {0x3000, 4}, {0x4000, 4}, {0x5000, 4}};
  EXPECT_EQ(f.rows, rows);
  // At most once per depth of the trace (4) and of the path check (5).
  const int64_t instructions = 4 + 1 + 5 * 151;
  // If any routine were traced more than once per depth, the count would exceed this bound.
  EXPECT_LE(f.counters.trace_decodes, (4 + 5) * instructions);
}

// Same program, two runs, same results.
TEST(FunctionFinder, RunsRepeatWithoutLeftovers) {
  // A second run in the same process starts from a clean visited map, stack and counters.
  vt::CartImage cart = small_cart();
  // The BSR.S goes to $202 + $0E = $210. The JMP (A0) at $202 gives one reason-2 site.
  cart.words(0x200, {0x610E, 0x4ED0}).words(0x210, {0x4E75});  // BSR.S $210; JMP (A0)
  // First run.
  Found first = run_finder(cart, Cfg{});
  // A second run in the same process.
  Found second = run_finder(cart, Cfg{});
  // Both runs must give the same two rows...
  std::vector<Row> rows = {{0x200, 1}, {0x210, 4}};
  // ...and the one reason-2 site at $202.
  std::vector<Site> sites = {{0x202, 0, 0, 2}};
  // Rows of the first run.
  EXPECT_EQ(first.rows, rows);
  // Rows of the second run.
  EXPECT_EQ(second.rows, rows);
  // The second run's site list holds only its own site, not a copy from the first run.
  EXPECT_EQ(second.sites, sites);
  // 1 rather than 2 shows that the counters were reset between runs.
  EXPECT_EQ(second.counters.unresolved, 1);
}

// The output is compared whole, so any change to the wording or order of the statistics lines
// fails here.
TEST(FunctionFinder, StatisticsLines) {
  // extra lists $1000 twice and $2000; the code gate admits only $200 and $1000, and $1000 is
  // also called from the reset entry.
  vt::CartImage cart(0x3000);
  // The BSR.W extension word is at $202, and $202 + $DFE = $1000.
  cart.words(0x200, {0x6100, 0x0DFE, 0x4E75})  // BSR.W $1000; RTS
      .words(0x1000, {0x4E75})
      .words(0x2000, {0x4E75});
  // extra and code_addrs are set; nothing else.
  Cfg cfg;
  // The duplicate $1000 counts once toward the "2 unique" entries in the coverage line.
  cfg.extra = {0x1000, 0x2000, 0x1000};
  // $2000 is absent here, so it is the entry reported as rejected.
  cfg.code_addrs = {0x200, 0x1000};
  // One run, comparing its standard output.
  Found f = run_finder(cart, cfg);
  // Standard output is compared exactly, line for line.
  EXPECT_EQ(f.out,
            "[FunctionFinder] 2 functions found\n"
            "[FunctionFinder] Config coverage: emitted 1/2 unique TOML entries; 1 independently "
            "discovered; 1 rejected by blacklist/code gate\n"
            "[FunctionFinder] 0 speculative paths terminated by validator\n"
            "[FunctionFinder] Jump-table discovery: pc_indexed=0 auto=0 manual=0 targets=0 "
            "rejected=0 unresolved=0\n"
            "[FunctionFinder] Two-step long-pointer dispatch: sites=0 tables_enumerated=0 "
            "bounded_promotions=0\n"
            "[FunctionFinder] Configured function-pointer helper edges: 0\n"
            "[FunctionFinder] JSR (d8,PC,Xn) word-offset call tables: 0; runtime-oracle additive "
            "promotions: 0\n");
  // $1000 is both an `extra` entry and a call target, giving flags 2 | 4 = 6.
  std::vector<Row> rows = {{0x200, 1}, {0x1000, 6}};
  // $2000 gets no row.
  EXPECT_EQ(f.rows, rows);
}

namespace {

// A PC-indexed JMP at $204 with nothing at its table, and JMP (A0) behind vector 30.
vt::CartImage two_unresolved_sites() {
  // A 4 KiB cart...
  vt::CartImage cart = small_cart();
  // ...the PC-indexed JMP at $204 with nothing at $208 (reason 0)...
  bare_indexed_jmp(cart);
  // ...and a JMP (A0) at $300 (reason 2).
  cart.vector(30, 0x300).words(0x300, {0x4ED0});
  // Both sites are unresolved, so the log has two lines.
  return cart;
}

// The exact header the finder writes before the site lines. Its count line matches the two sites
// of two_unresolved_sites and EndToEndRun.
const char kLogHead[] =
    "# 2 PC-indexed JMP dispatch sites with no static table coverage.\n"
    "# Format: <jmp_pc> <table_base> <ext_word> <reason>\n"
    "# Reason: 0=no manual jump_table directive, 1=auto-walk yielded too few entries, "
    "2=non-PC-indexed JMP variant\n"
    "# Each line is one runtime dynamic dispatch \xE2\x80\x94 add a\n"
    "# matching game.toml [[jump_table]] entry (or update the\n"
    "# disasm_jumptables discovery file) after validation\n"
    "# to convert it to static enumeration.\n";

}  // namespace

// Writes the log only when both a prefix and an output folder are given, and the joined path fits.
TEST(FunctionFinder, UnresolvedLog) {
  // A temporary folder for the log.
  vt::TempDir dir;
  // The path of that folder.
  const std::string out = dir.path().string();
  // One row per way of calling the log writer.
  struct LogCase {
    // Which case a failure belongs to.
    const char* name;
    // The configured output_prefix.
    std::string prefix;
    // Passed to the finder as the output folder.
    std::string output_dir;
    // Whether the log file must exist afterwards.
    bool written;
    // Expected standard error, compared exactly.
    const char* err;  // expected standard error
  } cases[] = {
      {"written with a configured prefix", "game", out, true, ""},
      {"no log without a prefix", "", out, false, ""},
      {"no log without an output folder", "game", "", false, ""},
      {"path too long", "game", std::string(1020, 'd'), false,
       "[FunctionFinder] Diagnostic output path is too long\n"},
  };
  // Every case is run and checked in turn.
  for (const LogCase& c : cases) {
    // Failures name the case.
    SCOPED_TRACE(c.name);
    // Removed first so that a file left by an earlier case cannot satisfy the exists check.
    fs::remove(out + "/game.unresolved_jumptables.log");
    // A fresh Cfg per case.
    Cfg cfg;
    // Only the prefix varies.
    cfg.prefix = c.prefix;
    // The output folder comes from the case; an empty string disables the log.
    Found f = run_finder(two_unresolved_sites(), cfg, c.output_dir.c_str());
    // Standard error is compared exactly.
    EXPECT_EQ(f.err, c.err);
    // The file name is the prefix plus ".unresolved_jumptables.log" inside the folder.
    const std::string log = out + "/game.unresolved_jumptables.log";
    // The file exists only in the written case.
    EXPECT_EQ(fs::exists(log), c.written);
    // The content and the stdout note are checked only when the log is written.
    if (!c.written) continue;
    // Vector 30 is pushed after the reset entry, so its JMP (A0) is walked first.
    EXPECT_EQ(vt::read_file(log), std::string(kLogHead) + "000300 000000 0000 2\n000204 000208 0002 0\n");
    // The announced path is the same one checked above.
    EXPECT_TRUE(vt::contains(f.out, "[FunctionFinder] Wrote 2 unresolved sites to " + log + "\n"));
  }
  // The written log was removed again above; nothing else (no temporary) is left behind.
  fs::remove(out + "/game.unresolved_jumptables.log");
  // The folder must be empty once the log is gone.
  EXPECT_TRUE(fs::is_empty(dir.path()));
}

// The finder does not create a missing output folder.
TEST(FunctionFinder, UnresolvedLogInMissingFolderFails) {
  // A temporary folder to hold the missing path.
  vt::TempDir dir;
  // A path inside it that is never created.
  const std::string missing = dir.file("missing");
  // A fresh Cfg.
  Cfg cfg;
  // A prefix is set, so the log is attempted.
  cfg.prefix = "game";
  // The missing folder is passed as the output folder.
  Found f = run_finder(two_unresolved_sites(), cfg, missing.c_str());
  // The open fails and is reported on standard error.
  EXPECT_EQ(f.err, "[FunctionFinder] could not open " + missing +
                       "/game.unresolved_jumptables.log for writing\n");
  // The folder is still absent after the run.
  EXPECT_FALSE(fs::exists(missing));
}

// Drives the work stack directly through the internal ff_ calls.
TEST(FunctionFinder, WorkStackOverflowDropsAndReports) {
  // ff_reset(nullptr) empties the stack and visited map before filling.
  ff_reset(nullptr);
  // Fills the stack to exactly kFinderStackMax with distinct even addresses.
  for (uint32_t a = 0; a < kFinderStackMax; ++a) ff_push(a * 2);
  // Captures what the overflowing push reports.
  testing::internal::CaptureStderr();
  // The first push past capacity is dropped and reported.
  ff_push(0x30000);
  // The second goes unreported.
  ff_push(0x400000);  // above the bus: ignored without a message
  // One line names only the $030000 push.
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "function_finder: work stack overflow at $030000\n");
  // The count stays at capacity; the dropped address was not added.
  EXPECT_EQ(g_finder.stack_count, kFinderStackMax);
  // A dropped address is not marked visited, so a later push of it is not skipped.
  EXPECT_EQ(g_finder.visited[0x30000], 0);  // dropped, not marked
  // An accepted push does mark its address.
  EXPECT_EQ(g_finder.visited[0x2], 1);
  // Leaves the global finder state empty for the tests that follow.
  ff_reset(nullptr);
}

// Writes the entry list with candidate and alias sections.
TEST(FunctionList, WriterFormat) {
  // A temporary folder for the list file.
  vt::TempDir dir;
  // Three entries in ascending order.
  const uint32_t entries[] = {0x200, 0x210, 0x300};
  // candidates[i] belongs to entries[i]. Only $210 → $200 differs from its own entry, so only that
  // one is listed.
  const uint32_t candidates[] = {0x200, 0x200, 0x300};
  // owners[i] belongs to entries[i]. Only $300 → $210 differs from its own entry, so only that one
  // is listed as an alias.
  const uint32_t owners[] = {0x200, 0x210, 0x210};
  // One row per call of function_list_write.
  struct ListCase {
    // Which case a failure belongs to.
    const char* name;
    // The candidate array passed.
    const uint32_t* candidates;
    // The candidate count passed; it must equal the entry count for the section to fill.
    int candidate_count;
    // May be null; then no alias lines follow the alias heading.
    const uint32_t* owners;
    // The whole expected file.
    const char* text;
  } cases[] = {
      {"candidates and aliases", candidates, 3, owners,
       "# Final function-entry set (post-boundary-split). 3 entries. One hex address per line.\n"
       "000200\n000210\n000300\n"
       "# Branch-proven alias candidates (entry -> host).\n"
       "# candidate 000210 -> 000200\n"
       "# Overlapping entry aliases (entry -> canonical host).\n"
       "# alias 000300 -> 000210\n"},
      {"a candidate list of another length is not shown", candidates, 2, nullptr,
       "# Final function-entry set (post-boundary-split). 3 entries. One hex address per line.\n"
       "000200\n000210\n000300\n"
       "# Branch-proven alias candidates (entry -> host).\n"
       "# Overlapping entry aliases (entry -> canonical host).\n"},
  };
  // Every case is run and checked in turn.
  for (const ListCase& c : cases) {
    // Failures name the case.
    SCOPED_TRACE(c.name);
    // The same path each time, so each case overwrites the last one's file.
    const std::string path = dir.file("functions.txt");
    // Captures the stdout note.
    testing::internal::CaptureStdout();
    // 3 entries; the candidate count and owners come from the case.
    EXPECT_TRUE(function_list_write(path.c_str(), entries, 3, c.candidates, c.candidate_count, c.owners));
    // Success prints a note naming the entry count and path.
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "[Codegen] Dumped 3 function addresses to " + path + "\n");
    // The whole file is compared.
    EXPECT_EQ(vt::read_file(path), c.text);
  }
  // A path in a folder that does not exist.
  const std::string bad = dir.file("missing/functions.txt");
  // Captures the failure message.
  testing::internal::CaptureStderr();
  // Opening fails, so the call returns false.
  EXPECT_FALSE(function_list_write(bad.c_str(), entries, 3, nullptr, 0, nullptr));
  // The message names the path and the --dump-functions option.
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "[Codegen] could not open " + bad + " for --dump-functions\n");
}

// Runs the built program on a ROM file and a game TOML, checking its stdout, the log and the
// function list together.
TEST(FunctionFinder, EndToEndRun) {
  // 2 KiB image: the reset entry calls $210 (JMP (A0): reason 2) and ends in a PC-indexed JMP
  // at $204 with nothing at its table (reason 0); vector 30 and `extra` name $300; `extra`
  // also names $320; `late_extra` names $400, which is not an instruction.
  vt::TempDir dir;
  // The 2 KiB image.
  vt::CartImage cart(0x800);
  // The BSR.S at $200 goes to $202 + $0E = $210. After it come a NOP and the PC-indexed JMP at
  // $204.
  cart.words(0x200, {0x610E, 0x4E71, 0x4EFB, 0x0002})
      .words(0x210, {0x4ED0})
      .vector(30, 0x300)
      .words(0x300, {0x4E75})
      .words(0x320, {0x4E75})
      .words(0x400, {0x7100});
  // The ROM file the program reads.
  ASSERT_TRUE(cart.write(dir.file("game.bin")));
  // The duplicate $300 in `extra` is counted once, which gives the "3/3 unique" in the coverage
  // line.
  ASSERT_TRUE(vt::write_file(dir.file("game.toml"),
                             "[game]\noutput_prefix = 'demo'\n"
                             "[functions]\nextra = [0x300, 0x320, 0x300]\nlate_extra = [0x400]\n"
                             "[ram_layout]\ngame_mode = 0xFFF600\nlevel_modes = [1]\n"));
  // The output folder for the log.
  const std::string out = dir.file("out");
  // The path passed to --dump-functions.
  const std::string list = dir.file("functions.txt");
  // Runs the program with the ROM, the game file, the output folder and the dump path.
  vt::RunResult r = vt::run_program(vt::program_path("vorbel-recompiler"),
                                    {dir.file("game.bin"), "--game", dir.file("game.toml"),
                                     "--output-dir", out, "--dump-functions", list});
  // A failure message shows standard error.
  EXPECT_EQ(r.exit_code, 0) << r.err;
  // The finder's statistics lines and the write note must appear in this order. The "1 speculative
  // path" is the walk stopped at $400.
  EXPECT_TRUE(vt::contains(
      r.out,
      "[FunctionFinder] 5 functions found\n"
      "[FunctionFinder] Config coverage: emitted 3/3 unique TOML entries; 1 independently "
      "discovered; 0 rejected by blacklist/code gate\n"
      "[FunctionFinder] 1 speculative paths terminated by validator\n"
      "[FunctionFinder] Jump-table discovery: pc_indexed=1 auto=0 manual=0 targets=0 rejected=0 "
      "unresolved=2\n"
      "[FunctionFinder] Two-step long-pointer dispatch: sites=0 tables_enumerated=0 "
      "bounded_promotions=0\n"
      "[FunctionFinder] Configured function-pointer helper edges: 0\n"
      "[FunctionFinder] JSR (d8,PC,Xn) word-offset call tables: 0; runtime-oracle additive "
      "promotions: 0\n"
      "[FunctionFinder] Wrote 2 unresolved sites to " +
          out + "/demo.unresolved_jumptables.log\n"
                "[Calvosk] Found 5 functions\n"));
  // Here the $204 site is listed before $210, the reverse of the vector-first order in
  // UnresolvedLog.
  EXPECT_EQ(vt::read_file(out + "/demo.unresolved_jumptables.log"),
            std::string(kLogHead) + "000204 000208 0002 0\n000210 000000 0000 2\n");
  // Five entries, with no alias candidates or aliases.
  EXPECT_EQ(vt::read_file(list),
            "# Final function-entry set (post-boundary-split). 5 entries. One hex address per line.\n"
            "000200\n000210\n000300\n000320\n000400\n"
            "# Branch-proven alias candidates (entry -> host).\n"
            "# Overlapping entry aliases (entry -> canonical host).\n");
  // The dump note names all five entries.
  EXPECT_TRUE(vt::contains(r.out, "[Codegen] Dumped 5 function addresses to " + list + "\n"));
}
