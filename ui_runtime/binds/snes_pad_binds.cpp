// SNES pad profiles: the gamepad profile store with the SNES pad's 12 buttons,
// exported under the rui_snes_pad_binds_ prefix, plus the lookups for older
// SNES settings.

#include <string.h>

#include <string>

#include "binds_common.h"
#include "pad_binds.h"

static const char* const kSnesPadKeyName[12] = {
    "up", "down", "left", "right", "select", "start", "a", "b", "x", "y", "l", "r",
};

// Each face button defaults to the controller button at the same place on the
// pad: SNES A (right) to B, B (bottom) to A, X (top) to Y, Y (left) to X.
static const char* const kSnesPadDefaults[12] = {
    "dpup", "dpdown", "dpleft", "dpright", "back", "start",
    "b",    "a",      "y",      "x",       "leftshoulder", "rightshoulder",
};

static const char kSnesSeed[] =
    "; Halden input mapping. A SNES button is active when any listed\n"
    "; source is pressed. Per-device overrides live in [mapping.<guid>],\n"
    "; keyed by SDL joystick GUID so each controller keeps its own layout.\n"
    "; [gamepads] lists previously used pads (guid = display name).\n"
    "\n";

const RuiPadSpec kSnesPadSpec = {
    kSnesPadKeyName, kSnesPadDefaults, 12, 4, 10, 0, kSnesSeed, nullptr, 0,
};

const signed char kSnesUiToStore[12] = {0, 1, 2, 3, 6, 7, 8, 9, 10, 11, 5, 4};

/// Older SNES button names and the source each stands for.
struct SnesLegacyToken {
  const char* token;
  const char* source;
};
static const SnesLegacyToken kLegacyToken[19] = {
    {"dpadup", "dpup"},     {"dpaddown", "dpdown"}, {"dpadleft", "dpleft"},
    {"dpadright", "dpright"}, {"a", "a"},           {"b", "b"},
    {"x", "x"},             {"y", "y"},             {"back", "back"},
    {"start", "start"},     {"guide", "guide"},     {"l1", "leftshoulder"},
    {"lb", "leftshoulder"}, {"r1", "rightshoulder"}, {"rb", "rightshoulder"},
    {"l2", "lefttrigger"},  {"r2", "righttrigger"}, {"l3", "leftstick"},
    {"r3", "rightstick"},
};

RUI_PAD_BINDS_EXPORTS(rui_snes_pad_binds, kSnesPadSpec, rui_snes_pad_binds_label)

RUI_API const char* rui_snes_pad_binds_legacy_token(const char* token) {
  if (!token || !token[0] || strlen(token) > 23) return nullptr;
  std::string low = binds_lower(token, 23);
  for (const SnesLegacyToken& t : kLegacyToken)
    if (low == t.token) return t.source;
  return nullptr;
}

RUI_API int rui_snes_pad_binds_index_from_ui(int row) {
  if (row < 0 || row >= 12) return -1;
  return kSnesUiToStore[row];
}
