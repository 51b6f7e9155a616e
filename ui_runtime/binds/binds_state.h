// Internal hooks of the binding stores: resets of their process-wide state
// for tests (each puts its store back to the state the library starts in,
// nothing loaded), and writes that report whether the file was written.
#pragma once

void rui_psx_binds_forget(void);
void rui_n64_binds_forget(void);
void rui_genesis_binds_forget(void);
void rui_gb_binds_forget(void);
void recompui_keybinds_forget(void);
void rui_nes_binds_forget(void);

/// Rewrites the PlayStation keyboard file; 1 when written, else 0.
int rui_psx_binds_save_checked(const char* path);
