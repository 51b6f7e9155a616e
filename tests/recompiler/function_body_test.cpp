// Function bodies, boundary split and entry ownership on small hand-assembled fixtures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "cart_image.h"
#include "rom_view.h"
#include "function_body.h"
#include "game_config.h"
#include "unsupported.h"

namespace {

std::vector<uint32_t> sorted(const U32List& list) {
  std::vector<uint32_t> v(list.items, list.items + list.count);
  std::sort(v.begin(), v.end());
  return v;
}

std::vector<uint32_t> body_of(const RomImage& rom, uint32_t entry, const BodyWalk* how = nullptr,
                              std::vector<uint32_t>* labels_out = nullptr) {
  U32List body = {}, labels = {};
  collect_function_body(&rom, entry, &body, &labels, how);
  std::vector<uint32_t> v = sorted(body);
  if (labels_out) *labels_out = sorted(labels);
  u32_list_free(&body);
  u32_list_free(&labels);
  return v;
}

using V = std::vector<uint32_t>;

TEST(FunctionBody, FollowsBranchesAndLabelsTheirTargets) {
  vt::CartImage cart;
  // $200 moveq #0,d0; $202 moveq #1,d1; $204 addq.l #1,d0; $206 dbf d1,$204; $20A rts
  cart.words(0x200, {0x7000, 0x7201, 0x5280, 0x51C9, 0xFFFC, 0x4E75});
  // A backwards branch below the entry stays in the body: $300 nop; $302 bra.s $300.
  cart.words(0x300, {0x4E71, 0x60FC});
  RomImage rom = rom_view(cart);
  V labels;
  EXPECT_EQ(body_of(rom, 0x200, nullptr, &labels), (V{0x200, 0x202, 0x204, 0x206, 0x20A}));
  EXPECT_EQ(labels, (V{0x204}));
  uint32_t walk[] = {0x302};
  BodyWalk how = {};
  how.walk = AddrSpan{walk, 1};
  EXPECT_EQ(body_of(rom, 0x302, &how, &labels), (V{0x300, 0x302}));
  EXPECT_EQ(labels, (V{0x300}));
}

TEST(FunctionBody, PcIndexedTablesBecomeCodePaths) {
  vt::CartImage cart;
  // JMP (2,PC,D0.W) at $700 into eight equal NOPs, then RTS.
  cart.words(0x700, {0x4EFB, 0x0002, 0x4E71, 0x4E71, 0x4E71, 0x4E71, 0x4E71, 0x4E71, 0x4E71,
                     0x4E71, 0x4E75});
  // The same with seven NOPs: the words are read as offsets instead, and 0x4E71 is odd.
  cart.words(0x800, {0x4EFB, 0x0002, 0x4E71, 0x4E71, 0x4E71, 0x4E71, 0x4E71, 0x4E71, 0x4E71,
                     0x4E75});
  // MOVE.W (6,PC,D0.W),D0; JMP (2,PC,D0.W); table {4, 8} right after the JMP; targets
  // ORI.B #$FF,(A0) and RTS. Read as plain offsets the third word (0x0010) would add $918.
  cart.words(0x900, {0x303B, 0x0006, 0x4EFB, 0x0002, 0x0004, 0x0008, 0x0010, 0x00FF, 0x4E75});
  RomImage rom = rom_view(cart);
  EXPECT_EQ(body_of(rom, 0x700), (V{0x700, 0x704, 0x706, 0x708, 0x70A, 0x70C, 0x70E, 0x710,
                                    0x712, 0x714}));
  EXPECT_EQ(body_of(rom, 0x800), (V{0x800}));
  EXPECT_EQ(body_of(rom, 0x900), (V{0x900, 0x904, 0x90C, 0x910}));
}

TEST(FunctionBody, EntryInsideAnInstructionIsReportedOnce) {
  vt::CartImage cart;
  cart.words(0x200, {0x303C, 0x4E75, 0x4E75});  // move.w #$4E75,d0; rts (entry at $202)
  RomImage rom = rom_view(cart);
  uint32_t all[] = {0x200, 0x202};
  BodyWalk how = {};
  how.all_entries = AddrSpan{all, 2};
  unsupported_reset();
  EXPECT_EQ(body_of(rom, 0x200, &how), (V{0x200, 0x204}));
  body_of(rom, 0x200, &how);
  EXPECT_EQ(unsupported_count(kUnsupportedMisalignedFuncEntry), 1);
  EXPECT_EQ(unsupported_event_at(0)->address, 0x202u);
  EXPECT_EQ(unsupported_event_at(0)->func_address, 0x200u);
}

struct Settled {
  V entries, owners, hosts;
};

Settled settle(const RomImage& rom, V start, const GameConfig* config) {
  U32List entries = {}, hosts = {};
  for (uint32_t e : start) u32_list_add(&entries, e);
  u32_list_sort(&entries);
  uint32_t* owners = nullptr;
  Settled out;
  EXPECT_TRUE(function_bodies_settle(&rom, &entries, config, &owners, &hosts));
  out.entries.assign(entries.items, entries.items + entries.count);
  if (owners) out.owners.assign(owners, owners + entries.count);
  out.hosts.assign(hosts.items, hosts.items + hosts.count);
  std::free(owners);
  u32_list_free(&entries);
  u32_list_free(&hosts);
  return out;
}

TEST(BoundarySplit, BranchIntoAnotherFunctionMakesANewEntryUnlessDataGated) {
  vt::CartImage cart;
  cart.words(0x500, {0x6000, 0x0108});          // bra.w $60A
  cart.words(0x600, {0x4E71, 0x4E71, 0x4E71, 0x4E71, 0x4E71, 0x4E75});  // $60A: rts
  // JSR to a routine that reads one inline word behind the call and returns past it.
  cart.words(0x900, {0x4EB9, 0x0000, 0x0A00, 0x1234, 0x4E75});
  cart.words(0xA00, {0x48E7, 0x0080, 0x206F, 0x0004, 0x3018, 0x2F48, 0x0004, 0x4CDF, 0x0100,
                     0x4E75});
  RomImage rom = rom_view(cart);
  GameConfig config;
  game_config_init(&config);
  EXPECT_EQ(settle(rom, {0x500, 0x600}, &config).entries, (V{0x500, 0x600, 0x60A}));
  EXPECT_EQ(settle(rom, {0x900, 0xA00}, &config).entries, (V{0x900, 0x908, 0xA00}));

  // With a code-address list that lacks $60A the candidate is data.
  uint32_t code[] = {0x500, 0x600};
  config.code_addrs = code;
  config.code_addr_count = 2;
  testing::internal::CaptureStdout();
  Settled gated = settle(rom, {0x500, 0x600}, &config);
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(gated.entries, (V{0x500, 0x600}));
  EXPECT_NE(out.find("[Codegen] Data-gate: skipped 1 boundary-split entries that land on disasm "
                     "data (not code)\n"),
            std::string::npos)
      << out;
}

TEST(EntryOwnership, LargestBranchingBodyHostsTiesToTheLowerAddress) {
  vt::CartImage cart;
  cart.words(0x200, {0x7000, 0x7201, 0x5280, 0x51C9, 0xFFFC, 0x4E75});  // $204 loop label
  // $300 nop; $302 bra.s $308 / $308 nop; $30A bra.s $300: equal bodies, mutual branches.
  cart.words(0x300, {0x4E71, 0x6004});
  cart.words(0x308, {0x4E71, 0x60F4});
  RomImage rom = rom_view(cart);
  GameConfig config;
  game_config_init(&config);
  config.function_aliases = true;
  Settled s = settle(rom, {0x200, 0x204, 0x300, 0x308}, &config);
  EXPECT_EQ(s.owners, (V{0x200, 0x200, 0x300, 0x300}));
  EXPECT_EQ(s.hosts, (V{0x200, 0x300}));

  // Switched off: every entry keeps its own function, the snapshot keeps the candidates.
  config.function_aliases = false;
  s = settle(rom, {0x200, 0x204, 0x300, 0x308}, &config);
  EXPECT_EQ(s.owners, (V{0x200, 0x204, 0x300, 0x308}));
  int n = 0;
  const uint32_t* snapshot = ownership_snapshot(&n);
  ASSERT_EQ(n, 4);
  EXPECT_EQ(V(snapshot, snapshot + n), (V{0x200, 0x200, 0x300, 0x300}));
}

TEST(EntryOwnership, AliasBeyondAnotherHostOnThePathIsItsOwnHost) {
  vt::CartImage cart;
  // $400 nop; nop; beq.s $40C; nop; $408 nop (another host); nop; $40C rts
  cart.words(0x400, {0x4E71, 0x4E71, 0x6706, 0x4E71, 0x4E71, 0x4E71, 0x4E75});
  RomImage rom = rom_view(cart);
  GameConfig config;
  game_config_init(&config);
  config.function_aliases = true;
  Settled s = settle(rom, {0x400, 0x408, 0x40C}, &config);
  EXPECT_EQ(s.owners, (V{0x400, 0x408, 0x40C}));
  EXPECT_EQ(s.hosts, (V{0x400, 0x408, 0x40C}));
}

}  // namespace
