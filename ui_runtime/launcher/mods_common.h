// What the two mods pages and the lobby's mods dialog share: the message
// line, reading the game's mod records safely, the package install action,
// the search rule, the author line with its links and the option widgets.
//
// [SECTION] Provider and records
// [SECTION] Message line
// [SECTION] Text drawn as given
// [SECTION] Install, search and author line
// [SECTION] Option widgets
// [SECTION] Features page
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <string>
#include <vector>

#include "launcher/views.h"

// [SECTION] Provider and records

/// At most this many entries of any list the game counts (features,
/// packages, options, choices, versions, checks, files) are read; a count
/// the game gets wrong must not stall or exhaust the launcher.
constexpr int kModMaxListed = 4096;

/// Size of an option value buffer (the record's whole value field).
constexpr size_t kModValueSize = sizeof(((RecompLauncherCModOption*)nullptr)->value);

/// Whether the provider offers the features interface (the five slots
/// feature_count, get_feature, feature_option_at, set_feature_enabled and
/// set_feature_option). False for a null provider.
bool mod_features_mode(const RecompLauncherCModProvider* mods);

/// What one frame may ask of the game for the rows nested under another
/// list's entries: every option read under a feature or a package and every
/// choice read under an option, on all mods pages and dialogs drawn in the
/// frame together. Counts that multiply (thousands of features, each with
/// thousands of options, each with thousands of choices) then cost the rows
/// beyond it, not a frozen window; real mods stay far below it.
constexpr int kModFrameReads = 16384;

/// A count the game reported, read as 0..cap. `what` names the list in the
/// one "[launcher] " line printed the first time in a run that a count is
/// cut.
int mod_bounded_count(int count, const char* what, int cap = kModMaxListed);

/// Takes one nested read from this frame's allowance (kModFrameReads);
/// false once it is spent, with one "[launcher] " line the first time in a
/// run. Outside a Dear ImGui frame there is no allowance to spend.
bool mod_frame_read();

/// feature_count of the provider, bounded as above; 0 without the slot.
int mod_feature_count(const RecompLauncherCModProvider* mods);

/// Package `index` into out: zeroed first, every text field terminated and
/// the link count clamped to 0..8 after the call. False when not filled or
/// without the slot.
bool mod_package_fetch(const RecompLauncherCModProvider* mods, int index,
                       RecompLauncherCModPackage* out);

/// Option `index` of a feature (zeroed, terminated after the call).
bool mod_feature_option_fetch(const RecompLauncherCModProvider* mods,
                              const RecompLauncherCModFeature& feature, int index,
                              RecompLauncherCModOption* out);

/// Ends every text field of a record the game filled (a character cut by
/// the end dropped whole) and clamps counts it must not exceed, whatever the
/// game wrote. Texts that are only shown (names, groups, labels, notes) get
/// their control bytes as spaces; descriptions keep their line breaks; keys,
/// ids, values, versions, addresses and paths stay as the game gave them.
void mod_terminate(RecompLauncherCModPackage* p);
void mod_terminate(RecompLauncherCModFeature* f);
void mod_terminate(RecompLauncherCModOption* o);
void mod_terminate(RecompLauncherCModChoice* c);
void mod_terminate(RecompLauncherCModVersion* v);
void mod_terminate(RecompLauncherCModCheck* c);
void mod_terminate(RecompLauncherCModFile* f);

// [SECTION] Message line

/// Puts text on the mods message line, cut between whole UTF-8 characters.
void mod_set_message(LauncherModel* model, const char* text);

/// What the user asked of the game's mods, for mod_note_unoffered.
enum ModAsk {
  kModAskSwitch,   // switching a feature or a package on or off
  kModAskOption,   // storing an option's value
  kModAskFile,     // giving a feature a file or folder
  kModAskInstall,  // installing a package
  kModAskRemove,   // removing a package
};

/// Says on the mods message line, in the launcher's own words, that the
/// game's table has no slot for what was asked. The game's last_error is not
/// read: the game was never called, so its text would be about something
/// else.
void mod_note_unoffered(LauncherModel* model, ModAsk ask);

/// pattern with each "%s" replaced by the next argument (b after a); the
/// arguments are copied as they are, never read as a format.
std::string mod_format(const char* pattern, const char* a, const char* b = nullptr);

// [SECTION] Text drawn as given

/// Pushes an id made from all bytes of text: nothing in the text ("##",
/// "###") changes what it identifies.
void mod_push_id(const char* text);

/// Text at a screen position on the current window, clipped to clip, drawn
/// and logged exactly as given.
void mod_text_at(ImVec2 pos, const char* text, const ImVec4& clip);

/// A selectable row with a hidden id and a caption drawn as given (it may
/// hold several lines). True when clicked.
bool mod_selectable(const char* id, const char* caption, bool selected, ImVec2 size);

/// A button with a hidden id and a caption drawn as given, sized to it.
bool mod_button(const char* id, const char* caption);

/// Opens a combo with a hidden id whose preview is drawn as given; the
/// control is `width` wide at the cursor. Pair with ImGui::EndCombo.
bool mod_combo_begin(const char* id, const char* preview, float width);

