// Frame blend and flash guard: scripted frame sequences with outputs worked
// out by hand.
#include <gtest/gtest.h>

#include <string.h>

#include <string>
#include <vector>

#include "recomp_flash_guard.h"
#include "recomp_frame_blend.h"

namespace {

// Written into the spare pixel that ends every row. padding_intact checks it is still there, so
// any write past w pixels in a row is caught.
const uint32_t kPad = 0xDEADBEEF;

// A frame with one spare pixel after each row, to catch pitch mistakes.
struct PaddedFrame {
  // Visible size in pixels; each stored row holds w + 1 values.
  int w, h;
  std::vector<uint32_t> px;
  // A single-value pixels vector fills every visible pixel with that value; otherwise it must hold
  // w * h values in row order.
  PaddedFrame(int width, int height, const std::vector<uint32_t>& pixels) : w(width), h(height) {
    // Fills everything with kPad first, so the spare column keeps kPad once the visible pixels are
    // copied over.
    px.assign((size_t)(w + 1) * h, kPad);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) px[(size_t)y * (w + 1) + x] = pixels.size() == 1 ? pixels[0] : pixels[(size_t)y * w + x];
  }
  // Row stride in bytes, one pixel wider than the image: for w = 3 it is 16 bytes, not 12.
  size_t pitch() const { return (size_t)(w + 1) * 4; }
  // Returns only the visible pixels in row order, so results compare against the unpadded expected
  // vectors.
  std::vector<uint32_t> pixels() const {
    std::vector<uint32_t> out;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) out.push_back(px[(size_t)y * (w + 1) + x]);
    return out;
  }
  bool padding_intact() const {
    for (int y = 0; y < h; ++y)
      if (px[(size_t)y * (w + 1) + w] != kPad) return false;
    return true;
  }
};

// Chooses which call a scripted step makes: apply, apply_holding, or reset.
enum Op { kApply, kHold, kReset };

// The steps share one blend object, so each result depends on the frame kept by the earlier steps.
// A return of 1 means the frame was averaged per byte, rounding down; 0 means it passed through
// unchanged. The kept frame is the last applied input, not the blended output. When holding C over
// B, pixel 0 is averaged with B's raw 0xFFFFFFFF, so (0xFF + 0) / 2 gives 0x7F7F7F7F. Averaging
// with the shown 0xFF7F7F7F would not give that.
TEST(FrameBlend, ScriptedSequence) {
  const std::vector<uint32_t> A = {0xFF000000, 0x01010101, 0x80402010, 0x03050709, 0x10203040, 0xFFFFFFFF};
  const std::vector<uint32_t> B = {0xFFFFFFFF, 0x00000000, 0x00000000, 0x01030507, 0x30201000, 0x00000000};
  const std::vector<uint32_t> C = {0};
  const std::vector<uint32_t> D = {0x02020202};
  const std::vector<uint32_t> E = {0x11111111, 0x22222222, 0x33333333, 0x44444444, 0x55555555, 0x66666666};
  struct Step {
    const char* what;
    Op op;
    int w, h;
    std::vector<uint32_t> in, out;
    int ret;
  } steps[] = {
      {"first frame passes", kApply, 3, 2, A, A, 0},
      {"second averages", kApply, 3, 2, B,
       {0xFF7F7F7F, 0x00000000, 0x40201008, 0x02040608, 0x20202020, 0x7F7F7F7F}, 1},
      {"holding averages with the kept frame", kHold, 3, 2, C,
       {0x7F7F7F7F, 0, 0, 0x00010203, 0x18100800, 0}, 1},
      {"holding again uses the same kept frame", kHold, 3, 2, C,
       {0x7F7F7F7F, 0, 0, 0x00010203, 0x18100800, 0}, 1},
      {"apply after holding", kApply, 3, 2, D,
       {0x80808080, 0x01010101, 0x01010101, 0x01020304, 0x19110901, 0x01010101}, 1},
      {"size change while holding stores nothing", kHold, 2, 3, E, E, 0},
      {"so the next apply is a first frame", kApply, 2, 3, E, E, 0},
      {"then blends", kApply, 2, 3, C, {0x08080808, 0x11111111, 0x19191919, 0x22222222, 0x2A2A2A2A, 0x33333333}, 1},
      {"reset forgets", kReset, 0, 0, {}, {}, 0},
      {"first frame after reset", kApply, 2, 3, A, A, 0},
  };
  // One blend object lives across every step, so a failed step changes what later steps expect.
  RecompFrameBlend* blend = recomp_frame_blend_create();
  ASSERT_NE(blend, nullptr);
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    // Reset takes no frame, so no size or pixels are checked for it.
    if (s.op == kReset) {
      recomp_frame_blend_reset(blend);
      continue;
    }
    PaddedFrame f(s.w, s.h, s.in);
    int ret = s.op == kApply ? recomp_frame_blend_apply(blend, f.px.data(), s.w, s.h, f.pitch())
                             : recomp_frame_blend_apply_holding(blend, f.px.data(), s.w, s.h, f.pitch());
    EXPECT_EQ(ret, s.ret);
    EXPECT_EQ(f.pixels(), s.out);
    EXPECT_TRUE(f.padding_intact());
  }
  recomp_frame_blend_destroy(blend);
}

