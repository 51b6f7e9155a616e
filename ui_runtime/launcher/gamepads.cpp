// Game controllers the launcher keeps open while its window is up: listed
// once per frame for the views, at most eight open at a time, with the
// gyroscope switched on while the game offers gyro aiming.
//
// [SECTION] Open-controller table
// [SECTION] Poll
// [SECTION] Pad state
//
// The gyroscope paths (switching the sensor and reading it) are not covered
// by a test: SDL's virtual joysticks have no sensors, and no real pad is
// attached where the tests run.
#include "launcher_platform.h"
#include "launcher/text_util.h"

#include <SDL2/SDL.h>
#include <stdio.h>
#include <string.h>

// [SECTION] Open-controller table

namespace {

// SDL numbers pads from 0, so an empty slot holds -1, never 0.
constexpr int kNoInstance = -1;
constexpr int kMaxOpen = 8;
constexpr int kButtonCount = 21;  // SDL game-controller buttons 0..20
constexpr int kAxisCount = 6;
constexpr int kAxisRest = 7999;   // |value| up to this counts as at rest

struct OpenPad {
  int instance_id = kNoInstance;
  SDL_GameController* controller = nullptr;
  int sensor_on = 0;
};

OpenPad s_open[kMaxOpen];

OpenPad* find_open(int instance_id) {
  for (OpenPad& s : s_open)
    if (s.controller && s.instance_id == instance_id) return &s;
  return nullptr;
}

void close_slot(OpenPad& s) {
  if (s.sensor_on) SDL_GameControllerSetSensorEnabled(s.controller, SDL_SENSOR_GYRO, SDL_FALSE);
  SDL_GameControllerClose(s.controller);
  s = OpenPad{};
}

}  // namespace

// [SECTION] Poll

int launcher_input_poll(LauncherGamepadInfo* out, int capacity, int want_gyro) {
  if (!out || capacity < 1) return 0;
  const int n = capacity < kMaxOpen ? capacity : kMaxOpen;
  memset(out, 0, sizeof *out * (size_t)n);

  int listed = 0;
  for (int i = 0; i < SDL_NumJoysticks() && listed < n; i++) {
    if (!SDL_IsGameController(i)) continue;
    const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(i);
    if (id < 0) continue;

    LauncherGamepadInfo& rec = out[listed];
    rec.instance_id = id;
    const char* name = SDL_GameControllerNameForIndex(i);
    launcher_copy_utf8(rec.name, sizeof rec.name, name ? name : "Gamepad");
    const SDL_JoystickGUID guid = SDL_JoystickGetDeviceGUID(i);
    SDL_JoystickGetGUIDString(guid, rec.guid, (int)sizeof rec.guid);

    OpenPad* slot = find_open(id);
    if (!slot) {
      for (OpenPad& s : s_open) {
        if (!s.controller) {
          slot = &s;
          break;
        }
      }
      if (slot) {
        slot->controller = SDL_GameControllerOpen(i);
        slot->instance_id = slot->controller ? id : kNoInstance;
        slot->sensor_on = 0;
        if (slot->controller) {
          char* mapping = SDL_GameControllerMapping(slot->controller);
          fprintf(stderr, "[launcher] gamepad opened: id=%u name=\"%s\" guid=%s mapping=\"%s\"\n", (unsigned)id,
                  rec.name[0] ? rec.name : "Gamepad", rec.guid[0] ? rec.guid : "unknown", mapping ? mapping : "");
          if (mapping) SDL_free(mapping);
          if (want_gyro && SDL_GameControllerHasSensor(slot->controller, SDL_SENSOR_GYRO) &&
              SDL_GameControllerSetSensorEnabled(slot->controller, SDL_SENSOR_GYRO, SDL_TRUE) == 0)
            slot->sensor_on = 1;
        } else {
          slot = nullptr;  // stays free; the next poll tries again
        }
      }
    }

    if (slot) {
      if (!want_gyro) {
        if (slot->sensor_on) {
          SDL_GameControllerSetSensorEnabled(slot->controller, SDL_SENSOR_GYRO, SDL_FALSE);
          slot->sensor_on = 0;
        }
      } else {
        if (!slot->sensor_on && SDL_GameControllerHasSensor(slot->controller, SDL_SENSOR_GYRO) &&
            SDL_GameControllerSetSensorEnabled(slot->controller, SDL_SENSOR_GYRO, SDL_TRUE) == 0)
          slot->sensor_on = 1;
        float g[3] = {0, 0, 0};
        if (slot->sensor_on && SDL_GameControllerGetSensorData(slot->controller, SDL_SENSOR_GYRO, g, 3) == 0) {
          rec.has_gyro = 1;
          rec.gyro = g[2];
        }
      }
    }
    listed++;
  }

  // Close every pad this poll did not list (unplugged, or beyond the capacity).
  for (OpenPad& s : s_open) {
    if (!s.controller) continue;
    bool seen = false;
    for (int k = 0; k < listed && !seen; k++) seen = out[k].instance_id == s.instance_id;
    if (!seen) close_slot(s);
  }
  return listed;
}

// [SECTION] Pad state

int launcher_input_gamepad_at_rest(int instance_id) {
  const OpenPad* s = find_open(instance_id);
  if (!s) return 1;
  for (int b = 0; b < kButtonCount; b++)
    if (SDL_GameControllerGetButton(s->controller, (SDL_GameControllerButton)b)) return 0;
  for (int a = 0; a < kAxisCount; a++) {
    const int v = SDL_GameControllerGetAxis(s->controller, (SDL_GameControllerAxis)a);
    if (v < -kAxisRest || v > kAxisRest) return 0;
  }
  return 1;
}

uint32_t launcher_input_gamepad_button_mask(int instance_id) {
  const OpenPad* s = find_open(instance_id);
  if (!s) return 0;
  uint32_t mask = 0;
  for (int b = 0; b < kButtonCount; b++)
    if (SDL_GameControllerGetButton(s->controller, (SDL_GameControllerButton)b)) mask |= 1u << b;
  return mask;
}

void launcher_input_shutdown(void) {
  for (OpenPad& s : s_open)
    if (s.controller) close_slot(s);
}
