// The m68k-conformance runner itself: hand-made vector files with states worked out from
// the 68000 manual, so that a passing, a failing, a trapping and a skipped test, and
// unreadable input, each show up as they must.
#include <gtest/gtest.h>

#include <string>

#include "contains.h"
#include "run_program.h"
#include "tempdir.h"

namespace {

// One state in the vector format: registers, SR, PC, the two prefetch words and RAM.
std::string state(const std::string& regs, unsigned sr, unsigned pc, unsigned w0, unsigned w1,
                  const std::string& ram) {
  return "{" + regs + ", \"usp\": 0, \"ssp\": 2048, \"sr\": " + std::to_string(sr) + ", \"pc\": " +
         std::to_string(pc) + ", \"prefetch\": [" + std::to_string(w0) + ", " + std::to_string(w1) +
         "], \"ram\": [" + ram + "]}";
}

// Data registers with D3 set, address registers 0.
std::string regs(unsigned d3) {
  return "\"d0\": 0, \"d1\": 0, \"d2\": 0, \"d3\": " + std::to_string(d3) +
         ", \"d4\": 0, \"d5\": 0, \"d6\": 0, \"d7\": 0, \"a0\": 0, \"a1\": 0, \"a2\": 0, \"a3\": 0, "
         "\"a4\": 0, \"a5\": 0, \"a6\": 0";
}

// One test record.
std::string test(const std::string& name, const std::string& initial, const std::string& final_state) {
  return "{\"name\": \"" + name + "\", \"initial\": " + initial + ", \"final\": " + final_state +
         ", \"length\": 4, \"transactions\": []}";
}

// Writes `json` as DIR/NAME.json.gz.
void write_vectors(const vt::TempDir& dir, const std::string& name, const std::string& json) {
  const std::string path = dir.file(name + ".json");
  ASSERT_TRUE(vt::write_file(path, json));
  vt::RunResult r = vt::run_program("/usr/bin/env", {"gzip", "-f", path});
  ASSERT_EQ(r.exit_code, 0) << r.err;
}

vt::RunResult conformance(const std::string& dir) {
  return vt::run_program(vt::program_path("m68k-conformance"), {dir, "--jobs", "2"});
}

// MOVEQ #-1,D3 (0x76FF) at $C00: D3 = $FFFFFFFF, N set, PC $C02.
const std::string kMoveqInitial = state(regs(0x12345678u), 0x2700, 0xC00, 0x76FF, 0x4E71, "");
const std::string kMoveqFinal = state(regs(0xFFFFFFFFu), 0x2708, 0xC02, 0x4E71, 0x4E71, "");

}  // namespace

TEST(M68kConformance, PassingFailingTrappingAndSkippedTests) {
  vt::TempDir dir;
  // TRAP #3 (0x4E43) through vector 35 at $8C -> $1400: the frame holds SR $2700 at $7FA and
  // the return address $C02 at $7FC; SSP drops by 6.
  const std::string vector35 = "[140, 0], [141, 0], [142, 20], [143, 0]";
  std::string trap_final = "{" + regs(0) +
                           ", \"usp\": 0, \"ssp\": 2042, \"sr\": 9984, \"pc\": 5120, \"prefetch\": [0, 0], "
                           "\"ram\": [" + vector35 +
                           ", [2042, 39], [2043, 0], [2044, 0], [2045, 0], [2046, 12], [2047, 2]]}";
  // MOVE.W (A0),D3 with A0 = 1 (odd): an address error through vector 3 ($C -> $1400).
  std::string odd_initial = "{" + regs(0) +
                            ", \"usp\": 0, \"ssp\": 2048, \"sr\": 9984, \"pc\": 3072, \"prefetch\": [13840, 20081], "
                            "\"ram\": [[12, 0], [13, 0], [14, 20], [15, 0]]}";
  std::string odd_final = "{" + regs(0) +
                          ", \"usp\": 0, \"ssp\": 2034, \"sr\": 9984, \"pc\": 5120, \"prefetch\": [0, 0], "
                          "\"ram\": [[12, 0], [13, 0], [14, 20], [15, 0]]}";
  write_vectors(dir, "MIXED",
                "[" + test("moveq right", kMoveqInitial, kMoveqFinal) + ", " +
                    test("moveq wrong", kMoveqInitial, state(regs(0), 0x2708, 0xC02, 0x4E71, 0x4E71, "")) + ", " +
                    test("trap 3", state(regs(0), 0x2700, 0xC00, 0x4E43, 0x4E71, vector35), trap_final) + ", " +
                    test("odd read", odd_initial, odd_final) + "]");
  vt::RunResult r = conformance(dir.path().string());
  EXPECT_EQ(r.exit_code, 1) << r.out << r.err;
  EXPECT_TRUE(vt::contains(r.out, "MIXED: 2 passed, 1 failed, 1 skipped\n"));
  EXPECT_TRUE(vt::contains(r.out, "  FAIL moveq wrong: D3=$FFFFFFFF (want $00000000)\n"));
  EXPECT_TRUE(vt::contains(r.out, "  skipped 1: address error (not raised by the recompiled model)\n"));
  EXPECT_TRUE(vt::contains(r.out, "\n2 passed, 1 failed, 1 skipped\n"));
}

