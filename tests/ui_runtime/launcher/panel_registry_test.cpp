// The panel registry: look-up by id, availability tests (never run on a null
// model), and composing a page from a profile's panel list.
#include <gtest/gtest.h>
#include <string.h>

#include <memory>
#include <string>

#include "c_harness.h"
#include "frame_test_support.h"
#include "launcher/views.h"
#include "launcher_panels.h"
#include "run_program.h"
#include "tempdir.h"

namespace {

// Each call gives a zeroed model of its own, initialised from the frame-test host for that console
// name, so tests can change fields without touching one another.
std::unique_ptr<LauncherModel> model_for(const char* display_name) {
  std::unique_ptr<LauncherModel> m(new LauncherModel);
  memset(m.get(), 0, sizeof *m);
  LauncherHostConfig host = frame_test::host_for(display_name);
  launcher_model_init(m.get(), nullptr, &host, nullptr);
  return m;
}

// The registry is a table ended by a row whose id is null; each row must be found by its own id
// and have a draw function, and the search matches ids exactly, case included.
TEST(PanelRegistry, FindsRowsByExactIdOnly) {
  const LauncherPanel* all = launcher_panels_all();
  int rows = 0;
  const LauncherPanel* last = nullptr;
  for (const LauncherPanel* row = all; row->id; ++row, ++rows) {
    EXPECT_EQ(launcher_panel_find(row->id), row) << row->id;
    EXPECT_NE(row->draw, nullptr) << row->id;
    last = row;
  }
  // Twelve rows, the last being "controller_config"; a row added or removed changes this count and
  // the one the C program prints below.
  EXPECT_EQ(rows, 12);
  EXPECT_EQ(launcher_panel_find("controller_config"), last);
  EXPECT_EQ(launcher_panel_find("GAME"), nullptr);
  EXPECT_EQ(launcher_panel_find("gam"), nullptr);
  EXPECT_EQ(launcher_panel_find(""), nullptr);
  EXPECT_EQ(launcher_panel_find(nullptr), nullptr);
  EXPECT_STREQ(launcher_backend_name(), "Dear ImGui");
}

TEST(PanelRegistry, AvailabilityNeverTestsANullModel) {
  EXPECT_FALSE(launcher_panel_available(nullptr, nullptr));
  // Rows without a test are available for any model, rows with one never
  // for a missing model.
  EXPECT_TRUE(launcher_panel_available(launcher_panel_find("game"), nullptr));
  // Each of these rows has an availability test, so a null model makes it unavailable instead of
  // being handed to the test.
  for (const char* id : {"identity", "save", "tpak", "input", "system", "solar"})
    EXPECT_FALSE(launcher_panel_available(launcher_panel_find(id), nullptr)) << id;
}

TEST(PanelRegistry, SavePanelFollowsTheConsolesSaveKind) {
  auto m = model_for("SEGA GENESIS");
  // The cases change a local copy of the profile, so nothing is written through the pointer the
  // model was initialised with.
  SystemProfile profile = *m->profile;
  m->profile = &profile;
  const LauncherPanel* save = launcher_panel_find("save");
  struct Case {
    int save_kind;
    bool has_battery_save;
    bool available;
  } cases[] = {{2, false, true}, {1, false, false}, {1, true, true}, {0, true, false}};
  for (const Case& c : cases) {
    profile.save_slot_count = c.save_kind;
    m->has_sram = c.has_battery_save;
    EXPECT_EQ(launcher_panel_available(save, m.get()), c.available)
        << "kind " << c.save_kind << " battery " << c.has_battery_save;
  }
  // Without a profile the save kind cannot be read, so the panel is unavailable.
  m->profile = nullptr;
  EXPECT_FALSE(launcher_panel_available(save, m.get()));
}

TEST(PanelRegistry, TransferPakPanelNeedsAPakInAPort) {
  auto m = model_for("NINTENDO 64");
  m->pak_port_count = 2;  // the game's pak ports
  // The precondition for the toggles below: the model must report at least one pak port.
  ASSERT_GT(launcher_model_pak_ports(m.get()), 0);
  static const char* const kList[] = {"game", "controller", "tpak", nullptr};
  EXPECT_EQ(find_composed(kList, "tpak", m.get()), nullptr);
  // Toggling port 1 switches its transfer pak on and the second toggle switches it off again, so
  // the panel is composed only between the two calls.
  launcher_model_toggle_tpak(m.get(), 1);
  EXPECT_EQ(find_composed(kList, "tpak", m.get()), launcher_panel_find("tpak"));
  launcher_model_toggle_tpak(m.get(), 1);
  EXPECT_EQ(find_composed(kList, "tpak", m.get()), nullptr);
}

TEST(PanelRegistry, ComposesOnlyListedAndAvailablePanels) {
  auto m = model_for("PLAYSTATION");
  static const char* const kList[] = {"game", "identity", nullptr};
  EXPECT_EQ(find_composed(kList, "game", m.get()), launcher_panel_find("game"));
  EXPECT_EQ(find_composed(kList, "controller", m.get()), nullptr);  // not listed
  m->identity_offered = 0;
  EXPECT_EQ(find_composed(kList, "identity", m.get()), nullptr);  // test fails
  m->identity_offered = 1;
  EXPECT_EQ(find_composed(kList, "identity", m.get()), launcher_panel_find("identity"));
  static const char* const kUnknown[] = {"sidebar", nullptr};
  EXPECT_EQ(find_composed(kUnknown, "sidebar", m.get()), nullptr);  // not in the registry
  EXPECT_EQ(find_composed(nullptr, "game", m.get()), nullptr);
  EXPECT_EQ(find_composed(kList, nullptr, m.get()), nullptr);
}

// A game written in C walks the registry through the library's exports.
TEST(PanelRegistry, GameInCUsesTheExports) {
  // The program must be compiled against the source tree's headers and linked with the built
  // library, so without both paths the test is skipped instead of failing.
  const char* src = getenv("VORBEL_SOURCE");
  const char* bin = getenv("VORBEL_BIN");
  if (!src || !bin) GTEST_SKIP() << "run through ctest (VORBEL_SOURCE, VORBEL_BIN)";
  vt::TempDir dir;
  const std::string file = dir.file("panels.c");
  ASSERT_TRUE(vt::write_file(file, R"(#include "launcher_panels.h"
#include <stdio.h>
int main(void) {
  int rows = 0;
  for (const LauncherPanel* p = launcher_panels_all(); p->id; ++p) ++rows;
  const LauncherPanel* game = launcher_panel_find("game");
  printf("%d|%s|%d|%d|%d|%s\n", rows, launcher_backend_name(), game->page,
         launcher_panel_available(game, NULL),
         launcher_panel_available(launcher_panel_find("save"), NULL),
         launcher_panel_find("GAME") ? "found" : "none");
  return 0;
}
)"));
  // The rpath lets the program find the shared library in the build directory when it runs.
  const std::string include = std::string(src) + "/ui_runtime/include";
  ASSERT_EQ(vt::compile_c({file}, dir.file("panels"),
                          {"-I" + include, "-L" + std::string(bin), "-lBrenmarUiRuntime",
                           "-Wl,-rpath," + std::string(bin)}),
            "");
  vt::RunResult r = vt::run_program(dir.file("panels"), {});
  // Twelve rows, the backend name, the game panel's page 0, "game" available with a NULL model
  // (1), "save" not (0), and no row for "GAME".
  EXPECT_EQ(r.out, "12|Dear ImGui|0|1|0|none\n") << r.err;
}

}  // namespace
