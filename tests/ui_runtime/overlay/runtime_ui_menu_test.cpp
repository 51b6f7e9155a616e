// Overlay menu model: value changes per item type, navigation, callback
// order, text editing, status and toast, and NULL handling.
#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <string>
#include <vector>

#include "recomp_runtime_ui.h"
#include "overlay/recomp_runtime_ui_internal.h"

namespace {

// A game answering the menu's callbacks and logging each call.
struct Game {
  // Keyed by item address: each test stores values against the very object it passes in the
  // descriptor, and an address never stored reads as 0 through operator[].
  std::map<const RecompRuntimeUiItem*, int> values;
  std::map<const RecompRuntimeUiItem*, std::string> texts;
  std::vector<std::string> log;
  // Each flag makes its callback report failure: get_value then returns 0 without writing,
  // set_value still logs the attempt, and the text callbacks still copy or store text but return
  // text_ok.
  bool get_ok = true, set_ok = true, action_ok = true, text_ok = true;
  // The one item that enabled() reports as off; null leaves every item enabled.
  const RecompRuntimeUiItem* disabled = nullptr;
};

int get_value(void* user, const RecompRuntimeUiItem* item, int* value) {
  Game* g = (Game*)user;
  if (!g->get_ok) return 0;
  *value = g->values[item];
  return 1;
}
// Logs before checking set_ok, so a test can see a store that was tried and refused.
int set_value(void* user, const RecompRuntimeUiItem* item, int value) {
  Game* g = (Game*)user;
  g->log.push_back("set " + std::string(item->key) + " " + std::to_string(value));
  if (!g->set_ok) return 0;
  g->values[item] = value;
  return 1;
}
int action(void* user, const RecompRuntimeUiItem* item) {
  Game* g = (Game*)user;
  g->log.push_back("action " + std::string(item->key));
  return g->action_ok;
}
int enabled(void* user, const RecompRuntimeUiItem* item) { return ((Game*)user)->disabled != item; }
void changed(void* user) { ((Game*)user)->log.push_back("changed"); }
void opened(void* user, int open) { ((Game*)user)->log.push_back("opened " + std::to_string(open)); }
// snprintf cuts the stored text to fit the caller's buffer and keeps it terminated.
int get_text(void* user, const RecompRuntimeUiItem* item, char* buf, size_t size) {
  Game* g = (Game*)user;
  snprintf(buf, size, "%s", g->texts[item].c_str());
  return g->text_ok;
}
int commit_text(void* user, const RecompRuntimeUiItem* item, const char* text) {
  Game* g = (Game*)user;
  g->log.push_back("commit " + std::string(text));
  g->texts[item] = text;
  return g->text_ok;
}

RecompRuntimeUiDesc make_desc(Game* g, const RecompRuntimeUiItem* items, size_t count) {
  RecompRuntimeUiDesc d{};
  d.title = "Test";
  d.items = items;
  d.item_count = count;
  d.user = g;
  d.get_value = get_value;
  d.set_value = set_value;
  d.action = action;
  d.enabled = enabled;
  d.changed = changed;
  d.opened = opened;
  d.get_text = get_text;
  d.commit_text = commit_text;
  return d;
}

const char* const kThree[] = {"A", "B", "C"};
const int kTens[] = {10, 20, 30};

// Type numbers follow the case names below: 0 toggle, 1 range, 2 choice, 3 action, 4 text. Key,
// label and help are fixed, and tests overwrite the key where it matters.
RecompRuntimeUiItem item(int type, int min, int max, int step, const char* const* choices = nullptr,
                         size_t count = 0, const int* values = nullptr) {
  RecompRuntimeUiItem it{};
  it.key = "k";
  it.label = "Item";
  it.help = "";
  it.type = type;
  it.min = min;
  it.max = max;
  it.step = step;
  it.choices = choices;
  it.choice_count = count;
  it.choice_values = values;
  return it;
}

// Worked cases: a range at 3 stepping by -5 clamps to 0, and at 98 stepping by +5 clamps to 100;
// INT_MAX - 2 plus 5 must clamp to INT_MAX without overflowing; with values {10, 20, 30} an
// unlisted 25 counts as the first entry, so forward gives 20 and back wraps to 30.
TEST(RuntimeUiMenu, ValueChanges) {
  // Without labels, a choice over 1..3 wraps from 3 to 1; with min above max there is nothing to
  // pick, so nothing is stored.
  struct Case {
    const char* what;
    RecompRuntimeUiItem it;
    int start;
    int direction, activate, repeat;
    bool get_ok, set_ok;
    const char* expect_set;  // nullptr: set_value not called
    const char* status;
  } cases[] = {
      {"toggle off to on", item(0, 0, 1, 1), 0, 1, 0, 0, true, true, "set k 1", "Saved"},
      {"toggle 5 to 0 going left", item(0, 0, 1, 1), 5, -1, 0, 0, true, true, "set k 0", "Saved"},
      {"toggle ignores repeat", item(0, 0, 1, 1), 0, 1, 0, 1, true, true, nullptr, ""},
      {"range step 0 moves by 1", item(1, 1, 8, 0), 3, 1, 0, 0, true, true, "set k 4", "Saved"},
      {"range at max stays", item(1, 1, 8, 1), 8, 1, 0, 0, true, true, nullptr, ""},
      {"range clamps to min", item(1, 0, 100, 5), 3, -1, 0, 0, true, true, "set k 0", "Saved"},
      {"range clamps to max", item(1, 0, 100, 5), 98, 1, 0, 0, true, true, "set k 100", "Saved"},
      {"range repeat moves", item(1, 0, 100, 5), 50, 1, 0, 1, true, true, "set k 55", "Saved"},
      {"accept moves a range up", item(1, 0, 100, 5), 50, 1, 1, 0, true, true, "set k 55", "Saved"},
      {"range near INT_MAX", item(1, 0, INT_MAX, 5), INT_MAX - 2, 1, 0, 0, true, true, "set k 2147483647", "Saved"},
      {"range near INT_MIN", item(1, INT_MIN, 0, INT_MAX), INT_MIN + 1, -1, 0, 0, true, true,
       "set k -2147483648", "Saved"},
      {"choice wraps forward", item(2, 0, 2, 1, kThree, 3), 2, 1, 0, 0, true, true, "set k 0", "Saved"},
      {"choice wraps back", item(2, 0, 2, 1, kThree, 3), 0, -1, 0, 0, true, true, "set k 2", "Saved"},
      {"choice count from range", item(2, 1, 3, 1), 3, 1, 0, 0, true, true, "set k 1", "Saved"},
      {"choice values, unknown forward", item(2, 0, 2, 1, kThree, 3, kTens), 25, 1, 0, 0, true, true, "set k 20",
       "Saved"},
      {"choice values, unknown back", item(2, 0, 2, 1, kThree, 3, kTens), 25, -1, 0, 0, true, true, "set k 30",
       "Saved"},
      {"choice values forward", item(2, 0, 2, 1, kThree, 3, kTens), 20, 1, 0, 0, true, true, "set k 30", "Saved"},
      {"choice without entries", item(2, 5, 2, 1), 5, 1, 0, 0, true, true, nullptr, ""},
      {"failed read changes nothing", item(1, 0, 9, 1), 3, 1, 0, 0, false, true, nullptr, ""},
      {"failed store sets no status", item(1, 0, 9, 1), 3, 1, 0, 0, true, false, "set k 4", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Game g;
    RecompRuntimeUiItem it = c.it;
    // The value is stored against the local copy, which is the same address make_desc hands to the
    // menu.
    g.values[&it] = c.start;
    g.get_ok = c.get_ok;
    g.set_ok = c.set_ok;
    RecompRuntimeUiDesc d = make_desc(&g, &it, 1);
    RecompRuntimeUi* ui = recomp_runtime_ui_create(&d);
    ASSERT_NE(ui, nullptr);
    // Entering section 0 makes the one item current, so adjust_current acts on it.
    recomp_runtime_ui_enter_section(ui, 0);
    recomp_runtime_ui_adjust_current(ui, c.direction, c.activate, c.repeat);
    std::vector<std::string> expect;
    if (c.expect_set) expect.push_back(c.expect_set);
    // A successful store is followed by exactly one changed call and a 90-frame "Saved" status; a
    // refused read or store leaves the status empty and the frame count at 0.
    if (c.status[0]) expect.push_back("changed");
    EXPECT_EQ(g.log, expect);
    EXPECT_STREQ(ui->status_text, c.status);
    EXPECT_EQ(ui->status_frames, c.status[0] ? 90 : 0);
    recomp_runtime_ui_destroy(ui);
  }
}

TEST(RuntimeUiMenu, ActionsTextsAndDisabledItems) {
  Game g;
  RecompRuntimeUiItem items[3] = {item(3, 0, 0, 0), item(4, 0, 0, 0), item(1, 0, 9, 1)};
  items[0].key = "act";
  items[1].key = "txt";
  g.texts[&items[1]] = "Alice";
  RecompRuntimeUiDesc d = make_desc(&g, items, 3);
  RecompRuntimeUi* ui = recomp_runtime_ui_create(&d);
  recomp_runtime_ui_open(ui);
  recomp_runtime_ui_enter_section(ui, 0);
  g.log.clear();

  // Action: only on a non-repeated accept; success says "Done" without `changed`.
  recomp_runtime_ui_adjust_current(ui, 1, 0, 0);
  // Neither a bare direction nor a repeated accept runs the action, so the log stays empty.
  recomp_runtime_ui_adjust_current(ui, 1, 1, 1);
  EXPECT_TRUE(g.log.empty());
  g.action_ok = false;
  // A failing action is still called and logged, but it sets no status.
  recomp_runtime_ui_adjust_current(ui, 1, 1, 0);
  EXPECT_STREQ(ui->status_text, "");
  g.action_ok = true;
  recomp_runtime_ui_adjust_current(ui, 1, 1, 0);
  EXPECT_STREQ(ui->status_text, "Done");
  EXPECT_EQ(ui->status_frames, 90);
  // Both attempts appear in the log, and neither is followed by changed.
  EXPECT_EQ(g.log, (std::vector<std::string>{"action act", "action act"}));

  // Text: accept starts editing with the stored text; commit stores it.
  recomp_runtime_ui_handle_input(ui, RECOMP_RUNTIME_UI_INPUT_DOWN, 1, 0);
  // After DOWN moves to the text item, merely selecting it does not ask for text input.
  EXPECT_EQ(recomp_runtime_ui_wants_text_input(ui), 0);
  recomp_runtime_ui_handle_input(ui, RECOMP_RUNTIME_UI_INPUT_ACCEPT, 1, 0);
  EXPECT_EQ(recomp_runtime_ui_wants_text_input(ui), 1);
  EXPECT_STREQ(ui->edit_text, "Alice");
  g.log.clear();
  // commit_text hands the text to the game, then reports changed, and returns 1.
  EXPECT_EQ(recomp_runtime_ui_commit_text(ui, &items[1], "Bob"), 1);
  EXPECT_EQ(g.log, (std::vector<std::string>{"commit Bob", "changed"}));
  EXPECT_EQ(recomp_runtime_ui_wants_text_input(ui), 1);  // editing is not ended by a commit
  // Four bytes fit exactly "Bob" plus its terminator.
  char buf[4];
  recomp_runtime_ui_current_text(ui, &items[1], buf, sizeof buf);
  EXPECT_STREQ(buf, "Bob");
  EXPECT_EQ(recomp_runtime_ui_commit_text(ui, &items[1], nullptr), 0);
  // Closing the menu also ends the edit.
  recomp_runtime_ui_close(ui);
  EXPECT_EQ(ui->editing, 0);

  // A disabled item ignores left, right and accept.
  recomp_runtime_ui_open(ui);
  recomp_runtime_ui_enter_section(ui, 0);
  // Set directly to the range item, which is then marked disabled.
  ui->item = 2;
  g.disabled = &items[2];
  g.log.clear();
  // Each press is still reported as handled (1), although no callback runs.
  for (int code : {RECOMP_RUNTIME_UI_INPUT_LEFT, RECOMP_RUNTIME_UI_INPUT_RIGHT, RECOMP_RUNTIME_UI_INPUT_ACCEPT})
    EXPECT_EQ(recomp_runtime_ui_handle_input(ui, code, 1, 0), 1);
  EXPECT_TRUE(g.log.empty());
  recomp_runtime_ui_destroy(ui);
}

TEST(RuntimeUiMenu, SectionsAndNavigationWrap) {
  Game g;
  RecompRuntimeUiItem items[5] = {item(0, 0, 1, 1), item(0, 0, 1, 1), item(0, 0, 1, 1), item(0, 0, 1, 1),
                                  item(0, 0, 1, 1)};
  const char* sections[5] = {"Video", nullptr, "Audio", "Settings", "Video"};
  for (int i = 0; i < 5; ++i) items[i].section = sections[i];
  // An empty section name files the item under "Settings", which therefore first appears at
  // position 1, ahead of Audio; item 3's own "Settings" and item 4's repeated "Video" join their
  // first groups.
  items[1].section = "";
  RecompRuntimeUiDesc d = make_desc(&g, items, 5);
  RecompRuntimeUi* ui = recomp_runtime_ui_create(&d);
  ASSERT_EQ(ui->section_count, 3u);
  EXPECT_STREQ(ui->sections[0], "Video");
  EXPECT_STREQ(ui->sections[1], "Settings");
  EXPECT_STREQ(ui->sections[2], "Audio");
  EXPECT_EQ(recomp_runtime_ui_section_item_count(ui, 0), 2u);
  EXPECT_EQ(recomp_runtime_ui_section_item_count(ui, 1), 2u);
  // A section index past the count gives 0 items, and an item index past a section's end gives
  // null.
  EXPECT_EQ(recomp_runtime_ui_section_item_count(ui, 3), 0u);
  EXPECT_EQ(recomp_runtime_ui_section_item(ui, 0, 1), &items[4]);
  EXPECT_EQ(recomp_runtime_ui_section_item(ui, 1, 1), &items[3]);
  EXPECT_EQ(recomp_runtime_ui_section_item(ui, 0, 2), nullptr);

  // Closed: a repeated press or a release does not open; other codes pass through.
  EXPECT_EQ(recomp_runtime_ui_handle_input(ui, RECOMP_RUNTIME_UI_INPUT_MENU, 1, 1), 0);
  // A return of 0 means the input was not taken; only the fresh MENU press below returns 1 and
  // opens the menu.
  EXPECT_EQ(recomp_runtime_ui_handle_input(ui, RECOMP_RUNTIME_UI_INPUT_MENU, 0, 0), 0);
  EXPECT_EQ(recomp_runtime_ui_handle_input(ui, RECOMP_RUNTIME_UI_INPUT_DOWN, 1, 0), 0);
  EXPECT_EQ(recomp_runtime_ui_is_open(ui), 0);
  EXPECT_EQ(recomp_runtime_ui_handle_input(ui, RECOMP_RUNTIME_UI_INPUT_MENU, 1, 0), 1);
  EXPECT_EQ(recomp_runtime_ui_is_open(ui), 1);

  // Each row: input code, repeat → section, in_section, item afterwards.
  struct Step {
    int code, repeat;
    size_t section;
    int in_section;
    size_t item;
  } steps[] = {
      {RECOMP_RUNTIME_UI_INPUT_UP, 0, 2, 0, 0},      // wraps to the last section
      {RECOMP_RUNTIME_UI_INPUT_DOWN, 1, 0, 0, 0},    // repeats move, wrap to the first
      {RECOMP_RUNTIME_UI_INPUT_DOWN, 0, 1, 0, 0},
      {RECOMP_RUNTIME_UI_INPUT_ACCEPT, 1, 1, 0, 0},  // repeated accept does not enter
      {RECOMP_RUNTIME_UI_INPUT_ACCEPT, 0, 1, 1, 0},
      {RECOMP_RUNTIME_UI_INPUT_UP, 0, 1, 1, 1},      // wraps to the last item
      {RECOMP_RUNTIME_UI_INPUT_DOWN, 0, 1, 1, 0},    // and back to the first
      {RECOMP_RUNTIME_UI_INPUT_DOWN, 0, 1, 1, 1},
      {RECOMP_RUNTIME_UI_INPUT_BACK, 1, 1, 1, 1},    // repeated back ignored
      {RECOMP_RUNTIME_UI_INPUT_BACK, 0, 1, 0, 0},
      {7, 0, 1, 0, 0},                               // unknown code swallowed
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.code);
    // While the menu is open, every code, even an unknown one, is consumed.
    EXPECT_EQ(recomp_runtime_ui_handle_input(ui, s.code, 1, s.repeat), 1);
    EXPECT_EQ(ui->section, s.section);
    EXPECT_EQ(ui->in_section, s.in_section);
    EXPECT_EQ(ui->item, s.item);
  }
  // A position past the end becomes 0, whichever way it moves: on the
  // section list, inside a section, and inside a section that is gone.
  struct PastEnd {
    int in_section;
    size_t section, item;
    int code;
  } past[] = {
      {0, 9, 0, RECOMP_RUNTIME_UI_INPUT_DOWN}, {0, 9, 0, RECOMP_RUNTIME_UI_INPUT_UP},
      {0, 3, 0, RECOMP_RUNTIME_UI_INPUT_UP},   {1, 0, 2, RECOMP_RUNTIME_UI_INPUT_UP},
      {1, 0, 7, RECOMP_RUNTIME_UI_INPUT_DOWN}, {1, 5, 1, RECOMP_RUNTIME_UI_INPUT_UP},
  };
  for (const PastEnd& p : past) {
    SCOPED_TRACE(testing::Message() << "in " << p.in_section << " section " << p.section << " item "
                                    << p.item << " code " << p.code);
    // The fields are written directly to place the cursor out of range.
    ui->in_section = p.in_section;
    ui->section = p.section;
    ui->item = p.item;
    EXPECT_EQ(recomp_runtime_ui_handle_input(ui, p.code, 1, 0), 1);
    EXPECT_EQ(p.in_section ? ui->item : ui->section, 0u);
  }
  ui->in_section = 0;
  ui->section = 0;
  // Back on the section list closes.
  EXPECT_EQ(recomp_runtime_ui_handle_input(ui, RECOMP_RUNTIME_UI_INPUT_BACK, 1, 0), 1);
  EXPECT_EQ(recomp_runtime_ui_is_open(ui), 0);
  recomp_runtime_ui_destroy(ui);
}

// Trace: MENU opens (opened 1), open() again is silent, ACCEPT enters, RIGHT stores 1 and then
// reports changed, MENU closes (opened 0), close() again is silent, MENU reopens, and destroy on
// an open menu reports opened 0 last.
TEST(RuntimeUiMenu, CallbackOrderAndDestroyWhileOpen) {
  Game g;
  RecompRuntimeUiItem it = item(1, 0, 9, 1);
  RecompRuntimeUiDesc d = make_desc(&g, &it, 1);
  RecompRuntimeUi* ui = recomp_runtime_ui_create(&d);
  recomp_runtime_ui_handle_input(ui, RECOMP_RUNTIME_UI_INPUT_MENU, 1, 0);
  recomp_runtime_ui_open(ui);  // already open: not told again
  recomp_runtime_ui_handle_input(ui, RECOMP_RUNTIME_UI_INPUT_ACCEPT, 1, 0);
  recomp_runtime_ui_handle_input(ui, RECOMP_RUNTIME_UI_INPUT_RIGHT, 1, 0);
  recomp_runtime_ui_handle_input(ui, RECOMP_RUNTIME_UI_INPUT_MENU, 1, 0);
  recomp_runtime_ui_close(ui);  // already closed: not told again
  recomp_runtime_ui_handle_input(ui, RECOMP_RUNTIME_UI_INPUT_MENU, 1, 0);
  recomp_runtime_ui_destroy(ui);
  EXPECT_EQ(g.log, (std::vector<std::string>{"opened 1", "set k 1", "changed", "opened 0", "opened 1",
                                             "opened 0"}));
}

TEST(RuntimeUiMenu, StatusToastAndBackdrop) {
  Game g;
  RecompRuntimeUiItem it = item(0, 0, 1, 1);
  RecompRuntimeUiDesc d = make_desc(&g, &it, 1);
  RecompRuntimeUi* ui = recomp_runtime_ui_create(&d);
  // Defaults before any set_backdrop: 150/255 dimming and a fully opaque window.
  EXPECT_FLOAT_EQ(ui->backdrop, 150.0f / 255.0f);
  EXPECT_FLOAT_EQ(ui->window_alpha, 1.0f);
  std::string long_text(60, 'x');
  // A long status keeps its first 47 characters and shows for 180 frames, twice the 90 used for a
  // value change; an empty status clears the count.
  recomp_runtime_ui_set_status(ui, long_text.c_str());
  EXPECT_EQ(std::string(ui->status_text), std::string(47, 'x'));
  EXPECT_EQ(ui->status_frames, 180);
  recomp_runtime_ui_set_status(ui, "");
  EXPECT_EQ(ui->status_frames, 0);

  EXPECT_EQ(recomp_runtime_ui_toast_visible(ui), 0);
  std::string body(400, 'b');
  // A null title with a body still shows the toast; the body keeps its first 319 characters, and
  // an empty title with a null body hides it.
  recomp_runtime_ui_set_toast(ui, nullptr, body.c_str());
  EXPECT_EQ(recomp_runtime_ui_toast_visible(ui), 1);
  EXPECT_EQ(strlen(ui->toast_body), 319u);
  recomp_runtime_ui_set_toast(ui, "", nullptr);
  EXPECT_EQ(recomp_runtime_ui_toast_visible(ui), 0);

  // Both values are clamped into 0..1: -0.5 becomes 0 and 2.0 becomes 1.
  recomp_runtime_ui_set_backdrop(ui, -0.5f, 2.0f);
  EXPECT_EQ(ui->backdrop, 0.0f);
  EXPECT_EQ(ui->window_alpha, 1.0f);
  recomp_runtime_ui_destroy(ui);
}

TEST(RuntimeUiMenu, NullMenuAndDescriptorDoNothing) {
  RecompRuntimeUiDesc empty{};
  // Creation needs a descriptor with at least one item.
  EXPECT_EQ(recomp_runtime_ui_create(nullptr), nullptr);
  EXPECT_EQ(recomp_runtime_ui_create(&empty), nullptr);
  RecompRuntimeUiItem it = item(0, 0, 1, 1);
  empty.items = &it;  // item_count still 0
  EXPECT_EQ(recomp_runtime_ui_create(&empty), nullptr);

  // Prefilled so the checks below show that a null menu leaves v untouched yet still empties buf.
  int v = 7;
  char buf[8] = "junk";
  recomp_runtime_ui_destroy(nullptr);
  recomp_runtime_ui_open(nullptr);
  recomp_runtime_ui_close(nullptr);
  recomp_runtime_ui_adjust_current(nullptr, 1, 1, 0);
  recomp_runtime_ui_set_backdrop(nullptr, 1, 1);
  recomp_runtime_ui_set_status(nullptr, "x");
  recomp_runtime_ui_set_toast(nullptr, "x", "y");
  recomp_runtime_ui_enter_section(nullptr, 0);
  recomp_runtime_ui_leave_section(nullptr);
  // A null menu makes rendering a no-op, even with a null pixel pointer.
  recomp_runtime_ui_render_argb8888(nullptr, nullptr, 1, 1, 4);
  EXPECT_EQ(recomp_runtime_ui_is_open(nullptr), 0);
  EXPECT_EQ(recomp_runtime_ui_handle_input(nullptr, 0, 1, 0), 0);
  EXPECT_EQ(recomp_runtime_ui_section_item_count(nullptr, 0), 0u);
  EXPECT_EQ(recomp_runtime_ui_section_item(nullptr, 0, 0), nullptr);
  EXPECT_EQ(recomp_runtime_ui_item_enabled(nullptr, &it), 0);
  EXPECT_EQ(recomp_runtime_ui_current_value(nullptr, &it, &v), 0);
  EXPECT_EQ(v, 7);
  recomp_runtime_ui_current_text(nullptr, &it, buf, sizeof buf);
  EXPECT_STREQ(buf, "");
  EXPECT_EQ(recomp_runtime_ui_commit_text(nullptr, &it, "x"), 0);
  EXPECT_EQ(recomp_runtime_ui_wants_text_input(nullptr), 0);
  EXPECT_EQ(recomp_runtime_ui_toast_visible(nullptr), 0);
}

// The software and ImGui renderers format some values differently: a failed read or a value with
// no matching label gives "?" against "Unavailable", an action gives ">" against "OPEN", and a
// text item shows its number in software but its text, or "(not set)", in ImGui.
TEST(RuntimeUiMenu, ValueTextForBothRenderers) {
  const char* const kModes[] = {"Low", "High"};
  const int kOdd[] = {1, 3};
  // Choice labels are indexed by value minus min (11 - 10 gives High) unless choice_values is set,
  // in which case the value is looked up (3 is kOdd[1]); gyro sensitivity 125 shows as 1.25x only
  // in ImGui.
  struct Case {
    const char* what;
    RecompRuntimeUiItem it;
    const char* key;
    int value;
    bool get_ok;
    const char* text;  // text item's stored text
    const char* software;
    const char* imgui;
  } cases[] = {
      {"toggle on", item(0, 0, 1, 1), "t", 3, true, "", "On", "On"},
      {"toggle off", item(0, 0, 1, 1), "t", 0, true, "", "Off", "Off"},
      {"range", item(1, -5, 5, 1), "r", -4, true, "", "-4", "-4"},
      {"read fails", item(1, 0, 9, 1), "r", 0, false, "", "?", "Unavailable"},
      {"action", item(3, 0, 0, 0), "a", 0, true, "", ">", "OPEN"},
      {"choice label", item(2, 10, 11, 1, kModes, 2), "c", 11, true, "", "High", "High"},
      {"choice below min", item(2, 10, 11, 1, kModes, 2), "c", 9, true, "", "?", "Unavailable"},
      {"choice past labels", item(2, 10, 13, 1, kModes, 2), "c", 12, true, "", "?", "Unavailable"},
      {"choice by value", item(2, 0, 1, 1, kModes, 2, kOdd), "c", 3, true, "", "High", "High"},
      {"choice value missing", item(2, 0, 1, 1, kModes, 2, kOdd), "c", 7, true, "", "?", "Unavailable"},
      {"choice without labels", item(2, 0, 4, 1), "c", 2, true, "", "2", "2"},
      {"gyro scale", item(1, 0, 300, 5), "input.gyro_sensitivity", 125, true, "", "125", "1.25x"},
      {"text item", item(4, 0, 0, 0), "name", 6, true, "Zed", "6", "Zed"},
      {"empty text item", item(4, 0, 0, 0), "name", 6, true, "", "6", "(not set)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Game g;
    RecompRuntimeUiItem it = c.it;
    // The key is set per case because formatting can depend on it, as it does with
    // input.gyro_sensitivity.
    it.key = c.key;
    g.values[&it] = c.value;
    g.texts[&it] = c.text;
    g.get_ok = c.get_ok;
    RecompRuntimeUiDesc d = make_desc(&g, &it, 1);
    RecompRuntimeUi* ui = recomp_runtime_ui_create(&d);
    char buf[32];
    recomp_runtime_ui_value_text(ui, &it, RECOMP_RUNTIME_UI_VALUE_SOFTWARE, buf, sizeof buf);
    EXPECT_STREQ(buf, c.software);
    recomp_runtime_ui_value_text(ui, &it, RECOMP_RUNTIME_UI_VALUE_IMGUI, buf, sizeof buf);
    EXPECT_STREQ(buf, c.imgui);
    recomp_runtime_ui_destroy(ui);
  }
}

}  // namespace
