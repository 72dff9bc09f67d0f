/*
FILE:Radio.h
NOTE: The Velmora will add mapping macros between /*{{ and /*}}. Do NOT modify manually.
*/

#ifndef RADIO_H
#define RADIO_H

#include "sme.h"

#ifdef __cplusplus
extern "C" {
#endif

SME_BEGIN_STATE_DECLARE(Radio)
	/*{{SME_STATE_DECLARE(Radio)*/
	SME_STATE_DECLARE(Radio)
	SME_STATE_DECLARE(Playing)
	SME_STATE_DECLARE(Manual)
	SME_STATE_DECLARE(Off)
	SME_STATE_DECLARE(On)
	SME_MAX_STATE(Radio)
	/*}}SME_STATE_DECLARE*/
SME_END_STATE_DECLARE

/*{{SME_BEGIN_EVENT_HANDLER(Radio)*/
int RadioEntry(struct SME_APP_T *pApp, struct SME_EVENT_T *pEvent);
int RadioExit(struct SME_APP_T *pApp, struct SME_EVENT_T *pEvent);
int OffEntry(struct SME_APP_T *pApp, struct SME_EVENT_T *pEvent);
int OnEntry(struct SME_APP_T *pApp, struct SME_EVENT_T *pEvent);
int OnExit(struct SME_APP_T *pApp, struct SME_EVENT_T *pEvent);
int PlayingExit(struct SME_APP_T *pApp, struct SME_EVENT_T *pEvent);
int Wake(struct SME_APP_T *pApp, struct SME_EVENT_T *pEvent);
/*}}SME_END_EVENT_HANDLER*/

#ifdef __cplusplus
}
#endif

#endif