// A null blend, null pixels, zero width, a pitch below w * 4 (7 < 8) or a negative height all
// return 0. None of them keeps a frame.
TEST(FrameBlend, BadArgumentsChangeNothing) {
  RecompFrameBlend* blend = recomp_frame_blend_create();
  uint32_t px[4] = {1, 2, 3, 4};
  // The pitch of 8 is exactly 2 pixels * 4 bytes, the smallest one accepted for width 2.
  EXPECT_EQ(recomp_frame_blend_apply(nullptr, px, 2, 2, 8), 0);
  EXPECT_EQ(recomp_frame_blend_apply(blend, nullptr, 2, 2, 8), 0);
  EXPECT_EQ(recomp_frame_blend_apply(blend, px, 0, 2, 8), 0);
  EXPECT_EQ(recomp_frame_blend_apply(blend, px, 2, 2, 7), 0);
  EXPECT_EQ(recomp_frame_blend_apply_holding(blend, px, 2, -1, 8), 0);
  // Nothing was kept: a valid frame is still the first.
  EXPECT_EQ(recomp_frame_blend_apply(blend, px, 2, 2, 8), 0);
  // A size whose pixel count overflows is refused.
  EXPECT_EQ(recomp_frame_blend_apply(blend, px, 0x7FFFFFFF, 0x7FFFFFFF, (size_t)0x7FFFFFFF * 4), 0);
  recomp_frame_blend_destroy(blend);
  // A null handle is accepted by both destroy and reset.
  recomp_frame_blend_destroy(nullptr);
  recomp_frame_blend_reset(nullptr);
}

// Flash guard on 8x4 frames of one colour (the sample grid reads rows 0 and 2,
// columns 0 and 4).
struct GuardStep {
  // Every pixel of the 8x4 frame starts as in and must end as out.
  const char* what;
  uint32_t in;
  uint32_t out;
  int ret;
};

// Runs the steps in order on one guard, so each expected output depends on the frame kept before
// it.
void run_guard(RecompFlashGuard* guard, const std::vector<GuardStep>& steps) {
  for (const GuardStep& s : steps) {
    SCOPED_TRACE(s.what);
    PaddedFrame f(8, 4, {s.in});
    EXPECT_EQ(recomp_flash_guard_apply(guard, f.px.data(), 8, 4, f.pitch()), s.ret);
    EXPECT_EQ(f.pixels(), std::vector<uint32_t>(32, s.out));
    EXPECT_TRUE(f.padding_intact());
  }
}

// Filling with 0xAB first makes any field that get_stats leaves unwritten stand out. The zero
// checks on a null guard at the end therefore show that get_stats writes zeros for null.
RecompFlashGuardStats stats(const RecompFlashGuard* guard) {
  RecompFlashGuardStats st;
  memset(&st, 0xAB, sizeof st);
  recomp_flash_guard_get_stats(guard, &st);
  return st;
}