// BNE.S with the displacement byte $FF is a two-byte branch by -1 on the 68000: not taken
// (Z set) it goes on at the next word; taken, it reaches an odd address and the processor
// raises an address error, which the model does not, so that test is skipped.
TEST(M68kConformance, ShortBranchByMinusOne) {
  vt::TempDir dir;
  const std::string vector3 = "[12, 0], [13, 0], [14, 20], [15, 0]";
  std::string untaken_initial = state(regs(0), 0x2704, 0xC00, 0x66FF, 0x4E71, "[3076, 78], [3077, 113]");
  std::string untaken_final = state(regs(0), 0x2704, 0xC02, 0x4E71, 0x4E71, "[3076, 78], [3077, 113]");
  std::string taken_initial = state(regs(0), 0x2700, 0xC00, 0x66FF, 0x4E71, vector3);
  std::string taken_final = "{" + regs(0) +
                            ", \"usp\": 0, \"ssp\": 2034, \"sr\": 9984, \"pc\": 5120, \"prefetch\": [0, 0], "
                            "\"ram\": [" + vector3 + "]}";
  write_vectors(dir, "Bcc",
                "[" + test("bne -1 not taken", untaken_initial, untaken_final) + ", " +
                    test("bne -1 taken", taken_initial, taken_final) + "]");
  vt::RunResult r = conformance(dir.path().string());
  EXPECT_EQ(r.exit_code, 0) << r.out << r.err;
  EXPECT_TRUE(vt::contains(r.out, "Bcc: 1 passed, 0 failed, 1 skipped\n")) << r.out;
  EXPECT_TRUE(vt::contains(r.out, "  skipped 1: address error (not raised by the recompiled model)\n"));
}

TEST(M68kConformance, AllPassingExitsZero) {
  vt::TempDir dir;
  write_vectors(dir, "MOVEQ", "[" + test("moveq", kMoveqInitial, kMoveqFinal) + "]");
  vt::RunResult r = conformance(dir.path().string());
  EXPECT_EQ(r.exit_code, 0) << r.out << r.err;
  EXPECT_TRUE(vt::contains(r.out, "MOVEQ: 1 passed, 0 failed, 0 skipped\n1 passed, 0 failed, 0 skipped\n"));
}

TEST(M68kConformance, UnreadableInputIsReported) {
  vt::TempDir dir;
  // Not gzip, and gzip holding something that is not a test array: each named, exit 2.
  ASSERT_TRUE(vt::write_file(dir.file("BAD.json.gz"), "plain text, not compressed"));
  write_vectors(dir, "NOTARRAY", "{\"name\": \"x\"}");
  write_vectors(dir, "GOOD", "[" + test("moveq", kMoveqInitial, kMoveqFinal) + "]");
  vt::RunResult r = conformance(dir.path().string());
  EXPECT_EQ(r.exit_code, 2) << r.out << r.err;
  EXPECT_TRUE(vt::contains(r.out, "BAD: malformed test file"));
  EXPECT_TRUE(vt::contains(r.out, "NOTARRAY: not a JSON array of tests\n"));
  EXPECT_TRUE(vt::contains(r.out, "GOOD: 1 passed, 0 failed, 0 skipped\n"));

  vt::TempDir empty;
  r = conformance(empty.path().string());
  EXPECT_EQ(r.exit_code, 2);
  EXPECT_TRUE(vt::contains(r.err, "no *.json.gz test files"));
  r = conformance(empty.file("missing"));
  EXPECT_EQ(r.exit_code, 2);
  EXPECT_TRUE(vt::contains(r.err, "cannot read folder"));
}
