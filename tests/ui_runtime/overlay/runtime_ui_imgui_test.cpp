// The overlay menu drawn with Dear ImGui, in a windowless context: the font
// atlas is built on the CPU and no frame reaches a GPU. Layout is read back
// from Dear ImGui's windows; rows and buttons are found by moving the mouse
// and asking which item it hovers.
#include <gtest/gtest.h>

#include <string.h>

#include <string>
#include <vector>

#include "imgui.h"
#include "imgui_internal.h"
#include "overlay/launcher_theme.h"
#include "recomp_runtime_ui.h"

namespace {

// The game's side: values and texts behind the items.
struct Game {
  int values[8] = {0, 50, 0, 30, 1, 0, 125, 0};
  std::string text = "";
  std::vector<std::string> commits;
  int actions = 0;
};

Game* game_of(void* user) { return static_cast<Game*>(user); }

const RecompRuntimeUiItem kItems[] = {
    {"video.fullscreen", "Video", "Fullscreen", "", RECOMP_RUNTIME_UI_TOGGLE, 0, 1, 1, nullptr, 0, nullptr},
    {"audio.volume", "Video", "Volume", "Master volume", RECOMP_RUNTIME_UI_RANGE, 0, 100, 5, nullptr, 0, nullptr},
    {"player.name", "Video", "Name", "", RECOMP_RUNTIME_UI_TEXT, 0, 0, 1, nullptr, 0, nullptr},
    {"video.locked", "Video", "Locked", "", RECOMP_RUNTIME_UI_RANGE, 0, 100, 1, nullptr, 0, nullptr},
    {"input.rumble", "Input", "Rumble", "", RECOMP_RUNTIME_UI_TOGGLE, 0, 1, 1, nullptr, 0, nullptr},
    {"input.reset", "Input", "Reset", "", RECOMP_RUNTIME_UI_ACTION, 0, 0, 1, nullptr, 0, nullptr},
    {"input.gyro_sensitivity", "Input", "Gyro", "", RECOMP_RUNTIME_UI_RANGE, 10, 400, 5, nullptr, 0, nullptr},
};
constexpr int kItemCount = sizeof kItems / sizeof kItems[0];

int index_of(const RecompRuntimeUiItem* item) { return (int)(item - kItems); }

RecompRuntimeUiDesc make_desc(Game* g, bool touch) {
  RecompRuntimeUiDesc d;
  memset(&d, 0, sizeof d);
  d.title = "Options";
  d.subtitle = "Sonic";
  d.items = kItems;
  d.item_count = kItemCount;
  d.user = g;
  d.get_value = [](void* u, const RecompRuntimeUiItem* it, int* v) {
    *v = game_of(u)->values[index_of(it)];
    return 1;
  };
  d.set_value = [](void* u, const RecompRuntimeUiItem* it, int v) {
    game_of(u)->values[index_of(it)] = v;
    return 1;
  };
  d.action = [](void* u, const RecompRuntimeUiItem*) {
    game_of(u)->actions++;
    return 1;
  };
  d.enabled = [](void*, const RecompRuntimeUiItem* it) { return strcmp(it->key, "video.locked") != 0 ? 1 : 0; };
  d.get_text = [](void* u, const RecompRuntimeUiItem*, char* buf, size_t size) {
    snprintf(buf, size, "%s", game_of(u)->text.c_str());
    return 1;
  };
  d.commit_text = [](void* u, const RecompRuntimeUiItem*, const char* t) {
    game_of(u)->commits.push_back(t);
    game_of(u)->text = t;
    return 1;
  };
  d.system_name = "genesis";
  d.flags = touch ? RECOMP_RUNTIME_UI_FLAG_TOUCH : 0;
  return d;
}

class ImguiOverlay : public ::testing::Test {
 protected:
  void SetUp() override {
    ctx_ = ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.Fonts->AddFontDefault();
    unsigned char* px = nullptr;
    int w = 0, h = 0;
    io.Fonts->GetTexDataAsRGBA32(&px, &w, &h);  // builds the atlas on the CPU
    io.DeltaTime = 1.0f / 60.0f;
  }
  void TearDown() override {
    if (ui_) recomp_runtime_ui_destroy(ui_);
    ImGui::DestroyContext(ctx_);
  }

  void make(float w, float h, bool touch) {
    ImGui::GetIO().DisplaySize = ImVec2(w, h);
    RecompRuntimeUiDesc d = make_desc(&game_, touch);
    ui_ = recomp_runtime_ui_create(&d);
    ASSERT_NE(ui_, nullptr);
    recomp_runtime_ui_open(ui_);
    launcher_theme_by_name(&th_, "genesis");
  }

