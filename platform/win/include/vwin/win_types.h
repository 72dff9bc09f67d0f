/*
 * win_types.h - the basic types and message numbers of the window layer.
 *
 * Engine headers and generated state machine files include this header, so it compiles as C99
 * as well as C++. Handles are pointer-sized. A window handle also names the process that owns
 * the window (see vwin/handle.h), so a handle passed to another process can be sent to.
 */
#ifndef VWIN_WIN_TYPES_H
#define VWIN_WIN_TYPES_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef int BOOL;
typedef uint8_t BYTE;
typedef uint16_t WORD;
typedef uint32_t DWORD;
typedef unsigned int UINT;
typedef int32_t LONG;
typedef int32_t HRESULT;
typedef uintptr_t UINT_PTR;
typedef uintptr_t ULONG_PTR;
typedef intptr_t LONG_PTR;
typedef uintptr_t WPARAM;
typedef intptr_t LPARAM;
typedef intptr_t LRESULT;

#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif

/* Opaque handles: a window, a loaded library. */
typedef struct vwin_window_tag *HWND;
typedef struct vwin_module_tag *HMODULE;
typedef HMODULE HINSTANCE;

typedef LRESULT (*WNDPROC)(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
typedef void (*TIMERPROC)(HWND hWnd, UINT message, UINT_PTR timerId, DWORD tickCount);

/* Message numbers. Values are those the system's message numbers are counted from. */
#define WM_NULL 0x0000
#define WM_CREATE 0x0001
#define WM_DESTROY 0x0002
#define WM_CLOSE 0x0010
#define WM_QUIT 0x0012
#define WM_COPYDATA 0x004A
#define WM_NCDESTROY 0x0082
#define WM_TIMER 0x0113
#define WM_USER 0x0400
#define WM_APP 0x8000

/* Indexes of SetWindowLongPtr / GetWindowLongPtr. */
#define GWLP_WNDPROC (-4)
#define GWLP_USERDATA (-21)

/* PeekMessage's removal flags. */
#define PM_NOREMOVE 0x0000
#define PM_REMOVE 0x0001

/* Success and failure results of the automation-style calls. */
#ifndef S_OK
#define S_OK ((HRESULT)0)
#endif
#ifndef S_FALSE
#define S_FALSE ((HRESULT)1)
#endif
#ifndef E_FAIL
#define E_FAIL ((HRESULT)0x80004005)
#endif
#ifndef SUCCEEDED
#define SUCCEEDED(hr) (((HRESULT)(hr)) >= 0)
#endif
#ifndef FAILED
#define FAILED(hr) (((HRESULT)(hr)) < 0)
#endif

/* One queued message. */
typedef struct MSG {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    DWORD time;
} MSG;

/* The data block of WM_COPYDATA: lParam points at it, wParam is the sending window. */
typedef struct COPYDATASTRUCT {
    ULONG_PTR dwData;
    DWORD cbData;
    void *lpData;
} COPYDATASTRUCT;

/* A window class: the procedure that every window of the class starts with. */
typedef struct WNDCLASS {
    UINT style;
    WNDPROC lpfnWndProc;
    const char *lpszClassName;
} WNDCLASS;

/* lParam of WM_CREATE. */
typedef struct CREATESTRUCT {
    void *lpCreateParams;
    HWND hwndParent;
    const char *lpszClass;
    const char *lpszName;
    DWORD style;
} CREATESTRUCT;

#ifdef __cplusplus
}
#endif

#endif /* VWIN_WIN_TYPES_H */
