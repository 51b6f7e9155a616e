// Binding capture as the main loop routes it: synthetic SDL events through
// launcher_route_event, pads as SDL virtual controllers (auto-mapped, so
// virtual button/axis i is controller button/axis i). Each row arms a
// capture, feeds events, then checks the stored binding and the flags.
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../binds/launcher_binds_fixture.h"
#include "launcher/launcher_internal.h"
#include "launcher_platform.h"

namespace {

// [SECTION] Virtual pads, attached once per process so that pad A is the
// first pad SDL ever numbers (instance id 0), as on a real machine.

struct VirtualPad {
  // Device index returned by the attach call; the teardown detaches the pad through it.
  int device = -1;
  // Joystick instance id: the value routed pad events carry in `which` and the value the model
  // stores as a player's pad.
  int id = -1;
  // GUID as SDL's hex text, passed to the model with the pad so a player can be matched to it by
  // GUID as well as by id.
  std::string guid;
};

// Filled once in SetUpTestSuite. Read by release_all, assign and the A and B pointers, so every
// test sees the same two pads.
VirtualPad s_pad_a, s_pad_b;

// Describes a gamepad-type virtual joystick with every controller button and axis, then reads back
// its instance id and GUID text. The pad keeps the given vendor and product ids, and the two pads
// get different GUIDs, which PadsAreNumberedFromZero checks.
VirtualPad attach(Uint16 vendor, Uint16 product, const char* name) {
  SDL_VirtualJoystickDesc d = {};
  d.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
  d.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
  d.naxes = SDL_CONTROLLER_AXIS_MAX;
  d.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
  d.vendor_id = vendor;
  d.product_id = product;
  // (1u << N) - 1 sets bits 0 to N-1, so each of the N controller buttons is reported; the axis
  // mask below does the same for the axes.
  d.button_mask = (1u << SDL_CONTROLLER_BUTTON_MAX) - 1;
  d.axis_mask = (1u << SDL_CONTROLLER_AXIS_MAX) - 1;
  d.name = name;
  VirtualPad p;
  p.device = SDL_JoystickAttachVirtualEx(&d);
  p.id = SDL_JoystickGetDeviceInstanceID(p.device);
  // An SDL GUID string is 32 hex digits plus the terminator, so 40 bytes is enough.
  char text[40] = {};
  SDL_JoystickGetGUIDString(SDL_JoystickGetDeviceGUID(p.device), text, sizeof text);
  p.guid = text;
  return p;
}

SDL_Joystick* joy(const VirtualPad& p) { return SDL_JoystickFromInstanceID(p.id); }

// Changes only the pad state that SDL reports; no event reaches launcher_route_event. Rows that
// need an event add ev(pad_button(...)) themselves, and rows without one rely on the frame poll.
void hold(const VirtualPad& p, int button, bool down) {
  SDL_JoystickSetVirtualButton(joy(p), button, down ? SDL_PRESSED : SDL_RELEASED);
  // Without an update, the new button state would not show in state reads made before SDL's next
  // update.
  SDL_JoystickUpdate();
}

// Puts both pads at rest so that no row starts with a button held or a stick pushed by an earlier
// row; world() calls it before polling the pads.
void release_all() {
  for (const VirtualPad* p : {&s_pad_a, &s_pad_b}) {
    for (int b = 0; b < SDL_CONTROLLER_BUTTON_MAX; ++b)
      SDL_JoystickSetVirtualButton(joy(*p), b, SDL_RELEASED);
    // A resting trigger reads the bottom of the raw range (0 would be half pulled).
    for (int a = 0; a < SDL_CONTROLLER_AXIS_MAX; ++a)
      SDL_JoystickSetVirtualAxis(joy(*p), a, a >= SDL_CONTROLLER_AXIS_TRIGGERLEFT ? -32768 : 0);
  }
  // One update after all the sets, so the rest state becomes visible at once.
  SDL_JoystickUpdate();
}

// [SECTION] Events

// Without a video driver SDL has no key map, so each key names both codes.
struct Key {
  // The physical key code; capture stores scancodes, as the launcher_binds_set_button calls with
  // SDL_SCANCODE_J show.
  SDL_Scancode scancode;
  // The key symbol, which SDL would fill in from the key map when one exists.
  SDL_Keycode sym;
};
const Key kJ = {SDL_SCANCODE_J, SDLK_j}, kK = {SDL_SCANCODE_K, SDLK_k};
const Key kF5 = {SDL_SCANCODE_F5, SDLK_F5}, kLShift = {SDL_SCANCODE_LSHIFT, SDLK_LSHIFT};
const Key kEscape = {SDL_SCANCODE_ESCAPE, SDLK_ESCAPE};
const Key kBackspace = {SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE};

// Builds only a key-down event, with no matching key-up. mod takes KMOD_* flags, so a Shift+F5
// hotkey is two presses that both carry KMOD_LSHIFT.
SDL_Event key(Key k, int mod = 0, bool repeat = false) {
  SDL_Event e = {};
  e.type = SDL_KEYDOWN;
  e.key.state = SDL_PRESSED;
  e.key.repeat = repeat ? 1 : 0;
  e.key.keysym.sym = k.sym;
  e.key.keysym.scancode = k.scancode;
  e.key.keysym.mod = (Uint16)mod;
  return e;
}

// The position stays 0,0 unless the caller sets it, as the scaling check in RoutingWithoutCapture
// does.
SDL_Event mouse(Uint8 button, bool down) {
  SDL_Event e = {};
  e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  e.button.button = button;
  e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
  return e;
}

// which is the pad's instance id, so routing can tell pad A from pad B and compare it with the
// player's assigned pad.
SDL_Event pad_button(const VirtualPad& p, int button, bool down = true) {
  SDL_Event e = {};
  e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
  e.cbutton.which = p.id;
  e.cbutton.button = (Uint8)button;
  e.cbutton.state = down ? SDL_PRESSED : SDL_RELEASED;
  return e;
}

// value is narrowed to Sint16, so callers keep it within -32768 to 32767.
SDL_Event pad_axis(const VirtualPad& p, int axis, int value) {
  SDL_Event e = {};
  e.type = SDL_CONTROLLERAXISMOTION;
  e.caxis.which = p.id;
  e.caxis.axis = (Uint8)axis;
  e.caxis.value = (Sint16)value;
  return e;
}

// An event with only its type set, used for window-close events whose other fields are not read.
SDL_Event of_type(Uint32 type) {
  SDL_Event e = {};
  e.type = type;
  return e;
}

// [SECTION] One row's world

struct World {
  vt::TempDir dir;
  // The binding services keep the caller's path pointers.
  std::string config = dir.file("config.ini");
  // Each World lives behind a unique_ptr and is never moved, so the c_str pointers the binding
  // services keep stay valid for the whole row.
  std::string keybinds = dir.file("keybinds.ini");
  std::unique_ptr<LauncherModel> model{new LauncherModel()};
  // Zeroed, so quit_requested starts at 0; world() then sets pixel_ratio to 1.
  LauncherPlatform platform = {};
  LauncherModel& m() { return *model; }
};

using Step = std::function<void(World&)>;

// The step captures a copy of the event. mutable lets it pass that copy as a non-const pointer,
// because routing may rewrite the event, as the mouse scaling does.
Step ev(SDL_Event e) {
  return [e](World& w) mutable { launcher_route_event(&w.platform, w.model.get(), &e); };
}
// Captures a pointer to the pad rather than a copy, so the step uses the instance id filled in at
// suite set-up.
Step hold_step(const VirtualPad* p, int button, bool down) {
  return [p, button, down](World&) { hold(*p, button, down); };
}
// Stands for one frame of the main loop polling held pads. It lets a row catch a button held
// without any event.
Step poll_step() {
  return [](World& w) { capture_poll_pads(w.model.get()); };
}

// Gives the selected player (0) pad p as its gamepad, as the input-source
// list does.
void assign(World& w, const VirtualPad& p) {
  // Source 2 is a pad source; PadsAreNumberedFromZero shows that it stores the pad's id in
  // pad_instance_id, while source 1 puts -1 back.
  launcher_model_set_source(w.model.get(), 0, 2, p.id, "Pad", p.guid.c_str());
}

// One scenario: a fresh world, arm once, each step in order, then binding and flags are compared
// with the two expected strings.
struct Row {
  const char* name;
  const SystemProfile* profile;
  std::function<void(World&)> arm;
  std::vector<Step> steps;
  std::function<std::string(World&)> binding;
  const char* expected_binding;
  const char* expected_flags;
};

// Packs every capture flag, the quit flag and the auto-map walk globals into one line, so a row
// checks all of them at once. A fully idle model reads "cap=0 pad=0 wait=0 hk=0 cam=0 quit=0
// walk=-1,-1".
std::string flags(World& w) {
  const LauncherModel& m = w.m();
  char buf[160];
  snprintf(buf, sizeof buf, "cap=%d pad=%d wait=%d hk=%d cam=%d quit=%d walk=%d,%d",
           m.capture_active, m.capture_pad, m.capture_wait_release, m.hotkey_capture_active,
           m.camera_capture_active, w.platform.quit_requested, s_automap_i, s_automap_player);
  return buf;
}

std::string num(int v) { return std::to_string(v); }

class Capture : public ::testing::Test {
 protected:
  // Runs once for the suite, before any world polls pads, so pad A is the first pad SDL numbers
  // (instance id 0) and pad B the second.
  static void SetUpTestSuite() {
    ASSERT_EQ(SDL_Init(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
    s_pad_a = attach(0x045e, 0x028e, "Pad A");
    s_pad_b = attach(0x054c, 0x09cc, "Pad B");
  }
  // Shuts down launcher input while the pads are still attached, detaches them in reverse order,
  // and quits SDL last.
  static void TearDownTestSuite() {
    launcher_input_shutdown();
    SDL_JoystickDetachVirtual(s_pad_b.device);
    SDL_JoystickDetachVirtual(s_pad_a.device);
    SDL_Quit();
  }
  // world() changes the working directory into a temp folder, so the old one is saved here and put
  // back in TearDown.
  void SetUp() override { old_cwd_ = std::filesystem::current_path(); }
  void TearDown() override {
    std::filesystem::current_path(old_cwd_);
    // Forgets the stores and stops any auto-map walk, so one test's state does not leak into the
    // next.
    lbt::forget_stores();
    automap_stop();
  }

  // A fresh model of the console in its own folder, loaded like the
  // launcher entry loads it, with the pads polled for this frame.
  std::unique_ptr<World> world(const SystemProfile* profile) {
    // Also called here because run builds many worlds within a single test.
    lbt::forget_stores();
    auto w = std::make_unique<World>();
    std::filesystem::current_path(w->dir.path());
    w->m().profile = profile;
    w->m().player_count = 8;
    // -1 means no pad; 0 would name the first pad.
    for (int p = 0; p < 8; ++p) w->m().pad_instance_id[p] = -1;
    w->platform.pixel_ratio = 1.0f;
    // Loads through the World's own strings, whose pointers the services keep.
    launcher_binds_load(w->model.get(), w->config.c_str(), w->keybinds.c_str());
    release_all();
    // Polled after release_all, so g_pads hold both pads at rest; PadsAreNumberedFromZero expects
    // a count of 2.
    g_pad_count = launcher_input_poll(g_pads, 8, 0);
    // Run after loading, so each row starts with no walk and the flags read walk=-1,-1 unless the
    // row sets the walk globals itself.
    automap_stop();
    return w;
  }

  void run(const std::vector<Row>& rows) {
    for (const Row& r : rows) {
      // Names the row in any failure, since one test runs many rows.
      SCOPED_TRACE(r.name);
      auto w = world(r.profile);
      r.arm(*w);
      for (const Step& s : r.steps) s(*w);
      EXPECT_EQ(r.binding(*w), r.expected_binding);
      EXPECT_EQ(flags(*w), r.expected_flags);
    }
  }

 private:
  std::filesystem::path old_cwd_;
};

// Pointers to the globals, so steps built before a row runs still read the ids set at suite
// set-up.
const VirtualPad* A = &s_pad_a;
const VirtualPad* B = &s_pad_b;

TEST_F(Capture, PadsAreNumberedFromZero) {
  auto w = world(&kSystemProfileSnes);
  ASSERT_EQ(g_pad_count, 2);
  EXPECT_EQ(g_pads[0].instance_id, 0) << "the first pad SDL opens has id 0";
  EXPECT_NE(s_pad_a.guid, s_pad_b.guid);
  // No pad is -1 (0 would be the first pad): after init and for a keyboard source.
  LauncherModel m;
  // A model set up without paths starts with every player's pad id at -1.
  launcher_model_init(&m, nullptr, nullptr, nullptr);
  for (int p = 0; p < 8; ++p) EXPECT_EQ(m.pad_instance_id[p], -1) << p;
  launcher_model_set_source(&m, 1, 2, 0, "Pad", "guid");
  EXPECT_EQ(m.pad_instance_id[1], 0);
  EXPECT_EQ(m.settings.pad_index[1], 1);
  // Switching player 1 back to a keyboard source (1) clears its pad id to -1.
  launcher_model_set_source(&m, 1, 1, 0, nullptr, nullptr);
  EXPECT_EQ(m.pad_instance_id[1], -1);
}

TEST_F(Capture, KeysHotkeysAndMouse) {
  auto key_text = [](int i) {
    return [i](World& w) { return std::string(w.m().key_text[0][i]); };
  };
  auto alt_text = [](int i) {
    return [i](World& w) { return std::string(w.m().alt_key_text[0][i]); };
  };
  auto hotkey0 = [](World& w) {
    return std::string(w.m().hotkey_text[0]) + " | " +
           lbt::ini_value(vt::read_file(w.dir.file("config.ini")), "KeyMap", "Fullscreen");
  };
  auto begin = [](int button) {
    return [button](World& w) { launcher_model_begin_capture(w.model.get(), button); };
  };
  auto begin_slot = [](int button, int slot) {
    return [button, slot](World& w) {
      launcher_model_begin_capture_slot(w.model.get(), button, slot);
    };
  };
  auto begin_hk = [](World& w) { launcher_model_begin_hk_capture(w.model.get(), 0); };
  // The flag strings rows expect: fully idle, a key capture still armed, and a hotkey capture
  // still armed.
  const char* idle = "cap=0 pad=0 wait=0 hk=0 cam=0 quit=0 walk=-1,-1";
  const char* armed = "cap=1 pad=0 wait=0 hk=0 cam=0 quit=0 walk=-1,-1";
  const char* hk_armed = "cap=0 pad=0 wait=0 hk=1 cam=0 quit=0 walk=-1,-1";
  std::vector<Row> rows = {
      {"key press stores the key and ends", &kSystemProfileSnes, begin(0),
       {ev(key(kJ))}, key_text(0), "J", idle},
      {"a single Backspace clears", &kSystemProfileSnes,
       [&](World& w) {
         launcher_binds_set_button(w.model.get(), 1, 0, SDL_SCANCODE_J);
         // Builds the begin step and runs it at once, after the binding is set.
         begin(0)(w);
       },
       {ev(key(kBackspace))}, key_text(0), "(unbound)", idle},
      {"a repeated Backspace does not clear", &kSystemProfileSnes,
       [&](World& w) {
         launcher_binds_set_button(w.model.get(), 1, 0, SDL_SCANCODE_J);
         begin(0)(w);
       },
       {ev(key(kBackspace, 0, true))}, key_text(0), "Backspace", idle},
      {"two key slots (gb): Backspace clears only the slot captured", &kSystemProfileGb,
       [&](World& w) {
         launcher_binds_set_button_slot(w.model.get(), 1, 0, 0, SDL_SCANCODE_J);
         launcher_binds_set_button_slot(w.model.get(), 1, 0, 1, SDL_SCANCODE_K);
         begin_slot(0, 1)(w);
       },
       {ev(key(kBackspace))},
       [&](World& w) { return key_text(0)(w) + "/" + alt_text(0)(w); }, "J/(unbound)", idle},
      {"two key slots: left mouse button stores 513, release ignored", &kSystemProfilePsx,
       begin_slot(1, 0), {ev(mouse(SDL_BUTTON_LEFT, false)), ev(mouse(SDL_BUTTON_LEFT, true))},
       key_text(1), "Mouse1", idle},
      {"one key slot: mouse buttons are ignored", &kSystemProfileSnes, begin(0),
       {ev(mouse(SDL_BUTTON_LEFT, true))}, key_text(0), "Up", armed},
      {"hotkey: Shift alone keeps waiting", &kSystemProfileSnes, begin_hk,
       {ev(key(kLShift, KMOD_LSHIFT))}, hotkey0, "Alt+Return | <none>", hk_armed},
      {"hotkey: Shift+F5 stores F5 with Shift", &kSystemProfileSnes, begin_hk,
       {ev(key(kLShift, KMOD_LSHIFT)), ev(key(kF5, KMOD_LSHIFT))}, hotkey0,
       "Shift+F5 | Shift+F5", idle},
      {"hotkey: Backspace unbinds", &kSystemProfileSnes, begin_hk, {ev(key(kBackspace))},
       hotkey0, "(unbound) | None", idle},
      {"hotkey: Escape cancels and keeps the binding", &kSystemProfileSnes, begin_hk,
       {ev(key(kEscape))}, hotkey0, "Alt+Return | <none>", idle},
      {"closing the window during a hotkey capture sets the quit flag", &kSystemProfileSnes,
       begin_hk, {ev(of_type(SDL_QUIT))}, hotkey0, "Alt+Return | <none>",
       "cap=0 pad=0 wait=0 hk=1 cam=0 quit=1 walk=-1,-1"},
      {"closing the window during a key capture", &kSystemProfileSnes, begin(0),
       {ev(of_type(SDL_QUIT))}, key_text(0), "Up", "cap=1 pad=0 wait=0 hk=0 cam=0 quit=1 walk=-1,-1"},
      {"the close event of other code counts as closing", &kSystemProfileSnes, begin(0),
       {ev(of_type(0x7FFFFFF0))}, key_text(0), "Up",
       "cap=1 pad=0 wait=0 hk=0 cam=0 quit=1 walk=-1,-1"},
      {"Escape ends the auto-map walk with the capture", &kSystemProfileSnes,
       [&](World& w) {
         // Sets the walk globals as if an auto-map walk were at step 3 for player 0. Escape must
         // then reset them, as the idle flags show.
         s_automap_i = 3;
         s_automap_player = 0;
         begin(2)(w);
       },
       {ev(key(kEscape))}, key_text(2), "Left", idle},
      {"map-all: key repeats are ignored, a key moves on", &kSystemProfilePsx,
       [](World& w) { launcher_model_begin_map_all(w.model.get()); },
       {ev(key(kJ, 0, true)), ev(key(kK))},
       [&](World& w) {
         // Joins the stored key with the next capture index and the map-all step. The repeated J
         // is skipped and K is stored for button 0, so the capture stays armed on index 1.
         return key_text(0)(w) + " next=" + num(w.m().capture_index) + " step=" +
                num(w.m().map_all_step);
       },
       "K next=1 step=1", armed},
  };
  run(rows);
}

TEST_F(Capture, Pads) {
  auto pad_text = [](int i) {
    return [i](World& w) { return std::string(w.m().pad_text[0][i]); };
  };
  auto assist_pad = [](World& w) { return num(w.m().settings.assist_pads[0]); };
  // Offers two assist binds and presets player 0's assist pad to 7. A refused press then leaves 7
  // in place, which tells it apart from Backspace, which stores 0.
  auto begin_assist = [](World& w) {
    w.m().assist_binds_offered = 1;
    w.m().assist_bind_count = 2;
    w.m().settings.assist_pads[0] = 7;
    launcher_model_begin_assist_capture(w.model.get(), 0, 1);
  };
  // A null pad leaves player 0 without a pad (id -1), which the n64 and stale-pad rows use.
  auto begin_pad = [](const VirtualPad* p, int button) {
    return [p, button](World& w) {
      if (p) assign(w, *p);
      launcher_model_begin_pad_capture(w.model.get(), button);
    };
  };
  const char* idle = "cap=0 pad=0 wait=0 hk=0 cam=0 quit=0 walk=-1,-1";
  const char* pad_armed = "cap=1 pad=1 wait=0 hk=0 cam=0 quit=0 walk=-1,-1";
  // The controller button numbers used in the rows. Held buttons are stored as 1000 plus their
  // mask: A is 0 and B is 1, so holding both gives 1000 + 0b11 = 1003, and A alone stores 0 + 1 =
  // 1.
  const int kA = SDL_CONTROLLER_BUTTON_A, kB = SDL_CONTROLLER_BUTTON_B, kX = SDL_CONTROLLER_BUTTON_X;
  const int kBack = SDL_CONTROLLER_BUTTON_BACK;
  const int kUp = SDL_CONTROLLER_BUTTON_DPAD_UP, kLeft = SDL_CONTROLLER_BUTTON_DPAD_LEFT;
  std::vector<Row> rows = {
      {"assist: two buttons held store 1000 + their mask", &kSystemProfileSnes, begin_assist,
       {hold_step(A, kA, true), hold_step(A, kB, true), ev(pad_button(*A, kB))}, assist_pad,
       "1003", idle},
      {"assist: select alone is refused, then A stores button + 1", &kSystemProfileSnes,
       begin_assist, {ev(pad_button(*A, kBack))}, assist_pad, "7", pad_armed},
      {"assist: A after a refused select", &kSystemProfileSnes, begin_assist,
       {ev(pad_button(*A, kBack)), ev(pad_button(*A, kA))}, assist_pad, "1", idle},
      {"assist: a stick push of 19999 is ignored", &kSystemProfileSnes, begin_assist,
       {ev(pad_axis(*A, SDL_CONTROLLER_AXIS_LEFTX, 19999)),
        ev(pad_axis(*A, SDL_CONTROLLER_AXIS_LEFTX, -19999))},
       assist_pad, "7", pad_armed},
      {"assist: 20000 binds the axis (plus side)", &kSystemProfileSnes, begin_assist,
       {ev(pad_axis(*A, SDL_CONTROLLER_AXIS_LEFTY, 20000))}, assist_pad, "103", idle},
      {"assist: Backspace stores no button", &kSystemProfileSnes, begin_assist,
       {ev(key(kBackspace))}, assist_pad, "0", idle},
      {"psx: the left row refuses every button but D-pad left", &kSystemProfilePsx,
       begin_pad(A, 2),
       {ev(pad_button(*A, kA)), ev(pad_button(*A, kUp)),
        ev(pad_button(*A, SDL_CONTROLLER_BUTTON_DPAD_RIGHT))},
       pad_text(2), "dpleft", pad_armed},
      {"psx: D-pad left binds the left row", &kSystemProfilePsx, begin_pad(A, 2),
       {ev(pad_button(*A, kLeft))}, pad_text(2), "dpleft", idle},
      {"psx: other rows refuse the D-pad", &kSystemProfilePsx, begin_pad(A, 5),
       {ev(pad_button(*A, kUp)), ev(pad_button(*A, kX))}, pad_text(5), "x", idle},
      {"psx: stick axes only for the stick rows", &kSystemProfilePsx, begin_pad(A, 5),
       {ev(pad_axis(*A, SDL_CONTROLLER_AXIS_LEFTX, 30000))}, pad_text(5), "b", pad_armed},
      {"psx: stick row takes the axis with its side", &kSystemProfilePsx, begin_pad(A, 16),
       {ev(pad_axis(*A, SDL_CONTROLLER_AXIS_LEFTX, -20000))}, pad_text(16), "leftx-", idle},
      {"psx: D-pad held without an event is caught by the frame poll", &kSystemProfilePsx,
       begin_pad(A, 0), {hold_step(A, kUp, true), poll_step()}, pad_text(0), "dpup", idle},
      {"n64: the first pad (id 0) captures", &kSystemProfileN64, begin_pad(A, 4),
       {ev(pad_button(*A, kA))}, pad_text(4), "a", idle},
      {"n64: no identified pad captures nothing", &kSystemProfileN64, begin_pad(nullptr, 4),
       {ev(pad_button(*A, kA)), ev(pad_button(*B, kA))}, pad_text(4), "dpup", pad_armed},
      {"only the assigned pad counts", &kSystemProfileGenesis, begin_pad(B, 0),
       {ev(pad_button(*A, kA)), ev(pad_button(*B, kB))}, pad_text(0), "b", idle},
      {"an assigned pad not polled this frame does not count; the GUID match (id 0) does",
       &kSystemProfileN64,
       [&](World& w) {
         begin_pad(A, 4)(w);
         // Set after assigning pad A, so the id points at no pad that was polled, while pad A's
         // GUID is still stored.
         w.m().pad_instance_id[0] = 5;  // stale: no such pad now
       },
       {ev(pad_button(*B, kB)), ev(pad_button(*A, kA))}, pad_text(4), "a", idle},
      {"a stale assigned pad without a GUID lets any pad count", &kSystemProfileGenesis,
       [&](World& w) {
         begin_pad(nullptr, 0)(w);
         // Marks player 0 as a pad source directly, with id 5 and no GUID, so no pad can be
         // matched by GUID.
         w.m().settings.player_source[0] = 2;
         w.m().pad_instance_id[0] = 5;
       },
       {ev(pad_button(*B, kB))}, pad_text(0), "b", idle},
      {"wait for release: a held pad stores nothing, at rest clears the wait",
       &kSystemProfileGenesis,
       [&](World& w) {
         begin_pad(A, 0)(w);
         // Forces the wait flag on. The held-A event stores nothing, and the release at rest only
         // clears the wait, so the capture stays armed.
         w.m().capture_wait_release = 1;
       },
       {hold_step(A, kA, true), ev(pad_button(*A, kA)), hold_step(A, kA, false),
        ev(pad_button(*A, kA, false))},
       pad_text(0), "dpup", pad_armed},
      {"wait for release is also cleared by the frame poll", &kSystemProfileGenesis,
       [&](World& w) {
         begin_pad(A, 0)(w);
         w.m().capture_wait_release = 1;
       },
       {hold_step(A, kA, true), poll_step(), hold_step(A, kA, false), poll_step(),
        ev(pad_button(*A, kB))},
       pad_text(0), "b", idle},
      {"Escape cancels a pad capture", &kSystemProfileGenesis, begin_pad(A, 0),
       {ev(key(kEscape)), ev(pad_button(*A, kB))}, pad_text(0), "dpup", idle},
  };
  run(rows);
}

TEST_F(Capture, RoutingWithoutCapture) {
  auto w = world(&kSystemProfileSnes);
  EXPECT_FALSE(capture_any_armed(w->model.get()));
  // Cleared first, so the check below shows that routing this one press is what sets it.
  s_pad_nav_armed = false;
  SDL_Event e = pad_button(s_pad_a, SDL_CONTROLLER_BUTTON_A);
  launcher_route_event(&w->platform, w->model.get(), &e);
  EXPECT_TRUE(s_pad_nav_armed) << "the first pad press arms pad navigation";
  // In a scaled window mouse positions arrive in logical units.
  w->platform.pixel_ratio = 2.0f;
  SDL_Event motion = {};
  motion.type = SDL_MOUSEMOTION;
  motion.motion.x = 101;
  motion.motion.y = 51;
  motion.motion.xrel = -3;
  launcher_route_event(&w->platform, w->model.get(), &motion);
  EXPECT_EQ(motion.motion.x, 50);
  EXPECT_EQ(motion.motion.y, 25);
  EXPECT_EQ(motion.motion.xrel, -1);
  SDL_Event click = mouse(SDL_BUTTON_LEFT, true);
  click.button.x = 9;
  click.button.y = 40;
  launcher_route_event(&w->platform, w->model.get(), &click);
  EXPECT_EQ(click.button.x, 4);
  EXPECT_EQ(click.button.y, 20);
}

TEST_F(Capture, CloseEventOutsideSdlsRangeIsFetched) {
  // SDL's own Poll and Wait only look at SDL's event range; the close event
  // pushed by other code lies outside it.
  auto w = world(&kSystemProfileSnes);
  // Pushed into SDL's queue rather than routed directly, so the check covers how
  // launcher_pump_events fetches it.
  SDL_Event e = of_type(0x7FFFFFF0);
  ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
  // Pumping the queue must find the pushed event and set the quit flag.
  launcher_pump_events(&w->platform, w->model.get());
  EXPECT_EQ(w->platform.quit_requested, 1);
}

}  // namespace
