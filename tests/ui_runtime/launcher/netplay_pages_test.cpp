// The net-play pages and dialogs drawn windowless against the fake game:
// every page and dialog with a friendly, an empty (all-null) and a hostile
// game, the texts they show captured with ImGui's log; plus the layout rules
// and the seat-swap pause that outlasts a launcher run.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <functional>
#include <string>

#include "fake_mods.h"
#include "fake_netplay.h"
#include "imgui.h"
#include "imgui_internal.h"
#include "imgui_test_support.h"
#include "launcher/netplay_ui.h"
#include "netplay_test_support.h"
#include "overlay/launcher_theme.h"
#include "recomp_moderation.h"

namespace {

using fake_np::FakeNetplay;
using fake_np::Scenario;

// The shared net-play fixture, with what to draw given to every frame and
// its own mouse steps: two frames after a hover, two after a click.
struct NetplayPages : np_test::NetplayUi {
  // Puts the mouse on the nth widget labelled label, two frames; false when
  // it is not there.
  bool hover(const std::string& label, const std::function<void()>& drawn, int nth = 0) {
    // hooks.find returns the nth item with this label as recorded in the last frame drawn, so the
    // widget must already have been drawn once before it can be hovered.
    const np_test::Item* it = hooks.find(label, nth);
    if (!it) return false;
    ImGui::GetIO().AddMousePosEvent(it->rect.GetCenter().x, it->rect.GetCenter().y);
    // Two frames let ImGui take in the mouse move and then draw with the hover settled, so
    // tooltips and hovered colours are in the captured frame.
    frames(drawn, 2);
    return true;
  }
  // Clicks it with the mouse.
  bool click(const std::string& label, const std::function<void()>& drawn, int nth = 0) {
    if (!hover(label, drawn, nth)) return false;
    // The press and the release go in separate frames: ImGui reports a button click on release,
    // and two more frames let the page act on it and draw the result.
    ImGui::GetIO().AddMouseButtonEvent(0, true);
    frame(drawn);
    ImGui::GetIO().AddMouseButtonEvent(0, false);
    frames(drawn, 2);
    return true;
  }

