// The build pipeline: one catalogue game and one ROM file in, an installed
// game folder out, in five numbered steps.
#pragma once

#include <cstdio>
#include <string>

/// Folder that holds the builder's program (build folders and Games go here).
extern std::string g_bld_exe_dir;
/// The tools folder: recompiler, toolchain, runtime objects, games, assets.
extern std::string g_bld_tools_dir;

/// Builds and installs catalogue game `index` from the ROM file at `rom_path`.
/// 0 built and installed, 1 error, 2 ROM rejected.
int bld_build_game(int index, const std::string& rom_path);

/// Compiles at a time for a number of processors: clamped to 1..16.
int bld_parallel_jobs(int processors);
/// Whether a progress line follows the `finished`-th of `total` compiles.
bool bld_progress_due(int finished, int total);
/// Writes one response-file line naming `path` for gcc's @file syntax.
bool bld_rsp_line(FILE* f, const std::string& path);
/// Prepends the toolchain folder to PATH (no empty element when PATH is unset).
void bld_prepend_path(const std::string& dir);
/// Closes the build log stream when one is open.
void bld_close_log();
