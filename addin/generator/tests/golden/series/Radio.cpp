/*
FILE: Radio.c/cpp
NOTE: The Velmora will add mapping macros between /*{{ and /*}}. Do NOT modify manually.
*/

#include "sme.h"
#include "Radio.h"
#include "Events.h"

// Each state has its own block, and the blocks need not follow the order of the tree table further
// down. The table's order does matter: it matches the declarations in Radio.h (Radio, Playing,
// Manual, Off, On), whose names serve as indexes into the state table.
SME_BEGIN_STATE_DEF(Radio,Radio)
	/*{{SME_STATE_DEF(Radio,Radio)*/
	SME_STATE_ENTRY_FUNC(RadioEntry)
	SME_STATE_EXIT_FUNC(RadioExit)
	/*}}SME_STATE_DEF*/
SME_END_STATE_DEF

SME_BEGIN_STATE_DEF(Radio,Off)
	/*{{SME_STATE_DEF(Radio,Off)*/
SME_STATE_ENTRY_FUNC(OffEntry)
SME_STATE_EXIT_FUNC(NULL)
	SME_ON_EVENT(EV_POWER,Wake,On)
/*}}SME_STATE_DEF*/
SME_END_STATE_DEF

SME_BEGIN_STATE_DEF(Radio,On)
	/*{{SME_STATE_DEF(Radio,On)*/
SME_STATE_ENTRY_FUNC(OnEntry)
SME_STATE_EXIT_FUNC(OnExit)
/*}}SME_STATE_DEF*/
SME_END_STATE_DEF

SME_BEGIN_STATE_DEF(Radio,Manual)
	/*{{SME_STATE_DEF(Radio,Manual)*/
SME_STATE_ENTRY_FUNC(NULL)
SME_STATE_EXIT_FUNC(NULL)
/*}}SME_STATE_DEF*/
SME_END_STATE_DEF

SME_BEGIN_STATE_DEF(Radio,Playing)
	/*{{SME_STATE_DEF(Radio,Playing)*/
SME_STATE_ENTRY_FUNC(NULL)
SME_STATE_EXIT_FUNC(PlayingExit)
	SME_ON_EVENT(EV_TIMER,NULL,SME_INTERNAL_TRAN)
/*}}SME_STATE_DEF*/
SME_END_STATE_DEF

/*{{SME_STATE_RAMULO_SEPARATOR}}*/

SME_BEGIN_STATE_TREE_DEF(Radio)
	/*{{SME_STATE_TREE_DEF(Radio)*/
	SME_STATE(Radio,Radio,SME_INVALID_STATE,On)
	SME_STATE(Radio,Playing,0,Manual)
	SME_STATE(Radio,Manual,Playing,-1)
	SME_STATE(Radio,Off,0,-1)
	SME_STATE(Radio,On,0,-1)
	/*}}SME_STATE_TREE_DEF*/
SME_END_STATE_TREE_DEF

/*{{SME_DEC_IMP_SEPARATOR}}*/

SME_APPLICATION_DEF(Radio, "Radio")

int RadioEntry(struct SME_APP_T *pApp, struct SME_EVENT_T *pEvent)
{
	return 0;
}

// Named as the exit function in the root state's block.
int RadioExit(struct SME_APP_T *pApp, struct SME_EVENT_T *pEvent)
{
	return 0;
}


// Entry function of Off. Starting the application does not lead here, because the tree table gives
// On as the root's default.
int OffEntry(struct SME_APP_T *pApp, struct SME_EVENT_T *pEvent)
{
return 0;
}


int OnEntry(struct SME_APP_T *pApp, struct SME_EVENT_T *pEvent)
{
return 0;
}


int OnExit(struct SME_APP_T *pApp, struct SME_EVENT_T *pEvent)
{
return 0;
}


int SeekEntry(struct SME_APP_T *pApp, struct SME_EVENT_T *pEvent)
{
return 0;
}


// Exit function of Playing; its child Manual has NULL for both of its own.
int PlayingExit(struct SME_APP_T *pApp, struct SME_EVENT_T *pEvent)
{
return 0;
}


int PowerOn(struct SME_APP_T *pApp, struct SME_EVENT_T *pEvent)
{
return 0;
}


int PowerOff(struct SME_APP_T *pApp, struct SME_EVENT_T *pEvent)
{
return 0;
}


int Tick(struct SME_APP_T *pApp, struct SME_EVENT_T *pEvent)
{
return 0;
}


// Action of Off's EV_POWER line, whose destination is On. The state On has no line for that event.
int Wake(struct SME_APP_T *pApp, struct SME_EVENT_T *pEvent)
{
return 0;
}

