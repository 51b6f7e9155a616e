// Pick requests: the desktop's dialog first, the built-in browser when no
// dialog can run.
#include "launcher/pick_requests.h"

#include <string>
#include <utility>
#include <vector>

#include "launcher/file_browser.h"
#include "launcher_pickers.h"

// Shared answer buffer for every desktop dialog call; the completion gets a copy of it, because
// the completion may start a new pick that overwrites this buffer.
char g_pick_buf[kPickBufSize];
bool g_native_picker_failed = false;

void ui_pick(LauncherModel* model, PickRequest request) {
  // The newest request wins: one still waiting in the built-in browser would
  // otherwise answer later, into a view that has moved on.
  if (g_picker.open) builtin_picker_reset();

  if (!launcher_native_file_picker_available()) {
    open_builtin_picker(model, std::move(request));
    return;
  }
  // Stays -1 when the mode is none of the three known modes, so such a request falls through to
  // the built-in browser and sets the failure flag.
  int result = -1;
  if (request.mode >= pick_open_file && request.mode <= pick_folder) {
    std::vector<const char*> patterns;
    for (const std::string& p : request.patterns) patterns.push_back(p.c_str());
    // An empty pattern list is passed as null with a count of 0, which means no filter.
    const char* const* list = patterns.empty() ? nullptr : patterns.data();
    const int count = (int)patterns.size();
    const char* title = request.title.empty() ? nullptr : request.title.c_str();
    const char* description =
        request.filter_description.empty() ? nullptr : request.filter_description.c_str();
    if (request.mode == pick_open_file)
      result =
          launcher_try_pick_file(title, list, count, description, g_pick_buf, sizeof g_pick_buf);
    else if (request.mode == pick_save_file)
      result = launcher_try_pick_save_file(title, list, count, description, g_pick_buf,
                                           sizeof g_pick_buf);
    else
      result = launcher_try_pick_folder(title, g_pick_buf, sizeof g_pick_buf);
  }
  // 1 means a path was chosen and 0 means the dialog was cancelled or refused; any other value,
  // including the untouched -1, means no dialog could run.
  if (result == 1 || result == 0) {
    // Moved out of the request so that the completion is called at most once from here.
    PickCompletion done = std::move(request.completion);
    if (!done) return;
    // A copy, so that a completion opening the next dialog keeps its text.
    const std::string chosen = result == 1 ? std::string(g_pick_buf) : std::string();
    done(result == 1 ? chosen.c_str() : nullptr);
    return;
  }
  // Stays set for the rest of the run; the built-in browser then answers this request.
  g_native_picker_failed = true;
  open_builtin_picker(model, std::move(request));
}

// A null title or description becomes an empty string, and ui_pick turns that back into null for
// the desktop dialog.
void ui_pick_file(LauncherModel* model, const char* title, std::vector<std::string> patterns,
                  const char* filter_description, PickCompletion completion) {
  PickRequest request;
  request.mode = pick_open_file;
  request.title = title ? title : "";
  request.patterns = std::move(patterns);
  request.filter_description = filter_description ? filter_description : "";
  request.completion = std::move(completion);
  ui_pick(model, std::move(request));
}

void ui_pick_folder(LauncherModel* model, const char* title, PickCompletion completion) {
  PickRequest request;
  request.mode = pick_folder;
  request.title = title ? title : "";
  request.completion = std::move(completion);
  ui_pick(model, std::move(request));
}
