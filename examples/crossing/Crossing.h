/*
FILE:Crossing.h
NOTE: The Velmora will add mapping macros between /*{{ and /*}}. Do NOT modify manually.
*/

#ifndef CROSSING_H
#define CROSSING_H

#include "sme.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Numbers the controller's states and declares its handlers with C linkage, so that C and C++
   sources can share them. The order of the states matters: the state tree lists them in the same
   order and uses 0 for the root, and the program's table of state names is indexed by these
   numbers. A new or moved state must be changed in all of these places together. */
SME_BEGIN_STATE_DECLARE(Crossing)
	/*{{SME_STATE_DECLARE(Crossing)*/
	SME_STATE_DECLARE(Crossing)
	SME_STATE_DECLARE(Operating)
	SME_STATE_DECLARE(Vehicles)
	SME_STATE_DECLARE(Green)
	SME_STATE_DECLARE(Yellow)
	SME_STATE_DECLARE(Pedestrians)
	SME_STATE_DECLARE(Walk)
	SME_STATE_DECLARE(Flash)
	SME_STATE_DECLARE(OutOfOrder)
	SME_MAX_STATE(Crossing)
	/*}}SME_STATE_DECLARE*/
SME_END_STATE_DECLARE

/*{{SME_BEGIN_EVENT_HANDLER(Crossing)*/
int CrossingEntry(struct SME_APP_T *pApp, struct SME_EVENT_T *pEvent);
int GreenEntry(struct SME_APP_T *pApp, struct SME_EVENT_T *pEvent);
int CountTick(struct SME_APP_T *pApp, struct SME_EVENT_T *pEvent);
int RememberRequest(struct SME_APP_T *pApp, struct SME_EVENT_T *pEvent);
int GreenTick(struct SME_APP_T *pApp, struct SME_EVENT_T *pEvent);
int PhaseEntry(struct SME_APP_T *pApp, struct SME_EVENT_T *pEvent);
int PhaseTick(struct SME_APP_T *pApp, struct SME_EVENT_T *pEvent);
int ReportFault(struct SME_APP_T *pApp, struct SME_EVENT_T *pEvent);
/*}}SME_END_EVENT_HANDLER*/

#ifdef __cplusplus
}
#endif

#endif

