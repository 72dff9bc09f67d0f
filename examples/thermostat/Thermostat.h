/*
FILE:Thermostat.h
NOTE: The Velmora will add mapping macros between /*{{ and /*}}. Do NOT modify manually.
*/

#ifndef THERMOSTAT_H
#define THERMOSTAT_H

#include "sme.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Numbers the thermostat's states and declares the handlers its tables name. The order counts:
   Thermostat comes first because the tree gives 0 as the parent of Idle, Heating and Fault, and
   main.c looks up a state's name by this number, so kStateNames must follow a change here. */
SME_BEGIN_STATE_DECLARE(Thermostat)
	/*{{SME_STATE_DECLARE(Thermostat)*/
	SME_STATE_DECLARE(Thermostat)
	SME_STATE_DECLARE(Idle)
	SME_STATE_DECLARE(Heating)
	SME_STATE_DECLARE(Warmup)
	SME_STATE_DECLARE(Steady)
	SME_STATE_DECLARE(Fault)
	SME_MAX_STATE(Thermostat)
	/*}}SME_STATE_DECLARE*/
SME_END_STATE_DECLARE

/*{{SME_BEGIN_EVENT_HANDLER(Thermostat)*/
int ThermostatEntry(struct SME_APP_T *pApp, struct SME_EVENT_T *pEvent);
int HeaterOn(struct SME_APP_T *pApp, struct SME_EVENT_T *pEvent);
int HeaterOff(struct SME_APP_T *pApp, struct SME_EVENT_T *pEvent);
int RaiseAlarm(struct SME_APP_T *pApp, struct SME_EVENT_T *pEvent);
int CountWarmup(struct SME_APP_T *pApp, struct SME_EVENT_T *pEvent);
int Regulate(struct SME_APP_T *pApp, struct SME_EVENT_T *pEvent);
/*}}SME_END_EVENT_HANDLER*/

#ifdef __cplusplus
}
#endif

#endif

