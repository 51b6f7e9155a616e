// Opening the files a game configuration names (TOML, address lists, annotations).
#pragma once

#include <cstdint>
#include <cstdio>

/// Most bytes read from a file named in game.toml (address lists, annotations).
constexpr uint64_t kInputFileMax = 64ull << 20;
/// Most bytes of a TOML file (game.toml and its discovery files).
constexpr uint64_t kTomlFileMax = 16ull << 20;

/// Result of input_file_open.
enum InputFileResult { kInputOpened = 0, kInputCannotOpen = 1, kInputTooLarge = 2 };

/// Opens `path` for reading when it is a regular file (links followed) of at most
/// `max_bytes` bytes. A folder, FIFO or device is kInputCannotOpen, and opening never waits
/// for a writer. On kInputOpened `*out` is a stream to close with fclose.
int input_file_open(const char* path, uint64_t max_bytes, FILE** out);
