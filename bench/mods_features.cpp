// The Mods view's Features page: median time of one whole frame (the page
// drawn in a windowless Dear ImGui context and rendered to draw lists) over
// a stand-in provider holding 10 and 4,096 features, and over one that
// claims INT_MAX features but holds 10.
//
//   mods_features [FRAMES]
//
// Prints one table row a line: benchmark, measure, value, unit
// (tab-separated), as bench/run.sh collects them. Each time is the median of
// FRAMES frames (default 200) after a few frames to settle the windows.
#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "imgui.h"
#include "launcher/launcher_internal.h"
#include "launcher/views.h"
#include "overlay/launcher_theme.h"

namespace {

// A provider with the features interface; its features are filled once,
// in an order the page has to sort (groups and names interleaved).
struct Provider {
  RecompLauncherCModProvider table;
  std::vector<RecompLauncherCModFeature> features;
  int claimed;  // what feature_count reports
};

template <size_t N>
void put(char (&field)[N], const char* text) {
  snprintf(field, N, "%s", text);
}

int feature_count(void* user) { return static_cast<Provider*>(user)->claimed; }

int get_feature(void* user, unsigned index, RecompLauncherCModFeature* out) {
  const Provider* p = static_cast<Provider*>(user);
  if (index >= p->features.size()) return 0;
  *out = p->features[index];
  return 1;
}

int feature_option_at(void*, const char*, const RecompLauncherCModFeature*, unsigned,
                      RecompLauncherCModOption*) {
  return 0;
}

int set_feature_enabled(void*, const char*, const RecompLauncherCModFeature*, int) { return 1; }

int set_feature_option(void*, const char*, const RecompLauncherCModFeature*,
                       const RecompLauncherCModOption*, const char*) {
  return 1;
}

std::unique_ptr<Provider> make_provider(int held, int claimed) {
  std::unique_ptr<Provider> p(new Provider());
  memset(&p->table, 0, sizeof p->table);
  p->table.user = p.get();
  p->table.feature_count = feature_count;
  p->table.get_feature = get_feature;
  p->table.feature_option_at = feature_option_at;
  p->table.set_feature_enabled = set_feature_enabled;
  p->table.set_feature_option = set_feature_option;
  p->claimed = claimed;
  p->features.resize(static_cast<size_t>(held));
  char text[128];
  for (int i = 0; i < held; ++i) {
    RecompLauncherCModFeature& f = p->features[static_cast<size_t>(i)];
    memset(&f, 0, sizeof f);
    // Reversed numbers within 16 groups: the game's order is not the page's.
    const int n = held - i;
    snprintf(text, sizeof text, "feature-%05d", n);
    put(f.key, text);
    snprintf(text, sizeof text, "pack%02d", n % 7);
    put(f.package_id, text);
    put(f.package_version, "1.2.0");
    snprintf(text, sizeof text, "Pack %02d", n % 7);
    put(f.package_name, text);
    snprintf(text, sizeof text, "Feature %05d", n);
    put(f.name, text);
    put(f.authors, "A. Modder");
    put(f.description,
        "Changes how one part of the game looks or plays; a paragraph of about the length real "
        "mods give their features, so that reading and searching it costs what it would.");
    snprintf(text, sizeof text, "Group %02d", n % 16);
    put(f.group, text);
    f.enabled = n % 3 == 0;
    f.maturity = n % 5 == 0 ? 1 : 0;
  }
  return p;
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// Median milliseconds of one frame of the page over the provider.
double frame_ms(const RecompLauncherCModProvider* mods, const LauncherTheme& theme, int frames) {
  ImGuiContext* ctx = ImGui::CreateContext();
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;
  io.DisplaySize = ImVec2(1280.0f, 800.0f);
  io.DeltaTime = 1.0f / 60.0f;
  unsigned char* px = nullptr;
  int w = 0, h = 0;
  io.Fonts->GetTexDataAsRGBA32(&px, &w, &h);
  std::unique_ptr<LauncherModel> model(new LauncherModel());
  memset(model.get(), 0, sizeof *model);
  model->mods = mods;
  std::vector<double> times;
  for (int i = -5; i < frames; ++i) {
    const auto t0 = std::chrono::steady_clock::now();
    ImGui::NewFrame();
    ImGui::SetNextWindowPos(ImVec2(0.0f, 0.0f));
    ImGui::SetNextWindowSize(io.DisplaySize);
    ImGui::Begin("##mods", nullptr, ImGuiWindowFlags_NoDecoration);
    draw_mod_features(model.get(), theme);
    ImGui::End();
    ImGui::Render();
    const auto t1 = std::chrono::steady_clock::now();
    if (i >= 0) times.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
  }
  ImGui::DestroyContext(ctx);
  return median(times);
}

}  // namespace

int main(int argc, char** argv) {
  const int frames = argc > 1 ? std::max(1, atoi(argv[1])) : 200;
  LauncherTheme theme;
  launcher_theme_by_name(&theme, "genesis");
  g_th = &theme;
  struct Case {
    const char* measure;
    int held, claimed;
  } cases[] = {
      {"frame time, 10 features", 10, 10},
      {"frame time, 4096 features", 4096, 4096},
      {"frame time, INT_MAX claimed, 10 held", 10, INT_MAX},
  };
  for (const Case& c : cases) {
    const std::unique_ptr<Provider> p = make_provider(c.held, c.claimed);
    printf("mods/features page\t%s\t%.3f\tms\n", c.measure, frame_ms(&p->table, theme, frames));
    fflush(stdout);
  }
  g_th = nullptr;
  return 0;
}
