// Gamepad profile store (internal): one default mapping and up to 16
// per-controller profiles per console, kept in an input.ini file. The
// console modules (psx_pad_binds, snes_pad_binds, n64_pad_binds) pass their
// constant RuiPadSpec and export the operations under their own prefix.
#pragma once

#include <stdint.h>

#include "recompui_binds.h"

#define RUI_PAD_MAX_KEYS 24
#define RUI_PAD_MAX_PROFILES 16
#define RUI_PAD_MAX_STORES 4

/// Constant description of one console's pad; never written.
struct RuiPadSpec {
  const char* const* key_names;        // INI key of each input, lower case
  const char* const* default_sources;  // source per key (entries may be null)
  int32_t key_count;                   // only the first 24 are used
  int32_t cardinal_count;              // direction keys the repair looks at
  int32_t default_deadzone;            // percent, for new profiles
  int32_t key_width;                   // key column width; <= 0 computed
  const char* seed_text;               // top of a file with nothing else to keep
  const char* const* legacy_probes;    // prefixes whose absence marks an old file
  int32_t first_cardinal;              // first direction key
};

void rui_pad_binds_init(const RuiPadSpec* spec, const char* path);
void rui_pad_binds_label(const RuiPadSpec* spec, const char* path, const char* guid, int key,
                         char* out, int out_size);
void rui_pad_binds_set(const RuiPadSpec* spec, const char* path, const char* guid, int key,
                       int type, int code, int sign);
void rui_pad_binds_reset(const RuiPadSpec* spec, const char* path, const char* guid);
void rui_pad_binds_remember(const RuiPadSpec* spec, const char* path, const char* guid,
                            const char* name, int deadzone);
/// Returns 1 when the profile was stored and the file written, else 0.
int rui_pad_binds_save_profile(const RuiPadSpec* spec, const char* path, const char* guid,
                               const char* name, int custom, int deadzone);
void rui_pad_binds_rename(const RuiPadSpec* spec, const char* path, const char* guid,
                          const char* name);
void rui_pad_binds_delete(const RuiPadSpec* spec, const char* path, const char* guid);
int rui_pad_binds_known_count(const RuiPadSpec* spec, const char* path);
int rui_pad_binds_known_at(const RuiPadSpec* spec, const char* path, int index, char* guid_out,
                           int guid_size, char* name_out, int name_size);
void rui_pad_binds_name(const RuiPadSpec* spec, const char* path, const char* guid, char* out,
                        int out_size);
int rui_pad_binds_name_is_custom(const RuiPadSpec* spec, const char* path, const char* guid);
int rui_pad_binds_deadzone(const RuiPadSpec* spec, const char* path, const char* guid);

/// Forgets every store (tests only): all four slots become free again.
void rui_pad_binds_reset_stores(void);
/// Number of times a store was read from disk since the last reset (tests).
int rui_pad_binds_load_count(void);

/// The console specs, for tests and the binding facade.
extern const RuiPadSpec kPsxPadSpec;
extern const RuiPadSpec kSnesPadSpec;
extern const RuiPadSpec kN64PadSpec;
/// SNES launcher rows (Up, Down, Left, Right, A, B, X, Y, L, R, Start,
/// Select) to stored key indexes.
extern const signed char kSnesUiToStore[12];

// Defines the exported operations of one console store: every function
// passes `spec`; the label operation is named `label_fn`.
#define RUI_PAD_BINDS_EXPORTS(prefix, spec, label_fn)                                            \
  RUI_API void prefix##_init(const char* path) { rui_pad_binds_init(&spec, path); }              \
  RUI_API void label_fn(const char* path, const char* guid, int key, char* out, int out_size) {  \
    rui_pad_binds_label(&spec, path, guid, key, out, out_size);                                  \
  }                                                                                              \
  RUI_API void prefix##_set(const char* path, const char* guid, int key, int type, int code,     \
                            int sign) {                                                          \
    rui_pad_binds_set(&spec, path, guid, key, type, code, sign);                                 \
  }                                                                                              \
  RUI_API void prefix##_reset(const char* path, const char* guid) {                              \
    rui_pad_binds_reset(&spec, path, guid);                                                      \
  }                                                                                              \
  RUI_API void prefix##_remember(const char* path, const char* guid, const char* name,           \
                                 int deadzone) {                                                 \
    rui_pad_binds_remember(&spec, path, guid, name, deadzone);                                   \
  }                                                                                              \
  RUI_API void prefix##_save_profile(const char* path, const char* guid, const char* name,       \
                                     int custom, int deadzone) {                                 \
    rui_pad_binds_save_profile(&spec, path, guid, name, custom, deadzone);                       \
  }                                                                                              \
  RUI_API void prefix##_rename(const char* path, const char* guid, const char* name) {           \
    rui_pad_binds_rename(&spec, path, guid, name);                                               \
  }                                                                                              \
  RUI_API void prefix##_delete(const char* path, const char* guid) {                             \
    rui_pad_binds_delete(&spec, path, guid);                                                     \
  }                                                                                              \
  RUI_API int prefix##_known_count(const char* path) {                                           \
    return rui_pad_binds_known_count(&spec, path);                                               \
  }                                                                                              \
  RUI_API int prefix##_known_at(const char* path, int index, char* guid_out, int guid_size,      \
                                char* name_out, int name_size) {                                 \
    return rui_pad_binds_known_at(&spec, path, index, guid_out, guid_size, name_out, name_size); \
  }                                                                                              \
  RUI_API void prefix##_name(const char* path, const char* guid, char* out, int out_size) {      \
    rui_pad_binds_name(&spec, path, guid, out, out_size);                                        \
  }                                                                                              \
  RUI_API int prefix##_name_is_custom(const char* path, const char* guid) {                      \
    return rui_pad_binds_name_is_custom(&spec, path, guid);                                      \
  }                                                                                              \
  RUI_API int prefix##_deadzone(const char* path, const char* guid) {                            \
    return rui_pad_binds_deadzone(&spec, path, guid);                                            \
  }
