// Hands a folder or a web link to the desktop (xdg-open), without a shell.
#pragma once

// Opens a folder in the desktop's file manager. 1 when the opener started.
int launcher_open_folder(const char* path);

// Whether url is a link the opener hands over: a plain http or https address
// without control characters or blanks.
int launcher_url_openable(const char* url);

// Opens a web link in the desktop's browser. Only http and https addresses
// without control characters or blanks are opened; anything else is refused
// with a "[launcher] " line (0). 1 when the opener started.
int launcher_open_url(const char* url);
