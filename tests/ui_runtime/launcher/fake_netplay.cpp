// The fake game's net-play table for the C test host: one FakeNetplay per
// process, scripted through its pump so that a whole launcher run goes from
// the server list into a room and on to a settled match.
#include <stdio.h>
#include <string.h>

#include <string>

#include "fake_netplay.h"

namespace {

using fake_np::FakeNetplay;

// Frames (pumps) after which the game reports a room, then a match.
constexpr int kRoomAfter = 8;
constexpr int kMatchAfter = 40;

FakeNetplay* g_game = nullptr;
bool g_mods_fail = false;

void script(FakeNetplay* g, int pumps) {
  if (!g->logged("request_lobby_list")) return;
  if (pumps == kRoomAfter) {
    g->in_lobby = 1;
    g->is_host = 1;
    g->note("room_opened");
  }
  if (pumps == kMatchAfter) {
    g->match.ready = 1;
    g->match.seat = 1;
    g->match.session = 4242;
    g->match.extra = 7;
    g->match_ready = 1;
    g->note("match_reported");
  }
}

int apply_match_mods(void*, const char* rom) {
  if (g_game) g_game->note(std::string("apply_match_mods ") + (rom ? rom : ""));
  return g_mods_fail ? 0 : 1;
}
const char* mods_error(void*) { return "a mod could not be applied"; }

}  // namespace

extern "C" const RecompLauncherCNetplayCallbacks* fake_netplay_table(const char* scenario) {
  if (!scenario) return nullptr;
  const bool modfail = strcmp(scenario, "online-modfail") == 0;
  if (strcmp(scenario, "online") != 0 && !modfail) return nullptr;
  if (!g_game) {
    g_game = new FakeNetplay(fake_np::Scenario::kOnline);  // lives to the end of the process
    g_game->echo = true;
    g_game->on_pump = script;
    g_game->lobby_chat.clear();
    // The room: the local player hosts, a guest has joined; nobody needs mods.
    g_game->plan.clear();
    g_game->plan_missing = 0;
    g_game->members[0].ready = 1;
    g_game->members[1].ready = 1;
    g_game->signin = 2;  // a signed-in account: no name prompt over the room
  }
  g_mods_fail = modfail;
  return &g_game->table;
}

extern "C" const RecompLauncherCModProvider* fake_netplay_mods(const char* scenario) {
  static RecompLauncherCModProvider provider;
  if (!fake_netplay_table(scenario)) return nullptr;
  memset(&provider, 0, sizeof provider);
  provider.apply_match_mods = apply_match_mods;
  provider.last_error = mods_error;
  return &provider;
}