  // Every page and dialog of net play, all requested at once.
  void draw_everything(int pass) {
    // Exactly one of the six dialog flags is set per pass, pass 0 to 5, so each dialog is drawn on
    // its own alongside every page.
    m->lobby_settings_open = pass == 0;
    m->lobby_mods_open = pass == 1;
    m->host_modal_open = pass == 2;
    m->automatch_open = pass == 3;
    m->name_modal_open = pass == 4;
    m->report_modal_open = pass == 5;
    // The report dialog needs a reason and a message id to draw anything; these are the same
    // values the report test below uses.
    m->report_reason = 9;
    strcpy(m->report_message_id, "msg-1");
    // All eight drawers run in the same frames, so a page that leaks state into a dialog (or the
    // reverse) shows up in the captured text.
    frames([&] {
      draw_netplay_mode_page(m, theme);
      draw_netplay(m, theme);
      arm();
      draw_lobby(m, theme);
      arm();
      draw_netplay_player_modal(m, theme);
      arm();
      draw_netplay_host_modal(m, theme);
      arm();
      draw_netplay_automatch_modal(m, theme);
      arm();
      draw_netplay_report_modal(m, theme);
    });
  }
};

// [all pages] ------------------------------------------------------------

TEST_F(NetplayPages, EveryPageAndDialogWithEveryKindOfGame) {
  struct Case {
    Scenario scenario;
    const char* name;
  } cases[] = {{Scenario::kOnline, "online"},
               {Scenario::kLan, "lan"},
               {Scenario::kAllNull, "all-null"},
               {Scenario::kHostile, "hostile"}};
  for (const Case& c : cases) {
    // Six passes, one per dialog flag in draw_everything.
    for (int pass = 0; pass < 6; ++pass) {
      SCOPED_TRACE(std::string(c.name) + " pass " + std::to_string(pass));
      // use() swaps in a fresh fake game for the scenario, so every pass starts from the same game
      // state.
      use(c.scenario);
      // LAN scenarios draw in mode 1, the others in mode 2, so each game is drawn in the mode it
      // would really be reached from.
      m->netplay_mode = c.scenario == Scenario::kLan ? 1 : 2;
      // Only the hostile game gets the hostile mod provider; the rest get the one with mod
      // features, so the mods dialog has rows to draw.
      m->mods = fake_mods_provider(c.scenario == Scenario::kHostile ? "hostile" : "features", 0);
      draw_everything(pass);
      if (pass == 1) {  // the mods dialog as the host and as a guest
        // Flipping the host flag and drawing pass 1 again covers the mods dialog from both sides,
        // whatever role the scenario starts in.
        game->is_host = !game->is_host;
        draw_everything(pass);
      }
      // Nothing read past a field the game filled to its last byte.
      EXPECT_FALSE(shows(fake_np::kSpill));
      // A game's line break never starts a line of its own.
      EXPECT_FALSE(shows("\nforged line"));
      // Whatever the game wrote, the status line stays terminated inside its buffer.
      EXPECT_LT(strlen(m->netplay_status), sizeof m->netplay_status);
    }
  }
}

TEST_F(NetplayPages, HostileTextsShowVerbatimOnOneLine) {
  use(Scenario::kHostile);
  // The hostile game's texts carry format directives, ID markers and a line break, all of which
  // must come out as plain characters.
  frames([&] { draw_netplay(m, theme); });
  // Format directives, "##" and "###" are shown as text; the line break as a
  // space.
  EXPECT_TRUE(shows("%n%s forged line##hidden###swapped")) << text;
  EXPECT_TRUE(shows("Lobby error: %n%s ##unknown")) << text;
  // A name filled to its last byte shows whole and no further.
  // A name filled to its last byte is cut where the lobby cell ends.
  EXPECT_TRUE(shows(std::string(95, 'N'))) << text;
  // 95 bytes and a terminator fill a 96-byte field; a 96th N would mean the drawer read beyond the
  // field.
  EXPECT_FALSE(shows(std::string(96, 'N')));
  // The page clears the game's last error once it has shown it, so the same error is not shown
  // again next frame.
  EXPECT_TRUE(game->logged("clear_last_error"));
  frames([&] { draw_lobby(m, theme); });
  // The lobby cell cuts at 63 characters, shorter than the 95-character name the server list
  // shows.
  EXPECT_TRUE(shows(std::string(63, 'M'))) << text;
  EXPECT_FALSE(shows(std::string(64, 'M')));
}

TEST_F(NetplayPages, WithoutNetPlayNothingIsDrawnOrAsked) {
  // With net play unavailable, every drawer must return before touching the game table.
  m->netplay_available = 0;
  // The log is cleared so only calls made by these three drawers are checked.
  game->log.clear();
  frames([&] {
    draw_netplay(m, theme);
    draw_lobby(m, theme);
    draw_netplay_automatch_modal(m, theme);
  });
  // The message streams log[0] only when the expectation fails, that is when the log is not empty,
  // so the index is always in range there.
  EXPECT_TRUE(game->log.empty()) << game->log[0];
  EXPECT_FALSE(shows("LOBBIES"));
}

// [server list] ----------------------------------------------------------

TEST_F(NetplayPages, ServerListColumnsFollowTheModeAndTheWidth) {
  m->netplay_mode = 2;
  // The third argument is the window width; at 880 pixels the players-online and chat columns fit,
  // and at 879 they drop out, so 880 is the exact threshold.
  frames([&] { draw_netplay(m, theme); }, 3, 880.0f);
  EXPECT_TRUE(shows("PLAYERS ONLINE"));
  EXPECT_TRUE(shows("SERVER CHAT"));
  // Online mode (2) asks the game for the online lobby scope.
  EXPECT_TRUE(game->logged("set_lobby_list_scope 2"));
  frames([&] { draw_netplay(m, theme); }, 3, 879.0f);
  EXPECT_FALSE(shows("PLAYERS ONLINE"));
  // Clearing the log makes the last check see only calls made after the switch to LAN mode.
  game->log.clear();
  m->netplay_mode = 1;
  frames([&] { draw_netplay(m, theme); });
  EXPECT_FALSE(shows("PLAYERS ONLINE"));
  EXPECT_FALSE(shows("SERVER CHAT"));
  EXPECT_TRUE(game->logged("set_lobby_list_scope 1"));
  EXPECT_FALSE(game->logged("set_lobby_list_scope 2"));
}

TEST_F(NetplayPages, LobbyRowsShowSuffixesDashesAndDisabledJoin) {
  frames([&] { draw_netplay(m, theme); });
  EXPECT_TRUE(shows("Locked Link  [PSX-Link] [locked]"));
  EXPECT_TRUE(shows("—"));
  EXPECT_TRUE(shows("1/2"));
  // The model's disc is not fit for net play: both Joins are disabled and
  // pressing one asks nothing of the game.
  const auto page = [&] { draw_netplay(m, theme); };
  // The fake game lists two lobbies, one Join per row.
  ASSERT_EQ(hooks.count("Join"), 2);
  EXPECT_TRUE(hooks.find("Join", 0)->disabled);
  EXPECT_TRUE(hooks.find("Join", 1)->disabled);
  // The second row is pressed first, then the first; neither may start a join, open the password
  // prompt or select a row.
  ASSERT_TRUE(click("Join", page, 1));
  ASSERT_TRUE(click("Join", page, 0));
  EXPECT_FALSE(game->logged("join_lobby"));
  EXPECT_EQ(m->password_prompt_open, 0);
  EXPECT_EQ(m->netplay_selected_lobby, -1);
}

TEST_F(NetplayPages, LobbyCellIsCutBetweenWholeCharacters) {
  std::string name;
  // 70 two-byte characters make a 140-byte name, longer than the cell can hold.
  for (int i = 0; i < 70; ++i) name += "\xC3\xA9";  // é, two bytes each
  fake_np::put(game->lobbies[0].name, name.c_str());
  frames([&] { draw_netplay(m, theme); });
  std::string shown_47, shown_48;
  for (int i = 0; i < 47; ++i) shown_47 += "\xC3\xA9";
  shown_48 = shown_47 + "\xC3\xA9";
  // 96 bytes hold 47 whole characters and the terminator; no half character.
  EXPECT_TRUE(shows(shown_47 + " |")) << text;
  EXPECT_FALSE(shows(shown_48));
}

TEST_F(NetplayPages, NamePromptOpensOnceAndConnectionStatusSettles) {
  // An empty player name is what makes the page open the name dialog by itself.
  m->settings.player_name[0] = 0;
  game->connected = 0;
  // Connecting but not yet connected gives the in-progress status.
  game->connecting = 1;
  frames([&] { draw_netplay(m, theme); });
  EXPECT_EQ(m->name_modal_open, 1);
  EXPECT_EQ(m->name_prompted, 1);
  EXPECT_STREQ(m->netplay_status, "Connecting to lobby server…");
  game->connecting = 0;
  frames([&] { draw_netplay(m, theme); });
  // Once the game stops connecting without having connected, the status turns to the failure text.
  EXPECT_STREQ(m->netplay_status, "Could not reach lobby server.");
  // Closing the dialog while the name is still empty must not reopen it: name_prompted stays set.
  m->name_modal_open = 0;
  frames([&] { draw_netplay(m, theme); });
  EXPECT_EQ(m->name_modal_open, 0);  // prompted once only
}

// [mode page] ------------------------------------------------------------

TEST_F(NetplayPages, SavedSignInIsCheckedQuietlyForFiveSeconds) {
  // Sign-in offered and in state 1 is the saved sign-in still being checked.
  game->signin_offered = 1;
  game->signin = 1;
  frames([&] { draw_netplay_mode_page(m, theme); });
  EXPECT_TRUE(shows("Checking your saved sign-in…"));
  // 5.5 seconds on the test clock passes the five-second quiet period, after which the page offers
  // guest play.
  np_clock_advance_for_tests(5.5);
  frames([&] { draw_netplay_mode_page(m, theme); });
  EXPECT_TRUE(shows("Still checking your saved sign-in — you can continue as a guest."));
  // In state 3 the game's error is shown after the dash, its line break turned into a space.
  game->signin = 3;
  game->signin_error = "denied\nforged";
  frames([&] { draw_netplay_mode_page(m, theme); });
  EXPECT_TRUE(shows("Not signed in — denied forged"));
}

// [room] -----------------------------------------------------------------

TEST_F(NetplayPages, RoomShowsSeatsChatAndFirmwareAgreement) {
  game->in_lobby = 1;
  // Member 0 is given known firmware with a dump, so the room has firmware data to compare across
  // its seats.
  game->members[0].bios_known = 1;
  game->members[0].has_scph_dump = 1;
  frames([&] { draw_lobby(m, theme); });
  EXPECT_TRUE(shows("PLAYERS"));
  EXPECT_TRUE(shows("2 / 4 seated")) << text;
  EXPECT_TRUE(shows("Hosty"));
  EXPECT_TRUE(shows("hello there"));
  EXPECT_TRUE(shows("1 or more users lacks proprietary BIOS"));
  // The room page drawn while the game reports no lobby shows the leaving text instead of seats.
  game->in_lobby = 0;
  frames([&] { draw_lobby(m, theme); });
  EXPECT_TRUE(shows("Leaving lobby…"));
}

TEST_F(NetplayPages, IgnoredSendersVanishFromTheRoomChat) {
  game->in_lobby = 1;
  // Ignoring Guesty's id must hide Guesty's chat line while the other member's line stays.
  recomp_moderation_set("id-Guesty", "Guesty", RECOMP_MODERATION_IGNORED);
  frames([&] { draw_lobby(m, theme); });
  EXPECT_FALSE(shows("hello there"));
  EXPECT_TRUE(shows("hi"));
  // Reloading the list from the fixture's directory returns moderation to what is stored there, so
  // the ignore does not carry into later tests.
  recomp_moderation_load(dir.path().c_str());
}

TEST_F(NetplayPages, DeclinedSwapPausesRequestsAcrossLauncherRuns) {
  game->in_lobby = 1;
  game->swap_pending = 1;
  game->swap_name = "Guesty";
  game->swap_from = 1;
  // Two frames: the swap popup opens in the first and is drawn in the second.
  frames([&] { draw_lobby(m, theme); }, 2);
  ImGuiWindow* popup = ImGui::FindWindowByName("Swap seats?");
  ASSERT_NE(popup, nullptr);
  EXPECT_TRUE(shows("They are in P2; you would move there.")) << text;
  // ActivateItemByID presses the button without the mouse, by the id it has inside the popup.
  ImGui::ActivateItemByID(popup->GetID("Keep my seat"));
  frames([&] { draw_lobby(m, theme); }, 2);
  // Keeping the seat answers the request once with 0.
  EXPECT_EQ(game->count("answer_swap_request 0"), 1);

  // A new launcher run: fresh UI state, same process.
  new_context();
  game->swap_pending = 1;
  game->log.clear();
  frames([&] { draw_lobby(m, theme); }, 1);
  // The log was cleared, so a count of 1 means the new request was declined in this single frame,
  // with no popup.
  EXPECT_EQ(game->count("answer_swap_request 0"), 1);  // declined by itself
  EXPECT_EQ(ImGui::FindWindowByName("Swap seats?"), nullptr);
  EXPECT_FALSE(shows("wants to swap seats"));
  EXPECT_TRUE(shows("Declining seat requests for another 30 s."));
  // 31 seconds passes the 30-second pause, after which a request opens the popup again.
  np_clock_advance_for_tests(31.0);
  game->swap_pending = 1;
  frames([&] { draw_lobby(m, theme); }, 2);
  EXPECT_TRUE(shows("Guesty wants to swap seats with you."));
}

TEST_F(NetplayPages, SwapFromASpectatorSeatCountsIn64Bits) {
  game->in_lobby = 1;
  game->swap_pending = 1;
  game->spectators = 1;
  game->spectator_cap = 2;
  game->spectator_base = 1;
  // INT_MAX as the seat index puts the next number past the range of int.
  game->swap_from = INT_MAX;
  // The decline pause lasts for the whole process, so it is reset here to keep an earlier test's
  // pause from hiding the popup.
  np_set_swap_decline_until(0.0);
  frames([&] { draw_lobby(m, theme); }, 2);
  // With base 1, INT_MAX is shown as it is: S2147483647.
  EXPECT_TRUE(shows("They are watching from S2147483647;")) << text;
  game->spectator_base = 0;
  frames([&] { draw_lobby(m, theme); }, 2);
  // With base 0 the shown number is INT_MAX + 1 = 2147483648, which only fits when the sum is done
  // in 64 bits.
  EXPECT_TRUE(shows("They are in P2147483648;")) << text;
}

// [room dialogs] ---------------------------------------------------------

TEST_F(NetplayPages, LobbySettingsReadTheRoomAndClampEdits) {
  game->in_lobby = 1;
  // The room's delay of 25 is read as 20, the same top value that typed input is clamped to below.
  game->input_delay = 25;
  game->prediction = 1;
  m->lobby_settings_open = 1;
  // Clearing the flag makes the dialog copy the room's values into the model again on its next
  // frame.
  g_lobby_settings_synced = false;
  frames([&] { draw_lobby(m, theme); });
  EXPECT_EQ(m->input_delay, 20);
  EXPECT_EQ(m->input_prediction, 2);
  EXPECT_TRUE(shows("(set by the host)"));
  EXPECT_TRUE(shows("Main server"));
  EXPECT_TRUE(shows("relay.example:3478"));
  // A LAN room without a port shows port 7777 and asks for the public
  // address once.
  m->lobby_is_lan = 1;
  strcpy(m->lobby_address, "192.168.1.20");
  m->public_ip_fetched = 0;
  frames([&] { draw_lobby(m, theme); });
  // Drawing the dialog fetches the public address once and marks it fetched, so later frames do
  // not ask again.
  EXPECT_EQ(m->public_ip_fetched, 1);
  EXPECT_STREQ(m->public_ip, "203.0.113.9");
  // With is_host still 0 the manual delay field is disabled.
  EXPECT_TRUE(hooks.find("##manual_input_delay")->disabled);  // a guest's view

  // The host types the values: each is clamped, stored and sent.
  game->is_host = 1;
  // Both the host flag and the self flag on member 0 are set, so the local player is the room's
  // host.
  game->members[0].is_self = 1;
  const auto page = [&] { draw_lobby(m, theme); };
  frames(page);
  // Clicking the two manual checkboxes sets the manual flags on the model.
  ASSERT_TRUE(click("##manual_input_delay", page));
  EXPECT_EQ(m->input_delay_manual, 1);
  ASSERT_TRUE(click("##manual_input_prediction", page));
  EXPECT_EQ(m->input_prediction_manual, 1);
  ImGuiIO& io = ImGui::GetIO();
  // Each value is entered as a user would: click the field, Ctrl+A to select it, one digit per
  // frame, then Enter to commit it.
  const auto type = [&](const char* field, const char* digits) {
    // The log is cleared for each value, so log.back() is the call this value sent.
    game->log.clear();
    ASSERT_TRUE(click(field, page));  // selects the whole value
    io.AddKeyEvent(ImGuiMod_Ctrl, true);
    io.AddKeyEvent(ImGuiKey_A, true);
    frame(page);
    io.AddKeyEvent(ImGuiKey_A, false);
    io.AddKeyEvent(ImGuiMod_Ctrl, false);
    frame(page);
    for (const char* d = digits; *d; ++d) {
      io.AddInputCharacter((unsigned)*d);
      frame(page);
    }
    io.AddKeyEvent(ImGuiKey_Enter, true);
    frame(page);
    io.AddKeyEvent(ImGuiKey_Enter, false);
    frames(page, 2);
  };
  // 25 is clamped down to 20 before it is stored and sent.
  type("##lobby_input_delay", "25");
  EXPECT_EQ(m->input_delay, 20);
  ASSERT_FALSE(game->log.empty());
  EXPECT_EQ(game->log.back(), "set_input_delay 20");
  // 1 is clamped up to 2.
  type("##lobby_input_delay", "1");
  EXPECT_EQ(m->input_delay, 2);
  ASSERT_FALSE(game->log.empty());
  EXPECT_EQ(game->log.back(), "set_input_delay 2");
  // 30 is clamped to 16 for prediction.
  type("##lobby_input_prediction", "30");
  EXPECT_EQ(m->input_prediction, 16);
  ASSERT_FALSE(game->log.empty());
  EXPECT_EQ(game->log.back(), "set_prediction 16");
  // The log holds only the prediction edit, so sending it must not have resent the delay.
  EXPECT_FALSE(game->logged("set_input_delay"));
}

TEST_F(NetplayPages, RelayAndPublicAddressesFilledToTheBrim) {
  use(Scenario::kHostile);
  m->lobby_settings_open = 1;
  frames([&] { draw_lobby(m, theme); });
  // The hostile relay text fills relay_info to one byte short of its size, leaving room for the
  // terminator.
  EXPECT_EQ(strlen(m->relay_info), sizeof m->relay_info - 1);
  // The game's connection type names are drawn as given, never as labels.
  EXPECT_TRUE(shows("%n%s forged line##hidden###swapped")) << text;
  m->lobby_is_lan = 1;
  m->public_ip_fetched = 0;
  frames([&] { draw_lobby(m, theme); });
  // The public address is likewise cut to fit, terminator included.
  EXPECT_EQ(strlen(m->public_ip), sizeof m->public_ip - 1);
}

TEST_F(NetplayPages, GuestModPlanOffersDownloadsWithTheTrustWarning) {
  // The value-initialised provider makes the test use the game's mod plan alone.
  RecompLauncherCModProvider mods{};
  m->mods = &mods;
  game->in_lobby = 1;
  m->lobby_mods_open = 1;
  frames([&] { draw_lobby(m, theme); });
  EXPECT_TRUE(shows("Widescreen"));
  EXPECT_TRUE(shows("not installed"));
  EXPECT_TRUE(shows("1 mod(s) unavailable."));
  // Two missing mods make the dialog offer to download them all.
  game->plan_missing = 2;
  frames([&] { draw_lobby(m, theme); });
  EXPECT_TRUE(shows("Download All"));
  // A plan status of -2 is shown as a failed download.
  game->plan_status = -2;
  frames([&] { draw_lobby(m, theme); });
  EXPECT_TRUE(shows("download failed"));
}

// [dialogs] --------------------------------------------------------------

TEST_F(NetplayPages, AutomatchQueueButtonsAreIdsOnly) {
  use(Scenario::kHostile);
  m->automatch_open = 1;
  game->automatch_state = 0;
  frames([&] { draw_netplay_automatch_modal(m, theme); });
  // The queue's label from the hostile game shows its ID markers as text.
  EXPECT_TRUE(shows("##hidden###swapped")) << text;
  // The button's id is the launcher's own, whatever the label holds.
  ImGuiWindow* popup = ImGui::FindWindowByName("Automatch");
  ASSERT_NE(popup, nullptr);
  const int row = 0;
  // This rebuilds the id ImGui gives "##queue" pushed under the integer row 0 inside the popup:
  // the row is hashed with the popup's id as seed, then the label with that result.
  const ImGuiID button = ImHashStr("##queue", 0, ImHashData(&row, sizeof row, popup->ID));
  ImGui::ActivateItemByID(button);
  frames([&] { draw_netplay_automatch_modal(m, theme); }, 2);
  EXPECT_TRUE(game->logged("automatch_enqueue")) << text;
  // Joining the queue closes the automatch dialog.
  EXPECT_EQ(m->automatch_open, 0);
}

TEST_F(NetplayPages, MatchFoundCountdownTurnsToWarning) {
  game->automatch_state = 2;
  // Six seconds left is still above the warning range.
  game->found.seconds_left = 6;
  frames([&] { draw_netplay_automatch_modal(m, theme); });
  EXPECT_TRUE(shows("Auto-declines in 6s"));
  // The model records that the match-found dialog is showing.
  EXPECT_EQ(m->match_found_shown, 1);
  // Above five seconds the countdown is plain text; from five on it warns.
  ImGuiWindow* dialog = ImGui::FindWindowByName("Match found");
  ASSERT_NE(dialog, nullptr);
  // At six seconds no vertex in the dialog uses the warn colour.
  EXPECT_EQ(np_test::vertices_in(dialog, theme.warn), 0);
  game->found.seconds_left = 5;
  frames([&] { draw_netplay_automatch_modal(m, theme); });
  EXPECT_TRUE(shows("Auto-declines in 5s"));
  // "Auto-declines in 5s": 17 glyphs of four corners each.
  EXPECT_GE(np_test::vertices_in(ImGui::FindWindowByName("Match found"), theme.warn), 17 * 4);
  game->automatch_state = 0;
  frames([&] { draw_netplay_automatch_modal(m, theme); });
  // Leaving the found state clears match_found_shown, so a later match opens the dialog afresh.
  EXPECT_EQ(m->match_found_shown, 0);
}

TEST_F(NetplayPages, ReportSendsTheReasonCodeAndNote) {
  m->report_modal_open = 1;
  m->report_reason = 9;
  strcpy(m->report_message_id, "msg-7");
  strcpy(m->report_note, "spam links");
  // Two frames let the popup open and then draw its contents.
  frames([&] { draw_netplay_report_modal(m, theme); }, 2);
  EXPECT_TRUE(shows("Harassment"));
  ImGuiWindow* popup = ImGui::FindWindowByName("Report Message");
  ASSERT_NE(popup, nullptr);
  ImGui::ActivateItemByID(popup->GetID("Send Report"));
  frames([&] { draw_netplay_report_modal(m, theme); }, 2);
  // The game receives the message id, a count of 1, the reason's name and the note.
  EXPECT_TRUE(game->logged("report_messages msg-7 1 harassment spam links"));
  EXPECT_EQ(m->report_modal_open, 0);
  EXPECT_STREQ(m->netplay_status, "Report sent to the moderation queue.");
}

// [frame and footer] -----------------------------------------------------

TEST_F(NetplayPages, SignInPageOffersRetryOnlyAfterTenSeconds) {
  game->signin = 1;
  // Sign-in in state 1 shows the wait text without a retry button at first.
  frames([&] { draw_signin_page(m, theme); });
  EXPECT_TRUE(shows("Waiting for Discord…"));
  EXPECT_FALSE(shows("Retry Discord Sign In"));
  // 10.5 seconds passes the ten-second wait, after which retry is offered.
  np_clock_advance_for_tests(10.5);
  frames([&] { draw_signin_page(m, theme); });
  EXPECT_TRUE(shows("Retry Discord Sign In"));
  // State 2 is signed in; one frame moves the launcher to the server list in online mode and
  // starts connecting.
  game->signin = 2;
  frames([&] { draw_signin_page(m, theme); }, 1);
  EXPECT_EQ(m->view, 3);
  EXPECT_EQ(m->netplay_mode, 2);
  EXPECT_STREQ(m->netplay_status, "Connecting to lobby server…");
}

TEST_F(NetplayPages, NameButtonShowsTheNameAsGiven) {
  frames([&] { draw_netplay_name_button(m, theme); });
  EXPECT_TRUE(shows("Set player name"));
  // The trailing line break is not in the shown text, while the ID markers are shown as they are.
  strcpy(m->settings.player_name, "Ace##x###y\n");
  frames([&] { draw_netplay_name_button(m, theme); });
  EXPECT_TRUE(shows("Ace##x###y")) << text;
  ImGuiWindow* w = ImGui::FindWindowByName("##launcher");
  // The button's id is its own "##np_name" in the launcher window, whatever the name holds.
  ImGui::ActivateItemByID(w->GetID("##np_name"));
  frames([&] { draw_netplay_name_button(m, theme); }, 2);
  EXPECT_EQ(m->name_modal_open, 1);
  // Opening the dialog copies the current name into the edit buffer.
  EXPECT_STREQ(m->netplay_name_edit, m->settings.player_name);
}

TEST_F(NetplayPages, ServerListFooterWideNarrowAndAutomatch) {
  // The wide and narrow rows differ only in their third value, 900 against 707; the narrow one
  // folds the buttons into an Actions menu.
  const FooterRow wide{0.0f, 600.0f, 900.0f, 620.0f};
  frames([&] { draw_footer_server_list(m, theme, wide); });
  // The call-to-action buttons draw their captions as pictures; the plain
  // buttons are in the log.
  EXPECT_TRUE(shows("Network Settings"));
  // Queue state 1 with three waiting shows the waiting count in the footer.
  game->automatch_state = 1;
  game->queue_seconds = 75;
  game->automatch_waiting = 3;
  frames([&] { draw_footer_server_list(m, theme, wide); });
  EXPECT_TRUE(shows("3 waiting"));
  // LAN mode offers Join Direct.
  m->netplay_mode = 1;
  frames([&] { draw_footer_server_list(m, theme, wide); });
  EXPECT_TRUE(shows("Join Direct"));
  const FooterRow narrow{0.0f, 600.0f, 707.0f, 620.0f};
  frames([&] { draw_footer_server_list(m, theme, narrow); });
  EXPECT_TRUE(shows("Actions"));
  EXPECT_FALSE(shows("Network Settings"));
}

TEST_F(NetplayPages, LobbyFooterPlayWaitsForPlayers) {
  game->in_lobby = 1;
  game->is_host = 1;
  // The host alone in the room.
  game->members.resize(1);
  const FooterRow row{0.0f, 600.0f, 1000.0f, 620.0f};
  const auto footer = [&] { draw_footer_lobby(m, theme, row); };
  frames(footer);
  EXPECT_TRUE(shows("Leave Lobby"));
  EXPECT_TRUE(shows("Settings"));
  // The lone host's PLAY is disabled and says why; pressing it starts
  // nothing.
  ASSERT_NE(hooks.find("##lobby_play"), nullptr);
  EXPECT_TRUE(hooks.find("##lobby_play")->disabled);
  ASSERT_TRUE(hover("##lobby_play", footer));
  EXPECT_TRUE(shows("Waiting for another player to join")) << text;
  // Clicking the disabled PLAY must not start a match.
  ASSERT_TRUE(click("##lobby_play", footer));
  EXPECT_FALSE(game->logged("start_match"));
  // A guest who is not ready yet holds it too.
  game->members.push_back(FakeNetplay::member(1, "Guesty"));
  ASSERT_TRUE(hover("##lobby_play", footer));
  EXPECT_TRUE(hooks.find("##lobby_play")->disabled);
  EXPECT_TRUE(shows("Waiting for every player to install this lobby's mods")) << text;
  ASSERT_TRUE(click("##lobby_play", footer));
  EXPECT_FALSE(game->logged("start_match"));
  // Everyone ready: PLAY starts the match.
  game->members[1].ready = 1;
  frames(footer);
  EXPECT_FALSE(hooks.find("##lobby_play")->disabled);
  ASSERT_TRUE(click("##lobby_play", footer));
  EXPECT_EQ(game->count("start_match"), 1);
  // The mouse is moved off the footer so no hover carries into the guest view.
  ImGui::GetIO().AddMousePosEvent(-100.0f, -100.0f);
  game->members.resize(1);
  game->is_host = 0;
  frames([&] { draw_footer_lobby(m, theme, row); });
  EXPECT_TRUE(shows("Room Info"));
  EXPECT_TRUE(shows("Waiting for the host to start…"));
  ImGuiWindow* w = ImGui::FindWindowByName("##launcher");
  // Leave Lobby is pressed by id in the launcher window; it leaves the room and returns to the
  // server list.
  ImGui::ActivateItemByID(w->GetID("Leave Lobby"));
  frames([&] { draw_footer_lobby(m, theme, row); }, 2);
  EXPECT_TRUE(game->logged("leave_lobby"));
  EXPECT_EQ(m->view, 3);
}

TEST_F(NetplayPages, JoinLobbyWithAPassword) {
  // Lobby 1 is the locked LAN lobby, so its join needs the password.
  m->netplay_selected_lobby = 1;  // the locked LAN lobby
  m->password_prompt_open = 1;
  strcpy(m->join_password, "secret");
  // A join result of -2 is shown as a wrong password.
  game->join_result = -2;
  frames([&] { draw_join_lobby_modal(m, theme); }, 2);
  ImGuiWindow* popup = ImGui::FindWindowByName("Join Lobby");
  ASSERT_NE(popup, nullptr);
  ImGui::ActivateItemByID(popup->GetID("Join"));
  frames([&] { draw_join_lobby_modal(m, theme); }, 2);
  // The join needs a free local guest port; without one no join is sent and the test is skipped.
  if (!game->logged("join_lobby")) GTEST_SKIP() << "no free guest port: " << m->netplay_status;
  // rfind with position 0 checks the call starts with this prefix; the guest port after it varies
  // by machine.
  EXPECT_EQ(game->log[game->index_of("join_lobby")].rfind("join_lobby lan:192.168.1.20:7777 [secret] 0.0.0.0:", 0), 0u);
  EXPECT_STREQ(m->netplay_status, "Incorrect password.");
  // After a wrong password the prompt stays open for another try.
  EXPECT_EQ(m->password_prompt_open, 1);
  // With the join accepted the prompt closes and the room is recorded as LAN with the port added.
  game->join_result = 0;
  ImGui::ActivateItemByID(popup->GetID("Join"));
  frames([&] { draw_join_lobby_modal(m, theme); }, 2);
  EXPECT_EQ(m->password_prompt_open, 0);
  EXPECT_EQ(m->lobby_is_lan, 1);
  EXPECT_STREQ(m->lobby_address, "192.168.1.20:7777");
}

// [untrusted labels, mods] ------------------------------------------------

TEST_F(NetplayPages, HostAddressCombosShowTheGamesTextsAsGiven) {
  use(Scenario::kHostile);
  // The hostile game gives two host addresses.
  np_refresh_host_ip(m);
  ASSERT_EQ(m->host_address_count, 2);
  m->host_modal_open = 1;
  frames([&] { draw_netplay_host_modal(m, theme); });
  // The address filled to its brim, with its label filled to its brim.
  EXPECT_TRUE(shows(std::string(63, 'l') + " (" + std::string(63, '1') + ")")) << text;
  EXPECT_FALSE(shows(fake_np::kSpill));
}

TEST_F(NetplayPages, DownloadArrowWarnsThatTheHostsCodeRuns) {
  RecompLauncherCModProvider mods{};
  m->mods = &mods;
  game->in_lobby = 1;
  m->lobby_mods_open = 1;
  frames([&] { draw_lobby(m, theme); });
  // Hover along the plan list's right edge until the arrow is under the mouse.
  ImGuiWindow* list = nullptr;
  for (ImGuiWindow* w : ImGui::GetCurrentContext()->Windows)
    if (strstr(w->Name, "##lobby_plan_list")) list = w;
  ASSERT_NE(list, nullptr);
  ImGuiIO& io = ImGui::GetIO();
  bool warned = false;
  // The scan starts 2 px in from the list's right edge and moves left and down in 4 px steps,
  // drawing two frames per spot so a tooltip can open, and stops once both warning texts are
  // shown.
  for (float x = list->InnerRect.Max.x - 2.0f; x > list->InnerRect.Max.x - 60.0f && !warned; x -= 4.0f)
    for (float y = list->InnerRect.Min.y + 2.0f; y < list->InnerRect.Min.y + 40.0f && !warned; y += 4.0f) {
      io.AddMousePosEvent(x, y);
      frames([&] { draw_lobby(m, theme); }, 2);
      warned = shows("only accept mods from a host you trust.") && shows("Download Widescreen 1.2");
    }
  EXPECT_TRUE(warned);
}

TEST_F(NetplayPages, HostPicksTheLobbysModFeatures) {
  // The features provider gives the host features to pick.
  m->mods = fake_mods_provider("features", 0);
  ASSERT_NE(m->mods, nullptr);
  game->in_lobby = 1;
  game->is_host = 1;
  m->lobby_mods_open = 1;
  frames([&] { draw_lobby(m, theme); });
  EXPECT_TRUE(shows("Everyone in this lobby runs the mods you pick here."));
  EXPECT_FALSE(shows("No mod features installed."));
  // A provider without any features.
  m->mods = fake_mods_provider("null", 0);
  frames([&] { draw_lobby(m, theme); });
  EXPECT_TRUE(shows("No mod features installed.")) << text;
}

}  // namespace
