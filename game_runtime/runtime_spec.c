/* Headless game runtime: the game description. Kept in a file of its own so a
 * game's own description object replaces it (an archive member is only linked
 * when nothing else defines the name). Compiled once as the description of a
 * game without its own, and once per catalogue game with that game's values
 * (GRT_GAME_VALUES: game_values.h, generated from the builder's catalogue),
 * which the builder ships as runtime/spec/<id>.o. */
#include <stddef.h>

#include "game_spec.h"

#ifdef GRT_GAME_VALUES
#include "game_values.h"
#else
#define GRT_GAME_DISPLAY_NAME "Headless game"
#define GRT_GAME_SHORT_NAME "headless"
#define GRT_GAME_ROM_CRC32 0u
#define GRT_GAME_ROM_SIZE 0u /* no supported dump known */
#endif

const GameSpec g_game_spec = {
    .logical_players = 2,
    .display_name = GRT_GAME_DISPLAY_NAME,
    .short_name = GRT_GAME_SHORT_NAME,
    .expected_rom_crc32 = GRT_GAME_ROM_CRC32,
    .expected_rom_size = GRT_GAME_ROM_SIZE,
};
