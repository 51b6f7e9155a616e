// Widescreen injection sites in the emitted text: which row applies to which instruction,
// and the refusal of rows whose register or shift would index past D0..D7 or shift past
// the width in the built game.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "contains.h"
#include "decoder.h"
#include "emit_blocks.h"
#include "emit_insn.h"
#include "game_config.h"
#include "unsupported.h"

namespace {

constexpr uint32_t kAt = 0x000400;

// Emits the instruction made of `words` at kAt with the given sites armed; returns the text,
// and in *err what went to standard error.
std::string emit_with_sites(const std::vector<uint16_t>& words, const std::vector<WidescreenSite>& sites,
                            std::string* err = nullptr) {
  std::vector<uint8_t> image(0x1000, 0);
  for (size_t i = 0; i < words.size(); ++i) {
    image[kAt + 2 * i] = static_cast<uint8_t>(words[i] >> 8);
    image[kAt + 2 * i + 1] = static_cast<uint8_t>(words[i]);
  }
  RomImage rom{};
  rom.data = image.data();
  rom.size = static_cast<uint32_t>(image.size());
  DecodedInsn insn;
  decode_insn(&rom, kAt, &insn);
  CodegenSwitches sw{};
  sw.ws_sites = sites.data();
  sw.ws_site_count = static_cast<int>(sites.size());
  codegen_set_switches(&sw);
  U32List labels{};
  uint8_t ended = 0;
  char* buf = nullptr;
  size_t len = 0;
  FILE* out = open_memstream(&buf, &len);
  testing::internal::CaptureStderr();
  emit_insn(out, &rom, &insn, &labels, &ended, 0, nullptr, kAt);
  std::string captured = testing::internal::GetCapturedStderr();
  std::fclose(out);
  std::string text(buf, len);
  std::free(buf);
  codegen_set_switches(nullptr);
  if (err) *err = captured;
  return text;
}

WidescreenSite site(int kind, uint8_t reg, uint8_t shift) {
  WidescreenSite s{};
  s.address = kAt;
  s.kind = kind;
  s.reg = reg;
  s.shift = shift;
  s.scale = 1;
  return s;
}

}  // namespace

// MOVEQ #5,D0; BMI.S; BHI.S; JSR abs.L; ANDI.W #$1FF,D1 — one row of each fitting kind.
TEST(EmitWidescreen, RowsChangeTheirInstructions) {
  struct Case {
    const char* name;
    std::vector<uint16_t> words;
    WidescreenSite row;
    const char* text;
  } cases[] = {
      {"addreg before MOVEQ", {0x7005}, site(kWsAddReg, 3, 1),
       "  g_cpu.D[3] = (g_cpu.D[3] & 0xFFFF0000u) | (uint16_t)((int16_t)g_cpu.D[3] + (int16_t)((g_ws_margin >> 1) * 1));\n"},
      {"moveq addimm", {0x7005}, site(kWsAddImm, 0, 2),
       "  g_cpu.D[0] = (uint32_t)((int32_t)0x00000005u + (int32_t)(g_ws_margin >> 2));\n"},
      {"cull_left on BMI", {0x6B10}, site(kWsCullLeft, 2, 0), "((int16_t)g_cpu.D[2] < -(int16_t)(g_ws_margin >> 0))"},
      {"cull_left on BPL is ignored", {0x6A10}, site(kWsCullLeft, 2, 0),
       "  /* [widescreen] cull_left @000400 ignored: Bcc cond 10 is not bmi(MI) */\n"},
      {"cull_window_left on BHI", {0x6210}, site(kWsCullWindowLeft, 4, 1), "((int16_t)g_cpu.D[4] > 0)"},
      {"game hook", {0x4E71}, site(kWsGameHook, 0, 0),
       "  if (genesis_game_instruction_hook(0x000400u)) return; /* game-owned extension */\n"},
      {"mask10 on ANDI", {0x0241, 0x01FF}, site(kWsMask10, 0, 0), "(uint16_t)0x3FFu"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string text = emit_with_sites(c.words, {c.row});
    EXPECT_TRUE(vt::contains(text, c.text));
  }
}

TEST(EmitWidescreen, CallWidenSetsTheRegisterAndRetargets) {
  WidescreenSite w = site(kWsCallWiden, 1, 1);
  w.base = 320;
  w.target = 0x000800;
  std::string text = emit_with_sites({0x4EB9, 0x0000, 0x0600}, {w});  // JSR $000600
  EXPECT_TRUE(vt::contains(text, "  g_cpu.D[1] = (uint32_t)((int32_t)320 + (int32_t)(g_ws_margin >> 1));\n"));
  EXPECT_TRUE(vt::contains(text, "recomp_call_addr(0x000800u); /* JSR target not in func table */"));
}

TEST(EmitWidescreen, OutOfRangeRowsAreRefused) {
  struct Case {
    const char* name;
    std::vector<uint16_t> words;
    WidescreenSite row;
    const char* message;
  } cases[] = {
      {"addreg D8", {0x4E71}, site(kWsAddReg, 8, 1), "register D8 is not D0..D7"},
      {"subreg D255", {0x4E71}, site(kWsSubReg, 255, 0), "register D255 is not D0..D7"},
      {"cull_left shift 32", {0x6B10}, site(kWsCullLeft, 1, 32), "shift 32 is not 0..31"},
      {"moveq addimm shift 200", {0x7005}, site(kWsAddImm, 0, 200), "shift 200 is not 0..31"},
      {"call_widen D9", {0x4EB9, 0x0000, 0x0600}, site(kWsCallWiden, 9, 0), "register D9 is not D0..D7"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string err;
    std::string text = emit_with_sites(c.words, {c.row}, &err);
    EXPECT_FALSE(vt::contains(text, "[widescreen]"));
    EXPECT_FALSE(vt::contains(text, "g_ws_margin"));
    EXPECT_TRUE(vt::contains(err, "[widescreen] site @000400: "));
    EXPECT_TRUE(vt::contains(err, c.message));
  }
}

// A refused row does not hide a later valid row of the same purpose.
TEST(EmitWidescreen, ValidRowAfterARefusedOneStillApplies) {
  std::string err;
  std::string text = emit_with_sites({0x4E71}, {site(kWsAddReg, 12, 0), site(kWsSubReg, 2, 3)}, &err);
  EXPECT_TRUE(vt::contains(err, "register D12 is not D0..D7"));
  EXPECT_TRUE(vt::contains(text, "  /* [widescreen] D2 -= 1*(g_ws_margin>>3) */\n"));
}

TEST(EmitWidescreen, AddmemRefusesOtherSources) {
  std::string err;
  // MOVE.L (A0),D1: long size is refused; a following addimm row then applies.
  std::string text =
      emit_with_sites({0x2210}, {site(kWsAddMem, 0, 1), site(kWsAddImm, 0, 1)}, &err);
  EXPECT_TRUE(vt::contains(err, "[widescreen] addmem @000400: only word-size (An) or abs.W sources are supported"));
  EXPECT_TRUE(vt::contains(text, "  /* [widescreen] move #imm + (g_ws_margin>>1) */\n"));
  // MOVE.W (A0),D1 is accepted.
  text = emit_with_sites({0x3210}, {site(kWsAddMem, 0, 1)}, &err);
  EXPECT_TRUE(vt::contains(text, "  uint16_t _wsv000400 = (uint16_t)(_ts000400);\n"));
  EXPECT_TRUE(err.empty()) << err;
}
