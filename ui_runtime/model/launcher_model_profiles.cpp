// The eleven console profiles the launcher model points at: buttons, pad
// modes, images, page composition, file patterns and console traits.
//
// Index
//   [SECTION] Buttons and pad modes
//   [SECTION] Panels, screen kinds and patterns
//   [SECTION] Profiles
//   [SECTION] Lookup by display name

#include <string.h>

#include "launcher_model.h"

// [SECTION] Buttons and pad modes

static const SystemButton kPsxPadButtons[] = {
    {"Up", 0, 0},           {"Down", 1, 0},           {"Left", 2, 0},          {"Right", 3, 0},
    {"Triangle", 4, 0},     {"Circle", 5, 0},         {"Cross", 6, 0},         {"Square", 7, 0},
    {"L1", 8, 0},           {"L2", 9, 0},             {"R1", 10, 0},           {"R2", 11, 0},
    {"L3", 12, 0},          {"R3", 13, 0},            {"Start", 14, 0},        {"Select", 15, 0},
    {"L-Stick Up", 16, 0},  {"L-Stick Down", 17, 0},  {"L-Stick Left", 18, 0}, {"L-Stick Right", 19, 0},
    {"R-Stick Up", 20, 0},  {"R-Stick Down", 21, 0},  {"R-Stick Left", 22, 0}, {"R-Stick Right", 23, 0},
};
// Each row pairs a button label with its index; the indices run 0 to 11 without gaps. The Master
// System and Virtual Boy profiles reuse this table as well.
static const SystemButton kSnesPadButtons[] = {
    {"Up", 0, 0}, {"Down", 1, 0}, {"Left", 2, 0}, {"Right", 3, 0}, {"A", 4, 0},      {"B", 5, 0},
    {"X", 6, 0},  {"Y", 7, 0},    {"L", 8, 0},    {"R", 9, 0},     {"Start", 10, 0}, {"Select", 11, 0},
};
// Same labels and indices as kSnesPadButtons, but kept as a separate array. The DS profile points
// here, so either table can change without touching the other.
static const SystemButton kNdsPadButtons[] = {
    {"Up", 0, 0}, {"Down", 1, 0}, {"Left", 2, 0}, {"Right", 3, 0}, {"A", 4, 0},      {"B", 5, 0},
    {"X", 6, 0},  {"Y", 7, 0},    {"L", 8, 0},    {"R", 9, 0},     {"Start", 10, 0}, {"Select", 11, 0},
};
// Face buttons and Start take indices 0–3 and the D-pad takes 4–7, unlike the other tables, which
// start with the directions. The 18 rows cover indices 0–17 once each.
static const SystemButton kN64PadButtons[] = {
    {"A", 0, 0},           {"B", 1, 0},            {"Z", 2, 0},           {"Start", 3, 0},
    {"D-Pad Up", 4, 0},    {"D-Pad Down", 5, 0},   {"D-Pad Left", 6, 0},  {"D-Pad Right", 7, 0},
    {"L", 8, 0},           {"R", 9, 0},            {"C-Up", 10, 0},       {"C-Down", 11, 0},
    {"C-Left", 12, 0},     {"C-Right", 13, 0},     {"Stick Up", 14, 0},   {"Stick Down", 15, 0},
    {"Stick Left", 16, 0}, {"Stick Right", 17, 0},
};
// The first eight rows (up to Start at 7) are the three-button pad. X, Y, Z and Mode follow at
// 8–11.
static const SystemButton kGenesisPadButtons[] = {
    {"Up", 0, 0}, {"Down", 1, 0}, {"Left", 2, 0}, {"Right", 3, 0}, {"A", 4, 0},  {"B", 5, 0},
    {"C", 6, 0},  {"Start", 7, 0}, {"X", 8, 0},   {"Y", 9, 0},     {"Z", 10, 0}, {"Mode", 11, 0},
};
// Shared by the Game Boy and Game Boy Color profiles.
static const SystemButton kGbPadButtons[] = {
    {"Up", 0, 0}, {"Down", 1, 0}, {"Left", 2, 0}, {"Right", 3, 0},
    {"A", 4, 0},  {"B", 5, 0},    {"Start", 6, 0}, {"Select", 7, 0},
};
// Same eight labels and indices as kGbPadButtons, but kept as a separate array for the NES
// profile.
static const SystemButton kNesPadButtons[] = {
    {"Up", 0, 0}, {"Down", 1, 0}, {"Left", 2, 0}, {"Right", 3, 0},
    {"A", 4, 0},  {"B", 5, 0},    {"Start", 6, 0}, {"Select", 7, 0},
};
// L and R sit at 6 and 7, ahead of Start and Select, so Start is 8 here rather than 6 as on the
// Game Boy pads.
static const SystemButton kGbaPadButtons[] = {
    {"Up", 0, 0}, {"Down", 1, 0}, {"Left", 2, 0}, {"Right", 3, 0}, {"A", 4, 0},
    {"B", 5, 0},  {"L", 6, 0},    {"R", 7, 0},    {"Start", 8, 0}, {"Select", 9, 0},
};

