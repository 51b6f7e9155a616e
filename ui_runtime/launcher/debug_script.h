// Scripted launcher runs for automated tests and screenshots: LNG_SCRIPT
// holds commands separated by ';', the main loop runs one per frame.
#pragma once

#include "rui_api.h"

struct LauncherPlatform;
struct LauncherModel;

// Reads and splits LNG_SCRIPT; the main loop calls it once before its first
// frame. Progress through the commands lasts for the whole process.
RUI_API void launcher_debug_init(void);
// Runs at most one command; the main loop calls it after drawing each frame.
RUI_API void launcher_debug_step(struct LauncherPlatform* platform, struct LauncherModel* model);
// 1 while a script is active.
RUI_API int launcher_debug_active(void);
// Writes the current framebuffer (width x height pixels) as an RGB PNG with
// the top row first. 1 when written.
RUI_API int launcher_capture_png(const char* path, int width, int height);