// Frames wider or taller than 16384 pixels are refused before anything is
// kept: a second such frame is not blended or softened either.
TEST(FrameFilters, SidesAbove16384AreRefused) {
  // taken tells whether a side of that many pixels is accepted; 16384 is the largest accepted
  // side.
  struct Size {
    int w, h;
    bool taken;
  } sizes[] = {{16385, 1, false}, {1, 16385, false}, {16384, 1, true}, {1, 16384, true}};
  for (const Size& z : sizes) {
    SCOPED_TRACE(std::to_string(z.w) + "x" + std::to_string(z.h));
    // Up to 16385 pixels, which is still small, since the other side is 1.
    std::vector<uint32_t> black((size_t)z.w * z.h, 0xFF000000), white((size_t)z.w * z.h, 0xFFFFFFFF);
    const size_t pitch = (size_t)z.w * 4;

    RecompFrameBlend* blend = recomp_frame_blend_create();
    std::vector<uint32_t> px = black;
    // A first frame always returns 0, accepted or not, so only the second call tells the cases
    // apart.
    EXPECT_EQ(recomp_frame_blend_apply(blend, px.data(), z.w, z.h, pitch), 0);
    px = white;
    EXPECT_EQ(recomp_frame_blend_apply(blend, px.data(), z.w, z.h, pitch), z.taken ? 1 : 0);
    // An accepted black-then-white pair averages to 0xFF7F7F7F; a refused one leaves white
    // untouched.
    EXPECT_EQ(px[0], z.taken ? 0xFF7F7F7Fu : 0xFFFFFFFFu);
    px = white;
    // A refused size kept nothing, so holding has nothing to average with and returns 0.
    EXPECT_EQ(recomp_frame_blend_apply_holding(blend, px.data(), z.w, z.h, pitch), z.taken ? 1 : 0);
    recomp_frame_blend_destroy(blend);

    RecompFlashGuard* guard = recomp_flash_guard_create();
    px = black;
    EXPECT_EQ(recomp_flash_guard_apply(guard, px.data(), z.w, z.h, pitch), 0);
    px = white;
    EXPECT_EQ(recomp_flash_guard_apply(guard, px.data(), z.w, z.h, pitch), z.taken ? 1 : 0);
    // Refused frames are not counted: two frames are counted when accepted, none when refused.
    EXPECT_EQ(stats(guard).frames, z.taken ? 2u : 0u);
    recomp_flash_guard_destroy(guard);
  }
  // The largest sizes are refused without touching the pixels.
  RecompFrameBlend* blend = recomp_frame_blend_create();
  RecompFlashGuard* guard = recomp_flash_guard_create();
  // Only 4 pixels exist behind 0x7FFFFFFF x 0x7FFFFFFF, so both calls must refuse the size before
  // reading any pixel.
  uint32_t px[4] = {1, 2, 3, 4};
  EXPECT_EQ(recomp_frame_blend_apply(blend, px, 0x7FFFFFFF, 0x7FFFFFFF, (size_t)0x7FFFFFFF * 4), 0);
  EXPECT_EQ(recomp_flash_guard_apply(guard, px, 0x7FFFFFFF, 0x7FFFFFFF, (size_t)0x7FFFFFFF * 4), 0);
  EXPECT_EQ(stats(guard).frames, 0u);
  recomp_frame_blend_destroy(blend);
  recomp_flash_guard_destroy(guard);
}

// The default limit is 12. A jump larger than the limit is softened on two frames in a row; the
// third frame of the run is shown as is.
TEST(FlashGuard, SceneChangeSoftenedTwice) {
  RecompFlashGuard* guard = recomp_flash_guard_create();
  ASSERT_EQ(recomp_flash_guard_get_limit(guard), 12);
  // Weight 12*256/255 = 12: 255*12>>8 = 11; then 12*256/244 = 12: 11 + 11.
  // The white frames' own alpha (0x80) is kept.
  run_guard(guard, {{"black", 0xFF000000, 0xFF000000, 0},
                    {"white softened", 0x80FFFFFF, 0x800B0B0B, 1},
                    {"white softened again", 0x80FFFFFF, 0x80161616, 1},
                    {"third frame passes", 0x80FFFFFF, 0x80FFFFFF, 0}});
  RecompFlashGuardStats st = stats(guard);
  EXPECT_EQ(st.frames, 4u);
  EXPECT_EQ(st.softened, 2u);
  EXPECT_EQ(st.flashes, 0u);
  // max_change records the raw 0 to 255 jump, not the softened change that was shown.
  EXPECT_EQ(st.max_change, 255u);
  // No reversal happened, so no hold window is open.
  EXPECT_EQ(st.hold_active, 0u);
  recomp_flash_guard_destroy(guard);
}

// Going back to black right after a softened white counts as a flash and opens a hold window.
// Inside that window, softening continues past the usual two frames.
TEST(FlashGuard, ReversalOpensHoldWindow) {
  RecompFlashGuard* guard = recomp_flash_guard_create();
  run_guard(guard, {{"black", 0xFF000000, 0xFF000000, 0},
                    {"white softened", 0xFFFFFFFF, 0xFF0B0B0B, 1},
                    // A reversal: one flash, hold 44; shown change 11 is within the limit.
                    {"black again", 0xFF000000, 0xFF000000, 0},
                    {"white again", 0xFFFFFFFF, 0xFF0B0B0B, 1},
                    {"held", 0xFFFFFFFF, 0xFF161616, 1},
                    // Run 2 but the window is open: 12*256/233 = 13, 22 + (233*13>>8) = 33.
                    {"still held", 0xFFFFFFFF, 0xFF212121, 1}});
  RecompFlashGuardStats st = stats(guard);
  EXPECT_EQ(st.flashes, 1u);  // the second reversal fell inside the window
  // The window is still open after the last step.
  EXPECT_EQ(st.hold_active, 1u);
  // White softened, white again, held and still held: four softened frames.
  EXPECT_EQ(st.softened, 4u);
  recomp_flash_guard_destroy(guard);
}

