/* Export marker of libBrenmarUiRuntime: functions the games call carry RUI_API,
   everything else in the library stays hidden. */
#ifndef RUI_API_H
#define RUI_API_H

#ifdef __cplusplus
#define RUI_EXTERN_C extern "C"
#else
#define RUI_EXTERN_C
#endif

#define RUI_API RUI_EXTERN_C __attribute__((visibility("default")))

#endif
