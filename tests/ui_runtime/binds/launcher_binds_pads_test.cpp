// PlayStation and N64 pad-profile glue: pads to players, names, saving,
// deleting and the profiles written before a PlayStation game starts.
#include "launcher_binds_fixture.h"

namespace {

using lbt::Binds;
using lbt::ini_value;

// The last eight characters of these GUIDs appear in the fallback names below, such as "01000000"
// for kGuidB.
const char kGuidA[] = "030000005e0400008e02000010010000";
const char kGuidB[] = "03000000de2800000112000001000000";

// Builds a connected pad entry with every other field zero; snprintf cuts the name and GUID to the
// struct's buffers.
LauncherGamepadInfo pad(int id, const char* name, const char* guid) {
  LauncherGamepadInfo p = {};
  p.instance_id = id;
  snprintf(p.name, sizeof p.name, "%s", name);
  snprintf(p.guid, sizeof p.guid, "%s", guid);
  return p;
}

// PlayStation fixture. Pad profiles go to input.ini in the working folder, and pads_file reads
// that file back.
class Psx : public Binds {
 protected:
  void SetUp() override {
    Binds::SetUp();
    load(&kSystemProfilePsx);
    m().settings.multitap = 1;  // all 8 players visible
  }
  std::string pads_file() { return vt::read_file(dir.file("input.ini")); }
};

// A pad named "Gamepad" gets a name built from its GUID. A GUID of at least eight characters gives
// "Controller", the escaped marker and its last eight characters; a shorter one, like "abcde",
// gives "Controller " and the whole GUID.
TEST_F(Psx, FallbackNamesFromTheGuid) {
  struct Case {
    const char* guid;
    const char* name;
  } cases[] = {
      {kGuidA, "Controller \xE2\x80\xA6" "10010000"},
      {"abcde", "Controller abcde"},
      {"abcdefgh", "Controller \xE2\x80\xA6" "abcdefgh"},
  };
  for (const auto& c : cases) {
    give_pad(0, c.guid, "Gamepad");
    launcher_binds_hydrate_psx_pad_names(model.get());
    EXPECT_STREQ(m().pad_name[0], c.name) << c.guid;
  }
  // Saving a pad named "Gamepad" stores and shows the fallback name.
  give_pad(1, kGuidB, "Gamepad");
  // The player argument is 1-based here, so 2 addresses pad_name[1]; a result of 1 means the
  // profile was written.
  EXPECT_EQ(launcher_binds_save_psx_gamepad(model.get(), 2), 1);
  EXPECT_STREQ(m().pad_name[1], "Controller \xE2\x80\xA6" "01000000");
  EXPECT_EQ(ini_value(pads_file(), "gamepads", kGuidB), "Controller \xE2\x80\xA6" "01000000");
}

TEST_F(Psx, SyncGivesGamepadPlayersPads) {
  LauncherGamepadInfo one[1] = {pad(7, "Pad A", kGuidA)};
  LauncherGamepadInfo two[2] = {pad(7, "Pad A", kGuidA), pad(8, "Pad B", kGuidB)};
  struct Case {
    const char* name;
    const LauncherGamepadInfo* pads;
    int count;
    const char* taken_by_player3;  // GUID player 3 already uses, or ""
    std::vector<std::string> guids;  // players 1, 2 (and 3) afterwards
  } cases[] = {
      {"one pad: no free pad for the second player", one, 1, "", {kGuidA, kGuidA}},
      {"two pads", two, 2, "", {kGuidA, kGuidB}},
      {"first pad taken by another player", two, 2, kGuidA, {kGuidB, kGuidA, kGuidA}},
  };
  for (const auto& c : cases) {
    // Each case first puts players 1 to 3 on source 1, then players 1 and 2 on source 2 with an
    // empty GUID; give_pad writes the same source 2.
    for (int p = 0; p < 3; p++) launcher_model_set_source(model.get(), p, 1, 0, nullptr, nullptr);
    launcher_model_set_source(model.get(), 0, 2, 0, nullptr, "");
    launcher_model_set_source(model.get(), 1, 2, 0, nullptr, "");
    if (c.taken_by_player3[0]) give_pad(2, c.taken_by_player3, "Pad");
    // In the third case player 3 holds A, so the free pad B goes to player 1. Player 2, with no
    // free pad left, shares A, just as the second player does in the one-pad case.
    launcher_binds_sync_psx_pad_sources(model.get(), c.pads, c.count);
    for (size_t p = 0; p < c.guids.size(); p++)
      EXPECT_EQ(m().settings.pad_guid[p], c.guids[p]) << c.name << " player " << p + 1;
  }
  // After the last case player 1 holds pad B, so it carries that pad's instance id 8 and name.
  EXPECT_EQ(m().pad_instance_id[0], 8);
  EXPECT_STREQ(m().pad_name[0], "Pad B");
}

TEST_F(Psx, SyncWithoutPadsUsesSavedProfiles) {
  // Two profiles are saved, the second with no name. The last argument is the deadzone, as
  // ApplyTakesNameAndDeadzoneOfZeroBasedPlayer shows.
  rui_psx_pad_binds_save_profile(dir.file("input.ini").c_str(), kGuidA, "Saved A", 0, 20);
  rui_psx_pad_binds_save_profile(dir.file("input.ini").c_str(), kGuidB, "", 0, 20);
  for (int p = 0; p < 3; p++) launcher_model_set_source(model.get(), p, 2, 0, nullptr, "");
  // With no pad connected, gamepad players take saved profiles in order. The unnamed one shows the
  // GUID fallback, and player 3 finds no profile left.
  launcher_binds_sync_psx_pad_sources(model.get(), nullptr, 0);
  EXPECT_STREQ(m().settings.pad_guid[0], kGuidA);
  EXPECT_STREQ(m().pad_name[0], "Saved A");
  EXPECT_STREQ(m().settings.pad_guid[1], kGuidB);
  EXPECT_STREQ(m().pad_name[1], "Controller \xE2\x80\xA6" "01000000");
  EXPECT_STREQ(m().settings.pad_guid[2], "");
  // Without the multitap only two players are visible: player 3 gets no
  // pad although player 2 freed one.
  m().settings.multitap = 0;
  // Player 2 moves to source 1 and so frees B.
  launcher_model_set_source(model.get(), 1, 1, 0, nullptr, nullptr);
  launcher_binds_sync_psx_pad_sources(model.get(), nullptr, 0);
  EXPECT_STREQ(m().settings.pad_guid[2], "");
  m().settings.multitap = 1;
  // With the multitap back, player 3 is visible again and takes the freed B.
  launcher_binds_sync_psx_pad_sources(model.get(), nullptr, 0);
  EXPECT_STREQ(m().settings.pad_guid[2], kGuidB);
}

TEST_F(Psx, ConnectedPadNameIsRememberedOnce) {
  LauncherGamepadInfo p = pad(5, "Wireless Controller", kGuidA);
  give_pad(0, kGuidA, "Old name");
  launcher_binds_sync_psx_pad_sources(model.get(), &p, 1);
  EXPECT_STREQ(m().pad_name[0], "Wireless Controller");
  EXPECT_EQ(m().pad_instance_id[0], 5);
  EXPECT_EQ(ini_value(pads_file(), "gamepads", kGuidA), "Wireless Controller");
  // A later frame with the same name does not rewrite the file.
  std::string marked = pads_file() + "; marker\n";
  ASSERT_TRUE(vt::write_file(dir.file("input.ini"), marked));
  launcher_binds_sync_psx_pad_sources(model.get(), &p, 1);
  EXPECT_EQ(pads_file(), marked);
  // A name the user typed wins over the pad's own.
  launcher_binds_rename_psx_gamepad(model.get(), 1, "Typed");
  EXPECT_EQ(launcher_binds_psx_name_is_custom(kGuidA), 1);
  // The model name is overwritten so that the next sync has to take the typed name from the store,
  // not from the model.
  snprintf(m().pad_name[0], 64, "x");
  launcher_binds_sync_psx_pad_sources(model.get(), &p, 1);
  EXPECT_STREQ(m().pad_name[0], "Typed");
  // Disconnected: the profile's name, instance id 0.
  launcher_binds_sync_psx_pad_sources(model.get(), nullptr, 0);
  EXPECT_STREQ(m().pad_name[0], "Typed");
  // Instance id 0 marks a pad that is not connected, while the typed name stays.
  EXPECT_EQ(m().pad_instance_id[0], 0);
}

TEST_F(Psx, DeleteSwitchesEveryUserOfThePadToKeyboard) {
  give_pad(0, kGuidA, "A");
  give_pad(1, kGuidB, "B");
  give_pad(2, kGuidA, "A");
  ASSERT_EQ(launcher_binds_save_psx_gamepad(model.get(), 1), 1);
  ASSERT_EQ(launcher_binds_save_psx_gamepad(model.get(), 2), 1);
  // Deleting through player 1 drops profile A. Every player using A, here players 1 and 3, moves
  // to source 1 with an empty GUID, and player 2 keeps B.
  launcher_binds_delete_psx_gamepad(model.get(), 1);
  for (int p : {0, 2}) {
    EXPECT_EQ(m().settings.player_source[p], 1) << p;
    EXPECT_STREQ(m().settings.pad_guid[p], "") << p;
  }
  EXPECT_STREQ(m().settings.pad_guid[1], kGuidB);
  EXPECT_EQ(launcher_binds_psx_known_count(), 1);
  char guid[40] = "", name[64] = "";
  EXPECT_EQ(launcher_binds_psx_known_at(0, guid, sizeof guid, name, sizeof name), 1);
  EXPECT_STREQ(guid, kGuidB);
  EXPECT_STREQ(name, "B");
  // Index 1 is past the single remaining profile, so known_at reports 0.
  EXPECT_EQ(launcher_binds_psx_known_at(1, guid, sizeof guid, name, sizeof name), 0);
  EXPECT_EQ(pads_file().find(kGuidA), std::string::npos);
}

TEST_F(Psx, ApplyTakesNameAndDeadzoneOfZeroBasedPlayer) {
  rui_psx_pad_binds_save_profile(dir.file("input.ini").c_str(), kGuidA, "Saved", 0, 35);
  rui_psx_pad_binds_save_profile(dir.file("input.ini").c_str(), kGuidB, "Gamepad", 0, 60);
  give_pad(1, kGuidA, "Other");
  // This call takes a zero-based player: 1 addresses pad_name[1]. The stored name and deadzone
  // replace the model's.
  launcher_binds_apply_psx_pad_profile(model.get(), 1);
  EXPECT_STREQ(m().pad_name[1], "Saved");
  EXPECT_EQ(m().settings.deadzone[1], 35);
  give_pad(7, kGuidB, "Kept");
  launcher_binds_apply_psx_pad_profile(model.get(), 12);  // clamped to 7
  // A profile stored as "Gamepad" leaves the model's name alone, but its deadzone of 60 still
  // applies.
  EXPECT_STREQ(m().pad_name[7], "Kept");
  EXPECT_EQ(m().settings.deadzone[7], 60);
}

TEST_F(Psx, PrepareLaunchSavesAProfileForEveryGamepadPlayer) {
  LauncherGamepadInfo pads[2] = {pad(3, "Pad A", kGuidA), pad(4, "Pad B", kGuidB)};
  launcher_model_set_source(model.get(), 0, 2, 0, nullptr, "");
  launcher_model_set_source(model.get(), 3, 2, 0, nullptr, "");
  // 250 is past what a profile stores; the saved deadzone reads 100.
  m().settings.deadzone[3] = 250;
  // Players 1 and 4 are the gamepad players and receive pads A and B in order. Each gets a profile
  // saved under its pad's name.
  launcher_binds_prepare_psx_launch(model.get(), pads, 2);
  EXPECT_STREQ(m().settings.pad_guid[0], kGuidA);
  EXPECT_STREQ(m().settings.pad_guid[3], kGuidB);
  std::string text = pads_file();
  EXPECT_EQ(ini_value(text, "gamepads", kGuidA), "Pad A");
  EXPECT_EQ(ini_value(text, "gamepads", kGuidB), "Pad B");
  EXPECT_EQ(ini_value(text, std::string("mapping.") + kGuidB, "deadzone"), "100");
  // A typed name stays through a launch.
  launcher_binds_rename_psx_gamepad(model.get(), 1, "Typed");
  launcher_binds_prepare_psx_launch(model.get(), pads, 2);
  EXPECT_EQ(ini_value(pads_file(), "gamepads", kGuidA), "Typed");
  EXPECT_EQ(launcher_binds_psx_name_is_custom(kGuidA), 1);
}

TEST_F(Psx, SaveReportsFailure) {
  give_pad(0, kGuidA, "A");
  // Saving player 1's keyboard bindings succeeds while the files are still writable.
  EXPECT_EQ(launcher_binds_save_psx_keyboard(model.get(), 1), 1);
  m().settings.player_source[0] = 1;  // keyboard: no pad profile to save
  EXPECT_EQ(launcher_binds_save_psx_gamepad(model.get(), 1), 0);
  m().settings.player_source[0] = 2;
  // Both files replaced by folders: nothing can be written.
  for (const char* name : {"input.ini", "keybinds.ini"}) {
    std::filesystem::remove(dir.file(name));
    std::filesystem::create_directory(dir.file(name));
    // The file inside each folder lets the last check show that the failed saves did not touch the
    // folder's contents.
    ASSERT_TRUE(vt::write_file(dir.file(name) + "/keep", "x"));
  }
  EXPECT_EQ(launcher_binds_save_psx_gamepad(model.get(), 1), 0);
  EXPECT_EQ(launcher_binds_save_psx_keyboard(model.get(), 1), 0);
  EXPECT_EQ(vt::read_file(dir.file("input.ini") + "/keep"), "x");
}

TEST_F(Psx, NameIsCustomOfEmptyGuidReadsNothing) {
  lbt::forget_stores();
  // After every store is forgotten, an empty or null GUID answers 0. The load count of 0 shows
  // that no pad store was read to answer.
  EXPECT_EQ(launcher_binds_psx_name_is_custom(""), 0);
  EXPECT_EQ(launcher_binds_psx_name_is_custom(nullptr), 0);
  EXPECT_EQ(rui_pad_binds_load_count(), 0);
}

TEST_F(Binds, N64ProfilesSaveRenameDelete) {
  // The keybinds path becomes input.cfg before loading, while pad profiles still go to input.ini
  // in the folder.
  keybinds = dir.file("input.cfg");
  load(&kSystemProfileN64);
  give_pad(0, kGuidA, "Gamepad");
  give_pad(4, kGuidA, "Gamepad");
  // A negative deadzone is saved as 0, and the name "Gamepad" is saved as the GUID fallback.
  m().settings.deadzone[0] = -3;
  EXPECT_EQ(launcher_binds_save_n64_gamepad(model.get(), 1), 1);
  std::string text = vt::read_file(dir.file("input.ini"));
  EXPECT_EQ(ini_value(text, "gamepads", kGuidA), "Controller \xE2\x80\xA6" "10010000");
  EXPECT_EQ(ini_value(text, std::string("mapping.") + kGuidA, "deadzone"), "0");
  launcher_binds_rename_n64_gamepad(model.get(), 1, "Couch");
  EXPECT_STREQ(m().pad_name[0], "Couch");
  EXPECT_EQ(rui_n64_pad_binds_name_is_custom(dir.file("input.ini").c_str(), kGuidA), 1);
  launcher_binds_rename_n64_gamepad(model.get(), 1, "");  // refused
  EXPECT_STREQ(m().pad_name[0], "Couch");
  // The custom flag survives a save.
  EXPECT_EQ(launcher_binds_save_n64_gamepad(model.get(), 1), 1);
  EXPECT_EQ(rui_n64_pad_binds_name_is_custom(dir.file("input.ini").c_str(), kGuidA), 1);
  // Delete moves both holders of A, players 1 and 5, to source 1 and leaves no known profile.
  launcher_binds_delete_n64_gamepad(model.get(), 1);
  EXPECT_EQ(m().settings.player_source[0], 1);
  EXPECT_EQ(m().settings.player_source[4], 1);
  EXPECT_EQ(rui_n64_pad_binds_known_count(dir.file("input.ini").c_str()), 0);
  // The PlayStation operations leave an N64 model alone.
  give_pad(0, kGuidA, "Gamepad");
  EXPECT_EQ(launcher_binds_save_psx_gamepad(model.get(), 1), 0);
  launcher_binds_delete_psx_gamepad(model.get(), 1);
  EXPECT_STREQ(m().settings.pad_guid[0], kGuidA);
}

}  // namespace
