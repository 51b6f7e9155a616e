/*
 * Checks the tally of unsupported constructs. unsupported_note counts each event by kind number
 * and keeps a copy of it, and unsupported_print_summary writes every kind's count, the total and
 * the first events to a stream. The counters are global, so each test calls unsupported_reset
 * first. report() captures the summary in a memory stream so whole lines can be compared.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "unsupported.h"

namespace {

// The report as text.
std::string report() {
  char* buf = nullptr;
  size_t len = 0;
  // buf and len hold their final values only after fclose, so the string is built after the stream
  // is closed; the buffer then belongs to the caller and is freed.
  FILE* f = open_memstream(&buf, &len);
  unsupported_print_summary(f);
  std::fclose(f);
  std::string text(buf, len);
  std::free(buf);
  return text;
}

// Ten kinds, numbered 0 to 9 in this order, each name padded to a fixed column, followed by TOTAL.
const char kZeroCounts[] =
    "[Codegen] Unsupported summary:\n"
    "  MN_OTHER                         0\n"
    "  TODO_ADDX_MEM_PREDEC             0\n"
    "  TODO_SUBX_MEM_PREDEC             0\n"
    "  TODO_DYNAMIC_JSR_UNSUPPORTED     0\n"
    "  TODO_DYNAMIC_JMP_UNSUPPORTED     0\n"
    "  BRANCH_WITHOUT_TARGET            0\n"
    "  INVALID_STORE_EA                 0\n"
    "  MOVE_CCR_DIRECTION_AMBIGUOUS     0\n"
    "  EA_FALLBACK                      0\n"
    "  MISALIGNED_FUNC_ENTRY            0\n"
    "  TOTAL                            0\n";

}  // namespace

TEST(Unsupported, EmptyReportListsEveryKind) {
  unsupported_reset();
  EXPECT_EQ(report(), kZeroCounts);
  unsupported_print_summary(nullptr);  // no stream: nothing, no crash
}

TEST(Unsupported, CountsKeepsAndReports) {
  unsupported_reset();
  // The report shows the arguments as kind, address, opcode, function name and function address;
  // the fourth number is not printed, and a null name prints as <unnamed>.
  unsupported_note(3, 0x000456, 0x4E90, 40, "Main", 0x000400);
  unsupported_note(9, 0x001235, 0x4E75, 0, nullptr, 0x001234);
  unsupported_note(12, 0x1, 0x2, 0x3, "ignored", 0x4);  // unknown kind: nothing changes
  EXPECT_EQ(unsupported_total(), 2);
  EXPECT_EQ(unsupported_count(3), 1);
  EXPECT_EQ(unsupported_count(9), 1);
  EXPECT_EQ(unsupported_count(12), 0);
  EXPECT_EQ(unsupported_event_count(), 2);
  EXPECT_STREQ(unsupported_kind_name(12), "?");
  EXPECT_STREQ(unsupported_kind_name(8), "EA_FALLBACK");
  // Valid event indexes run from 0 to unsupported_event_count() - 1; any other index gives
  // nullptr.
  EXPECT_EQ(unsupported_event_at(2), nullptr);
  EXPECT_EQ(unsupported_event_at(-1), nullptr);

  std::string text = report();
  EXPECT_NE(text.find("  TODO_DYNAMIC_JSR_UNSUPPORTED     1\n"), std::string::npos);
  EXPECT_NE(text.find("  TOTAL                            2\n"), std::string::npos);
  EXPECT_NE(text.find("[Codegen] First events (up to 16):\n"
                      "    TODO_DYNAMIC_JSR_UNSUPPORTED     @ $000456 opcode=$4E90 func=Main($000400)\n"
                      "    MISALIGNED_FUNC_ENTRY            @ $001235 opcode=$4E75 func=<unnamed>($001234)\n"),
            std::string::npos)
      << text;
}

TEST(Unsupported, KeepsItsOwnCopyOfTheName) {
  unsupported_reset();
  char name[32];
  std::strcpy(name, "PlayerMove");
  unsupported_note(8, 0x300, 0x3028, 7, name, 0x2F0);
  std::strcpy(name, "Overwritten");  // the caller reuses its buffer
  const UnsupportedEvent* e = unsupported_event_at(0);
  ASSERT_NE(e, nullptr);
  EXPECT_STREQ(e->func_name, "PlayerMove");
  EXPECT_EQ(e->func_address, 0x2F0u);
  EXPECT_NE(report().find("func=PlayerMove($0002F0)"), std::string::npos);
}

TEST(Unsupported, KeepsOnlyTheFirst4096) {
  unsupported_reset();
  // Counts keep rising past the 4096 events that are kept, and the report prints at most 16 of the
  // kept events.
  for (uint32_t i = 0; i < 5000; ++i) unsupported_note(8, 0x1000 + 2 * i, 0x4E75, 0, nullptr, 0x1000);
  EXPECT_EQ(unsupported_count(8), 5000);
  EXPECT_EQ(unsupported_total(), 5000);
  EXPECT_EQ(unsupported_event_count(), 4096);
  EXPECT_EQ(unsupported_event_at(4095)->address, 0x1000u + 2 * 4095);
  std::string text = report();
  size_t lines = 0;
  // Each printed event line contains " @ $" exactly once, so counting those occurrences counts the
  // event lines.
  for (size_t p = text.find(" @ $"); p != std::string::npos; p = text.find(" @ $", p + 1)) ++lines;
  EXPECT_EQ(lines, 16u);
  EXPECT_NE(text.find("  EA_FALLBACK                      5000\n"), std::string::npos);

  unsupported_reset();
  EXPECT_EQ(unsupported_total(), 0);
  EXPECT_EQ(unsupported_event_count(), 0);
  EXPECT_EQ(report(), kZeroCounts);
}