// The third number matches how many rows of kGenesisPadButtons, counted from the top, each mode
// reaches: 8 ends at Start and 12 ends at Mode. Reordering the button table breaks this
// correspondence.
static const SystemPadMode kGenesisPadModes[] = {{0, "3-Button", 8}, {1, "6-Button", 12}};

// Position i holds button index i, so SNES bindings follow table order.
static const int kSnesGamepadBindOrder[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
// Position i gives the N64 button index bound in step i: the D-pad (4–7) first, then A/B/Z/Start
// (0–3), the stick (14–17), the C buttons (10–13), and L/R (8–9). The 18 entries name each index
// once, so adding a button needs an entry here too.
static const int kN64GamepadBindOrder[] = {4, 5, 6, 7, 0, 1, 2, 3, 14, 15, 16, 17, 10, 11, 12, 13, 8, 9};

// [SECTION] Panels, screen kinds and patterns

static const char* const kPanelsDashboard[] = {"game", "controller", nullptr};
// Panel lists end with nullptr instead of carrying a count, so whatever reads them walks until the
// null. Every list must keep that terminator.
static const char* const kPanelsDashboardPsx[] = {"game", "controller", "save", nullptr};
static const char* const kPanelsDashboardN64[] = {"game", "controller", "tpak", nullptr};
static const char* const kPanelsDashboardNds[] = {"game", "controller", "identity", nullptr};
// Per-console settings panel lists. The GBA list is the only one with "solar", and only the PSX
// and DS lists have "input".
static const char* const kPanelsSettingsHotkeys[] = {"video", "audio", "hotkeys", nullptr};
static const char* const kPanelsSettingsPsx[] = {"video", "audio", "input", "system", "hotkeys", nullptr};
static const char* const kPanelsSettingsNes[] = {"video", "audio", "system", nullptr};
static const char* const kPanelsSettingsGba[] = {"video", "audio", "system", "solar", "hotkeys", nullptr};
static const char* const kPanelsSettingsNds[] = {"video", "audio", "input", nullptr};
static const char* const kPanelsSettingsPlain[] = {"video", "audio", nullptr};
// Every profile uses this one controller panel list.
static const char* const kPanelsController[] = {"controller_config", nullptr};

// Seven names, passed with their count to both the Game Boy and Game Boy Color profiles.
static const char* const kGbScreenKindNames[] = {
    "DMG", "Game Boy Pocket", "Game Boy Light", "Black & White", "Amber (Phosphor)",
    "Super Game Boy", "Super Game Boy (No Border)"};
// Five names, used only by the GBA profile.
static const char* const kGbaScreenKindNames[] = {"Raw", "Unlit", "Frontlit", "Backlit", "Classic"};

// "*.bin" also appears in the Genesis and GBA lists, so a .bin file matches the patterns of three
// profiles.
static const char* const kPsxPatterns[] = {"*.cue", "*.bin", "*.car", "*.sbi", "*.chd"};
static const char* const kSnesPatterns[] = {"*.sfc", "*.smc", "*.fig", "*.swc"};
static const char* const kN64Patterns[] = {"*.z64", "*.n64", "*.v64"};
static const char* const kNesPatterns[] = {"*.nes"};
static const char* const kGenesisPatterns[] = {"*.bin", "*.md", "*.gen", "*.smd"};
static const char* const kGbPatterns[] = {"*.gb", "*.gbc", "*.sgb"};
static const char* const kGbaPatterns[] = {"*.gba", "*.agb", "*.bin"};
static const char* const kNdsPatterns[] = {"*.nds", "*.srl"};

// Passed to the NES profile as a bare pointer with no count, unlike the lists given through
// LM_LIST. It holds two labels.
static const char* const kNesRendererLabels[] = {"Accelerated", "Software"};

// Element count from sizeof. It is only right for a real array; on a pointer it yields
// sizeof(pointer) / sizeof(element).
#define LM_COUNT(a) (int)(sizeof(a) / sizeof((a)[0]))
// Expands to two initializers, the array and its count. It fills a pointer field and the count
// field after it, e.g. LM_LIST(kSnesPadButtons) gives kSnesPadButtons, 12.
#define LM_LIST(a) a, LM_COUNT(a)

// [SECTION] Profiles

// Field order: id, display name, id2, medium, buttons, images, max players,
// console traits, pad modes, pad trait, bind order and its traits, Transfer
// Pak, save slots (twice), card hook, panel traits, widescreen cells, psx
// trait, disc console, identify hook, hotkey mask, panels, screen kinds, ROM
// patterns and label, renderer labels, audio trait, brand and wordmark.

const SystemProfile kSystemProfilePsx = {
    "psx", "PLAYSTATION", "psx", "Disc", LM_LIST(kPsxPadButtons),
    "pad.tga", "pad_analog.tga", "pad_digital.tga", 8, {1, 2, 0},
    nullptr, 0, 0, nullptr, {0, 0}, 0, 2, 2, nullptr,
    {0, 1, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, 0, 1, 1, nullptr, 181137u,
    kPanelsDashboardPsx, kPanelsSettingsPsx, kPanelsController, nullptr, 0,
    LM_LIST(kPsxPatterns), "PlayStation disc / SBI (.cue/.bin/.car/.sbi/.chd)", nullptr, 0,
    "brand_psx.tga", nullptr};

// Has no second id and is the only profile besides PSX with a nonzero hotkey mask other than GBA
// and the two 2047u profiles. Its bind order is the identity table above, with traits {3, 4}.
const SystemProfile kSystemProfileSnes = {
    "snes", "SUPER NINTENDO", nullptr, "ROM", LM_LIST(kSnesPadButtons),
    "pad.tga", nullptr, nullptr, 2, {0, 1, 0},
    nullptr, 0, 1, kSnesGamepadBindOrder, {3, 4}, 0, 1, 1, nullptr,
    {1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 0, 0, 0, nullptr, 51199u,
    kPanelsDashboard, kPanelsSettingsHotkeys, kPanelsController, nullptr, 0,
    LM_LIST(kSnesPatterns), "SNES ROM (.sfc .smc .fig .swc)", nullptr, 0, nullptr, nullptr};

// The only profile with a wordmark image and no brand image. Its bind order table is paired with
// traits {3, 6}.
const SystemProfile kSystemProfileN64 = {
    "n64", "NINTENDO 64", "n64", "ROM", LM_LIST(kN64PadButtons),
    "pad_n64.tga", nullptr, nullptr, 4, {0, 1, 0},
    nullptr, 0, 1, kN64GamepadBindOrder, {3, 6}, 1, 1, 1, nullptr,
    {0, 1, 0, 1, 1, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0}, 0, 0, 0, nullptr, 0u,
    kPanelsDashboardN64, kPanelsSettingsPlain, kPanelsController, nullptr, 0,
    LM_LIST(kN64Patterns), "N64 ROM (.z64 .n64 .v64)", nullptr, 0, nullptr, "wordmark_n64.tga"};

// The only profile that supplies renderer labels. The settings list has "system" but no "hotkeys".
const SystemProfile kSystemProfileNes = {
    "nes", "NINTENDO ENTERTAINMENT SYSTEM", "nes", "ROM", LM_LIST(kNesPadButtons),
    "pad_nes.tga", nullptr, nullptr, 4, {0, 0, 0},
    nullptr, 0, 0, nullptr, {0, 0}, 0, 1, 1, nullptr,
    {1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 0, 0, 0, nullptr, 0u,
    kPanelsDashboard, kPanelsSettingsNes, kPanelsController, nullptr, 0,
    LM_LIST(kNesPatterns), "NES ROM (.nes)", kNesRendererLabels, 1, "brand_nes.tga", nullptr};

// The only profile with pad modes; LM_LIST fills the mode pointer and the count 2 there. Its
// button table has 12 rows, matching the 6-Button mode.
const SystemProfile kSystemProfileGenesis = {
    "genesis", "SEGA GENESIS", "genesis", "ROM", LM_LIST(kGenesisPadButtons),
    "pad_genesis.tga", nullptr, nullptr, 4, {1, 1, 0},
    LM_LIST(kGenesisPadModes), 1, nullptr, {0, 0}, 0, 1, 1, nullptr,
    {1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 1, 0, 0, nullptr, 0u,
    kPanelsDashboard, kPanelsSettingsPlain, kPanelsController, nullptr, 0,
    LM_LIST(kGenesisPatterns), "Sega Genesis ROM (.bin/.md/.gen/.smd)", nullptr, 0,
    "brand_genesis.tga", nullptr};

// Shares its buttons, screen kinds and patterns with the Game Boy Color profile. The two differ
// only in ids, display name, pad image, pattern label and brand.
const SystemProfile kSystemProfileGb = {
    "gb", "GAME BOY", "gb", "ROM", LM_LIST(kGbPadButtons),
    "pad_gb.tga", nullptr, nullptr, 1, {0, 2, 0},
    nullptr, 0, 0, nullptr, {0, 0}, 0, 1, 1, nullptr,
    {1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 0, 0, 0, nullptr, 0u,
    kPanelsDashboard, kPanelsSettingsPlain, kPanelsController, LM_LIST(kGbScreenKindNames),
    LM_LIST(kGbPatterns), "Game Boy ROM (.gb/.gbc)", nullptr, 0, "brand_gb.tga", nullptr};

const SystemProfile kSystemProfileGbc = {
    "gbc", "GAME BOY COLOR", "gbc", "ROM", LM_LIST(kGbPadButtons),
    "pad_gbc.tga", nullptr, nullptr, 1, {0, 2, 0},
    nullptr, 0, 0, nullptr, {0, 0}, 0, 1, 1, nullptr,
    {1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 0, 0, 0, nullptr, 0u,
    kPanelsDashboard, kPanelsSettingsPlain, kPanelsController, LM_LIST(kGbScreenKindNames),
    LM_LIST(kGbPatterns), "Game Boy Color ROM (.gbc/.gb)", nullptr, 0, "brand_gbc.tga", nullptr};

// Uses the GBA settings list, which includes the "solar" panel, and the five GBA screen kinds. It
// has no brand image.
const SystemProfile kSystemProfileGba = {
    "gba", "GAME BOY ADVANCE", "gba", "ROM", LM_LIST(kGbaPadButtons),
    "pad_gba.tga", nullptr, nullptr, 1, {0, 0, 0},
    nullptr, 0, 0, nullptr, {0, 0}, 0, 1, 1, nullptr,
    {1, 1, 1, 1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0}, 0, 0, 0, nullptr, 1013u,
    kPanelsDashboard, kPanelsSettingsGba, kPanelsController, LM_LIST(kGbaScreenKindNames),
    LM_LIST(kGbaPatterns), "Game Boy Advance ROM (.gba)", nullptr, 0, nullptr, nullptr};

// The dashboard adds the "identity" panel. The audio trait is 1, as on the NES profile.
const SystemProfile kSystemProfileNds = {
    "nds", "NINTENDO DS", "nds", "ROM", LM_LIST(kNdsPadButtons),
    "pad_nds.tga", nullptr, nullptr, 1, {0, 0, 0},
    nullptr, 0, 0, nullptr, {0, 0}, 0, 0, 0, nullptr,
    {1, 1, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0}, 0, 0, 0, nullptr, 0u,
    kPanelsDashboardNds, kPanelsSettingsNds, kPanelsController, nullptr, 0,
    LM_LIST(kNdsPatterns), "Nintendo DS ROM (.nds .srl)", nullptr, 1, "brand_nds.tga", nullptr};

// Reuses the SNES button table and pad.tga, and has no ROM patterns, label, renderer labels or
// images beyond the pad. It is identical to the Virtual Boy profile apart from id and display
// name.
const SystemProfile kSystemProfile_smsgg = {
    "smsgg", "MASTER SYSTEM", nullptr, "ROM", LM_LIST(kSnesPadButtons),
    "pad.tga", nullptr, nullptr, 2, {0, 0, 0},
    nullptr, 0, 0, nullptr, {0, 0}, 0, 0, 0, nullptr,
    {1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 0, 0, 0, nullptr, 2047u,
    kPanelsDashboard, kPanelsSettingsHotkeys, kPanelsController, nullptr, 0,
    nullptr, 0, nullptr, nullptr, 0, nullptr, nullptr};

// Same field values as the Master System profile except id and display name; change both together
// if they should stay alike.
const SystemProfile kSystemProfile_vb = {
    "vb", "VIRTUAL BOY", nullptr, "ROM", LM_LIST(kSnesPadButtons),
    "pad.tga", nullptr, nullptr, 2, {0, 0, 0},
    nullptr, 0, 0, nullptr, {0, 0}, 0, 0, 0, nullptr,
    {1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 0, 0, 0, nullptr, 2047u,
    kPanelsDashboard, kPanelsSettingsHotkeys, kPanelsController, nullptr, 0,
    nullptr, 0, nullptr, nullptr, 0, nullptr, nullptr};

// [SECTION] Lookup by display name

static const struct {
  // Compared against the caller's text with lps_streq_ci. Several rows can point at one profile,
  // as aliases.
  const char* name;
  const SystemProfile* profile;
  // Each row's value equals the max-players field of the profile it points at (e.g. 8 for
  // PLAYSTATION). Keep the two in step when editing either.
  int max_players;
} kProfileNames[] = {
    {"PLAYSTATION", &kSystemProfilePsx, 8},
    {"SUPER NINTENDO", &kSystemProfileSnes, 2},
    {"NINTENDO 64", &kSystemProfileN64, 4},
    {"SEGA GENESIS", &kSystemProfileGenesis, 4},
    {"GENESIS", &kSystemProfileGenesis, 4},
    {"GAME BOY ADVANCE", &kSystemProfileGba, 1},
    {"NINTENDO ENTERTAINMENT SYSTEM", &kSystemProfileNes, 4},
    {"NINTENDO", &kSystemProfileNes, 4},
    {"FAMICOM", &kSystemProfileNes, 4},
    {"FAMICOM DISK SYSTEM", &kSystemProfileNes, 4},
    {"GAME BOY COLOR", &kSystemProfileGbc, 1},
    {"GAME BOY", &kSystemProfileGb, 1},
    {"NINTENDO DS", &kSystemProfileNds, 1},
    {"MASTER SYSTEM", &kSystemProfile_smsgg, 2},
    {"VIRTUAL BOY", &kSystemProfile_vb, 2},
};

// Scans kProfileNames in order and returns the first row whose name lps_streq_ci accepts. For
// example, "Genesis" reaches the "GENESIS" row, and "FAMICOM" resolves to the NES profile.
const SystemProfile* launcher_profile_by_display_name(const char* name, int* max_players) {
  for (const auto& row : kProfileNames) {
    if (lps_streq_ci(name, row.name)) {
      // max_players is optional: null skips the write, and otherwise it receives the row's value,
      // not the profile's field.
      if (max_players) *max_players = row.max_players;
      return row.profile;
    }
  }
  // No row matched. The result is null and *max_players is left untouched, so the caller's prior
  // value stays.
  return nullptr;
}
