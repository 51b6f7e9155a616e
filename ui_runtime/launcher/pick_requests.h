// Pick requests: how a launcher view asks the user for a file or a folder.
// ui_pick tries the desktop's dialog first and falls back to the built-in
// browser when the dialog cannot run; either way the answer reaches the view
// through the request's completion.
#pragma once

#include <functional>
#include <string>
#include <vector>

struct LauncherModel;

/// What a request asks for.
enum PickMode { pick_open_file = 0, pick_save_file = 1, pick_folder = 2 };

/// Called once with the chosen path, or with null when the user cancelled
/// (or the desktop dialog refused the file). The text is valid only during
/// the call.
using PickCompletion = std::function<void(const char* path)>;

/// One request; a value that is moved into ui_pick, never shared.
struct PickRequest {
  int mode = pick_open_file;          // a PickMode
  std::string title;                  // empty: the answering dialog's default
  std::vector<std::string> patterns;  // "*.cue", ...; empty: no filter
  std::string filter_description;     // names the filter; may be empty
  std::string start_path;             // where the built-in browser opens; empty: its own rules
  bool embed_in_wizard = false;       // the built-in browser sits in the setup wizard
  PickCompletion completion;          // may be empty
};

/// Size of the buffer that receives the desktop dialog's answer; a longer
/// path is refused by the dialog functions, never cut.
constexpr size_t kPickBufSize = 4096;
extern char g_pick_buf[kPickBufSize];

/// Set the first time ui_pick had to fall back to the built-in browser;
/// never cleared (the game panel then offers its built-in browse button).
extern bool g_native_picker_failed;

/// Answers the request with the desktop dialog, or hands it to the built-in
/// browser when no dialog can run. A request still waiting in the built-in
/// browser is dropped first, its completion never called.
void ui_pick(LauncherModel* model, PickRequest request);

/// An open-file request without start path (title and description may be null).
void ui_pick_file(LauncherModel* model, const char* title, std::vector<std::string> patterns,
                  const char* filter_description, PickCompletion completion);

/// A select-folder request.
void ui_pick_folder(LauncherModel* model, const char* title, PickCompletion completion);