/// A collapsing section header (open by default, or forced open) whose id
/// is made from all bytes of id_text; the title is drawn as given.
bool mod_section_header(const char* title, const char* id_text, bool force_open);

/// A tooltip with text wrapped at 420 pixels, while the last item is
/// hovered (also when it is disabled).
void mod_item_tooltip(const char* text);

/// A link to a web address: the caption in the link colour, opening url in
/// the desktop's browser when clicked; the address shows as its tooltip.
/// Anything but a plain http or https address is drawn as plain text in
/// `plain`, never opened.
void mod_link(const char* caption, const char* url, const LauncherColor& plain);

// [SECTION] Install, search and author line

/// The "Install <extension>" button; its click asks for a package file and
/// hands the chosen path to the provider's install_package.
void draw_mod_install_button(LauncherModel* model);

/// The search rule of the packages page: every byte of query (ASCII
/// letters folded) occurs as one run in name, id, authors and description
/// joined by spaces. An empty or null query matches.
bool mod_text_matches(const char* query, const RecompLauncherCModPackage& package);

/// True when needle (ASCII folded) occurs in haystack (ASCII folded).
bool mod_contains_folded(const char* haystack, const char* needle);

/// One piece of an author line: plain text or a link.
struct ModAuthorPiece {
  int begin, end;  // byte range in the author text
  int link;        // index of the link, -1 for plain text
};

/// Splits the author text into plain runs and link names (see the author
/// line below); returns the number of pieces written (at most max).
int mod_author_pieces(const char* text, const RecompLauncherCModAuthorLink* links, int count,
                      ModAuthorPiece* out, int max);

/// "by: " and the author text, each link name in it drawn as a link to its
/// address. Nothing for an empty text.
void draw_linkified_mod_author(const char* text, const RecompLauncherCModAuthorLink* links,
                               int count, const LauncherTheme& theme);

// [SECTION] Option widgets

/// Fills choice `index` of the option being drawn (zeroed record, user
/// pointer first); false when there is none.
typedef bool (*ModChoiceFetch)(void* user, int index, RecompLauncherCModChoice* out);

/// The label at the start of the row, then the cursor where the control
/// goes.
void mod_option_label(const RecompLauncherCModOption& option);

/// The four widgets. value (kModValueSize bytes) holds the option's value
/// and receives the new one; true when it changed and should be stored.
bool draw_mod_onoff_option(const RecompLauncherCModOption& option, char* value);
bool draw_mod_choice_option(const RecompLauncherCModOption& option, char* value,
                            ModChoiceFetch fetch, void* user);
bool draw_mod_text_option(const RecompLauncherCModOption& option, char* value);
bool draw_mod_integer_option(const RecompLauncherCModOption& option, char* value);

/// The widget of the option's kind (0 on/off, 1 choice, 3 text, any other
/// integer) with the description tooltip.
bool draw_mod_option_widget(const RecompLauncherCModOption& option, char* value,
                            ModChoiceFetch fetch, void* user);

/// The integer rules: the value text read as a number in [min, max] (text
/// that is not wholly a decimal number, or overflows, reads as min; empty
/// reads as 0 before the clamp), and a value clamped into [min, max] and
/// moved down onto the grid of step from min. max below min reads as min;
/// a step of 0 or less as 1.
int64_t mod_integer_parse(const RecompLauncherCModOption& option, const char* text);
int64_t mod_integer_settle(const RecompLauncherCModOption& option, int64_t value);

/// One option row of a feature: the widget (disabled when locked) and, on a
/// change of an option that is not locked, set_feature_option; a refusal
/// goes to the message line.
void draw_mod_feature_option(LauncherModel* model, const RecompLauncherCModFeature& feature,
                             const RecompLauncherCModOption& option);

// [SECTION] Features page

/// One feature of the features page's list: its provider index and where
/// its sort key lies in the list's key text.
struct ModFeatureListItem {
  int index;
  uint32_t key;         // offset of the key in ModFeatureList::keys
  uint32_t key_length;  // bytes of the key, its last zero byte included
};

/// The features page's list for one frame. Only short keys are kept, not
/// the records: a row reads its feature again when it is drawn.
struct ModFeatureList {
  std::vector<ModFeatureListItem> items;  // in the page's order
  /// Each item's key: group, name, package id and key, each ended by a zero
  /// byte. The group comes first, so it can be read as a text at the key.
  std::string keys;
  const char* group(size_t item) const { return keys.data() + items[item].key; }
};

/// The search rule of the features page: name, key, group, authors,
/// description, package name, package id and note joined by spaces, and
/// the maturity word for experimental and developer features.
bool mod_feature_text_matches(const char* query, const RecompLauncherCModFeature& feature);

/// The features page's list for this frame: the listed features that match
/// the search, in the page's order: group, name, package id, key, each
/// compared as bytes (an empty group first), the game's order among equals.
/// Also corrects mod_feature_selected; `listed` counts every listed feature
/// (matching or not).
ModFeatureList mod_feature_list(LauncherModel* model, int* listed);

/// Switches every feature that is not concealed on or off. Changes nothing
/// when a feature cannot be read first; when one switch fails, the switches
/// made so far are undone (newest first) and the game's reason is shown.
void set_all_mod_features(LauncherModel* model, bool enable);
