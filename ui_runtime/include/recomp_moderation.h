/* Player moderation list: the net-play accounts the player ignores (chat
   hidden) or blocks (hidden everywhere, not matched), keyed by the lobby
   server's opaque account id and kept in moderation.ini. One list per
   process; callers serialise their calls. */
#ifndef RECOMP_MODERATION_H
#define RECOMP_MODERATION_H

#include <stddef.h>

#include "rui_api.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Levels. */
enum { RECOMP_MODERATION_NONE = 0, RECOMP_MODERATION_IGNORED = 1, RECOMP_MODERATION_BLOCKED = 2 };

/* Empties the list and reads folder/moderation.ini ("." when folder is NULL
   or empty); a missing file is an empty list. When the path is too long or
   the file cannot be read, the list stays empty and cannot be saved. */
RUI_API void recomp_moderation_load(const char* folder);
/* Replaces the file atomically; 0 on success, -1 before a load or on any
   write failure (the old file is kept). */
RUI_API int recomp_moderation_save(void);
/* Level of the first entry with this id; 0 when none. */
RUI_API int recomp_moderation_level(const char* id);
/* 1 for any listed player (blocked ones included). */
RUI_API int recomp_moderation_is_ignored(const char* id);
RUI_API int recomp_moderation_is_blocked(const char* id);
/* Lists the id at a level with the name it was last seen with (level 0
   removes it) and saves. Ids holding '=', ';', control characters,
   surrounding blanks or starting with '#' or '[' are refused. */
RUI_API void recomp_moderation_set(const char* id, const char* label, int level);
RUI_API int recomp_moderation_count(void);
/* Copies entry `index` (each text cut to its buffer); 0 when out of range. */
RUI_API int recomp_moderation_get(int index, char* id, size_t id_size, char* label, size_t label_size,
                                  int* level);
/* Length of all blocked ids joined by ';'; writes as many whole ids as fit. */
RUI_API size_t recomp_moderation_blocked_list(char* buffer, size_t size);

#ifdef __cplusplus
}
#endif

#endif