TEST(FlashGuard, ChangeAtTheLimitAndSampleGrid) {
  RecompFlashGuard* guard = recomp_flash_guard_create();
  // A change equal to the limit passes unchanged; only a change above it is softened.
  run_guard(guard, {{"gray 100", 0xFF646464, 0xFF646464, 0},
                    {"change of exactly 12 passes", 0xFF707070, 0xFF707070, 0},
                    // 12*256/13 = 236; 112 + (13*236>>8) = 123.
                    {"change of 13 softened", 0xFF7D7D7D, 0xFF7B7B7B, 1}});
  recomp_flash_guard_destroy(guard);

  // Only sampled pixels count: white everywhere but the grid is no change.
  guard = recomp_flash_guard_create();
  // Starts from black, so the grid samples read 0.
  run_guard(guard, {{"black", 0xFF000000, 0xFF000000, 0}});
  // 28 of the 32 pixels turn white, but the four sampled pixels stay black.
  std::vector<uint32_t> px(32, 0xFFFFFFFF);
  for (int y : {0, 2})
    for (int x : {0, 4}) px[(size_t)y * 8 + x] = 0xFF000000;
  PaddedFrame f(8, 4, px);
  // The sampled change is 0, so the frame passes unchanged despite the mostly white picture.
  EXPECT_EQ(recomp_flash_guard_apply(guard, f.px.data(), 8, 4, f.pitch()), 0);
  EXPECT_EQ(f.pixels(), px);
  recomp_flash_guard_destroy(guard);
}

// set_limit clamps to 0..255, and a limit of 0 turns the guard off.
TEST(FlashGuard, LimitOffResetAndTurningBackOn) {
  RecompFlashGuard* guard = recomp_flash_guard_create();
  recomp_flash_guard_set_limit(guard, 300);
  EXPECT_EQ(recomp_flash_guard_get_limit(guard), 255);
  recomp_flash_guard_set_limit(guard, -5);
  EXPECT_EQ(recomp_flash_guard_get_limit(guard), 0);
  // When off, frames are neither changed nor counted, so frames stays 0.
  run_guard(guard, {{"off: untouched", 0xFFFFFFFF, 0xFFFFFFFF, 0}});
  EXPECT_EQ(stats(guard).frames, 0u);

  recomp_flash_guard_set_limit(guard, 12);
  run_guard(guard, {{"black", 0xFF000000, 0xFF000000, 0}});
  recomp_flash_guard_set_limit(guard, 0);
  // Turning the limit to 0 makes the guard forget its kept frame, as the first frame after turning
  // it back on shows.
  run_guard(guard, {{"off", 0xFFFFFFFF, 0xFFFFFFFF, 0}});
  // Back on: the black frame kept from before is forgotten.
  recomp_flash_guard_set_limit(guard, 12);
  run_guard(guard, {{"first frame after turning on", 0xFFFFFFFF, 0xFFFFFFFF, 0},
                    // 255 + (-255*12 >> 8): the shift rounds down, to -12, so 243.
                    {"dark jump softened", 0xFF000000, 0xFFF3F3F3, 1}});
  // A limit change between non-zero values keeps the kept frame.
  recomp_flash_guard_set_limit(guard, 20);
  // Shown 243: 20*256/243 = 21; 243 + (-243*21 >> 8) = 243 - 20 = 223.
  run_guard(guard, {{"still softened toward the kept frame", 0xFF000000, 0xFFDFDFDF, 1}});

  // Reset forgets the kept frame but keeps the counters. The white frame after it is counted, so
  // frames grows by one and nothing else changes.
  RecompFlashGuardStats before = stats(guard);
  recomp_flash_guard_reset(guard);
  run_guard(guard, {{"first frame after reset", 0xFFFFFFFF, 0xFFFFFFFF, 0}});
  RecompFlashGuardStats after = stats(guard);
  EXPECT_EQ(after.frames, before.frames + 1);
  EXPECT_EQ(after.softened, before.softened);
  EXPECT_EQ(after.max_change, before.max_change);
  recomp_flash_guard_destroy(guard);

  // A null guard gives zeroed stats and a limit of 0.
  RecompFlashGuardStats none = stats(nullptr);
  EXPECT_EQ(none.frames, 0u);
  EXPECT_EQ(none.max_change, 0u);
  EXPECT_EQ(none.hold_active, 0u);
  EXPECT_EQ(recomp_flash_guard_get_limit(nullptr), 0);
  recomp_flash_guard_destroy(nullptr);
}

}  // namespace
