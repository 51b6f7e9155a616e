// Both mods pages drawn in a windowless Dear ImGui frame over the fake mod
// provider: what they show (read through Dear ImGui's text log), what they
// ask the provider when their widgets are used, and that texts the game
// fills badly neither fault nor leak.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <string.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <thread>

#include "fake_mods.h"
#include "guarded_field.h"
#include "imgui.h"
#include "imgui_internal.h"
#include "imgui_test_support.h"
#include "launcher/mods_common.h"
#include "launcher/views.h"
#include "overlay/launcher_theme.h"
#include "picker_test_support.h"
#include "tempdir.h"

// Bytes asked of operator new so far: what a frame copies into memory of
// its own shows here. Not inlined, so that the compiler does not pair a new
// with a free. The nothrow forms (std::stable_sort's buffer) are replaced
// too, so that every new and delete of this program meet the same heap.
static size_t g_new_bytes = 0;

__attribute__((noinline)) void* operator new(size_t size) {
  g_new_bytes += size;
  if (void* p = malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
__attribute__((noinline)) void* operator new(size_t size, const std::nothrow_t&) noexcept {
  g_new_bytes += size;
  return malloc(size ? size : 1);
}
__attribute__((noinline)) void operator delete(void* p) noexcept { free(p); }
__attribute__((noinline)) void operator delete(void* p, size_t) noexcept { free(p); }
__attribute__((noinline)) void operator delete(void* p, const std::nothrow_t&) noexcept { free(p); }

namespace {

using fake_mods::Fake;
using Page = void (*)(LauncherModel*, const LauncherTheme&);

// An id built the way the pages build theirs.
struct Id {
  ImGuiID v;
  Id str(const char* s) const { return Id{ImHashStr(s, 0, v)}; }
  Id num(int n) const { return Id{ImHashData(&n, sizeof n, v)}; }
  // mod_push_id: the id of all bytes of the text.
  Id text(const char* s) const { return num(static_cast<int>(ImHashData(s, strlen(s), 0))); }
};

class ModsPageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ctx_ = imgui_test::create_context(ImVec2(1920.0f, 2400.0f));
    launcher_theme_by_name(&theme_, "psx");
    g_th = &theme_;
    model_.reset(new LauncherModel());
    memset(model_.get(), 0, sizeof *model_);
  }
  void TearDown() override {
    g_th = nullptr;
    ImGui::DestroyContext(ctx_);
  }

  Fake& use(const char* scenario) {
    fake_.reset(fake_mods::make(scenario));
    model_->mods = &fake_->table;
    return *fake_;
  }

  // One frame of the page; returns the text it drew, or nothing when drawn
  // without the text log (which turns Dear ImGui's list clipping off).
  std::string frame(Page page, bool log = true) {
    ImGui::NewFrame();
    ImGui::SetNextWindowPos(ImVec2(0, 0));
    ImGui::SetNextWindowSize(ImGui::GetIO().DisplaySize);
    ImGui::Begin("##mods", nullptr, ImGuiWindowFlags_NoDecoration);
    if (log) imgui_test::log_begin();
    page(model_.get(), theme_);
    std::string text = log ? imgui_test::log_end() : std::string();
    ImGui::End();
    ImGui::Render();
    return text;
  }
  // Frames drawn without the text log.
  void quiet_frames(Page page, int n) {
    for (int i = 0; i < n; ++i) frame(page, false);
  }
  std::string frames(Page page, int n) {
    std::string text;
    for (int i = 0; i < n; ++i) text = frame(page);
    return text;
  }

  // A window drawn in the last frame whose name holds part.
  static ImGuiWindow* window(const std::string& part) {
    ImGuiContext& g = *ImGui::GetCurrentContext();
    for (ImGuiWindow* w : g.Windows)
      if (std::string(w->Name).find(part) != std::string::npos && w->WasActive) return w;
    return nullptr;
  }
  static Id base(const std::string& part) {
    ImGuiWindow* w = window(part);
    EXPECT_NE(w, nullptr) << part;
    return Id{w ? w->ID : 0};
  }

  // Presses the widget (two frames: the press lands in the second).
  void press(Page page, Id id) {
    ImGui::ActivateItemByID(id.v);
    frame(page);
    frame(page);
  }

  // Types into the field: activates it, replaces its text, presses Enter.
  void type(Page page, Id id, const char* text) {
    ImGui::ActivateItemByID(id.v);
    frame(page);
    ImGuiIO& io = ImGui::GetIO();
    io.AddKeyEvent(ImGuiMod_Ctrl, true);
    io.AddKeyEvent(ImGuiKey_A, true);
    frame(page);
    io.AddKeyEvent(ImGuiKey_A, false);
    io.AddKeyEvent(ImGuiMod_Ctrl, false);
    io.AddInputCharactersUTF8(text);
    frame(page);
    io.AddKeyEvent(ImGuiKey_Enter, true);
    frame(page);
    io.AddKeyEvent(ImGuiKey_Enter, false);
    frame(page);
  }

  // After a control whose slot the game's table lacks: the message line says
  // so in the launcher's own words, and the game, never called, is not asked
  // for its last error (it holds stale_reason, about something earlier).
  void expect_unoffered(const char* stale_reason) {
    const std::string message = model_->mods_error;
    EXPECT_NE(message, "");
    EXPECT_NE(message, stale_reason);
    EXPECT_NE(message, "The mod operation failed.");
    if (fake_) {
      EXPECT_TRUE(fake_->calls("last_error").empty());
    }
  }

  ImGuiContext* ctx_ = nullptr;
  LauncherTheme theme_{};
  std::unique_ptr<LauncherModel> model_;
  std::unique_ptr<Fake> fake_;
};

bool has(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// [packages page]

TEST_F(ModsPageTest, PackagesListShowsRowsMarksAndFirstPackage) {
  use("packages");
  model_->mod_package_selected = 99;
  const std::string text = frames(draw_mod_packages, 2);
  EXPECT_EQ(model_->mod_package_selected, 0);
  EXPECT_TRUE(has(text, "HD Textures\n2.1  [enabled]")) << text;
  EXPECT_TRUE(has(text, "Music Remix\n1.0  [disabled]"));
  EXPECT_TRUE(has(text, "Needs a restart."));
  EXPECT_TRUE(has(text, "Install .lunmod"));
  EXPECT_TRUE(has(text, "License: CC-BY"));
  EXPECT_TRUE(has(text, "Enabled"));
  EXPECT_TRUE(has(text, "Look")) << "the heading of the grouped option";
}

TEST_F(ModsPageTest, ZeroPackagesAndHiddenSelection) {
  Fake& f = use("packages");
  f.packages.clear();
  std::string text = frames(draw_mod_packages, 2);
  EXPECT_TRUE(has(text, "No matching packages."));
  EXPECT_TRUE(has(text, "Install or select a package to configure it."));
  // A search that hides everything still selects the first listed package.
  use("packages");
  model_->mod_package_selected = 3;
  fake_->packages[3].rec.enabled = 0;
  strcpy(model_->mod_search, "zzz");
  text = frames(draw_mod_packages, 2);
  EXPECT_TRUE(has(text, "No matching packages."));
  EXPECT_EQ(model_->mod_package_selected, 3) << "a listed selection stays";
  model_->mod_package_selected = 17;
  frames(draw_mod_packages, 2);
  EXPECT_EQ(model_->mod_package_selected, 0);
}

TEST_F(ModsPageTest, FeaturesModeHidesEnabledAndOptions) {
  use("features");
  const std::string text = frames(draw_mod_packages, 2);
  EXPECT_TRUE(has(text, "HD Textures\n2.1")) << text;
  EXPECT_FALSE(has(text, "[enabled]"));
  EXPECT_FALSE(has(text, "[disabled]"));
  EXPECT_FALSE(has(text, "Enabled"));
  EXPECT_FALSE(has(text, "Sharpen"));
  EXPECT_TRUE(fake_->calls("package_option_at").empty());
}

TEST_F(ModsPageTest, RemoveMovesTheSelectionBackByOne) {
  struct Case {
    int selected, after;
    const char* id;
  } cases[] = {{3, 2, "speed"}, {0, 0, "texpack"}};
  for (const Case& c : cases) {
    use("packages");
    model_->mod_package_selected = c.selected;
    frames(draw_mod_packages, 2);
    press(draw_mod_packages, base("/##mod_detail_").str("Remove"));
    ASSERT_NE(window("Remove mod package?"), nullptr);
    press(draw_mod_packages, base("Remove mod package?").str("Remove"));
    const std::vector<std::string> calls = fake_->calls("remove_package");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].rfind(std::string("remove_package ") + c.id + " ", 0), 0u) << calls[0];
    EXPECT_EQ(model_->mod_package_selected, c.after) << c.id;
  }
  // A refusal shows the game's reason.
  Fake& f = use("packages");
  f.answer = [](const std::string& call) { return call.rfind("remove_package", 0) == 0 ? 0 : -1; };
  model_->mod_package_selected = 2;
  frames(draw_mod_packages, 2);
  press(draw_mod_packages, base("/##mod_detail_").str("Remove"));
  press(draw_mod_packages, base("Remove mod package?").str("Remove"));
  EXPECT_EQ(model_->mod_package_selected, 2);
  EXPECT_STREQ(model_->mods_error, "fake says no");
  // Without the slot nothing is removed, and the game is not asked why.
  f.table.remove_package = nullptr;
  f.last_error = "an earlier refusal";
  f.log.clear();
  press(draw_mod_packages, base("/##mod_detail_").str("Remove"));
  press(draw_mod_packages, base("Remove mod package?").str("Remove"));
  EXPECT_EQ(model_->mod_package_selected, 2);
  expect_unoffered("an earlier refusal");
}

