// Console extras of the launcher model: memory cards, multitap, Transfer
// Paks, room size, solar sensor and battery saves.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "model/launcher_model.h"
#include "tempdir.h"

namespace {

// Returns a zeroed model with only the profile, the player count and four pak ports set. Every
// other field starts at zero or null.
std::unique_ptr<LauncherModel> make_model(const SystemProfile* profile = &kSystemProfileSnes,
                                          int players = 2) {
  auto m = std::make_unique<LauncherModel>();
  memset(m.get(), 0, sizeof *m);
  m->profile = profile;
  m->player_count = players;
  // pak_port_count 4 matches the most ports a console has, so the player count or the profile
  // limits the ports, not the game.
  m->pak_port_count = 4;  // the game's pak ports: as many as a console has
  return m;
}

// Host memory-card inspection double: answers with a fixed result.
int g_inspect_answer = 1;
MemcardInspectResult g_inspect_result;
int g_inspect_calls = 0;
// Counts calls. It copies the preset result only when it reports success, so a failed inspection
// leaves *out untouched.
int fake_memcard_inspect(const char*, MemcardInspectResult* out) {
  ++g_inspect_calls;
  if (g_inspect_answer) *out = g_inspect_result;
  return g_inspect_answer;
}

// blocks_used returns a bit mask, with bit i set when block i is in use. The host's answer with
// blocks 0, 3 and 14 in use gives 1 + 8 + 16384. Without a host inspector the fixed preview masks
// apply to slots 0 and 1 only.
TEST(LauncherPeripherals, MemcardBlocksUsed) {
  vt::TempDir dir;
  memset(&g_inspect_result, 0, sizeof g_inspect_result);
  g_inspect_result.formatted = 1;
  g_inspect_result.block_used[0] = g_inspect_result.block_used[3] = 1;
  // Any nonzero entry marks the block as used, so 7 still yields just bit 14.
  g_inspect_result.block_used[14] = 7;
  struct Case {
    const char* name;
    bool host_inspects;
    int host_answer;
    const char* path;  // "" leaves the slot empty
    bool create;       // through launcher_model_new_memcard
    int slot;
    int expected;
  } cases[] = {
      {"preview slot 0", false, 1, "", false, 0, 1 + 4 + 32},
      {"preview slot 1", false, 1, "card.mcr", false, 1, 1 + 8},
      {"other slot", false, 1, "", false, 2, 0},
      {"host, empty path", true, 1, "", false, 0, 0},
      {"host inspected", true, 1, "card.mcr", false, 1, 1 + 8 + 16384},
      {"host could not read", true, 0, "card.mcr", false, 0, 0},
      {"created here", false, 1, "new.mcr", true, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto m = make_model(&kSystemProfilePsx);
    g_inspect_answer = c.host_answer;
    // Left unset, memcard_inspect stays null from make_model's memset, and the preview answer is
    // used.
    if (c.host_inspects) m->memcard_inspect = fake_memcard_inspect;
    std::string path = *c.path ? dir.file(c.path) : "";
    // Slot 2 is never given a path, so the "other slot" case reads a slot the setters were not
    // asked to fill.
    if (c.create)
      ASSERT_EQ(launcher_model_new_memcard(m.get(), c.slot, path.c_str()), 1);
    else if (c.slot <= 1)
      launcher_model_set_memcard_path(m.get(), c.slot, path.c_str());
    // A freshly created card counts as formatted with no blocks used, so it returns 0.
    EXPECT_EQ(launcher_model_memcard_blocks_used(m.get(), c.slot), c.expected);
  }
  // A null model reports no blocks in use.
  EXPECT_EQ(launcher_model_memcard_blocks_used(nullptr, 0), 0);
}

// Creating a card either succeeds completely or leaves both the slot's path and its created flag
// unchanged.
TEST(LauncherPeripherals, NewMemcardCreatesAFormattedCardOrChangesNothing) {
  vt::TempDir dir;
  auto m = make_model(&kSystemProfilePsx);
  launcher_model_set_memcard_path(m.get(), 1, "old.mcr");
  std::string bad = dir.file("missing-folder/new.mcr");
  // The parent folder does not exist, so the file cannot be made and slot 1 keeps "old.mcr".
  EXPECT_EQ(launcher_model_new_memcard(m.get(), 1, bad.c_str()), 0);
  EXPECT_STREQ(m->settings.memcard_path[1], "old.mcr");
  EXPECT_FALSE(m->memcard_created[1]);

  std::string good = dir.file("new.mcr");
  EXPECT_EQ(launcher_model_new_memcard(m.get(), 1, good.c_str()), 1);
  EXPECT_STREQ(m->settings.memcard_path[1], good.c_str());
  EXPECT_TRUE(m->memcard_created[1]);
  // The new card is exactly 128 KiB, 16 blocks of 8 KiB each.
  EXPECT_EQ(std::filesystem::file_size(good), 128u * 1024u);  // 16 blocks of 8 KiB

  // A path the slot cannot hold is refused before any file is made.
  std::string too_long = dir.file(std::string(600, 'c'));
  // A 600-character file name cannot fit the slot's path, so the call refuses before touching the
  // disk. The setter on 384 ignores the same path.
  EXPECT_EQ(launcher_model_new_memcard(m.get(), 1, too_long.c_str()), 0);
  EXPECT_STREQ(m->settings.memcard_path[1], good.c_str());
  launcher_model_set_memcard_path(m.get(), 1, too_long.c_str());
  EXPECT_STREQ(m->settings.memcard_path[1], good.c_str());
}

TEST(LauncherPeripherals, MemcardToggleAndNullModel) {
  auto m = make_model(&kSystemProfilePsx);
  launcher_model_toggle_memcard(m.get(), 0);
  EXPECT_EQ(m->settings.memcard_enabled[0], 1);
  m->settings.memcard_enabled[1] = -1;  // any non-zero value is on
  launcher_model_toggle_memcard(m.get(), 1);
  // Toggling turns any nonzero value into 0, not just 1.
  EXPECT_EQ(m->settings.memcard_enabled[1], 0);
  // A slot index past 1 is passed in. The test only requires that this call returns.
  launcher_model_toggle_memcard(m.get(), 2);
  // Operations on a null model do nothing instead of crashing.
  launcher_model_toggle_memcard(nullptr, 0);
  launcher_model_set_memcard_path(nullptr, 0, "x");
  EXPECT_EQ(launcher_model_new_memcard(nullptr, 0, "x"), 0);
  launcher_model_set_audio_device(nullptr, "x");
  EXPECT_STREQ(launcher_model_audio_device_label(nullptr), "(system default)");
  launcher_model_toggle_msu1(nullptr);
  launcher_model_set_solar_zip(nullptr, "1");
  launcher_model_toggle_integer_scale(nullptr);
  launcher_model_toggle_hdpack(nullptr);
  EXPECT_EQ(launcher_model_import_sram(nullptr, "x"), 0);
  EXPECT_EQ(launcher_model_clear_sram(nullptr), 0);
}

// Multitap is available only in the PSX rows with more than two players. When it is off, two
// players are visible. Pak ports are the smaller of the visible players and the game's
// pak_port_count; for example, 8 visible with 3 ports gives 3. Turning the tap off moves a
// selected player past the visible ones to the last visible index, so 3 becomes 1.
TEST(LauncherPeripherals, MultitapPlayerCounts) {
  struct Case {
    const char* name;
    const SystemProfile* profile;
    int players, pak_port_count, multitap, selected;
    bool available;
    int visible, pak_ports;
    int selected_after_toggle;  // -1: the toggle does nothing
    int visible_after_toggle;
  } cases[] = {
      {"psx 4 players, tap off", &kSystemProfilePsx, 4, 4, 0, 3, true, 2, 2, 3, 4},
      {"psx 4 players, tap on, player 4", &kSystemProfilePsx, 4, 4, 1, 3, true, 4, 4, 1, 2},
      {"psx 8 players, tap on", &kSystemProfilePsx, 8, 3, 1, 1, true, 8, 3, 1, 2},
      {"psx 2 players", &kSystemProfilePsx, 2, 4, 0, 1, false, 2, 2, -1, 2},
      {"snes 4 players", &kSystemProfileSnes, 4, 1, 0, 3, false, 4, 1, -1, 4},
      {"n64 without pak ports in the game", &kSystemProfileN64, 4, 0, 0, 0, false, 4, 0, -1, 4},
      {"no profile", nullptr, 3, 2, 0, 0, false, 3, 2, -1, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto m = make_model(c.profile, c.players);
    m->pak_port_count = c.pak_port_count;
    m->settings.multitap = c.multitap;
    m->selected_player = c.selected;
    EXPECT_EQ(launcher_model_multitap_available(m.get()), c.available);
    EXPECT_EQ(launcher_model_multitap_enabled(m.get()), c.available && c.multitap);
    EXPECT_EQ(launcher_model_visible_player_count(m.get()), c.visible);
    EXPECT_EQ(launcher_model_pak_ports(m.get()), c.pak_ports);
    launcher_model_toggle_multitap(m.get());
    // When the toggle does nothing (-1), both the switch and the selection must stay as they were.
    // Otherwise the switch flips.
    EXPECT_EQ(m->settings.multitap, c.selected_after_toggle < 0 ? c.multitap : !c.multitap);
    EXPECT_EQ(m->selected_player, c.selected_after_toggle < 0 ? c.selected : c.selected_after_toggle);
    EXPECT_EQ(launcher_model_visible_player_count(m.get()), c.visible_after_toggle);
  }
  // A null model still reports one visible player.
  EXPECT_EQ(launcher_model_visible_player_count(nullptr), 1);
}

TEST(LauncherPeripherals, MultitapAnalogNeedsAnalogPads) {
  auto m = make_model(&kSystemProfilePsx, 4);
  // The existing comment marks mode 2 as digital-only, so multitap analog is unavailable and its
  // toggle leaves the setting at 0.
  m->default_pad_mode = 2;  // digital pads only
  EXPECT_FALSE(launcher_model_multitap_analog_available(m.get()));
  launcher_model_toggle_multitap_analog(m.get());
  EXPECT_EQ(m->settings.multitap_analog, 0);
  // Once profile_pad_modes is 1, the same toggle turns multitap analog on.
  m->profile_pad_modes = 1;
  launcher_model_toggle_multitap_analog(m.get());
  EXPECT_TRUE(launcher_model_multitap_analog_enabled(m.get()));
}

// Net-play table double whose room limit answers a fixed value.
int g_room_answer = 0;
int fake_max_players(void*, int) { return g_room_answer; }

// The room size comes from the net-play table's answer. An answer below the player count falls
// back to the player count, with a floor of 2 (0 with one player gives 2). An answer above 8 is
// cut to 8, so 12 gives 8. Without net play the player count is used.
TEST(LauncherPeripherals, RoomSizeFallsBackToPlayers) {
  RecompLauncherCNetplayCallbacks table;
  memset(&table, 0, sizeof table);
  table.max_players = fake_max_players;
  struct Case {
    int answer, players;
    bool available;
    int expected;
  } cases[] = {{1, 4, true, 4}, {0, 3, true, 3}, {12, 2, true, 8}, {5, 2, true, 5},
               {6, 1, true, 6}, {0, 1, true, 2},  {6, 3, false, 3}};
  for (const Case& c : cases) {
    // Each row is tagged with its answer and player count, so a failure names the row.
    SCOPED_TRACE(testing::Message() << "answer " << c.answer << " players " << c.players);
    auto m = make_model(&kSystemProfilePsx, c.players);
    m->netplay = &table;
    m->netplay_available = c.available;
    g_room_answer = c.answer;
    EXPECT_EQ(launcher_model_netplay_room_max_players(m.get(), 0), c.expected);
  }
  // A null model gives the minimum room of 2.
  EXPECT_EQ(launcher_model_netplay_room_max_players(nullptr, 0), 2);
}

// Transfer Pak inspection double: records what it was given.
std::string g_tpak_rom, g_tpak_save;
bool g_tpak_save_null = false;
// Records the cartridge and save paths it receives, including whether the save was passed as null,
// and always reports success with a fixed title.
int fake_tpak_inspect(const char* rom, const char* save, TpakInfo* out) {
  g_tpak_rom = rom;
  g_tpak_save_null = save == nullptr;
  g_tpak_save = save ? save : "";
  snprintf(out->title, sizeof out->title, "POKEMON");
  return 1;
}

// In every row the pak ports equal the smaller of the visible players and the game's ports. For
// example, PSX with 4 players and the tap off shows 2 players, so 4 host ports give 2.
TEST(LauncherPeripherals, PakPortsNeverExceedTheGamesCount) {
  struct Case {
    const SystemProfile* profile;
    int players, host_ports, multitap;
    int ports;
  } cases[] = {
      {&kSystemProfileN64, 4, 0, 0, 0},  {&kSystemProfileN64, 4, 2, 0, 2},
      {&kSystemProfileN64, 4, 4, 0, 4},  {&kSystemProfileN64, 2, 4, 0, 2},
      {&kSystemProfileN64, 1, 0, 0, 0},  {&kSystemProfileN64, 8, 4, 0, 4},
      {&kSystemProfileSnes, 4, 2, 0, 2}, {&kSystemProfileSnes, 2, 0, 0, 0},
      {&kSystemProfilePsx, 4, 4, 0, 2},  {&kSystemProfilePsx, 4, 3, 1, 3},
      {nullptr, 3, 4, 0, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.profile ? c.profile->id : "none") + " players " +
                 std::to_string(c.players) + " host " + std::to_string(c.host_ports));
    auto m = make_model(c.profile, c.players);
    m->pak_port_count = c.host_ports;
    m->settings.multitap = c.multitap;
    EXPECT_EQ(launcher_model_pak_ports(m.get()), c.ports);
    // A port beyond the count takes no cartridge.
    launcher_model_set_tpak_rom(m.get(), c.ports, "red.gb");
    // Only indexes below 4 are read back.
    if (c.ports < 4) {
      EXPECT_STREQ(m->settings.tpak_rom_path[c.ports], "");
    }
  }
}

// The game's inspection fills every byte of the texts, terminator included.
int unterminated_tpak_inspect(const char*, const char*, TpakInfo* out) {
  // No byte is left as a terminator, so the model must end each text itself.
  memset(out->title, 'T', sizeof out->title);
  memset(out->save_text, 'S', sizeof out->save_text);
  memset(out->id_text, 'I', sizeof out->id_text);
  out->cart_type = 2;
  return 1;
}

TEST(LauncherPeripherals, TransferPakTextsAreTerminated) {
  auto m = make_model(&kSystemProfileN64, 2);
  m->tpak_inspect = unterminated_tpak_inspect;
  launcher_model_set_tpak_rom(m.get(), 0, "red.gb");
  ASSERT_TRUE(m->tpak_inspected[0]);
  // Each text keeps its field size minus one bytes, leaving room for the terminator the model
  // adds.
  EXPECT_EQ(strlen(m->tpak_info[0].title), sizeof m->tpak_info[0].title - 1);
  EXPECT_EQ(strlen(m->tpak_info[0].save_text), sizeof m->tpak_info[0].save_text - 1);
  EXPECT_EQ(strlen(m->tpak_info[0].id_text), sizeof m->tpak_info[0].id_text - 1);
  EXPECT_EQ(m->tpak_info[0].cart_type, 2);
}

// The game's inspection fills every byte of each text with one character
// over and over, so the last byte of the field cuts a character in two.
std::string g_tpak_fill;
void fill_with(char* field, size_t size) {
  // Repeats the character's bytes cyclically across the field, so a field size that is not a whole
  // multiple ends partway through a character.
  for (size_t i = 0; i < size; ++i) field[i] = g_tpak_fill[i % g_tpak_fill.size()];
}
int repeating_tpak_inspect(const char*, const char*, TpakInfo* out) {
  fill_with(out->title, sizeof out->title);
  fill_with(out->save_text, sizeof out->save_text);
  fill_with(out->id_text, sizeof out->id_text);
  return 1;
}

// The model keeps at most size minus 1 bytes and then drops any partial character. Take three-byte
// characters in the 16-byte id: 15 bytes hold exactly 5 of them, so 15 are kept. In the 96-byte
// title, 95 bytes hold 31 whole characters, so 93 are kept.
TEST(LauncherPeripherals, TransferPakTextsEndOnWholeCharacters) {
  struct Case {
    const char* character;
    size_t title, save_text, id_text;  // bytes kept of the 96, 32 and 16
  } cases[] = {
      {"\xC3\xA9", 94, 30, 14},          // two bytes
      {"\xE2\x82\xAC", 93, 30, 15},      // three bytes
      {"\xF0\x9F\x98\x80", 92, 28, 12},  // four bytes
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(strlen(c.character));
    g_tpak_fill = c.character;
    auto m = make_model(&kSystemProfileN64, 2);
    m->tpak_inspect = repeating_tpak_inspect;
    launcher_model_set_tpak_rom(m.get(), 0, "red.gb");
    ASSERT_TRUE(m->tpak_inspected[0]);
    const TpakInfo& info = m->tpak_info[0];
    EXPECT_EQ(strlen(info.title), c.title);
    EXPECT_EQ(strlen(info.save_text), c.save_text);
    EXPECT_EQ(strlen(info.id_text), c.id_text);
    // Bytes from one character length to two lengths must be exactly one whole character, showing
    // the kept part was not shifted or cut.
    EXPECT_EQ(std::string(info.id_text, 2 * strlen(c.character)).substr(strlen(c.character)),
              c.character) << "whole characters before the cut stay";
  }
}

// Mode 0 is automatic and is on only with a cartridge, 1 is on, and -1 is off. Each toggle sets
// the opposite of what is currently in effect, so automatic mode is left on the first toggle.
TEST(LauncherPeripherals, TransferPakToggles) {
  struct Case {
    const char* name;
    int mode;
    bool cartridge;
    bool enabled;
    int after_first, after_second;
  } cases[] = {
      {"automatic with cartridge", 0, true, true, -1, 1},
      {"automatic without cartridge", 0, false, false, 1, -1},
      {"on", 1, false, true, -1, 1},
      {"off with cartridge", -1, true, false, 1, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto m = make_model(&kSystemProfileN64, 4);
    m->settings.tpak_mode[2] = c.mode;
    if (c.cartridge) strcpy(m->settings.tpak_rom_path[2], "red.gb");
    EXPECT_EQ(launcher_model_tpak_enabled(m.get(), 2), c.enabled);
    launcher_model_toggle_tpak(m.get(), 2);
    EXPECT_EQ(m->settings.tpak_mode[2], c.after_first);
    launcher_model_toggle_tpak(m.get(), 2);
    EXPECT_EQ(m->settings.tpak_mode[2], c.after_second);
  }
}

// Choosing a cartridge turns the port on and inspects it. An empty save path reaches the inspector
// as null, and choosing a save inspects again with that save.
TEST(LauncherPeripherals, TransferPakCartridgeAndSave) {
  auto m = make_model(&kSystemProfileN64, 2);
  m->tpak_inspect = fake_tpak_inspect;
  launcher_model_set_tpak_rom(m.get(), 1, "red.gb");
  EXPECT_EQ(m->settings.tpak_mode[1], 1);
  EXPECT_TRUE(m->tpak_inspected[1]);
  EXPECT_STREQ(m->tpak_info[1].title, "POKEMON");
  EXPECT_EQ(g_tpak_rom, "red.gb");
  EXPECT_TRUE(g_tpak_save_null) << "an empty save path goes to the host as null";
  launcher_model_set_tpak_save(m.get(), 1, "red.sav");
  EXPECT_EQ(g_tpak_save, "red.sav");

  m->settings.tpak_mode[1] = -1;
  // An empty cartridge path drops the inspection but keeps a mode the user set.
  launcher_model_set_tpak_rom(m.get(), 1, "");
  EXPECT_EQ(m->settings.tpak_mode[1], -1) << "an empty cartridge path keeps the mode";
  EXPECT_FALSE(m->tpak_inspected[1]);

  // With two players only ports 0 and 1 exist, so port 2 stays empty.
  launcher_model_set_tpak_rom(m.get(), 2, "blue.gb");  // only ports 0 and 1 are shown
  EXPECT_STREQ(m->settings.tpak_rom_path[2], "");

  launcher_model_set_tpak_rom(m.get(), 0, "blue.gb");
  // Clearing a port resets its path, returns the mode to automatic, and empties the inspected
  // info.
  launcher_model_clear_tpak(m.get(), 0);
  EXPECT_STREQ(m->settings.tpak_rom_path[0], "");
  EXPECT_EQ(m->settings.tpak_mode[0], 0);
  EXPECT_FALSE(m->tpak_inspected[0]);
  EXPECT_STREQ(m->tpak_info[0].title, "");
}

// Text input is trimmed of surrounding spaces and tabs, while inner spaces are kept. A zip code
// keeps at most 15 characters and a country at most 7. Null or blank input gives an empty string.
TEST(LauncherPeripherals, SolarTrimAndClamp) {
  auto m = make_model();
  m->solar_offered = 1;
  struct TextCase {
    const char* input;
    const char* zip;
    const char* country;
  } texts[] = {
      {" \t 90210  \t", "90210", "90210"},
      {"12345678901234567890", "123456789012345", "1234567"},
      {"  ", "", ""},
      {nullptr, "", ""},
      {"a b", "a b", "a b"},
  };
  for (const TextCase& c : texts) {
    SCOPED_TRACE(c.input ? c.input : "(null)");
    // "old" is planted before each case so the test can see that null or blank input clears the
    // field instead of keeping it.
    strcpy(m->settings.solar_zip, "old");
    launcher_model_set_solar_zip(m.get(), c.input);
    EXPECT_STREQ(m->settings.solar_zip, c.zip);
    launcher_model_set_solar_country(m.get(), c.input);
    EXPECT_STREQ(m->settings.solar_country, c.country);
  }
  // Each setter is paired with the settings field it must change. Full sun is held to 300..1200
  // and the manual step to 0..8. For the source, -7 comes back as 1 while 0 is kept.
  struct NumberCase {
    void (*op)(LauncherModel*, int);
    int* field;
    int input, expected;
  } numbers[] = {
      {launcher_model_set_solar_full_sun, &m->settings.solar_full_sun, 50, 300},
      {launcher_model_set_solar_full_sun, &m->settings.solar_full_sun, 5000, 1200},
      {launcher_model_set_solar_full_sun, &m->settings.solar_full_sun, 800, 800},
      {launcher_model_set_solar_manual_step, &m->settings.solar_manual_step, -1, 0},
      {launcher_model_set_solar_manual_step, &m->settings.solar_manual_step, 9, 8},
      {launcher_model_set_solar_source, &m->settings.solar_source, -7, 1},
      {launcher_model_set_solar_source, &m->settings.solar_source, 0, 0},
  };
  for (const NumberCase& c : numbers) {
    SCOPED_TRACE(c.input);
    c.op(m.get(), c.input);
    EXPECT_EQ(*c.field, c.expected);
  }
  // Without the solar offer the setters change nothing. Full sun keeps 800 and the zip keeps "a b"
  // from the last cases above.
  m->solar_offered = 0;
  launcher_model_set_solar_full_sun(m.get(), 500);
  launcher_model_set_solar_zip(m.get(), "1");
  EXPECT_EQ(m->settings.solar_full_sun, 800);
  EXPECT_STREQ(m->settings.solar_zip, "a b");
}

// Each test gets a save path "game.srm" in a fresh folder, with its backup at the same path plus
// ".bak".
class BatterySave : public testing::Test {
 protected:
  vt::TempDir dir;
  std::string save = dir.file("game.srm");
  std::string backup = save + ".bak";
  std::unique_ptr<LauncherModel> m = make_model();
  // The model only keeps the c_str() pointer. save is declared before m and outlives it.
  void SetUp() override { m->sram_path = save.c_str(); }
  bool exists(const std::string& p) { return std::filesystem::exists(p); }
};

TEST_F(BatterySave, ImportWithoutASaveMakesNoBackup) {
  std::string chosen = dir.file("chosen.srm");
  vt::write_file(chosen, "NEW");
  EXPECT_EQ(launcher_model_import_sram(m.get(), chosen.c_str()), 1);
  EXPECT_EQ(vt::read_file(save), "NEW");
  EXPECT_FALSE(exists(backup));
}

TEST_F(BatterySave, ImportBacksUpTheOldSave) {
  std::string chosen = dir.file("chosen.srm");
  vt::write_file(save, "OLD");
  vt::write_file(backup, "OLDER");
  // The chosen file is large enough to need more than one copy block, so a copy that stopped after
  // the first block would fail the check.
  vt::write_file(chosen, std::string(20000, 'n'));  // more than one copy block
  EXPECT_EQ(launcher_model_import_sram(m.get(), chosen.c_str()), 1);
  EXPECT_EQ(vt::read_file(save), std::string(20000, 'n'));
  EXPECT_EQ(vt::read_file(backup), "OLD");
}

// Importing the save onto itself keeps its content and also copies it to the backup.
TEST_F(BatterySave, ImportOntoItselfKeepsTheSave) {
  vt::write_file(save, "KEEP ME");
  EXPECT_EQ(launcher_model_import_sram(m.get(), save.c_str()), 1);
  EXPECT_EQ(vt::read_file(save), "KEEP ME");
  EXPECT_EQ(vt::read_file(backup), "KEEP ME");
}

// The save and the backup swap contents. This works only if the chosen backup is read before the
// old save overwrites it.
TEST_F(BatterySave, ImportOfTheBackupRestoresIt) {
  vt::write_file(save, "CURRENT");
  vt::write_file(backup, "EARLIER");
  EXPECT_EQ(launcher_model_import_sram(m.get(), backup.c_str()), 1);
  EXPECT_EQ(vt::read_file(save), "EARLIER");
  EXPECT_EQ(vt::read_file(backup), "CURRENT");
}

TEST_F(BatterySave, RefusalsLeaveTheSaveAlone) {
  vt::write_file(save, "SAVE");
  std::string chosen = dir.file("chosen.srm");
  vt::write_file(chosen, "NEW");
  // The chosen file cannot be read.
  EXPECT_EQ(launcher_model_import_sram(m.get(), dir.file("missing.srm").c_str()), 0);
  EXPECT_FALSE(exists(backup));
  // The backup cannot be written (a folder stands in its place).
  std::filesystem::create_directory(backup);
  EXPECT_EQ(launcher_model_import_sram(m.get(), chosen.c_str()), 0);
  EXPECT_EQ(launcher_model_clear_sram(m.get()), 0);
  EXPECT_EQ(vt::read_file(save), "SAVE");
  // No save path, or no chosen file: nothing happens.
  std::filesystem::remove(backup);
  // An empty chosen path, or an empty save path, is refused without creating a backup.
  EXPECT_EQ(launcher_model_import_sram(m.get(), ""), 0);
  m->sram_path = "";
  EXPECT_EQ(launcher_model_import_sram(m.get(), chosen.c_str()), 0);
  EXPECT_EQ(vt::read_file(save), "SAVE");
  EXPECT_FALSE(exists(backup));
}

// The backup name must stay under 600 characters. A 596-character save path plus ".bak" reaches
// 600 and is refused. One character less gives 599 and works.
TEST_F(BatterySave, LongSavePathIsRefused) {
  // "<save>.bak" needs 600 bytes or more: the backup name would be cut.
  std::filesystem::path deep = dir.path();
  while (deep.string().size() < 500) deep /= std::string(60, 'd');
  std::filesystem::create_directories(deep);
  // 600 minus the 4 of ".bak" minus 1 for the separator, minus the folder length, gives the file
  // name length that makes the save path exactly 596.
  std::string long_save = (deep / std::string(600 - 4 - 1 - deep.string().size(), 's')).string();
  ASSERT_EQ(long_save.size() + 4, 600u);
  vt::write_file(long_save, "LONG");
  std::string chosen = dir.file("chosen.srm");
  vt::write_file(chosen, "NEW");
  m->sram_path = long_save.c_str();
  EXPECT_EQ(launcher_model_import_sram(m.get(), chosen.c_str()), 0);
  EXPECT_EQ(launcher_model_clear_sram(m.get()), 0);
  EXPECT_EQ(vt::read_file(long_save), "LONG");
  EXPECT_FALSE(exists(long_save + ".bak"));
  // One character shorter fits.
  std::string fits = long_save.substr(0, long_save.size() - 1);
  vt::write_file(fits, "FITS");
  m->sram_path = fits.c_str();
  EXPECT_EQ(launcher_model_import_sram(m.get(), chosen.c_str()), 1);
  EXPECT_EQ(vt::read_file(fits + ".bak"), "FITS");
}

TEST_F(BatterySave, ClearMovesTheSaveToItsBackup) {
  // With no save file, clearing counts as success and creates no backup.
  EXPECT_EQ(launcher_model_clear_sram(m.get()), 1) << "no save: nothing to do";
  EXPECT_FALSE(exists(backup));
  vt::write_file(save, "PROGRESS");
  // Clearing moves the save to its backup instead of deleting it.
  EXPECT_EQ(launcher_model_clear_sram(m.get()), 1);
  EXPECT_FALSE(exists(save));
  EXPECT_EQ(vt::read_file(backup), "PROGRESS");
}

// Every switch ignores toggles until it is offered. For the virtual stylus, 0 counts as on once
// offered, a toggle sets -1 (off), and the next sets 1.
TEST(LauncherPeripherals, SwitchesNeedTheirOffer) {
  auto m = make_model();
  launcher_model_toggle_msu1(m.get());
  launcher_model_toggle_integer_scale(m.get());
  launcher_model_toggle_hdpack(m.get());
  launcher_model_toggle_virtual_stylus(m.get());
  EXPECT_EQ(m->settings.msu1_enabled + m->settings.integer_scale + m->settings.hd_pack, 0);
  EXPECT_EQ(m->settings.virtual_stylus, 0);
  m->msu1_offered = m->integer_scale_offered = m->hd_pack_offered = m->virtual_stylus_offered = 1;
  EXPECT_TRUE(launcher_model_virtual_stylus_enabled(m.get()));
  launcher_model_toggle_virtual_stylus(m.get());
  EXPECT_EQ(m->settings.virtual_stylus, -1);
  EXPECT_FALSE(launcher_model_virtual_stylus_enabled(m.get()));
  launcher_model_toggle_virtual_stylus(m.get());
  EXPECT_EQ(m->settings.virtual_stylus, 1);
  launcher_model_toggle_msu1(m.get());
  launcher_model_toggle_integer_scale(m.get());
  launcher_model_toggle_hdpack(m.get());
  EXPECT_EQ(m->settings.msu1_enabled + m->settings.integer_scale + m->settings.hd_pack, 3);
  launcher_model_set_audio_device(m.get(), "USB Headset");
  EXPECT_STREQ(launcher_model_audio_device_label(m.get()), "USB Headset");
  // A null device name goes back to the system default label.
  launcher_model_set_audio_device(m.get(), nullptr);
  EXPECT_STREQ(launcher_model_audio_device_label(m.get()), "(system default)");
}

}  // namespace
