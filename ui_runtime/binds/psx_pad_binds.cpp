// PlayStation pad profiles: the gamepad profile store with the DualShock's
// 24 inputs, exported under the rui_psx_pad_binds_ prefix.

#include "pad_binds.h"

static const char* const kPsxPadKeyName[24] = {
    "up",     "down",   "left",  "right", "triangle", "circle",  "cross",   "square",
    "l1",     "l2",     "r1",    "r2",    "l3",       "r3",      "start",   "select",
    "ls_up",  "ls_down", "ls_left", "ls_right", "rs_up", "rs_down", "rs_left", "rs_right",
};

static const char* const kPsxPadDefaults[24] = {
    "dpup",        "dpdown",     "dpleft",        "dpright",      "y",       "b",
    "a",           "x",          "leftshoulder",  "lefttrigger",  "rightshoulder",
    "righttrigger", "leftstick", "rightstick",    "start",        "back",    "lefty-",
    "lefty+",      "leftx-",     "leftx+",        "righty-",      "righty+", "rightx-",
    "rightx+",
};

// A file without any stick key comes from an older layout and is rewritten.
static const char* const kPsxLegacyProbe[] = {"ls_", "rs_", nullptr};

static const char kPsxSeed[] =
    "; Lunari input mapping. PSX buttons are active when any listed\n"
    "; source is pressed. Per-device overrides live in [mapping.<guid>].\n"
    "; [gamepads] lists previously used pads (guid = display name).\n"
    "\n"
    "[controller]\n"
    "enabled = true\n"
    "device = 0\n"
    "deadzone = 3277\n"
    "\n";

const RuiPadSpec kPsxPadSpec = {
    kPsxPadKeyName, kPsxPadDefaults, 24, 4, 10, 9, kPsxSeed, kPsxLegacyProbe, 0,
};

RUI_PAD_BINDS_EXPORTS(rui_psx_pad_binds, kPsxPadSpec, rui_psx_pad_binds_label)