TEST_F(ModsPageTest, VersionComboHandsTheChosenRecordOver) {
  use("packages");
  frames(draw_mod_packages, 2);
  press(draw_mod_packages, base("/##mod_detail_").str("##mod_version"));
  ImGuiWindow* popup = window("##Combo_00");
  ASSERT_NE(popup, nullptr);
  press(draw_mod_packages, Id{popup->ID}.num(2).str("##version"));
  EXPECT_EQ(fake_->calls("select_package_version"),
            std::vector<std::string>{"select_package_version texpack 1.0"});
  EXPECT_STREQ(fake_->packages[0].rec.version, "1.0");
}

TEST_F(ModsPageTest, EnabledCheckboxAndRefusal) {
  Fake& f = use("packages");
  frames(draw_mod_packages, 2);
  press(draw_mod_packages, base("/##mod_detail_").str("Enabled"));
  EXPECT_EQ(f.calls("set_package_enabled"),
            std::vector<std::string>{"set_package_enabled texpack 0"});
  f.answer = [](const std::string& call) {
    return call.rfind("set_package_enabled", 0) == 0 ? 0 : -1;
  };
  press(draw_mod_packages, base("/##mod_detail_").str("Enabled"));
  EXPECT_STREQ(model_->mods_error, "fake says no");
  // Without the slot the switch says so; the game's last text is older.
  f.table.set_package_enabled = nullptr;
  f.log.clear();
  press(draw_mod_packages, base("/##mod_detail_").str("Enabled"));
  expect_unoffered("fake says no");
}

