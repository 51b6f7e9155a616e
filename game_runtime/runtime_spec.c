/* Headless game runtime: the game description of a game without its own.
 * Kept in a file of its own so a game's own description object replaces it
 * (an archive member is only linked when nothing else defines the name). */
#include <stddef.h>

#include "game_spec.h"

const GameSpec g_game_spec = {
    .logical_players = 2,
    .display_name = "Headless game",
    .short_name = "headless",
};
