// Firmware status, picking a firmware file, the generate-and-rebuild
// sequence without a job, the blocker texts and the setup gates.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "model/launcher_model.h"
#include "media_fixture.h"
#include "tempdir.h"

using media_test::InDir;
using media_test::make_model;

namespace {

// The fake game's verify answer for the next call.
struct VerifyAnswer {
  // `answer` is what the fake returns. The cases use 0 for a game that cannot verify, in which
  // case the rest of the answer is ignored.
  int answer;
  int ok, warning;
  const char* message;  // null: fill the whole message without a terminator
  int needs_rebuild, is_openbios;
};
// Shared by both fakes. Each test sets it before the model call that triggers verification.
VerifyAnswer g_verify;
// bios_model resets this, so counts start from the test's own calls.
int g_verify_calls;
std::string g_verify_path, g_verify_image;
void* g_verify_user;

// With a null message the whole array is filled with 'm' and left unterminated.
// VerifyWithTheImageIsPreferred expects the model's copy to come out as 159 'm' characters with a
// terminator.
void fill(BiosVerifyResult* out) {
  out->ok = g_verify.ok;
  out->warning = g_verify.warning;
  if (g_verify.message)
    snprintf(out->message, sizeof out->message, "%s", g_verify.message);
  else
    memset(out->message, 'm', sizeof out->message);
  out->needs_rebuild = g_verify.needs_rebuild;
  out->is_openbios = g_verify.is_openbios;
}

int fake_verify(const char* path, BiosVerifyResult* out) {
  ++g_verify_calls;
  g_verify_path = path;
  fill(out);
  return g_verify.answer;
}

// Also records the user pointer and the image path, so tests can tell this callback from the plain
// one.
int fake_verify_with_rom(void* user, const char* path, const char* image, BiosVerifyResult* out) {
  ++g_verify_calls;
  g_verify_user = user;
  g_verify_path = path;
  g_verify_image = image;
  fill(out);
  return g_verify.answer;
}

// A firmware model whose current BIOS is `current` (verified as usable).
std::unique_ptr<LauncherModel> bios_model(const std::string& current) {
  auto m = make_model(&kSystemProfilePsx);
  m->bios_offered = 1;
  m->bios_verify = fake_verify;
  // A usable retail answer makes set_bios_path adopt `current` and sets bios_ok to 1, which
  // PickingAFile asserts before each case.
  g_verify = {1, 1, 0, "Retail BIOS", 0, 0};
  launcher_model_set_bios_path(m.get(), current.c_str());
  g_verify_calls = 0;
  return m;
}

// The model's own text when a pick needs a rebuild and the game supplies no message.
const char* kWaitText =
    "This retail BIOS is not compiled into the current build. Generate & rebuild to add it (or "
    "Use OpenBIOS).";

// With BIOS not offered, the status is usable whatever the callback says. Without a callback, a
// regular file passes, while a missing path or a directory fails. An empty path means OpenBIOS. An
// answer of 0 gives a fixed failure text and ignores the game's flags and text.
TEST(LauncherBios, StatusFromTheGameOrTheFile) {
  vt::TempDir dir;
  std::string file = dir.file("scph.bin");
  ASSERT_TRUE(vt::write_file(file, "BIOS"));
  ASSERT_EQ(mkdir(dir.file("folder.bin").c_str(), 0755), 0);
  struct Case {
    const char* name;
    int offered;
    int callback;  // 0 none, 1 plain, 2 with ROM
    std::string path;
    VerifyAnswer v;
    const char* bios_name;
    int ok, flag, rebuild, openbios;
    const char* message;
  } cases[] = {
      {"not offered", 0, 1, file, {0, 0, 0, "", 0, 0}, nullptr, 1, 0, 0, 0, ""},
      {"no callback, file there", 1, 0, file, {}, nullptr, 1, 0, 0, 0, ""},
      {"no callback, file missing", 1, 0, dir.file("none.bin"), {}, nullptr, 0, 0, 0, 0,
       "BIOS file not found."},
      {"no callback, a directory", 1, 0, dir.file("folder.bin"), {}, nullptr, 0, 0, 0, 0,
       "BIOS file not found."},
      {"no callback, OpenBIOS", 1, 0, "", {}, nullptr, 1, 0, 0, 0, "Using OpenBIOS."},
      {"game cannot verify", 1, 1, file, {0, 1, 1, "ignored", 1, 1}, nullptr, 0, 0, 0, 0,
       "BIOS verification failed."},
      {"retail needs a rebuild", 1, 2, file, {1, 1, 1, "Not in this build", 1, 0}, nullptr, 1, 1,
       1, 0, "Not in this build"},
      {"game says OpenBIOS", 1, 1, file, {1, 0, 0, "", 0, 1}, nullptr, 1, 0, 0, 1, ""},
      {"OpenBIOS without a message", 1, 2, "", {1, 1, 0, "", 1, 0}, nullptr, 1, 0, 0, 0,
       "Using OpenBIOS."},
      {"OpenBIOS for a named build", 1, 2, "", {1, 1, 0, "", 0, 0}, "SCPH-1001", 1, 0, 0, 0, ""},
      {"OpenBIOS with the game's text", 1, 1, "", {1, 0, 1, "Free BIOS", 0, 0}, nullptr, 0, 1, 0,
       0, "Free BIOS"},
  };
  for (const Case& c : cases) {
    auto m = make_model(&kSystemProfilePsx);
    m->bios_offered = (uint8_t)c.offered;
    if (c.callback == 1) m->bios_verify = fake_verify;
    if (c.callback == 2) m->bios_verify_with_rom = fake_verify_with_rom;
    m->bios_name = c.bios_name;
    // Writes the path directly, so no verify and no path normalisation happen before the refresh.
    strcpy(m->settings.bios_path, c.path.c_str());
    // Set in advance to show that a refresh always clears the rejected mark.
    m->bios_rejected = 1;
    g_verify = c.v;
    launcher_model_refresh_bios_status(m.get());
    EXPECT_EQ(m->bios_ok, c.ok) << c.name;
    EXPECT_EQ(m->bios_result_flag, c.flag) << c.name;
    EXPECT_EQ(m->bios_needs_rebuild, c.rebuild) << c.name;
    EXPECT_EQ(m->bios_is_openbios, c.openbios) << c.name;
    EXPECT_EQ(m->bios_rejected, 0) << c.name;
    EXPECT_STREQ(m->bios_message, c.message) << c.name;
  }
}

// With both callbacks set, the check is made once and through the image-aware one.
TEST(LauncherBios, VerifyWithTheImageIsPreferred) {
  auto m = make_model(&kSystemProfilePsx);
  int user = 0;
  m->bios_offered = 1;
  m->bios_verify = fake_verify;
  m->bios_verify_with_rom = fake_verify_with_rom;
  m->bios_user = &user;
  strcpy(m->settings.bios_path, "/bios/scph.bin");
  g_verify = {1, 1, 0, nullptr, 0, 0};  // a message without its terminator
  g_verify_calls = 0;
  launcher_model_refresh_bios_status(m.get());
  EXPECT_EQ(g_verify_calls, 1);
  EXPECT_EQ(g_verify_user, &user);
  EXPECT_EQ(g_verify_path, "/bios/scph.bin");
  // No ROM has been chosen yet, so the image passed is empty.
  EXPECT_EQ(g_verify_image, "");
  EXPECT_EQ(std::string(m->bios_message), std::string(159, 'm'));
  // A new image refreshes the status, because the check depends on it.
  g_verify = {1, 1, 0, "ok", 0, 0};
  // Choosing an image verifies again, now with that image.
  launcher_model_set_rom(m.get(), "/discs/game.cue");
  EXPECT_EQ(g_verify_calls, 2);
  EXPECT_EQ(g_verify_image, "/discs/game.cue");
}

TEST(LauncherBios, PickingAFile) {
  vt::TempDir dir;
  // Runs in the temporary folder, so bios.cfg is written and read there.
  InDir in(dir);
  std::string old_bios = dir.file("old.bin"), new_bios = dir.file("new.bin");
  struct Case {
    const char* name;
    VerifyAnswer v;
    int wizard;
    // expected
    const char* bios_after;   // "old" or "new"
    int confirm, swap, rejected;
    const char* pending;      // "" or "new"
    const char* message;
  } cases[] = {
      {"usable file adopted", {1, 1, 0, "Retail BIOS", 0, 0}, 0, "new", 0, 0, 0, "", "Retail BIOS"},
      {"unusable file refused", {1, 0, 0, "", 0, 0}, 0, "old", 0, 0, 1, "",
       "That file is not a usable BIOS."},
      {"refused with the game's text", {1, 0, 1, "Bad checksum", 0, 0}, 1, "old", 0, 0, 1, "",
       "Bad checksum"},
      {"needs a rebuild: confirmation", {1, 1, 0, "", 1, 0}, 0, "old", 1, 0, 0, "new", kWaitText},
      {"needs a rebuild: game's text", {1, 1, 0, "Build it", 1, 0}, 0, "old", 1, 0, 0, "new",
       "Build it"},
      {"needs a rebuild in the wizard: on trial", {1, 1, 0, "", 1, 0}, 1, "new", 0, 1, 0, "new",
       kWaitText},
      {"cannot verify: confirmation", {0, 1, 0, "x", 0, 0}, 0, "old", 1, 0, 0, "new",
       "BIOS verification failed."},
      {"cannot verify in the wizard: on trial", {0, 1, 0, "x", 0, 0}, 1, "new", 0, 1, 0, "new",
       "BIOS verification failed."},
  };
  // Outside the wizard, a pick that needs a rebuild, or that cannot be verified, waits in
  // bios_pending_path behind a confirmation. Inside the wizard the same pick is switched in on
  // trial, with the old path saved in bios_previous_path. An unusable file is refused and the old
  // path kept.
  for (const Case& c : cases) {
    auto m = bios_model(old_bios);
    ASSERT_STREQ(m->settings.bios_path, old_bios.c_str());
    ASSERT_EQ(m->bios_ok, 1);
    m->setup_wizard_open = (uint8_t)c.wizard;
    g_verify = c.v;
    launcher_model_request_bios_path(m.get(), new_bios.c_str());
    EXPECT_EQ(g_verify_path, new_bios) << c.name;
    std::string after = std::string(c.bios_after) == "new" ? new_bios : old_bios;
    EXPECT_STREQ(m->settings.bios_path, after.c_str()) << c.name;
    EXPECT_EQ(m->bios_confirm_open, c.confirm) << c.name;
    EXPECT_EQ(m->bios_swap_pending, c.swap) << c.name;
    EXPECT_EQ(m->bios_rejected, c.rejected) << c.name;
    EXPECT_STREQ(m->bios_pending_path, *c.pending ? new_bios.c_str() : "") << c.name;
    EXPECT_STREQ(m->bios_message, c.message) << c.name;
    EXPECT_STREQ(m->bios_previous_path, c.swap ? old_bios.c_str() : "") << c.name;
    if (c.rejected) {
      EXPECT_EQ(m->bios_ok, 1) << c.name << ": the old status stays";
    }
    // Only an adopted file is stored; a waiting or trial pick is not yet.
    std::string stored = c.swap == 0 && c.confirm == 0 && !c.rejected ? after : old_bios;
    // bios.cfg still holds the old path from bios_model's set_bios_path unless the new one was
    // adopted outright.
    EXPECT_EQ(vt::read_file(dir.file("bios.cfg")), stored + "\n") << c.name;
  }
}

TEST(LauncherBios, SameFileAndOpenBios) {
  vt::TempDir dir;
  InDir in(dir);
  std::string lower = dir.file("scph.bin"), upper = dir.file("SCPH.BIN");
  auto m = bios_model(lower);
  // Asking for the current path is a no-op, so no verify runs.
  launcher_model_request_bios_path(m.get(), lower.c_str());
  EXPECT_EQ(g_verify_calls, 0) << "the same file changes nothing";
  // Names that differ in case are different files here.
  g_verify = {1, 1, 0, "Other BIOS", 0, 0};
  launcher_model_request_bios_path(m.get(), upper.c_str());
  EXPECT_GE(g_verify_calls, 1);
  EXPECT_EQ(g_verify_path, upper);
  EXPECT_STREQ(m->settings.bios_path, upper.c_str());

  // OpenBIOS is taken whatever the game answers; picking it again does nothing.
  g_verify = {0, 0, 0, "", 1, 0};
  launcher_model_bios_play_prompt(m.get());
  launcher_model_bios_play_use_openbios(m.get());
  EXPECT_EQ(m->bios_play_prompt_open, 0);
  EXPECT_STREQ(m->settings.bios_path, "");
  EXPECT_EQ(access(dir.file("bios.cfg").c_str(), F_OK), -1) << "no firmware file stored";
  // The path is already empty after OpenBIOS, so null and "" are both the same pick and verify
  // nothing.
  int calls = g_verify_calls;
  launcher_model_request_bios_path(m.get(), nullptr);
  launcher_model_request_bios_path(m.get(), "");
  EXPECT_EQ(g_verify_calls, calls);

  // Without any verify callback a pick is adopted; a relative path becomes absolute.
  m->bios_verify = nullptr;
  // The relative path is made absolute against the working directory with ".." folded away, giving
  // dir/scph.bin, the same file as `lower`.
  launcher_model_request_bios_path(m.get(), "sub/../scph.bin");
  EXPECT_STREQ(m->settings.bios_path, lower.c_str());
  launcher_model_set_bios_path(m.get(), "./bios/./x.bin");
  // "." components are dropped as well, giving dir/bios/x.bin.
  EXPECT_STREQ(m->settings.bios_path, dir.file("bios/x.bin").c_str());
}

TEST(LauncherBios, ConfirmationAndTheSequenceWithoutAJob) {
  vt::TempDir dir;
  InDir in(dir);
  std::string old_bios = dir.file("old.bin"), new_bios = dir.file("new.bin");
  struct Case {
    const char* name;
    int wizard_offered, toolchain_offered, requires_prepare;
    // expected
    const char* bios_after;
    int wizard_open, page;
  } cases[] = {
      {"no setup wizard: the old BIOS stays", 0, 0, 0, "old", 0, 0},
      {"nothing can run: undone, wizard on the disc page", 1, 0, 0, "old", 1, 1},
      {"toolchain missing: undone", 1, 1, 0, "old", 0, 0},
      {"toolchain missing, media must be prepared: toolchain page", 1, 1, 1, "new", 1, 0},
  };
  // Accepting with no job running either undoes the pick or keeps it on trial. A setup wizard with
  // no toolchain reopens on page 1. A toolchain with media to prepare keeps the new path with a
  // swap pending and opens page 0. The other two cases just restore the old path.
  for (const Case& c : cases) {
    auto m = bios_model(old_bios);
    m->setup_wizard_offered = (uint8_t)c.wizard_offered;
    m->toolchain_offered = (uint8_t)c.toolchain_offered;
    m->setup_requires_prepare = (uint8_t)c.requires_prepare;
    // 7 is a page no case expects, so the checked page was set by the accept.
    m->setup_wizard_page = 7;
    // A needs-rebuild answer, so the pick waits behind the confirmation.
    g_verify = {1, 1, 0, "", 1, 0};
    launcher_model_request_bios_path(m.get(), new_bios.c_str());
    ASSERT_EQ(m->bios_confirm_open, 1) << c.name;
    launcher_model_bios_confirm_accept(m.get());
    EXPECT_EQ(m->bios_confirm_open, 0) << c.name;
    EXPECT_EQ(m->job_running, 0) << c.name;
    std::string after = std::string(c.bios_after) == "new" ? new_bios : old_bios;
    EXPECT_STREQ(m->settings.bios_path, after.c_str()) << c.name;
    EXPECT_EQ(m->bios_swap_pending, std::string(c.bios_after) == "new") << c.name;
    EXPECT_EQ(m->setup_wizard_open, c.wizard_open) << c.name;
    if (c.wizard_open) {
      EXPECT_EQ(m->setup_wizard_page, c.page) << c.name;
    }
  }

  // Cancel drops the pick and reopens the wizard when asked to.
  auto m = bios_model(old_bios);
  g_verify = {1, 1, 0, "", 1, 0};
  launcher_model_request_bios_path(m.get(), new_bios.c_str());
  // Set to check that cancel reopens the wizard and clears the request.
  m->setup_reopen_after_job = 1;
  launcher_model_bios_confirm_cancel(m.get());
  EXPECT_EQ(m->bios_confirm_open, 0);
  EXPECT_STREQ(m->bios_pending_path, "");
  EXPECT_EQ(m->setup_wizard_open, 1);
  EXPECT_EQ(m->setup_reopen_after_job, 0);
  EXPECT_STREQ(m->settings.bios_path, old_bios.c_str());
}

// Each case clears one more blocker, so the text shows the order they are checked in: running job,
// then the generator (skipped when bios_prepare exists), then image, then located discs, then the
// verdict. Only verdict 2 counts as accepted here, while 0 and 3 do not.
TEST(LauncherBios, RegenBlockerOrder) {
  vt::TempDir dir;
  std::string disc = dir.file("game.cue");
  ASSERT_TRUE(vt::write_file(disc, "CUE"));
  struct Case {
    const char* name;
    int job, prepare, disc_prepare, image, located_all, verdict;
    const char* blocker;
  } cases[] = {
      {"a job runs before everything", 1, 1, 0, 0, 0, 3, "Wait for the current job to finish"},
      {"BIOS prepare needs no disc", 0, 1, 0, 0, 0, 3, nullptr},
      {"no generator before no image", 0, 0, 0, 0, 0, 3,
       "Generate is unavailable (project/SDK not found)"},
      {"no image before missing discs", 0, 0, 1, 0, 0, 3, "Select a disc image first"},
      {"missing discs before the verdict", 0, 0, 1, 1, 0, 3, "Locate every disc of the set first"},
      {"disc not accepted", 0, 0, 1, 1, 1, 3, "Disc image not accepted"},
      {"not recognised is not accepted", 0, 0, 1, 1, 1, 0, "Disc image not accepted"},
      {"ready", 0, 0, 1, 1, 1, 2, nullptr},
  };
  for (const Case& c : cases) {
    auto m = make_model(&kSystemProfilePsx);
    m->setup_wizard_offered = 1;
    m->bios_offered = 1;
    // A retail path that needs a rebuild makes regeneration needed in every case.
    strcpy(m->settings.bios_path, "/bios/retail.bin");
    m->bios_needs_rebuild = 1;
    m->job_running = (uint8_t)c.job;
    // A captureless lambda, so it converts to the callback's function pointer.
    if (c.prepare) m->bios_prepare = [](const char*, char*, size_t, LauncherProgressFn, void*) {
      return 1;
    };
    if (c.disc_prepare)
      m->disc_prepare = [](const char*, char*, size_t, char*, size_t) { return 1; };
    // A second disc at /none.cue, which does not exist, is the "not every disc located" state.
    LauncherDiscEntry entries[2] = {{1, nullptr, disc.c_str()},
                                    {2, nullptr, c.located_all ? disc.c_str() : "/none.cue"}};
    m->discs = entries;
    m->disc_count = 2;
    m->disc_slot_selected = 0;
    if (c.image) launcher_model_set_rom(m.get(), disc.c_str());
    m->disc_identity.verdict = c.verdict;
    EXPECT_STREQ(launcher_model_setup_bios_regen_blocker(m.get()), c.blocker) << c.name;
    EXPECT_EQ(launcher_model_can_start_bios_regen(m.get()), c.blocker == nullptr) << c.name;
    EXPECT_EQ(launcher_model_setup_needs_bios_regen(m.get()), 1) << c.name;
  }
  // Nothing to regenerate: no blocker and nothing to start.
  auto m = make_model(&kSystemProfilePsx);
  m->setup_wizard_offered = 1;
  m->bios_offered = 1;
  // With no BIOS path and no rebuild there is nothing to regenerate, so even a running job gives
  // no blocker.
  m->job_running = 1;
  EXPECT_EQ(launcher_model_setup_bios_regen_blocker(m.get()), nullptr);
  EXPECT_EQ(launcher_model_can_start_bios_regen(m.get()), 0);
}

TEST(LauncherBios, BlocksPlay) {
  vt::TempDir dir;
  std::string disc = dir.file("game.cue");
  ASSERT_TRUE(vt::write_file(disc, "CUE"));
  struct Case {
    const char* name;
    const char* bios_name;
    int ok, rebuild;
    const char* path;
    int verdict, job;
    int blocks;
  } cases[] = {
      {"unusable retail file", nullptr, 0, 0, "/b.bin", 1, 0, 1},
      {"needs a rebuild", nullptr, 1, 1, "/b.bin", 1, 0, 1},
      {"named build: failed check without rebuild passes", "SCPH", 0, 0, "/b.bin", 1, 0, 0},
      {"named build: rebuild blocks", "SCPH", 1, 1, "/b.bin", 1, 0, 1},
      {"OpenBIOS never blocks", nullptr, 0, 1, "", 1, 0, 0},
      {"disc not accepted first", nullptr, 0, 1, "/b.bin", 3, 0, 0},
      {"a job runs", nullptr, 0, 1, "/b.bin", 1, 1, 0},
  };
  // Usable firmware and the rebuild flag decide. With bios_name set, only the rebuild flag blocks.
  // An empty path (OpenBIOS) never blocks, a rejected disc (verdict 3) or a running job leaves
  // blocking to something else, and a null model returns 0.
  for (const Case& c : cases) {
    auto m = make_model(&kSystemProfilePsx);
    m->bios_offered = 1;
    launcher_model_set_rom(m.get(), disc.c_str());
    m->bios_name = c.bios_name;
    m->bios_ok = (uint8_t)c.ok;
    m->bios_needs_rebuild = (uint8_t)c.rebuild;
    strcpy(m->settings.bios_path, c.path);
    m->disc_identity.verdict = c.verdict;
    m->job_running = (uint8_t)c.job;
    EXPECT_EQ(launcher_model_bios_blocks_play(m.get()), c.blocks) << c.name;
  }
  EXPECT_EQ(launcher_model_bios_blocks_play(nullptr), 0);
}

TEST(LauncherBios, PrepareTextsAndSmallQueries) {
  auto m = make_model(&kSystemProfilePsx);
  EXPECT_STREQ(launcher_model_bios_prepare_title(m.get()), "Prepare this BIOS");
  EXPECT_STREQ(launcher_model_bios_prepare_button(m.get()), "Prepare BIOS");
  EXPECT_NE(strstr(launcher_model_bios_prepare_note(m.get()), "OpenBIOS"), nullptr);
  // An empty title falls back to the default text, while a non-empty button text is used as given.
  m->bios_prepare_title = "";
  m->bios_prepare_button = "Compile";
  EXPECT_STREQ(launcher_model_bios_prepare_title(m.get()), "Prepare this BIOS");
  EXPECT_STREQ(launcher_model_bios_prepare_button(m.get()), "Compile");
  EXPECT_STREQ(launcher_model_bios_prepare_title(nullptr), "Prepare this BIOS");
  m->bios_offered = 1;
  // Applies while offered and not OpenBIOS. Missing while it applies and bios_ok is 0.
  EXPECT_EQ(launcher_model_bios_applies(m.get()), 1);
  EXPECT_EQ(launcher_model_bios_missing(m.get()), 1);
  m->bios_ok = 1;
  EXPECT_EQ(launcher_model_bios_missing(m.get()), 0);
  m->bios_is_openbios = 1;
  EXPECT_EQ(launcher_model_bios_applies(m.get()), 0);
  EXPECT_EQ(launcher_model_bios_prepare_available(m.get()), 0);
}

// [SECTION] Setup gates

TEST(LauncherSetupGates, FinishSetup) {
  vt::TempDir dir;
  InDir in(dir);
  std::string disc = dir.file("game.cue");
  ASSERT_TRUE(vt::write_file(disc, "CUE"));
  struct Case {
    const char* name;
    int job, image, bios_ok, located_all, requires_prepare, prepared, verdict, netplay, np_ok;
    int can;
  } cases[] = {
      {"everything ready", 0, 1, 1, 1, 0, 0, 1, 0, 0, 1},
      {"a job runs", 1, 1, 1, 1, 0, 0, 1, 0, 0, 0},
      {"no image", 0, 0, 1, 1, 0, 0, 1, 0, 0, 0},
      {"BIOS not OK", 0, 1, 0, 1, 0, 0, 1, 0, 0, 0},
      {"a disc not located", 0, 1, 1, 0, 0, 0, 1, 0, 0, 0},
      {"media must be prepared", 0, 1, 1, 1, 1, 0, 1, 0, 0, 0},
      {"media prepared", 0, 1, 1, 1, 1, 1, 1, 0, 0, 1},
      {"disc mismatch", 0, 1, 1, 1, 0, 0, 3, 0, 0, 0},
      {"with warnings", 0, 1, 1, 1, 0, 0, 2, 0, 0, 1},
      {"net play needs the identity", 0, 1, 1, 1, 0, 0, 1, 1, 0, 0},
      {"net play identity good", 0, 1, 1, 1, 0, 0, 1, 1, 1, 1},
  };
  // Each case changes one condition from the ready one. Verdicts 1 and 2 pass and 3 does not.
  // Prepared media is required only when setup_requires_prepare is set. The netplay identity
  // matters only when netplay is available.
  for (const Case& c : cases) {
    auto m = make_model(&kSystemProfilePsx);
    m->setup_wizard_offered = 1;
    m->bios_offered = 1;
    LauncherDiscEntry entries[2] = {{1, nullptr, disc.c_str()},
                                    {2, nullptr, c.located_all ? disc.c_str() : "/none.cue"}};
    m->discs = entries;
    m->disc_count = 2;
    m->disc_slot_selected = 0;
    if (c.image) launcher_model_set_rom(m.get(), disc.c_str());
    m->job_running = (uint8_t)c.job;
    m->bios_ok = (uint8_t)c.bios_ok;
    m->setup_requires_prepare = (uint8_t)c.requires_prepare;
    m->media_prepared = (uint8_t)c.prepared;
    m->disc_identity.verdict = c.verdict;
    m->netplay_available = (uint8_t)c.netplay;
    m->disc_identity.netplay_identity_ok = c.np_ok;
    m->setup_wizard_open = 1;
    // Finishing clears the status text and closes the wizard only when the gate passes.
    strcpy(m->job_status, "status");
    EXPECT_EQ(launcher_model_can_finish_setup(m.get()), c.can) << c.name;
    launcher_model_finish_setup(m.get());
    EXPECT_EQ(m->setup_wizard_open, c.can ? 0 : 1) << c.name;
    EXPECT_STREQ(m->job_status, c.can ? "" : "status") << c.name;
    if (c.can) {
      // disc.cfg lists each disc path on its own line, and both entries point at the same file.
      EXPECT_EQ(vt::read_file(dir.file("disc.cfg")), disc + "\n" + disc + "\n") << c.name;
    }
  }
}

TEST(LauncherSetupGates, MediaConfirmOnlyAndLaunch) {
  auto m = make_model(&kSystemProfilePsx);
  // Confirm-only needs the wizard offered, a disc_prepare callback and no required preparation.
  EXPECT_EQ(launcher_model_setup_media_confirm_only(m.get()), 0);
  m->setup_wizard_offered = 1;
  m->disc_prepare = [](const char*, char*, size_t, char*, size_t) { return 1; };
  EXPECT_EQ(launcher_model_setup_media_confirm_only(m.get()), 1);
  m->setup_requires_prepare = 1;
  EXPECT_EQ(launcher_model_setup_media_confirm_only(m.get()), 0);

  // PLAY: the patch path is needed when patching is on.
  vt::TempDir dir;
  std::string rom = dir.file("game.sfc");
  ASSERT_TRUE(vt::write_file(rom, "ROM"));
  auto c = make_model();
  launcher_model_set_rom(c.get(), rom.c_str());
  EXPECT_EQ(launcher_model_can_launch(c.get()), 1);
  c->rom_patch_offered = 1;
  c->settings.rom_patch_enabled = 1;
  // With patching offered and enabled, PLAY also needs a patch path.
  EXPECT_EQ(launcher_model_can_launch(c.get()), 0);
  strcpy(c->settings.rom_patch_path, "/p/fix.ips");
  EXPECT_EQ(launcher_model_can_launch(c.get()), 1);
  c->bios_offered = 1;
  // An offered BIOS blocks PLAY until bios_ok is set.
  EXPECT_EQ(launcher_model_can_launch(c.get()), 0);
  c->bios_ok = 1;
  EXPECT_EQ(launcher_model_can_launch(c.get()), 1);
  EXPECT_EQ(launcher_model_can_launch(nullptr), 0);
}

}  // namespace