// The id of the integer field of package option i (key) of texpack.
Id package_option(Id detail, const char* package_id, int i, const char* key, const char* widget) {
  return detail.text(package_id).num(i).text(key).str(widget);
}

TEST_F(ModsPageTest, IntegerOptionClampsAndSnapsOnCommit) {
  Fake& f = use("packages");
  fake_mods::set(f.packages[0].options[3].rec.value, "abc");
  std::string text = frames(draw_mod_packages, 2);
  EXPECT_TRUE(has(text, "10")) << "unreadable text shows min";
  struct Case {
    const char* typed;
    const char* stored;
  } cases[] = {{"42", "40"}, {"1000", "100"}, {"-5", "10"}};
  for (const Case& c : cases) {
    f.log.clear();
    type(draw_mod_packages,
         package_option(base("/##mod_detail_"), "texpack", 3, "scale", "##integer"), c.typed);
    EXPECT_EQ(f.calls("set_package_option"),
              std::vector<std::string>{std::string("set_package_option texpack scale ") + c.stored})
        << c.typed;
  }
  EXPECT_STREQ(f.packages[0].options[3].rec.value, "10");
  // The step buttons store at once, on the grid.
  f.log.clear();
  press(draw_mod_packages,
        package_option(base("/##mod_detail_"), "texpack", 3, "scale", "##integer").str("+"));
  EXPECT_EQ(f.calls("set_package_option"),
            std::vector<std::string>{"set_package_option texpack scale 15"});
}

TEST_F(ModsPageTest, TextOptionCommitsWhenLeftAndKeepsLongValues) {
  Fake& f = use("packages");
  frames(draw_mod_packages, 2);
  const std::string long_value(200, 'w');
  type(draw_mod_packages, package_option(base("/##mod_detail_"), "texpack", 2, "title", "##text"),
       long_value.c_str());
  EXPECT_EQ(f.calls("set_package_option"),
            std::vector<std::string>{"set_package_option texpack title " + long_value})
      << "one store, whole value";
  EXPECT_EQ(std::string(f.packages[0].options[2].rec.value), long_value);
}

