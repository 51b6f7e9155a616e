// Binding facade: which file each console opens, the key text rule, player
// numbering per console, gamepad bindings and the NES extras.
#include <SDL.h>

#include <algorithm>
#include <set>

#include "launcher_binds_fixture.h"

namespace {

using lbt::Binds;

// Collects every regular file under dir, in subdirectories too, as paths relative to dir. A
// std::set keeps them sorted, so comparing with an expected set does not depend on directory
// iteration order. For example, a file in "sub" comes out as "sub/input.ini".
std::set<std::string> files_in(const std::filesystem::path& dir) {
  std::set<std::string> out;
  for (const auto& e : std::filesystem::recursive_directory_iterator(dir))
    if (e.is_regular_file()) out.insert(std::filesystem::relative(e.path(), dir).string());
  return out;
}

// Each case loads with empty config and keybinds paths, so the facade picks the console's own
// default file. It then binds one key, and the expected set lists every file on disk after both
// steps. For example, PSX leaves keybinds.ini and input.ini, and N64 leaves input.cfg and
// input.ini.
TEST_F(Binds, LoadWithoutKeybindsPathUsesTheConsoleDefaultFile) {
  struct Case {
    const SystemProfile* profile;
    std::set<std::string> files;  // after the load and one key binding
  } cases[] = {
      {&kSystemProfilePsx, {"keybinds.ini", "input.ini"}},
      {&kSystemProfileNes, {"keybinds.ini"}},
      {&kSystemProfileN64, {"input.cfg", "input.ini"}},
      {&kSystemProfileGenesis, {"settings.ini"}},
      {&kSystemProfileGb, {"runtime_prefs.ini"}},
      {&kSystemProfileGbc, {"runtime_prefs.ini"}},
      {&kSystemProfileSnes, {"keybinds.ini"}},
      {nullptr, {"keybinds.ini"}},  // no profile: the generic store
  };
  for (const Case& c : cases) {
    const char* id = c.profile ? c.profile->id : "(none)";
    // Emptying the directory before each case keeps files made for an earlier profile out of this
    // case's expected set.
    for (const auto& e : std::filesystem::directory_iterator(dir.path()))
      std::filesystem::remove_all(e.path());
    lbt::forget_stores();
    model.reset(new LauncherModel());
    model->profile = c.profile;
    launcher_binds_load(model.get(), "", "");
    // Player 1, button 0, code 57, which the key text below shows as CapsLock. That check holds
    // for every profile and for the no-profile store alike.
    launcher_binds_set_button(model.get(), 1, 0, 57);
    EXPECT_EQ(files_in(dir.path()), c.files) << id;
    EXPECT_STREQ(m().key_text[0][0], "CapsLock") << id;
  }
}

// With a keybinds path inside "sub", PSX puts its input.ini beside that file and not at the
// directory root. Loading also records both paths in the globals, and a load with null paths sets
// both globals back to nullptr.
TEST_F(Binds, PadProfilesLiveBesideTheKeybindsFile) {
  std::filesystem::create_directory(dir.file("sub"));
  keybinds = dir.file("sub/keys.ini");
  load(&kSystemProfilePsx);
  EXPECT_TRUE(std::filesystem::exists(dir.file("sub/keys.ini")));
  EXPECT_TRUE(std::filesystem::exists(dir.file("sub/input.ini")));
  EXPECT_FALSE(std::filesystem::exists(dir.file("input.ini")));
  EXPECT_STREQ(g_launcher_keybinds_path, keybinds.c_str());
  EXPECT_STREQ(g_launcher_config_path, config.c_str());
  launcher_binds_load(model.get(), nullptr, nullptr);
  EXPECT_EQ(g_launcher_keybinds_path, nullptr);
  EXPECT_EQ(g_launcher_config_path, nullptr);
}

// Codes 513 to 517 are named Mouse1 to Mouse5, so 515 gives Mouse3. The codes just outside that
// range (512 and 518), as well as 0, 1, 300 and -5, all show "(unbound)".
TEST_F(Binds, KeyTextRule) {
  // Scancode names from SDL's key tables (USB HID usage numbers).
  struct Case {
    int code;
    const char* text;
  } cases[] = {
      {0, "(unbound)"},   {4, "A"},         {40, "Return"},    {225, "Left Shift"},
      {513, "Mouse1"},    {515, "Mouse3"},  {517, "Mouse5"},   {512, "(unbound)"},
      {518, "(unbound)"}, {300, "(unbound)"}, {1, "(unbound)"}, {-5, "(unbound)"},
  };
  load(&kSystemProfilePsx);
  for (const Case& c : cases) {
    // Writes player 1, button 6, slot 1 (the alternative slot), so the result lands in
    // alt_key_text and not key_text.
    launcher_binds_set_button_slot(model.get(), 1, 6, 1, c.code);
    EXPECT_STREQ(m().alt_key_text[0][6], c.text) << c.code;
  }
}

// The facade numbers players from 1 and uses its own button layout. Each stored lambda reads the
// underlying store in that store's numbering. For example, PSX player 5 is store player 4, and
// Game Boy player 1 button 2 is Game Boy slot 2. N64 player 3 button 5 is read back from device 0,
// input 5, slot 0.
TEST_F(Binds, PlayerNumberingPerConsole) {
  const int code = 57;  // CapsLock, not a default of any store
  struct Case {
    const SystemProfile* profile;
    int player, button;  // facade numbering
    const char* file;
    int (*stored)(const char* path);  // what the store holds, in its own numbering
  } cases[] = {
      {&kSystemProfilePsx, 1, 6, "keybinds.ini",
       [](const char* p) { return rui_psx_binds_get_slot(p, 0, 6, 0); }},
      {&kSystemProfilePsx, 5, 2, "keybinds.ini",
       [](const char* p) { return rui_psx_binds_get_slot(p, 4, 2, 0); }},
      {&kSystemProfileNes, 2, 4, "keybinds.ini",
       [](const char* p) { return rui_nes_binds_get(p, 1, 4); }},
      {&kSystemProfileGenesis, 2, 3, "settings.ini",
       [](const char* p) { return rui_genesis_binds_get_key(p, 1, 3); }},
      {&kSystemProfileGb, 1, 2, "runtime_prefs.ini",
       [](const char* p) { return rui_gb_binds_get_slot(p, 2, 0); }},
      // Generic store: player 2 is its second record; A is its button 0.
      {&kSystemProfileSnes, 2, 4, "keybinds.ini",
       [](const char*) { return recompui_keybinds_get_button(2, 0); }},
      // GBA: L (button 6) is the generic store's button 4.
      {&kSystemProfileGba, 1, 6, "keybinds.ini",
       [](const char*) { return recompui_keybinds_get_button(1, 4); }},
      {&kSystemProfileN64, 3, 5, "input.cfg",
       [](const char* p) {
         int32_t kind = 0, value = 0;
         rui_n64_binds_get(p, 0, 5, 0, &kind, &value);
         // A key binding has kind 1, so only then is the value compared. Any other kind turns into
         // -kind (0 or negative), which can never equal 57, so the check fails.
         return kind == 1 ? value : -kind;
       }},
  };
  for (const Case& c : cases) {
    lbt::forget_stores();
    // SNES and GBA share the generic keybinds.ini. Every other profile gets its own file, named by
    // the profile id, a dash, then the case's file name, so the cases do not read each other's
    // bindings.
    keybinds = c.profile == &kSystemProfileSnes || c.profile == &kSystemProfileGba
                   ? dir.file("keybinds.ini")
                   : dir.file(std::string(c.profile->id) + "-" + c.file);
    load(c.profile);
    launcher_binds_set_button(model.get(), c.player, c.button, code);
    EXPECT_EQ(c.stored(keybinds.c_str()), code) << c.profile->id << " player " << c.player;
    // key_text rows are indexed by player - 1 and columns by facade button, so PSX player 5 button
    // 2 is key_text[4][2].
    EXPECT_STREQ(m().key_text[c.player - 1][c.button], "CapsLock") << c.profile->id;
  }
}

// Each player is outside its console's range: beyond the last player (Game Boy 2, Genesis 3, SNES
// 3, PSX 9) or below 1 (NDS and N64 at 0). The setter must leave both the shown text and the store
// untouched.
TEST_F(Binds, PlayersOutsideAConsoleRangeChangeNothing) {
  struct Case {
    const SystemProfile* profile;
    int player;
  } cases[] = {
      {&kSystemProfileGb, 2},      {&kSystemProfileGenesis, 3}, {&kSystemProfileSnes, 3},
      {&kSystemProfileNds, 0},     {&kSystemProfilePsx, 9},     {&kSystemProfileN64, 0},
  };
  for (const Case& c : cases) {
    lbt::forget_stores();
    load(c.profile);
    // Picks the text row the player would use. Players outside 1..8 have no row, so the last row
    // stands in: player 2 gives row 1, and players 0 and 9 give row 7.
    int p = c.player >= 1 && c.player <= 8 ? c.player - 1 : 7;
    snprintf(m().key_text[p][0], 32, "marker");
    launcher_binds_set_button(model.get(), c.player, 0, 57);
    EXPECT_STREQ(m().key_text[p][0], "marker") << c.profile->id << " " << c.player;
  }
  // The Game Boy store itself kept its key.
  lbt::forget_stores();
  load(&kSystemProfileGb);
  launcher_binds_set_button(model.get(), 2, 0, 57);
  // Also checks the store itself. The rejected player 2 must not have written CapsLock into Game
  // Boy player 1's first slot.
  EXPECT_NE(rui_gb_binds_get_slot(keybinds.c_str(), 0, 0), 57);
}

// For these profiles, loading fills row 1 (player 2) but leaves row 2 (player 3) exactly as it
// was.
TEST_F(Binds, SnesAndSmallConsolesShowTwoPlayersOnly) {
  for (const SystemProfile* p : {&kSystemProfileSnes, &kSystemProfileGba, &kSystemProfile_vb}) {
    model.reset(new LauncherModel());
    model->profile = p;
    snprintf(m().key_text[2][0], 32, "kept");
    launcher_binds_load(model.get(), config.c_str(), keybinds.c_str());
    EXPECT_STREQ(m().key_text[2][0], "kept") << p->id;
    EXPECT_STRNE(m().key_text[1][0], "") << p->id;
  }
}

// The NES store keeps four players. Player 4 binds as usual, but setting players 5 to 8 shows
// "(unbound)". Store player index 3 still holds 57, so those writes did not spill into player 4.
TEST_F(Binds, NesPlayersBeyondTheStoreShowWhatItHolds) {
  load(&kSystemProfileNes);
  launcher_binds_set_button(model.get(), 4, 0, 57);
  EXPECT_STREQ(m().key_text[3][0], "CapsLock");
  for (int player = 5; player <= 8; player++) {
    launcher_binds_set_button(model.get(), player, 0, 57);
    EXPECT_STREQ(m().key_text[player - 1][0], "(unbound)") << player;
  }
  EXPECT_EQ(rui_nes_binds_get(keybinds.c_str(), 3, 0), 57);
}

// With assist bindings offered, loading creates no file and fills no key or camera text, and
// setting a camera key does not fill camera text. A button change still reaches the NES store at
// the keybinds path.
TEST_F(Binds, NesWithAssistBindingsOpensNothingButStillBinds) {
  model->profile = &kSystemProfileNes;
  model->assist_binds_offered = 1;
  launcher_binds_load(model.get(), config.c_str(), keybinds.c_str());
  EXPECT_FALSE(std::filesystem::exists(keybinds));
  EXPECT_STREQ(m().key_text[0][0], "");
  EXPECT_STREQ(m().camera_text[0], "");
  launcher_binds_set_camera(model.get(), 0, 57);
  EXPECT_STREQ(m().camera_text[0], "");
  launcher_binds_set_button(model.get(), 1, 0, 57);
  EXPECT_EQ(rui_nes_binds_get(keybinds.c_str(), 0, 0), 57);
}

// Loading shows the template's camera keys and its mouse = true as zapper_mouse_aim 1. Camera
// index 11 is the last one: 12 is ignored, and resetting brings 11 back to the template's toggle
// key. launcher_binds_set_zapper takes no model, yet writes into the file that load opened, which
// the reload then reads back.
TEST_F(Binds, NesCameraKeysAndZapper) {
  load(&kSystemProfileNes);
  EXPECT_STREQ(m().camera_text[0], "Keypad 8");  // the template's look_up
  EXPECT_EQ(m().zapper_mouse_aim, 1);
  launcher_binds_set_camera(model.get(), 11, 0);
  EXPECT_STREQ(m().camera_text[11], "(unbound)");
  launcher_binds_set_camera(model.get(), 12, 57);  // out of range
  launcher_binds_reset_camera(model.get());
  EXPECT_STREQ(m().camera_text[11], "Keypad 0");

  launcher_binds_set_zapper(0, 1);
  std::string text = vt::read_file(keybinds);
  EXPECT_EQ(lbt::ini_value(text, "zapper", "mouse"), "false");
  EXPECT_EQ(lbt::ini_value(text, "zapper", "crosshair"), "true");
  lbt::forget_stores();
  load(&kSystemProfileNes);
  EXPECT_EQ(m().zapper_mouse_aim, 0);
  EXPECT_EQ(m().zapper_crosshair, 1);
}

TEST_F(Binds, GamepadInputsPerConsole) {
  // Genesis shows SDL's names of the input; N64 stores kinds 2 button, 3/4 axis
  // plus/minus, 0 with -1 for none on the pad device.
  load(&kSystemProfileGenesis);
  launcher_binds_set_pad_button(model.get(), 2, 0, 2, SDL_CONTROLLER_AXIS_LEFTY, -1);
  // Axis text is the SDL axis name plus the sign, so LEFTY with sign -1 shows "lefty-". Input type
  // 0 clears the binding.
  EXPECT_STREQ(m().pad_text[1][0], "lefty-");
  launcher_binds_set_pad_button(model.get(), 1, 5, 1, SDL_CONTROLLER_BUTTON_START, 0);
  EXPECT_STREQ(m().pad_text[0][5], "start");
  launcher_binds_set_pad_button(model.get(), 1, 5, 0, 0, 0);
  EXPECT_STREQ(m().pad_text[0][5], "(unbound)");

  // Maps each facade input type and sign to N64 kind and value. A button becomes kind 2, an axis
  // with sign 1 or 0 becomes kind 3, and sign -1 becomes kind 4. Type 0 always stores kind 0 with
  // -1, whatever code and sign it is given.
  struct Case {
    int type, code, sign;
    int32_t kind, value;
  } cases[] = {
      {1, SDL_CONTROLLER_BUTTON_X, 0, 2, SDL_CONTROLLER_BUTTON_X},
      {2, SDL_CONTROLLER_AXIS_RIGHTX, 1, 3, SDL_CONTROLLER_AXIS_RIGHTX},
      {2, SDL_CONTROLLER_AXIS_RIGHTX, -1, 4, SDL_CONTROLLER_AXIS_RIGHTX},
      {2, SDL_CONTROLLER_AXIS_LEFTY, 0, 3, SDL_CONTROLLER_AXIS_LEFTY},
      {0, 7, 1, 0, -1},
  };
  lbt::forget_stores();
  keybinds = dir.file("input.cfg");
  load(&kSystemProfileN64);
  give_pad(0, "030000005e0400008e02000010010000", "Pad");
  for (const Case& c : cases) {
    // Facade player 1 input 12 lands on N64 device 1 (pad) in the store's numbering, as the read
    // below shows.
    launcher_binds_set_pad_button(model.get(), 1, 12, c.type, c.code, c.sign);
    // Starting at -9 shows whether the getter wrote both outputs.
    int32_t kind = -9, value = -9;
    rui_n64_binds_get(keybinds.c_str(), 1, 12, 0, &kind, &value);
    EXPECT_EQ(kind, c.kind) << c.type << "/" << c.sign;
    EXPECT_EQ(value, c.value) << c.type << "/" << c.sign;
  }
  // Clearing a key stores kind 1 with code 0 on the keyboard device.
  launcher_binds_set_button(model.get(), 1, 12, 0);
  int32_t kind = -9, value = -9;
  rui_n64_binds_get(keybinds.c_str(), 0, 12, 0, &kind, &value);
  EXPECT_EQ(kind, 1);
  EXPECT_EQ(value, 0);
}

// Resetting Genesis player 2 brings back the text captured before the change, and the store no
// longer holds 57. PSX player 3 is store player 2.
TEST_F(Binds, ResetPlayerRestoresTheStoreDefaults) {
  load(&kSystemProfileGenesis);
  std::string before = m().key_text[1][3];
  launcher_binds_set_button(model.get(), 2, 3, 57);
  launcher_binds_reset_player(model.get(), 2);
  EXPECT_EQ(std::string(m().key_text[1][3]), before);
  EXPECT_NE(rui_genesis_binds_get_key(keybinds.c_str(), 1, 3), 57);

  lbt::forget_stores();
  load(&kSystemProfilePsx);
  launcher_binds_set_button(model.get(), 3, 0, 57);
  launcher_binds_reset_player(model.get(), 3);
  EXPECT_NE(rui_psx_binds_get_slot(keybinds.c_str(), 2, 0, 0), 57);
  EXPECT_STRNE(m().key_text[2][0], "CapsLock");
}

}  // namespace
