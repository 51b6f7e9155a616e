// The pick requests behind every game-file, disc and BIOS "Browse" button,
// and the model operation each one feeds.
#pragma once

#include <functional>

#include "launcher/pick_requests.h"

struct LauncherModel;

/// Filter of the setup wizard's per-disc buttons.
extern const char* const kDiscPatterns[6];
extern const char kDiscPatternsDescription[];

/// The ROM filter of the game-file requests: the host's list when it gave
/// one, else the console profile's, else none (null list, 0, null text).
void rom_picker_filter(const LauncherModel* model, const char* const** patterns, int* count,
                       const char** description);

/// An open-file request for the game image: title (empty or null: "Select
/// game file"), the patterns (null entries skipped), the description (null:
/// none), embedded in the wizard or not. It starts at the current ROM when
/// that is an existing file, else at the file RECOMP_DISC_HINT names. No
/// completion.
PickRequest rom_pick_request(const LauncherModel* model, const char* title,
                             const char* const* patterns, int count, const char* description,
                             bool embed);

/// rom_pick_request whose chosen file becomes the current ROM or disc image.
void request_rom_picker(LauncherModel* model, const char* title, const char* const* patterns,
                        int count, const char* description, bool embed);

/// rom_pick_request whose chosen file becomes the path of disc slot.
void request_disc_slot_picker(LauncherModel* model, int slot, const char* title,
                              const char* const* patterns, int count, const char* description,
                              bool embed);

/// A BIOS request (title empty or null: "Select BIOS file") with the host's
/// BIOS filter or "*.bin", "*.rom", starting at the current BIOS; the chosen
/// file goes to the model's BIOS check. A file whose path is too long for the
/// model is refused (nothing changes) and, when given, refused is called so
/// that the page the pick was made on can say so.
void request_bios_picker(LauncherModel* model, const char* title, bool embed,
                         std::function<void()> refused = nullptr);

/// "Select %s" with the host's BIOS name, kept for the program's lifetime;
/// "Select BIOS file" without a name.
const char* named_bios_picker_title(const LauncherModel* model);