TEST_F(ModsPageTest, OnOffAndChoiceOptionsStoreTheirValues) {
  Fake& f = use("packages");
  std::string text = frames(draw_mod_packages, 2);
  EXPECT_TRUE(has(text, "High")) << "the chosen value's label";
  const Id detail = base("/##mod_detail_");
  press(draw_mod_packages, package_option(detail, "texpack", 0, "sharp", "##onoff"));
  EXPECT_EQ(f.calls("set_package_option"),
            std::vector<std::string>{"set_package_option texpack sharp false"});
  press(draw_mod_packages, package_option(detail, "texpack", 1, "detail", "##choice"));
  ImGuiWindow* popup = window("##Combo_00");
  ASSERT_NE(popup, nullptr);
  press(draw_mod_packages, Id{popup->ID}.num(2).str("##entry"));
  EXPECT_EQ(f.calls("set_package_option").back(), "set_package_option texpack detail raw");
  // A choice without a label shows its value; an unknown value shows itself.
  text = frames(draw_mod_packages, 2);
  EXPECT_TRUE(has(text, "raw"));
  fake_mods::set(f.packages[0].options[1].rec.value, "ultra");
  EXPECT_TRUE(has(frames(draw_mod_packages, 2), "ultra"));
  // A refused store shows the game's reason.
  f.answer = [](const std::string& call) {
    return call.rfind("set_package_option", 0) == 0 ? 0 : -1;
  };
  press(draw_mod_packages, package_option(detail, "texpack", 0, "sharp", "##onoff"));
  EXPECT_STREQ(model_->mods_error, "fake says no");
  // Without the store slot: said in the launcher's words, the game not asked.
  f.table.set_package_option = nullptr;
  f.log.clear();
  press(draw_mod_packages, package_option(detail, "texpack", 0, "sharp", "##onoff"));
  expect_unoffered("fake says no");
}

TEST_F(ModsPageTest, EditsInProgressDoNotOutliveTheRun) {
  Fake& f = use("packages");
  frames(draw_mod_packages, 2);
  const Id field = package_option(base("/##mod_detail_"), "texpack", 2, "title", "##text");
  ImGui::ActivateItemByID(field.v);
  frame(draw_mod_packages);
  ImGui::GetIO().AddInputCharactersUTF8("half typed");
  frame(draw_mod_packages);
  // The launcher closes mid-edit; the next run has a new context.
  ImGui::DestroyContext(ctx_);
  SetUp();
  model_->mods = &f.table;
  const std::string text = frames(draw_mod_packages, 2);
  EXPECT_TRUE(has(text, "Hello")) << text;
  EXPECT_FALSE(has(text, "half typed"));
  EXPECT_TRUE(f.calls("set_package_option").empty());
}

TEST_F(ModsPageTest, InstallGoesThroughTheFilePicker) {
  vt::TempDir tmp;
  picker_test::ZenityStub zenity(tmp.path());
  Fake& f = use("packages");
  strcpy(model_->mods_error, "earlier");
  zenity.answer("", "1");  // cancelled
  frames(draw_mod_packages, 2);
  press(draw_mod_packages, Id{window("##mods")->ID}.str("##mod_install"));
  ASSERT_EQ(zenity.calls(), 1);
  EXPECT_TRUE(f.calls("install_package").empty());
  EXPECT_STREQ(model_->mods_error, "earlier");
  const std::vector<std::string> argv = zenity.argv(1);
  const std::string joined = [&] {
    std::string s;
    for (const std::string& a : argv) s += a + "|";
    return s;
  }();
  EXPECT_TRUE(has(joined, "Install Mod Package")) << joined;
  EXPECT_TRUE(has(joined, "*.lunmod")) << joined;
  EXPECT_TRUE(has(joined, "Lunari mod package (.lunmod)")) << joined;

  zenity.answer("/home/me/mods/cool.lunmod\n", "0");
  press(draw_mod_packages, Id{window("##mods")->ID}.str("##mod_install"));
  EXPECT_EQ(f.calls("install_package"),
            std::vector<std::string>{"install_package /home/me/mods/cool.lunmod"});
  EXPECT_STREQ(model_->mods_error, "Package installed. Changes apply when you press PLAY.");

  f.table.install_package = nullptr;
  f.last_error = "an earlier refusal";
  f.log.clear();
  press(draw_mod_packages, Id{window("##mods")->ID}.str("##mod_install"));
  expect_unoffered("an earlier refusal");
}

// s is unit repeated one or more times: cut between whole characters.
bool repeats(const std::string& s, const std::string& unit) {
  if (s.empty() || s.size() % unit.size() != 0) return false;
  for (size_t i = 0; i < s.size(); i += unit.size())
    if (s.compare(i, unit.size(), unit) != 0) return false;
  return true;
}

