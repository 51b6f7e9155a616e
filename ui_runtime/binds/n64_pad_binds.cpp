// N64 pad profiles: the gamepad profile store with the N64 pad's 18 inputs,
// exported under the rui_n64_pad_binds_ prefix, plus the path of its file.

#include "pad_binds.h"

static const char* const kN64PadKeyName[18] = {
    "a",        "b",          "z",         "start",   "dpad_up",   "dpad_down",
    "dpad_left", "dpad_right", "l",        "r",       "c_up",      "c_down",
    "c_left",   "c_right",    "stick_up",  "stick_down", "stick_left", "stick_right",
};

static const char* const kN64PadDefaults[18] = {
    "a",       "b",        "lefttrigger+", "start",   "dpup",    "dpdown",
    "dpleft",  "dpright",  "leftshoulder", "rightshoulder", "righty-", "righty+",
    "rightx-", "rightx+",  "lefty-",       "lefty+",  "leftx-",  "leftx+",
};

static const char kN64Seed[] =
    "; tolvane input mapping. An N64 input is active when its listed source is\n"
    "; pressed. Per-device overrides live in [mapping.<guid>], keyed by SDL\n"
    "; joystick GUID so each controller keeps its own layout.\n"
    "; [gamepads] lists previously used pads (guid = display name).\n"
    "; Keyboard binds are NOT here \xE2\x80\x94 they stay in the runners' own input.cfg.\n"
    "\n";

// The direction repair looks at dpad_up .. dpad_right (keys 4 to 7).
const RuiPadSpec kN64PadSpec = {
    kN64PadKeyName, kN64PadDefaults, 18, 4, 15, 0, kN64Seed, nullptr, 4,
};

RUI_PAD_BINDS_EXPORTS(rui_n64_pad_binds, kN64PadSpec, rui_n64_pad_binds_source)

RUI_API void rui_n64_pad_binds_path(const char* path, char* out, int out_size) {
  rui_pad_binds_sibling_path(path, "input.ini", out, out_size);
}
