/* The launcher's panel registry: every panel a launcher page can compose,
   with the page it belongs to, its placement, its availability test and its
   draw function. A console profile lists panel ids per page; a panel shows
   when the profile lists it and its test passes.
 *
 * Index
 *   [SECTION] Panel record
 *   [SECTION] Exported functions
 */
#ifndef LAUNCHER_PANELS_H
#define LAUNCHER_PANELS_H

#include <stdbool.h>

#include "brenmar_launcher.h"
#include "rui_api.h"

#ifdef __cplusplus
extern "C" {
#endif

struct LauncherTheme;
struct LauncherPlatform;

/* [SECTION] Panel record */

/* One registry row. The table ends with a row whose id is null. */
typedef struct LauncherPanel {
  const char* id;  /* panel id, compared exactly */
  int page;        /* 0 dashboard, 1 settings page, 2 controller page */
  int slot;        /* 0 left or main column, 1 right column, 2 full width */
  /* null: always available */
  bool (*available)(const LauncherModel* model);
  void (*draw)(LauncherModel* model, const struct LauncherTheme* theme);
} LauncherPanel;

/* [SECTION] Exported functions */

/* First registry row; rows follow until the one with a null id. */
RUI_API const LauncherPanel* launcher_panels_all(void);
/* The row with this id (exact, case-sensitive); null when none or id is null. */
RUI_API const LauncherPanel* launcher_panel_find(const char* id);
/* False for a null row; true for a row without a test; otherwise the row's
   test on the model, which is never run on a null model (false then). */
RUI_API bool launcher_panel_available(const LauncherPanel* panel, const LauncherModel* model);
/* Name of the drawing backend ("Dear ImGui"). */
RUI_API const char* launcher_backend_name(void);
/* Runs the launcher's frame loop on an open window (launcher_platform.h)
   with an initialised model and a theme until the model holds a launch
   action or the window is closed; returns the action (1 play or resume,
   2 quit, 3 relaunch; never 0). */
RUI_API int launcher_backend_run(struct LauncherPlatform* platform, LauncherModel* model,
                                 const struct LauncherTheme* theme);

#ifdef __cplusplus
}
#endif

#endif
