// Pages, panels and dialogs that later work items of the launcher supply.
// Until an item lands its share draws nothing, so the window frame, the
// registry and the dashboard can call every one of them already. Each item
// moves its own share out of this file; the last one deletes it.
//
// [SECTION] Net play
#include "launcher/views.h"

// [SECTION] Net play
// Replaced by "Launcher net play: lobby state, server list, room, hosting,
// dialogs, chat (with a fake game)".

void draw_signin_page(LauncherModel*, const LauncherTheme&) {}
void draw_netplay_name_button(LauncherModel*, const LauncherTheme&) {}
void draw_footer_server_list(LauncherModel*, const LauncherTheme&, const FooterRow&) {}
void draw_footer_lobby(LauncherModel*, const LauncherTheme&, const FooterRow&) {}
void draw_network_settings_modal(LauncherModel*, const LauncherTheme&) {}
void draw_join_lobby_modal(LauncherModel*, const LauncherTheme&) {}
void draw_join_direct_modal(LauncherModel*, const LauncherTheme&) {}