  // One frame with the menu drawn; the stacks must be balanced after it.
  void frame() {
    ImGui::NewFrame();
    recomp_runtime_ui_render_imgui(ui_);
    ImGuiContext& g = *GImGui;
    EXPECT_EQ(g.StyleVarStack.Size, 0);
    EXPECT_EQ(g.ColorStack.Size, 0);
    EXPECT_EQ(g.CurrentWindowStack.Size, 1);  // only Dear ImGui's implicit window
    EXPECT_EQ(g.DisabledStackSize, 0);
    ImGui::Render();
  }
  void mouse(float x, float y) {
    ImGui::GetIO().AddMousePosEvent(x, y);
    frame();
  }
  void click(float x, float y) {
    mouse(x, y);
    ImGui::GetIO().AddMouseButtonEvent(0, true);
    frame();
    ImGui::GetIO().AddMouseButtonEvent(0, false);
    frame();
  }
  void key(ImGuiKey k) {
    ImGui::GetIO().AddKeyEvent(k, true);
    frame();
    ImGui::GetIO().AddKeyEvent(k, false);
    frame();
  }

  // The menu window or one of its child windows drawn in the last frame.
  ImGuiWindow* window(const char* child = nullptr) {
    ImGuiWindow* menu = ImGui::FindWindowByName("##recomp-runtime-ui");
    if (!child || !menu) return menu && menu->Active ? menu : nullptr;
    for (ImGuiWindow* w : GImGui->Windows) {
      if (w->ParentWindow == menu && w->Active && strstr(w->Name, child)) return w;
    }
    return nullptr;
  }
  // Id of an item submitted inside row `row` of a child window.
  static ImGuiID row_item_id(ImGuiWindow* w, int row, const char* label) {
    return ImHashStr(label, 0, ImHashData(&row, sizeof row, w->ID));
  }
  // Scans x down the window; the centre of the span where `id` is hovered,
  // or -1 when it is not found.
  float find_y(ImGuiWindow* w, ImGuiID id, float x) {
    const float top = w->InnerRect.Min.y, bottom = w->InnerRect.Max.y;
    float first = -1.0f, last = -1.0f;
    for (float y = top; y < bottom; y += 2.0f) {
      mouse(x, y);
      if (GImGui->HoveredId == id) {
        if (first < 0.0f) first = y;
        last = y;
      }
    }
    return first < 0.0f ? -1.0f : (first + last) * 0.5f;
  }

