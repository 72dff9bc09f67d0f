/*
FILE: Thermostat.c/cpp
NOTE: The Velmora will add mapping macros between /*{{ and /*}}. Do NOT modify manually.
*/

#include "sme.h"
#include "Thermostat.h"
#include "Events.h"

/* Lays out a thermostat as a hierarchical state machine in tables: what runs on entering and
   leaving a state, which event leads where, and which state contains which. EV_COLD takes Idle
   into Heating, which starts in its child Warmup; a tick moves on to Steady, and EV_WARM, listed
   on Heating, ends either child. EV_FAULT stands on the root, so the states below need no entry of
   their own for it. */
SME_BEGIN_STATE_DEF(Thermostat,Thermostat)
	/*{{SME_STATE_DEF(Thermostat,Thermostat)*/
	SME_STATE_ENTRY_FUNC(ThermostatEntry)
	SME_STATE_EXIT_FUNC(NULL)
	SME_ON_EVENT(EV_FAULT,NULL,Fault)
	/*}}SME_STATE_DEF*/
SME_END_STATE_DEF

SME_BEGIN_STATE_DEF(Thermostat,Idle)
	/*{{SME_STATE_DEF(Thermostat,Idle)*/
SME_STATE_ENTRY_FUNC(NULL)
SME_STATE_EXIT_FUNC(NULL)
	SME_ON_EVENT(EV_COLD,NULL,Heating)
/*}}SME_STATE_DEF*/
SME_END_STATE_DEF

SME_BEGIN_STATE_DEF(Thermostat,Heating)
	/*{{SME_STATE_DEF(Thermostat,Heating)*/
SME_STATE_ENTRY_FUNC(HeaterOn)
SME_STATE_EXIT_FUNC(HeaterOff)
	SME_ON_EVENT(EV_WARM,NULL,Idle)
/*}}SME_STATE_DEF*/
SME_END_STATE_DEF

SME_BEGIN_STATE_DEF(Thermostat,Warmup)
	/*{{SME_STATE_DEF(Thermostat,Warmup)*/
SME_STATE_ENTRY_FUNC(NULL)
SME_STATE_EXIT_FUNC(NULL)
	SME_ON_EVENT(EV_TICK,CountWarmup,Steady)
/*}}SME_STATE_DEF*/
SME_END_STATE_DEF

SME_BEGIN_STATE_DEF(Thermostat,Steady)
	/*{{SME_STATE_DEF(Thermostat,Steady)*/
SME_STATE_ENTRY_FUNC(NULL)
SME_STATE_EXIT_FUNC(NULL)
	SME_ON_EVENT(EV_TICK,Regulate,SME_INTERNAL_TRAN)
/*}}SME_STATE_DEF*/
SME_END_STATE_DEF

SME_BEGIN_STATE_DEF(Thermostat,Fault)
	/*{{SME_STATE_DEF(Thermostat,Fault)*/
SME_STATE_ENTRY_FUNC(RaiseAlarm)
SME_STATE_EXIT_FUNC(NULL)
	SME_ON_EVENT(EV_RESET,NULL,Idle)
/*}}SME_STATE_DEF*/
SME_END_STATE_DEF

/*{{SME_STATE_RAMULO_SEPARATOR}}*/

SME_BEGIN_STATE_TREE_DEF(Thermostat)
	/*{{SME_STATE_TREE_DEF(Thermostat)*/
	SME_STATE(Thermostat,Thermostat,SME_INVALID_STATE,Idle)
	SME_STATE(Thermostat,Idle,0,-1)
	SME_STATE(Thermostat,Heating,0,Warmup)
	SME_STATE(Thermostat,Warmup,Heating,-1)
	SME_STATE(Thermostat,Steady,Heating,-1)
	SME_STATE(Thermostat,Fault,0,-1)
	/*}}SME_STATE_TREE_DEF*/
SME_END_STATE_TREE_DEF

/*{{SME_DEC_IMP_SEPARATOR}}*/

SME_APPLICATION_DEF(Thermostat, "Thermostat")

int ThermostatEntry(struct SME_APP_T *pApp, struct SME_EVENT_T *pEvent)
{
	return 0;
}


int HeaterOn(struct SME_APP_T *pApp, struct SME_EVENT_T *pEvent)
{
return 0;
}


/* Tied to leaving Heating, so EV_WARM and EV_FAULT both lead through here without naming it in
   their own entries. */
int HeaterOff(struct SME_APP_T *pApp, struct SME_EVENT_T *pEvent)
{
return 0;
}


int RaiseAlarm(struct SME_APP_T *pApp, struct SME_EVENT_T *pEvent)
{
return 0;
}


int CountWarmup(struct SME_APP_T *pApp, struct SME_EVENT_T *pEvent)
{
return 0;
}


/* Paired with SME_INTERNAL_TRAN in the table: a tick in Steady runs this without a state change,
   so neither HeaterOff nor HeaterOn is involved. */
int Regulate(struct SME_APP_T *pApp, struct SME_EVENT_T *pEvent)
{
return 0;
}