TEST_F(ModsPageTest, InstallReadsTheFileTypeTextsOfTheTableOnlySoFar) {
  vt::TempDir tmp;
  picker_test::ZenityStub zenity(tmp.path());
  Fake& f = use("packages");
  // Both texts run on without an end up to a page nobody may read.
  const std::string e_acute = "\xC3\xA9", euro = "\xE2\x82\xAC";
  vt::GuardedField extension(1000), description(999);
  for (size_t i = 0; i < 1000; i += 2) memcpy(extension.get() + i, e_acute.data(), 2);
  for (size_t i = 0; i < 999; i += 3) memcpy(description.get() + i, euro.data(), 3);
  f.table.package_extension = extension.get();
  f.table.package_filter_description = description.get();
  zenity.answer("", "1");  // cancelled
  EXPECT_TRUE(has(frames(draw_mod_packages, 2), "Install " + e_acute));
  press(draw_mod_packages, Id{window("##mods")->ID}.str("##mod_install"));
  ASSERT_EQ(zenity.calls(), 1);
  std::string filter;
  for (const std::string& a : zenity.argv(1))
    if (a.rfind("--file-filter=", 0) == 0) filter = a.substr(strlen("--file-filter="));
  // "<description> | *<extension> *<EXTENSION>", each cut short whole.
  const size_t bar = filter.find(" | *");
  ASSERT_NE(bar, std::string::npos) << filter;
  const size_t space = filter.find(' ', bar + 4);
  EXPECT_TRUE(repeats(filter.substr(0, bar), euro)) << filter;
  EXPECT_TRUE(repeats(filter.substr(bar + 4, space - (bar + 4)), e_acute)) << filter;
  f.table.package_extension = nullptr;
  f.table.package_filter_description = nullptr;
}