  ImGuiContext* ctx_ = nullptr;
  RecompRuntimeUi* ui_ = nullptr;
  Game game_;
  LauncherTheme th_;
};

TEST_F(ImguiOverlay, WindowAndPaneSizes) {
  struct Case {
    float dw, dh;
    bool touch;
    float ww, wh;      // window size
    bool two_panes;
    float section_w;   // width of "##sections" in two panes
    float row_h;       // section row height
    float font_scale;
  } cases[] = {
      {1280, 720, false, 780, 672, true, 190, 44, 1},
      {600, 500, false, 552, 452, false, 0, 44, 1},
      {1920, 1080, false, 780, 680, true, 190, 44, 1},
      // 0.085 * 720 = 61.2 -> 92; margin 40; font 0.036 * 720 = 25.9 -> 34 over 13.
      {1280, 720, true, 1240, 680, true, 280, 92, 34.0f / 13.0f},
      // Portrait phone: 800 wide leaves one pane.
      {800, 1280, true, 760, 1240, false, 0, 92, 34.0f / 13.0f},
      // 0.085 * 1440 = 122.4; margin 0.05 * 1440 = 72; 0.2 * 2488 = 497.6; font 48 / 13.
      {2560, 1440, true, 2488, 1368, true, 497.6f, 122.4f, 48.0f / 13.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string((int)c.dw) + "x" + std::to_string((int)c.dh) + (c.touch ? " touch" : ""));
    make(c.dw, c.dh, c.touch);
    frame();
    frame();
    ImGuiWindow* menu = window();
    ASSERT_NE(menu, nullptr);
    EXPECT_FLOAT_EQ(menu->Size.x, c.ww);
    EXPECT_FLOAT_EQ(menu->Size.y, c.wh);
    EXPECT_FLOAT_EQ(menu->Pos.x, (c.dw - c.ww) * 0.5f);
    EXPECT_FLOAT_EQ(menu->Pos.y, (c.dh - c.wh) * 0.5f);
    EXPECT_NEAR(menu->FontWindowScale, c.font_scale, 1e-4);
    EXPECT_TRUE(menu->Flags & ImGuiWindowFlags_NoNavInputs);
    const float k = c.row_h / th_.row_height;
    ImGuiWindow* list = window(c.two_panes ? "##sections" : "##content");
    ASSERT_NE(list, nullptr);
    if (c.two_panes) {
      EXPECT_NEAR(list->Size.x, c.section_w, 1.0f);  // Dear ImGui keeps whole pixels
      EXPECT_NE(window("##items"), nullptr);
      EXPECT_EQ(window("##content"), nullptr);
    } else {
      EXPECT_EQ(window("##sections"), nullptr);
      EXPECT_EQ(window("##items"), nullptr);
    }
    // Two section rows of the scaled row height, the scaled spacing apart.
    const float list_h = list->DC.CursorMaxPos.y - list->DC.CursorStartPos.y;
    EXPECT_NEAR(list_h, 2 * c.row_h + th_.pad_y * k, 2.0f);
    EXPECT_NEAR(list->WindowPadding.x, th_.window_pad * k, 1e-3);
    recomp_runtime_ui_destroy(ui_);
    ui_ = nullptr;
  }
}

TEST_F(ImguiOverlay, RowsActOnClicks) {
  make(1280, 720, false);
  frame();
  ImGuiWindow* items = window("##items");
  ASSERT_NE(items, nullptr);
  const float mid_x = (items->InnerRect.Min.x + items->InnerRect.Max.x) * 0.5f;

  // Clicking the toggle row flips it and enters the section on that row.
  const float toggle_y = find_y(items, row_item_id(items, 0, "##setting"), mid_x);
  ASSERT_GT(toggle_y, 0.0f);
  click(mid_x, toggle_y);
  EXPECT_EQ(game_.values[0], 1);
  EXPECT_EQ(ui_->in_section, 1);
  EXPECT_EQ(ui_->item, 0u);

  // "-" and "+" of the range sit at its right edge: P = 38, G = 6.
  const float right = items->WorkRect.Max.x - th_.pad_y;
  const float plus_x = right - 19.0f, minus_x = right - 38.0f - 6.0f - 19.0f;
  const float plus_y = find_y(items, row_item_id(items, 1, "+"), plus_x);
  const float minus_y = find_y(items, row_item_id(items, 1, "-"), minus_x);
  ASSERT_GT(plus_y, 0.0f);
  ASSERT_GT(minus_y, 0.0f);
  EXPECT_NEAR(plus_y, minus_y, 2.0f);
  EXPECT_LT(toggle_y, plus_y);
  click(plus_x, plus_y);
  EXPECT_EQ(game_.values[1], 55);
  EXPECT_EQ(ui_->item, 1u);
  click(minus_x, minus_y);
  click(minus_x, minus_y);
  EXPECT_EQ(game_.values[1], 45);
  // Clicking the range row itself changes nothing.
  click(mid_x - 100.0f, plus_y);
  EXPECT_EQ(game_.values[1], 45);

  // A disabled range has no buttons and ignores clicks.
  EXPECT_LT(find_y(items, row_item_id(items, 3, "+"), plus_x), 0.0f);
  const float locked_y = plus_y + (plus_y - toggle_y) * 1.5f;  // below the text row
  click(mid_x, locked_y);
  EXPECT_EQ(game_.values[3], 30);
  EXPECT_NE(ui_->item, 3u);

  // The second section: hovering selects it without entering.
  ImGuiWindow* sections = window("##sections");
  ASSERT_NE(sections, nullptr);
  const float sx = (sections->InnerRect.Min.x + sections->InnerRect.Max.x) * 0.5f;
  const float input_y = find_y(sections, row_item_id(sections, 1, "Input"), sx);
  ASSERT_GT(input_y, 0.0f);
  recomp_runtime_ui_leave_section(ui_);
  mouse(sx, input_y + 1.0f);
  EXPECT_EQ(ui_->section, 1u);
  EXPECT_EQ(ui_->in_section, 0);
  // A resting mouse does not undo keyboard navigation.
  ui_->section = 0;
  frame();
  frame();
  EXPECT_EQ(ui_->section, 0u);

  // Resume closes the menu.
  click(sx, input_y);
  ASSERT_EQ(ui_->section, 1u);
  ImGuiWindow* menu = window();
  const ImGuiID resume = ImHashStr("Resume", 0, menu->ID);
  const float rx = menu->WorkRect.Max.x - 10.0f;
  const float ry = find_y(menu, resume, rx);
  ASSERT_GT(ry, 0.0f);
  click(rx, ry);
  EXPECT_EQ(recomp_runtime_ui_is_open(ui_), 0);
  frame();
  EXPECT_EQ(window(), nullptr);
}

TEST_F(ImguiOverlay, TextItemEditsInline) {
  make(1280, 720, false);
  game_.text = "Old";
  frame();
  ImGuiWindow* items = window("##items");
  ASSERT_NE(items, nullptr);
  const float x = items->InnerRect.Min.x + 20.0f;
  const float y = find_y(items, row_item_id(items, 2, "##setting"), x);
  ASSERT_GT(y, 0.0f);

  struct Case {
    ImGuiKey end;
    std::vector<std::string> commits;
    std::string text;
  } cases[] = {
      {ImGuiKey_Escape, {}, "Old"},
      {ImGuiKey_Enter, {"Zed"}, "Zed"},
  };
  for (const Case& c : cases) {
    click(x, y);
    ASSERT_EQ(ui_->editing, 1);
    EXPECT_STREQ(ui_->edit_text, "Old");
    frame();  // the field takes keyboard focus
    EXPECT_FALSE(window()->Flags & ImGuiWindowFlags_NoNavInputs);
    ImGuiID edit = row_item_id(items, 2, "##edit");
    EXPECT_EQ(GImGui->ActiveId, edit);
    // All text is selected on focus: typing replaces it.
    ImGui::GetIO().AddInputCharactersUTF8("Zed");
    frame();
    key(c.end);
    EXPECT_EQ(ui_->editing, 0);
    EXPECT_EQ(game_.commits, c.commits);
    EXPECT_EQ(game_.text, c.text);
    frame();
    game_.text = "Old";
    game_.commits.clear();
  }
}

TEST_F(ImguiOverlay, OnePaneEntersAndLeavesSections) {
  make(600, 500, false);
  frame();
  ImGuiWindow* content = window("##content");
  ASSERT_NE(content, nullptr);
  const float x = (content->InnerRect.Min.x + content->InnerRect.Max.x) * 0.5f;
  const float y = find_y(content, row_item_id(content, 1, "Input"), x);
  ASSERT_GT(y, 0.0f);
  click(x, y);
  EXPECT_EQ(ui_->in_section, 1);
  EXPECT_EQ(ui_->section, 1u);

  // "< Back" sits first in the pane and leaves the section.
  const ImGuiID back = ImHashStr("< Back", 0, content->ID);
  const float bx = content->InnerRect.Min.x + th_.window_pad + 8.0f;
  const float by = find_y(content, back, bx);
  ASSERT_GT(by, 0.0f);
  EXPECT_LT(by, content->InnerRect.Min.y + th_.window_pad + 30.0f);
  // The action row runs on a click.
  const float action_y = find_y(content, row_item_id(content, 1, "##setting"), x);
  ASSERT_GT(action_y, by);
  click(x, action_y);
  EXPECT_EQ(game_.actions, 1);
  click(bx, by);
  EXPECT_EQ(ui_->in_section, 0);
}

TEST_F(ImguiOverlay, ToastAloneAndNothingWithoutContext) {
  make(1280, 720, false);
  recomp_runtime_ui_close(ui_);
  struct Case {
    const char* title;
    const char* body;
    float h;  // content height with the 13-pixel font and 4-pixel spacing
  } cases[] = {
      {"Saved", "", 13},                 // title only: no separator
      {"", "Slot 1\nwritten", 26},       // body only: its two lines
      {"Saved", "Slot 1", 13 + 4 + 4 + 13},  // title, separator (no height of its own), body
  };
  for (const Case& c : cases) {
    recomp_runtime_ui_set_toast(ui_, c.title, c.body);
    frame();
    frame();  // an auto-sized window settles on its second frame
    ImGuiWindow* toast = ImGui::FindWindowByName("##recomp-runtime-ui-toast");
    ASSERT_NE(toast, nullptr);
    EXPECT_TRUE(toast->Active);
    EXPECT_EQ(window(), nullptr);
    EXPECT_FLOAT_EQ(toast->Pos.y, th_.window_pad);
    EXPECT_NEAR(toast->Pos.x + toast->Size.x * 0.5f, 640.0f, 1.0f);
    EXPECT_TRUE(toast->Flags & ImGuiWindowFlags_NoMouseInputs);
    const float h = toast->DC.CursorMaxPos.y - toast->DC.CursorStartPos.y;
    EXPECT_NEAR(h, c.h, 0.5f);
  }
  recomp_runtime_ui_set_toast(ui_, "", "");
  frame();
  EXPECT_FALSE(ImGui::FindWindowByName("##recomp-runtime-ui-toast")->Active);

  // No context, or no menu: nothing happens.
  recomp_runtime_ui_open(ui_);
  ImGui::SetCurrentContext(nullptr);
  recomp_runtime_ui_render_imgui(ui_);
  ImGui::SetCurrentContext(ctx_);
  frame();
  ImGui::NewFrame();
  recomp_runtime_ui_render_imgui(nullptr);
  ImGui::Render();
}

}  // namespace
