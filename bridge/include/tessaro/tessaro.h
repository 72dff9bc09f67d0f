/*
 * tessaro.h - the device tracking bridge.
 *
 * EST_InitRAPI connects to the device's remote API server, starts state tracking in the
 * engine's debug library there, and posts every tracking record that arrives to the receiver
 * window as message TESSARO_WM_STATE_RECORD: wParam points at a 72-byte copy of the record,
 * allocated with malloc, which the receiver frees with free(). EST_UnInitRAPI ends tracking on
 * the device and stops the reader.
 */
#ifndef TESSARO_TESSARO_H
#define TESSARO_TESSARO_H

#include "vwin/win_types.h"

#ifdef __cplusplus
extern "C" {
#endif

#define TESSARO_WM_STATE_RECORD (WM_USER + 207)
#define TESSARO_RECORD_SIZE 72

BOOL EST_InitRAPI(HWND hWnd);
BOOL EST_UnInitRAPI(void);

#ifdef __cplusplus
}
#endif

#endif /* TESSARO_TESSARO_H */