// What a stand-in xdg-open on PATH was given, one line per call (waits up
// to 5 s for `calls` lines).
class OpenerStub {
 public:
  explicit OpenerStub(const vt::TempDir& tmp) : log_(tmp.file("open.log")) {
    const std::string stub = tmp.file("xdg-open");
    vt::write_file(stub, "#!/bin/sh\nprintf '[%s]\\n' \"$*\" >> '" + log_ + "'\n");
    std::filesystem::permissions(stub, std::filesystem::perms::owner_all);
    env_.set("PATH", tmp.path().string() + ":/usr/bin:/bin");
  }
  std::string wait(size_t calls) const {
    std::string text;
    for (int i = 0; i < 500; ++i) {
      text = vt::read_file(log_);
      size_t n = 0;
      for (char c : text) n += c == '\n';
      if (n >= calls) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return text;
  }

 private:
  std::string log_;
  picker_test::EnvGuard env_;
};

TEST_F(ModsPageTest, LinksOpenOnlyWebAddresses) {
  vt::TempDir tmp;
  OpenerStub opener(tmp);
  use("packages");
  std::string text = frames(draw_mod_packages, 2);
  EXPECT_TRUE(has(text, "by: ")) << text;
  const Id detail = base("/##mod_detail_");
  press(draw_mod_packages, detail.str("##author").num(0).text("Ann"));
  EXPECT_EQ(opener.wait(1), "[https://ann.example/]\n");
  press(draw_mod_packages, detail.str("##author").num(2).text("Bob"));
  opener.wait(2);
  press(draw_mod_packages, detail.str("##source").text("Project page"));
  EXPECT_EQ(opener.wait(3),
            "[https://ann.example/]\n[https://bob.example/]\n[https://example.org/texpack]\n");

  // Addresses that are not plain web links are shown as text, never opened.
  use("hostile");
  model_->mod_package_selected = 1;
  text = frames(draw_mod_packages, 2);
  for (const char* piece : {"Ann", " ##x ", "Bob", "-x", "Eve", "Dan"})
    EXPECT_TRUE(has(text, piece)) << piece;
  EXPECT_TRUE(has(text, "##src"));
  const Id hostile = base("/##mod_detail_");
  const char* names[] = {"Ann", " ##x ", "Bob", " ", "-x", " ", "Eve", " "};
  for (int i = 0; i < 8; ++i)
    press(draw_mod_packages, hostile.str("##author").num(i).text(names[i]));
  press(draw_mod_packages, hostile.str("##source").text("##src"));
  press(draw_mod_packages, hostile.str("##author").num(8).text("Dan"));
  EXPECT_EQ(opener.wait(4),
            "[https://ann.example/]\n[https://bob.example/]\n"
            "[https://example.org/texpack]\n[https://dan.example/]\n");
}

// [features page]

TEST_F(ModsPageTest, FeaturesListSectionsTagsAndDetail) {
  use("features");
  model_->mod_feature_selected = 1;
  const std::string text = frames(draw_mod_features, 2);
  const size_t general = text.find("General"), audio = text.find("Audio"),
               visual = text.find("Visual");
  ASSERT_NE(general, std::string::npos) << text;
  ASSERT_NE(audio, std::string::npos);
  ASSERT_NE(visual, std::string::npos);
  EXPECT_LT(general, audio);
  EXPECT_LT(audio, visual);
  EXPECT_TRUE(has(text, "EXP"));
  EXPECT_TRUE(has(text, "DEV"));
  EXPECT_TRUE(has(text, "Free Camera\ntexpack  1.0"));
  EXPECT_FALSE(has(text, "Secret")) << "a concealed feature that is off is not listed";
  EXPECT_TRUE(has(text, "3D camera controls"));
  EXPECT_TRUE(has(text, "Enable this feature to expose its camera bindings"));
  EXPECT_TRUE(has(text, "Camera data"));
  EXPECT_TRUE(has(text, "Screenshots (optional)"));
}

TEST_F(ModsPageTest, FileSlotsButtonsAndClear) {
  vt::TempDir tmp;
  picker_test::ZenityStub zenity(tmp.path());
  Fake& f = use("features");
  model_->mod_feature_selected = 1;
  std::string text = frames(draw_mod_features, 2);
  EXPECT_TRUE(has(text, "Select file")) << text;
  EXPECT_TRUE(has(text, "Change folder"));
  EXPECT_TRUE(has(text, "Not selected"));
  EXPECT_TRUE(has(text, "shots"));
  // Only the optional slot with a path offers "Clear selection".
  size_t n = 0;
  for (size_t p = text.find("Clear selection"); p != std::string::npos;
       p = text.find("Clear selection", p + 1))
    ++n;
  EXPECT_EQ(n, 1u);

  const Id detail = base("/##mod_feature_detail_").text("texpack").text("camera");
  press(draw_mod_features, detail.num(1).text("dir").str("Clear selection"));
  EXPECT_EQ(f.calls("set_feature_file"),
            std::vector<std::string>{"set_feature_file texpack camera dir []"});
  EXPECT_STREQ(model_->mods_error, "Screenshots selection cleared. Changes apply on PLAY.");

  zenity.answer("/data/cam.bin\n", "0");
  press(draw_mod_features, detail.num(0).text("bios").str("Select file"));
  ASSERT_EQ(zenity.calls(), 1);
  std::string joined;
  for (const std::string& a : zenity.argv(1)) joined += a + "|";
  EXPECT_TRUE(has(joined, "Camera data|")) << joined;
  EXPECT_TRUE(has(joined, "Camera data files | *.bin *.BIN *.dat *.DAT|"))
      << "empty pieces dropped";
  EXPECT_EQ(f.calls("set_feature_file").back(),
            "set_feature_file texpack camera bios [/data/cam.bin]");
  EXPECT_STREQ(model_->mods_error, "Camera data verified. Changes apply on PLAY.");

  // The folder slot, now empty, asks for a folder titled with its label.
  fake_mods::set(f.features[1].files[1].path, "");
  text = frames(draw_mod_features, 2);
  EXPECT_TRUE(has(text, "Select folder"));
  zenity.answer("", "1");
  press(draw_mod_features, detail.num(1).text("dir").str("Select folder"));
  ASSERT_EQ(zenity.calls(), 2);
  joined.clear();
  for (const std::string& a : zenity.argv(2)) joined += a + "|";
  EXPECT_TRUE(has(joined, "--directory|")) << joined;
  EXPECT_TRUE(has(joined, "Screenshots|")) << joined;
}

TEST_F(ModsPageTest, LockedOptionIsNeverStored) {
  Fake& f = use("features");
  f.features[0].options[0].rec.locked = 1;
  model_->mod_feature_selected = 0;
  std::string text = frames(draw_mod_features, 2);
  EXPECT_TRUE(has(text, "90")) << text;
  const Id detail = base("/##mod_feature_detail_").text("texpack").text("wide");
  type(draw_mod_features, detail.num(0).text("fov").str("##integer"), "100");
  EXPECT_TRUE(f.calls("set_feature_option").empty());
  f.features[0].options[0].rec.locked = 0;
  type(draw_mod_features, detail.num(0).text("fov").str("##integer"), "100");
  EXPECT_EQ(f.calls("set_feature_option"),
            std::vector<std::string>{"set_feature_option texpack wide fov 100"});
}

TEST_F(ModsPageTest, FeatureCheckboxAndCameraButton) {
  Fake& f = use("features");
  model_->mod_feature_selected = 0;
  frames(draw_mod_features, 2);
  const Id list = base("/##mod_feature_list_");
  press(draw_mod_features, list.text("texpack").text("wide").str("##enabled"));
  EXPECT_EQ(f.calls("set_feature_enabled"),
            std::vector<std::string>{"set_feature_enabled texpack wide 0"});
  f.answer = [](const std::string& call) {
    return call.rfind("set_feature_enabled", 0) == 0 ? 0 : -1;
  };
  press(draw_mod_features, list.text("texpack").text("wide").str("##enabled"));
  EXPECT_STREQ(model_->mods_error, "fake says no");
}

TEST_F(ModsPageTest, ALongFeatureListCostsAFrameOnlyTheRowsThatShow) {
  // 4,096 features in four groups, in the reverse of the page's order:
  // provider index i is "Feature <4095 - i>".
  Fake& f = use("features");
  f.features.clear();
  char key[16], name[32], group[16];
  for (int i = 0; i < kModMaxListed; ++i) {
    const int n = kModMaxListed - 1 - i;
    snprintf(key, sizeof key, "k%04d", n);
    snprintf(name, sizeof name, "Feature %04d", n);
    snprintf(group, sizeof group, "Group %d", n / 1024);
    f.features.push_back(fake_mods::feature("pkg", key, name, group));
  }
  model_->mod_feature_selected = 2048;  // the detail pane reads this one
  // Frames without the text log: a log makes Dear ImGui draw every row.
  quiet_frames(draw_mod_features, 2);
  // The features read again for the rows this frame, in drawing order (the
  // order is read first, one call a feature; the detail pane's read last).
  const auto row_reads = [&] {
    std::vector<std::string> reads = f.calls("get_feature");
    EXPECT_GT(reads.size(), static_cast<size_t>(kModMaxListed));
    if (reads.size() <= static_cast<size_t>(kModMaxListed)) return std::vector<std::string>{};
    return std::vector<std::string>(reads.begin() + kModMaxListed, reads.end() - 1);
  };
  f.log.clear();
  f.log.reserve(4 * kModMaxListed);
  const size_t before = g_new_bytes;
  quiet_frames(draw_mod_features, 1);
  EXPECT_LT(g_new_bytes - before, kModMaxListed * sizeof(RecompLauncherCModFeature) / 4)
      << "the frame copies no record of each feature";
  std::vector<std::string> rows = row_reads();
  EXPECT_LE(rows.size(), 100u) << "only the rows that show";
  ASSERT_GE(rows.size(), 2u);
  EXPECT_EQ(rows[0], "get_feature 4095") << "Feature 0000 first";
  EXPECT_EQ(rows[1], "get_feature 4094");
  // Scrolled to the end, the last rows of the last group show.
  ImGuiWindow* list = window("/##mod_feature_list_");
  ASSERT_NE(list, nullptr);
  EXPECT_GT(list->ScrollMax.y, 40.0f * kModMaxListed) << "every row keeps its place";
  ImGui::SetScrollY(list, list->ScrollMax.y);
  quiet_frames(draw_mod_features, 1);
  f.log.clear();
  quiet_frames(draw_mod_features, 1);
  rows = row_reads();
  EXPECT_LE(rows.size(), 100u);
  ASSERT_GE(rows.size(), 2u);
  EXPECT_EQ(rows[rows.size() - 2], "get_feature 1");
  EXPECT_EQ(rows.back(), "get_feature 0") << "Feature 4095 last";
}

// [hostile and empty providers]

TEST_F(ModsPageTest, HostileProviderNeitherFaultsNorLeaks) {
  use("hostile");
  for (int selected = 0; selected < 2; ++selected) {
    model_->mod_package_selected = selected;
    const std::string text = frames(draw_mod_packages, 3);
    if (selected == 0) {
      EXPECT_TRUE(has(text, std::string(127, 'N'))) << "the name up to its field";
      EXPECT_FALSE(has(text, std::string(128, 'N')));
      EXPECT_FALSE(has(text, std::string(127, 'N') + "A")) << "nothing of the next field";
      EXPECT_TRUE(has(text, std::string(255, 'T')));
      EXPECT_FALSE(has(text, std::string(256, 'T')));
    } else {
      EXPECT_TRUE(has(text, "%n%s%s%n")) << text;
      EXPECT_TRUE(has(text, "###v"));
      EXPECT_TRUE(has(text, "line one\nline two %n") || has(text, "line two %n"));
      EXPECT_TRUE(has(text, " ##x ")) << "the author line keeps its text";
    }
    EXPECT_TRUE(has(text, "Install %n%s"));
  }
  for (int selected = 0; selected < 4; ++selected) {
    model_->mod_feature_selected = selected;
    const std::string text = frames(draw_mod_features, 3);
    EXPECT_TRUE(has(text, "A##x")) << text;
    EXPECT_TRUE(has(text, "A##y"));
    EXPECT_TRUE(has(text, "###"));
  }
  // Distinct sections: "A##x" and "A##y" fold separately.
  ImGuiWindow* list = window("/##mod_feature_list_");
  ASSERT_NE(list, nullptr);
  const ImGuiID a = Id{list->ID}.text("A##x").str("##section").v;
  const ImGuiID b = Id{list->ID}.text("A##y").str("##section").v;
  EXPECT_NE(a, b);
  press(draw_mod_features, Id{a});
  const std::string text = frame(draw_mod_features);
  EXPECT_TRUE(has(text, "Two")) << "the other section stays open";
  EXPECT_FALSE(has(text, "One"));
}

TEST_F(ModsPageTest, NullSlotsDrawNothingOrTheirMessages) {
  use("null");
  EXPECT_EQ(frames(draw_mod_packages, 2).find("Install"), std::string::npos);
  EXPECT_EQ(frames(draw_mod_features, 2).find("Install"), std::string::npos);
  model_->mods = nullptr;
  frames(draw_mod_packages, 1);
  frames(draw_mod_features, 1);
  // Packages and features present, everything else missing.
  Fake& f = use("features");
  RecompLauncherCModProvider& t = f.table;
  const auto last_error = t.last_error;
  t.package_option_at = nullptr;
  t.package_option_choice_at = nullptr;
  t.feature_option_choice_at = nullptr;
  t.feature_check_count = nullptr;
  t.feature_file_count = nullptr;
  t.package_version_count = nullptr;
  t.last_error = nullptr;
  t.package_extension = nullptr;
  for (int i = 0; i < 4; ++i) {
    model_->mod_feature_selected = i;
    model_->mod_package_selected = i;
    frames(draw_mod_features, 2);
    frames(draw_mod_packages, 2);
  }
  EXPECT_TRUE(has(frames(draw_mod_packages, 1), "Install .lunmod"));

  // Without the option store the pages fall back to packages, but the
  // lobby's mods list still draws a feature's options: a change there
  // reports on the message line instead of calling the missing slot.
  t.set_feature_option = nullptr;
  static RecompLauncherCModFeature s_feature;
  static RecompLauncherCModOption s_option;
  s_feature = f.features[0].rec;
  s_option = fake_mods::option("sharp", "Sharpen", 0, "true").rec;
  const Page row = [](LauncherModel* m, const LauncherTheme&) {
    draw_mod_feature_option(m, s_feature, s_option);
  };
  frame(row);
  model_->mods_error[0] = 0;
  press(row, base("##mods").text("sharp").str("##onoff"));
  expect_unoffered("");
  // With the error slot, its stale text is not read either.
  t.last_error = last_error;
  f.last_error = "an earlier refusal";
  f.log.clear();
  model_->mods_error[0] = 0;
  press(row, base("##mods").text("sharp").str("##onoff"));
  expect_unoffered("an earlier refusal");
  EXPECT_TRUE(f.calls("set_feature_option").empty());
}

TEST_F(ModsPageTest, ControlBytesInModTextsShowAsSpaces) {
  Fake& f = use("features");
  fake_mods::set(f.packages[0].rec.name, "HD\x1b[2J\tTextures");
  fake_mods::set(f.features[0].rec.group, "Vis\nual");
  fake_mods::set(f.features[0].rec.name, "Wide\r\nscreen");
  fake_mods::set(f.features[0].rec.description, "First line.\nSecond\x07 line.");
  model_->mod_feature_selected = 0;
  const std::string features = frames(draw_mod_features, 2);
  EXPECT_TRUE(has(features, "Vis ual")) << features;
  EXPECT_TRUE(has(features, "Wide  screen"));
  EXPECT_FALSE(has(features, "Vis\nual"));
  EXPECT_TRUE(has(features, "First line.\nSecond  line.")) << "a description keeps its paragraphs";
  const std::string packages = frames(draw_mod_packages, 2);
  EXPECT_TRUE(has(packages, "HD [2J Textures")) << packages;
  EXPECT_EQ(packages.find('\x1b'), std::string::npos);
}

}  // namespace
