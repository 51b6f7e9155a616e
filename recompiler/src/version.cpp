// Version text of the recompiler.
const char* calvosk_version() { return "0.1"; }
