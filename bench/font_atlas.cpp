// Launcher font atlas: size and build time of the atlas the launcher makes
// from the staged fonts, at UI scale 1 and 2 (the first frame waits for it).
//
//   font_atlas FONTS_DIR [RUNS]
//
// FONTS_DIR holds the staged fonts (build/dist/assets/fonts). Prints one
// table row a line: benchmark, measure, value, unit (tab-separated), as
// bench/run.sh collects them. Times are the median of RUNS builds (default 5).
#include <stdio.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "imgui.h"
#include "launcher/launcher_internal.h"

namespace {

double ms_since(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    fprintf(stderr, "usage: font_atlas FONTS_DIR [RUNS]\n");
    return 2;
  }
  const std::string dir = argv[1];
  const int runs = argc > 2 ? std::max(1, atoi(argv[2])) : 5;
  LauncherFontPaths paths;
  paths.base = dir + "/LatoLatin-Regular.ttf";
  paths.jp = dir + "/NotoSansJP-Subset.ttf";
  paths.symbol = dir + "/NotoSansSymbols2-Regular.ttf";
  paths.emoji = dir + "/OpenMoji-black-glyf.ttf";
  for (const std::string* p : {&paths.base, &paths.jp, &paths.symbol, &paths.emoji}) {
    if (FILE* f = fopen(p->c_str(), "rb")) {
      fclose(f);
    } else {
      fprintf(stderr, "[bench] font missing: %s\n", p->c_str());
      return 1;
    }
  }
  LauncherTheme theme;
  launcher_theme_by_name(&theme, "genesis");

  for (float scale : {1.0f, 2.0f}) {
    std::vector<double> build_ms, rgba_ms;
    int w = 0, h = 0, glyphs = 0;
    for (int i = 0; i < runs; ++i) {
      ImGuiContext* ctx = ImGui::CreateContext();
      fonts_forget_scale();
      auto t0 = std::chrono::steady_clock::now();
      apply_scale(&theme, scale, paths);
      build_ms.push_back(ms_since(t0));
      // The OpenGL backend uploads the atlas as RGBA: that conversion is part
      // of the first frame too.
      unsigned char* px = nullptr;
      t0 = std::chrono::steady_clock::now();
      ImGui::GetIO().Fonts->GetTexDataAsRGBA32(&px, &w, &h);
      rgba_ms.push_back(ms_since(t0));
      glyphs = ImGui::GetIO().Fonts->Fonts.empty() ? 0 : ImGui::GetIO().Fonts->Fonts[0]->Glyphs.Size;
      ImGui::DestroyContext(ctx);
    }
    char name[64];
    snprintf(name, sizeof name, "fonts/scale %g", scale);
    printf("%s\tglyphs\t%d\t-\n", name, glyphs);
    printf("%s\tatlas\t%dx%d\tpx\n", name, w, h);
    printf("%s\tatlas RGBA\t%.1f\tMiB\n", name, (double)w * h * 4 / (1024.0 * 1024.0));
    printf("%s\tbuild\t%.0f\tms\n", name, median(build_ms));
    printf("%s\tRGBA conversion\t%.0f\tms\n", name, median(rgba_ms));
  }
  return 0;
}
