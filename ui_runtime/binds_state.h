// Resets of the binding stores' process-wide state, for tests: each puts its
// store back to the state the library starts in (nothing loaded).
#pragma once

void rui_psx_binds_forget(void);
void rui_n64_binds_forget(void);
void rui_genesis_binds_forget(void);
void rui_gb_binds_forget(void);
void recompui_keybinds_forget(void);
void rui_nes_binds_forget(void);
