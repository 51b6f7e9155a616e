/*
 * GameSpec is a table of data fields and function pointers through which one game plugs into the
 * runtime. It covers video hooks through GameVideo, save-state and rollback callbacks, entry,
 * interrupt and per-frame hooks, ROM identity, argument handling and debug commands. Only the
 * single instance g_game_spec is declared. RecompLauncherCModProvider is only forward-declared
 * here, so this header uses it solely through pointers.
 */
#pragma once
#ifndef GAME_SPEC_H_
#define GAME_SPEC_H_

#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>
#include "game_video.h"

struct RecompLauncherCModProvider;

/* A named debug command whose handler receives an int id and one line of JSON text. */
typedef struct {
    const char *name;
    void (*handler)(int id, const char *json_line);
} GameDebugCommand;

typedef struct GameSpec {
    const GameVideo *video;
    unsigned logical_players;
    void (*load_settings)(const char *settings_path);
    /* Takes a base provider pointer and returns a provider pointer. */
    const struct RecompLauncherCModProvider *(*mods)(const struct RecompLauncherCModProvider *base);
    int (*netplay_allowed)(void);
    const char *(*state_unavailable_reason)(void);
    const char *state_build_id;
    size_t (*state_size)(void);
    int (*state_save)(void *data, size_t size);
    /* Alongside the bytes and their size, state_load takes an int apply flag. */
    int (*state_load)(const void *data, size_t size, int apply);
    int (*state_at_boundary)(void);
    const char *display_name;
    const char *short_name;
    const char *boxart;
    uint32_t expected_rom_crc32;
    uint32_t expected_rom_size;
    int tier3_floor_default;
    void (*z80_step)(void);
    uint32_t sram_start;
    uint32_t sram_end;
    void (*call_entry_point)(void);
    void (*call_vblank)(void);
    void (*call_hblank)(void);
    uint32_t resume_main_loop_pc;
    uint32_t (*save_resume_pc)(uint8_t game_mode);
    uint32_t dispatch_main_loop_pc;
    void (*call_periodic)(void);
    void (*on_post_reset)(void);
    void (*on_frame_pre)(uint64_t frame_count);
    void (*on_frame_post)(uint64_t frame_count);
    void (*on_hblank)(uint32_t line);
    int (*handle_arg)(const char *key, const char *val);
    const char *arg_usage;
    int (*dispatch_override)(uint32_t addr);
    int (*instruction_hook)(uint32_t pc);
    unsigned (*main_cpu_divisor)(void);
    /* Writes into a fixed 256-byte buffer; frame_record_version sits next to it in the table. */
    void (*fill_frame_record)(uint8_t game_data[256]);
    uint16_t frame_record_version;
    /* An array pointer followed by an int count: commands and command_count. */
    const GameDebugCommand *commands;
    int command_count;
    size_t (*rb_state_save)(void *dst, size_t cap);
    int (*rb_state_load)(const void *src, size_t len);
    void (*netplay_config_image)(char *out, size_t cap);
    int (*netplay_config_adopt)(const char *line);
} GameSpec;

extern const GameSpec g_game_spec;

#endif
