/*
 * rapi.h - the remote API: desktop programs call functions of a library on a device.
 *
 * The desktop side connects with CeRapiInitEx, calls a device function with CeRapiInvoke in
 * block mode (input bytes in, output bytes back) or in stream mode (a stream both sides read and
 * write while the function runs), and disconnects with CeRapiUninit. The device side is a
 * server program that runs only the functions it allows. Device functions have the type
 * RAPI_EXT_FN; in stream mode they write to the IRAPIStream they are given.
 *
 * Compiles as C99 and as C++: the engine's header declares its remote entry points with these
 * types.
 */
#ifndef VRAPI_RAPI_H
#define VRAPI_RAPI_H

#include <wchar.h>

#include "vwin/win_types.h"

#ifdef __cplusplus
extern "C" {
#endif

#ifndef E_INVALIDARG
#define E_INVALIDARG ((HRESULT)0x80070057)
#endif
#ifndef E_ACCESSDENIED
#define E_ACCESSDENIED ((HRESULT)0x80070005)
#endif
#define RAPI_E_NOT_CONNECTED ((HRESULT)0x8007048F)

#define RAPI_WAIT_OBJECT_0 0u
#define RAPI_WAIT_TIMEOUT 258u

/* Settings of a stream. */
typedef enum RAPISTREAMFLAG {
    STREAM_TIMEOUT_READ = 0 /* milliseconds a Read waits for data; 0 waits without limit */
} RAPISTREAMFLAG;

typedef struct IRAPIStream IRAPIStream;
typedef struct IRAPIStreamVtbl {
    /* Waits for data up to the read time-out. S_OK with *read 0 when none came in time; a
     * failure when the stream has ended. Once data comes, waits for all of size bytes. */
    HRESULT (*Read)(IRAPIStream *self, void *buffer, DWORD size, DWORD *read);
    HRESULT (*Write)(IRAPIStream *self, const void *data, DWORD size, DWORD *written);
    HRESULT (*SetRapiStat)(IRAPIStream *self, RAPISTREAMFLAG flag, DWORD value);
    /* Closes the stream and frees it. */
    DWORD (*Release)(IRAPIStream *self);
} IRAPIStreamVtbl;
struct IRAPIStream {
    const IRAPIStreamVtbl *lpVtbl;
};

/* A device function. Output, when any, is allocated with malloc and freed by the caller. In
 * stream mode the stream stays the caller's: the function does not release it. */
typedef HRESULT (*RAPI_EXT_FN)(DWORD cbInput, BYTE *pInput, DWORD *pcbOutput, BYTE **ppOutput,
                               IRAPIStream *pStream);

/* Signalled when the connection attempt of CeRapiInitEx has ended. */
typedef struct vrapi_event_tag *RAPI_EVENT;

typedef struct RAPIINIT {
    DWORD cbSize; /* at least 12 */
    RAPI_EVENT heRapiInit;
    HRESULT hrRapiInit; /* the attempt's result, valid once heRapiInit is signalled */
} RAPIINIT;

/* Starts connecting to the device named by the settings ("rapi.conf" in the per-user folder;
 * this machine by default). Returns at once; the result arrives through pInit. */
HRESULT CeRapiInitEx(RAPIINIT *pInit);
/* Waits up to timeoutMs for the event: RAPI_WAIT_OBJECT_0 or RAPI_WAIT_TIMEOUT. */
DWORD RapiWaitForEvent(RAPI_EVENT event, DWORD timeoutMs);
HRESULT CeRapiUninit(void);
/* Stream mode when ppIRAPIStream is not NULL: *ppIRAPIStream receives the function's stream. */
HRESULT CeRapiInvoke(const wchar_t *pDllPath, const wchar_t *pFunctionName, DWORD cbInput, BYTE *pInput,
                     DWORD *pcbOutput, BYTE **ppOutput, IRAPIStream **ppIRAPIStream, DWORD dwReserved);

#ifdef __cplusplus
}
#endif

#endif /* VRAPI_RAPI_H */
