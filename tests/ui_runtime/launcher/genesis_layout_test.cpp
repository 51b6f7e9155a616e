// The Mega Drive dashboard drawn whole, windowless, with the fonts the game
// ships: every widget and text of its columns lies inside its column at the
// narrowest two-column width and wider, at UI scales 1, 1.5 and 2; below
// that width the header offers the Settings view instead; and the skip
// dialog names the game's own settings file.
#include <gtest/gtest.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>

#include <map>
#include <string>
#include <vector>

#include "frame_test_support.h"
#include "imgui/rui_item_hooks.h"
#include "launcher/launcher_internal.h"

namespace {

using frame_test::LauncherFrameTest;

bool file_exists(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The fonts staged with the game's assets (build/dist/assets/fonts), else the
// same families from the system's packages. Empty base when neither exists.
LauncherFontPaths shipped_fonts() {
  LauncherFontPaths p;
  const char* bin = getenv("VORBEL_BIN");
  const std::string staged = std::string(bin ? bin : ".") + "/../dist/assets/fonts/";
  auto pick = [](const std::string& a, const std::string& b) {
    return file_exists(a) ? a : (file_exists(b) ? b : std::string());
  };
  p.base = pick(staged + "LatoLatin-Regular.ttf", "/usr/share/fonts/truetype/lato/Lato-Regular.ttf");
  p.symbol = pick(staged + "NotoSansSymbols2-Regular.ttf",
                  "/usr/share/fonts/truetype/noto/NotoSansSymbols2-Regular.ttf");
  // The system's whole CJK collection is far larger than the shipped subset
  // and draws no Latin text: only the staged subset is merged.
  p.jp = pick(staged + "NotoSansJP-Subset.ttf", "");
  p.emoji = pick(staged + "OpenMoji-black-glyf.ttf", "");
  return p;
}

// A mod provider with features whose names are long, one without a space.
struct Features {
  std::vector<RecompLauncherCModFeature> list;
};

int features_count(void* user) { return static_cast<int>(static_cast<Features*>(user)->list.size()); }
int features_get(void* user, unsigned index, RecompLauncherCModFeature* out) {
  Features* f = static_cast<Features*>(user);
  if (index >= f->list.size()) return 0;
  *out = f->list[index];
  return 1;
}
int features_set(void*, const char*, const RecompLauncherCModFeature*, int) { return 1; }

// [SECTION] Columns fit their content

struct Item {
  ImGuiID id;
  ImRect rect;
  ImGuiWindow* window;
};

class GenesisLayoutTest : public LauncherFrameTest {
 protected:
  void SetUp() override {
    LauncherFrameTest::SetUp();
    launcher_theme_by_name(&theme_, "genesis");
    recorder_.user = this;
    recorder_.item_add = [](void* user, ImGuiID id, const ImRect& rect, ImGuiItemFlags) {
      auto* self = static_cast<GenesisLayoutTest*>(user);
      self->items_.push_back({id, rect, ImGui::GetCurrentContext()->CurrentWindow});
    };
    recorder_.item_info = [](void* user, ImGuiID id, const char* label, ImGuiItemStatusFlags) {
      static_cast<GenesisLayoutTest*>(user)->labels_[id] = label;
    };
    rui_item_hooks_set(ctx_, &recorder_);
  }
  void TearDown() override {
    rui_item_hooks_set(ctx_, nullptr);
    LauncherFrameTest::TearDown();
  }

  // The installed game's host record, with a mod provider when given.
  void init_game(RecompLauncherCModProvider* mods) {
    init("SEGA GENESIS", [&](LauncherHostConfig& h) {
      h.player_count = 2;
      h.medium_noun = "ROM";
      h.controller_panel_offered = 1;
      h.controller_binds_offered = 1;
      h.mods = mods;
    });
  }

  // Frames of the dashboard at logical width w, the window as wide. A
  // column learns the width its rows need while it is drawn, and a scroll
  // bar shows a frame after the content it needs: a few frames settle it.
  void frames_at(int w, int n = 8) {
    ImGui::GetIO().DisplaySize = ImVec2(static_cast<float>(w), 720.0f);
    for (int i = 0; i < n; ++i) {
      items_.clear();
      frame(w);
    }
  }

  std::string label_of(ImGuiID id) const {
    auto it = labels_.find(id);
    return it == labels_.end() ? std::string("#") + std::to_string(id) : it->second;
  }
  // The item drawn last frame with this label straight into its window
  // (no identifier scope of its own).
  const Item* item_labelled(const char* label) const {
    for (const Item& i : items_)
      if (i.window && i.id == ImHashStr(label, 0, i.window->ID)) return &i;
    return nullptr;
  }

  // Windows of the body (the body and every child inside it) drawn last frame.
  static std::vector<ImGuiWindow*> body_windows() {
    std::vector<ImGuiWindow*> out;
    ImGuiContext& g = *ImGui::GetCurrentContext();
    for (ImGuiWindow* w : g.Windows) {
      if (w->LastFrameActive != g.FrameCount) continue;
      if (std::string(w->Name).find("/body_") != std::string::npos) out.push_back(w);
    }
    return out;
  }

  // Every widget of the body lies across inside its window's content
  // region, and no window's content (texts included) is wider than it.
  void expect_everything_inside(const std::string& where) {
    std::vector<ImGuiWindow*> windows = body_windows();
    ASSERT_GE(windows.size(), 5u) << where;
    for (ImGuiWindow* w : windows) {
      const ImRect region = w->ContentRegionRect;
      EXPECT_LE(w->ContentSizeIdeal.x, region.GetWidth() + 0.5f)
          << where << ": content of " << w->Name << " is wider than its region";
      for (const Item& i : items_) {
        // Not the window's own entry, nor its scroll bars beside the region.
        if (i.window != w || i.id == w->ID || i.id == ImGui::GetWindowScrollbarID(w, ImGuiAxis_X) ||
            i.id == ImGui::GetWindowScrollbarID(w, ImGuiAxis_Y))
          continue;
        EXPECT_GE(i.rect.Min.x, region.Min.x - 0.5f) << where << ": " << label_of(i.id) << " in " << w->Name;
        EXPECT_LE(i.rect.Max.x, region.Max.x + 0.5f) << where << ": " << label_of(i.id) << " in " << w->Name;
      }
    }
  }

  RuiItemRecorder recorder_{};
  std::vector<Item> items_;
  std::map<ImGuiID, std::string> labels_;
};

TEST_F(GenesisLayoutTest, ColumnsFitTheirContentFrom820PixelsAtEveryScale) {
  const LauncherFontPaths fonts = shipped_fonts();
  if (fonts.base.empty())
    GTEST_SKIP() << "no Lato font: neither build/dist/assets/fonts/LatoLatin-Regular.ttf nor "
                    "/usr/share/fonts/truetype/lato/Lato-Regular.ttf (package fonts-lato)";
  RecordProperty("base_font", fonts.base);
  printf("[test] base font %s\n", fonts.base.c_str());
  Features features;
  RecompLauncherCModFeature f;
  memset(&f, 0, sizeof f);
  strcpy(f.key, "terrain-widescreen");
  strcpy(f.package_id, "brenmar.ws");
  features.list.push_back(f);
  strcpy(f.key, "long");
  strcpy(f.name, "A feature whose name goes on for longer than any column is wide");
  features.list.push_back(f);
  strcpy(f.key, "word");
  memset(f.name, 'W', 60);
  features.list.push_back(f);
  RecompLauncherCModProvider mods{};
  mods.user = &features;
  mods.feature_count = features_count;
  mods.get_feature = features_get;
  mods.set_feature_enabled = features_set;

  for (float scale : {1.0f, 1.5f, 2.0f}) {
    apply_scale(&theme_, scale, fonts);
    ASSERT_NE(strstr(ImGui::GetIO().Fonts->Fonts[0]->GetDebugName(), "Lato"), nullptr)
        << "the base font is " << ImGui::GetIO().Fonts->Fonts[0]->GetDebugName();
    for (bool with_mods : {false, true}) {
      init_game(with_mods ? &mods : nullptr);
      for (int w : {820, 900, 1100, 1400}) {
        const std::string where = "width " + std::to_string(w) + " scale " + std::to_string(scale) +
                                  (with_mods ? " with mods" : "");
        frames_at(w);
        ASSERT_TRUE(drawn("genesis_settings")) << where;
        expect_everything_inside(where);
        // The settings rows put their boxes in one column.
        const Item* scale_box = item_labelled("##window_scale");
        const Item* fullscreen = item_labelled("##fullscreen");
        ASSERT_TRUE(scale_box && fullscreen) << where;
        EXPECT_NEAR(scale_box->rect.Min.x, fullscreen->rect.Min.x, 0.5f) << where;
        EXPECT_NEAR(scale_box->rect.Max.x, fullscreen->rect.Max.x, 0.5f) << where;
      }
    }
  }
}

TEST_F(GenesisLayoutTest, LeftColumnGrowsPastItsShareOnlyWhenItsRowsNeedIt) {
  const LauncherFontPaths fonts = shipped_fonts();
  if (fonts.base.empty()) GTEST_SKIP() << "no Lato font (package fonts-lato)";
  apply_scale(&theme_, 1.0f, fonts);
  init_game(nullptr);
  frames_at(1400);
  ImGuiWindow* left = imgui_test::child_window("brenmar_launcher_left");
  ImGuiWindow* body = ImGui::FindWindowByName("##launcher");
  ASSERT_TRUE(left && body);
  const float avail = 1400.0f - 2.0f * theme_.window_pad;
  EXPECT_NEAR(left->Size.x, avail * 0.38f, 1.0f);
  // Narrower, the column grows past its share to what its rows need, and
  // the players' column keeps the rest.
  frames_at(820);
  left = imgui_test::child_window("brenmar_launcher_left");
  ImGuiWindow* players = imgui_test::child_window("brenmar_launcher_players");
  ASSERT_TRUE(left && players);
  // At this width the rows ("Window scale" and its 150-wide box inside the
  // bordered panel) need more than 38%.
  EXPECT_GT(left->Size.x, (820.0f - 2.0f * theme_.window_pad) * 0.38f + 8.0f);
  EXPECT_GE(players->Pos.x, left->Pos.x + left->Size.x + theme_.pad_x - 0.5f);
  EXPECT_GE(players->Size.x, 300.0f);
}

// [SECTION] Settings below 820 pixels

TEST_F(GenesisLayoutTest, NarrowDashboardOffersTheSettingsView) {
  struct Case {
    int width;
    bool settings;
  } cases[] = {{820, false}, {819, true}, {410, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE("width " + std::to_string(c.width));
    init_game(nullptr);
    frames_at(c.width, 2);
    EXPECT_EQ(drawn("genesis_settings"), !c.settings);
    const Item* button = item_labelled("Settings");
    ASSERT_EQ(button != nullptr, c.settings);
    if (!button) continue;
    imgui_test::click_at(button->rect.GetCenter(), 0, [&] { frames_at(c.width, 1); });
    EXPECT_EQ(model_->view, 1);
    // The Settings view holds both panels the Mega Drive lists.
    frames_at(c.width, 2);
    EXPECT_TRUE(drawn("disp"));
    EXPECT_TRUE(drawn("audio"));
    EXPECT_NE(item_labelled("##window_scale"), nullptr);
    EXPECT_NE(item_labelled("##fullscreen"), nullptr);
  }
}

// [SECTION] Skip dialog

TEST_F(GenesisLayoutTest, SkipDialogNamesTheGamesOwnSettingsFile) {
  static const char kLead[] =
      "The launcher will no longer appear - the game boots straight in. Run with \"--launcher\" ";
  struct Case {
    const char* console;
    const char* settings_path;
    std::string text;
  } cases[] = {
      {"SUPER NINTENDO", "/games/snes/config.ini",
       std::string(kLead) + "or set \"SkipLauncher = 0\" in config.ini to bring it back."},
      {"SEGA GENESIS", "/home/me/Games/Sonic/settings.ini",
       std::string(kLead) +
           "or set \"skip_launcher = 0\" in the [general] section of settings.ini to bring it back."},
      {"SEGA GENESIS", "C:\\Games\\Sonic\\game.ini",
       std::string(kLead) +
           "or set \"skip_launcher = 0\" in the [general] section of game.ini to bring it back."},
      {"PLAYSTATION", nullptr,
       std::string(kLead) +
           "or set \"skip_launcher = 0\" in the [general] section of config.ini to bring it back."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.console) + " " + (c.settings_path ? c.settings_path : "(none)"));
    init(c.console, [&](LauncherHostConfig& h) { h.settings_path = c.settings_path; });
    EXPECT_EQ(skip_confirm_text(model_.get()), c.text);
    // The dialog shows it.
    model_->skip_confirm_open = 1;
    frame();
    ImGui::NewFrame();
    imgui_test::log_begin();
    draw_ui(model_.get(), &theme_, 1280);
    const std::string shown = imgui_test::log_end();
    ImGui::Render();
    EXPECT_NE(shown.find(c.text), std::string::npos) << shown;
  }
}

}  // namespace
