// The launcher's own file and folder browser, drawn with Dear ImGui inside
// the launcher window when the desktop's dialog cannot run (or when a view
// asks for it directly). One browser at a time, in g_picker.
#pragma once

#include <stddef.h>

#include <string>
#include <vector>

#include "imgui.h"
#include "launcher/pick_requests.h"

struct LauncherModel;
struct LauncherTheme;

/// The browser's state between frames.
struct BuiltinPickerState {
  bool open = false;
  bool embed_in_wizard = false;  // drawn by the setup wizard, not in its own modal
  bool focus_name = false;       // focus the name field on the next frame
  int mode = pick_open_file;
  char title[96] = "Select file";
  char folder[4096] = "";        // the folder listed; the user may edit it
  char selection[4096] = "";     // File / Save as field: a clicked full path or typed text
  char message[256] = "";        // error or hint line; empty: none
  bool overwrite_armed = false;  // save mode: the next main-button press replaces the file
  std::vector<std::string> patterns;
  std::string filter_description;
  PickCompletion completion;
};

extern BuiltinPickerState g_picker;

/// One listed entry.
struct PickerEntry {
  std::string path;
  bool is_dir = false;  // a folder, or a link to one
};

/// Opens the browser on the request (the model's ROM path may choose the
/// start folder; the model may be null). A request still open is dropped
/// without its completion being called.
void open_builtin_picker(const LauncherModel* model, PickRequest request);

/// Draws the browser's contents into the current window for one frame and
/// handles their input; in_popup: they sit in a popup of their own, which
/// every finish closes.
void draw_builtin_rom_picker_contents(LauncherModel* model, const LauncherTheme& theme,
                                      bool in_popup);

/// The window frame's part: while the browser is open and not embedded in
/// the setup wizard, shows it as a modal popup centred in the main viewport,
/// 720 wide. Call once per frame.
void builtin_picker_draw_modal(LauncherModel* model, const LauncherTheme& theme);

/// Ends the browser: resets the state, then calls the completion (when
/// there is one) with path (null: cancelled).
void builtin_picker_finish(const char* path);

/// Closes the browser without calling its completion; the launcher calls it
/// when a run starts so that nothing carries over from the previous run.
void builtin_picker_reset();

/// Whether a file passes the browser's patterns: no patterns pass all; "",
/// "*" and "*.*" pass all; "*rest" passes names ending in rest; any other
/// pattern passes the name equal to it. Letter case is ignored.
bool builtin_picker_matches(const char* path);

/// Lists folder as the browser shows it: folders first, then the files that
/// pass builtin_picker_matches (none in folder mode), each group by
/// lower-cased name. Entry paths are full paths. False when the folder
/// cannot be opened (a folder that may not be read lists empty).
bool builtin_picker_list(const char* folder, int mode, std::vector<PickerEntry>* out);

/// For the windowless tests: the screen rectangle of each control the last
/// drawn frame showed, by name ("folder", "up", "home", "selection", "main",
/// "cancel", and "row:" followed by an entry's file name).
struct BuiltinPickerHit {
  std::string name;
  ImVec2 min, max;
};
const std::vector<BuiltinPickerHit>& builtin_picker_hits();
