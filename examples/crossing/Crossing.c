/*
FILE: Crossing.c/cpp
NOTE: The Velmora will add mapping macros between /*{{ and /*}}. Do NOT modify manually.
*/

#include "sme.h"
#include "Crossing.h"
#include "Events.h"

/* Runs a pedestrian crossing as a tree of states: the tables say which event calls which handler
   and leads where, and the handlers keep the time. Each EV_TICK adds a second to the current
   phase; when the phase is over, a handler posts EV_TIMEOUT, and the tables turn that into the
   next state. The cycle is Green, Yellow, Walk, Flash and back to Green, but Green only ends once
   a request is waiting. A fault during any phase leads to OutOfOrder, and a repair starts again at
   Green. */
SME_BEGIN_STATE_DEF(Crossing,Crossing)
	/*{{SME_STATE_DEF(Crossing,Crossing)*/
	SME_STATE_ENTRY_FUNC(CrossingEntry)
	SME_STATE_EXIT_FUNC(NULL)
	/*}}SME_STATE_DEF*/
SME_END_STATE_DEF

SME_BEGIN_STATE_DEF(Crossing,Operating)
	/*{{SME_STATE_DEF(Crossing,Operating)*/
SME_STATE_ENTRY_FUNC(NULL)
SME_STATE_EXIT_FUNC(NULL)
	SME_ON_EVENT(EV_FAULT,ReportFault,OutOfOrder)
/*}}SME_STATE_DEF*/
SME_END_STATE_DEF

SME_BEGIN_STATE_DEF(Crossing,Vehicles)
	/*{{SME_STATE_DEF(Crossing,Vehicles)*/
SME_STATE_ENTRY_FUNC(NULL)
SME_STATE_EXIT_FUNC(NULL)
/*}}SME_STATE_DEF*/
SME_END_STATE_DEF

SME_BEGIN_STATE_DEF(Crossing,Green)
	/*{{SME_STATE_DEF(Crossing,Green)*/
SME_STATE_ENTRY_FUNC(GreenEntry)
SME_STATE_EXIT_FUNC(NULL)
	SME_ON_EVENT(EV_TICK,GreenTick,SME_INTERNAL_TRAN)
	SME_ON_EVENT(EV_BUTTON,RememberRequest,SME_INTERNAL_TRAN)
	SME_ON_EVENT(EV_TIMEOUT,NULL,Yellow)
/*}}SME_STATE_DEF*/
SME_END_STATE_DEF

SME_BEGIN_STATE_DEF(Crossing,Yellow)
	/*{{SME_STATE_DEF(Crossing,Yellow)*/
SME_STATE_ENTRY_FUNC(PhaseEntry)
SME_STATE_EXIT_FUNC(NULL)
	SME_ON_EVENT(EV_TICK,PhaseTick,SME_INTERNAL_TRAN)
	SME_ON_EVENT(EV_TIMEOUT,NULL,Pedestrians)
/*}}SME_STATE_DEF*/
SME_END_STATE_DEF

SME_BEGIN_STATE_DEF(Crossing,Pedestrians)
	/*{{SME_STATE_DEF(Crossing,Pedestrians)*/
SME_STATE_ENTRY_FUNC(NULL)
SME_STATE_EXIT_FUNC(NULL)
	SME_ON_EVENT(EV_TICK,PhaseTick,SME_INTERNAL_TRAN)
/*}}SME_STATE_DEF*/
SME_END_STATE_DEF

SME_BEGIN_STATE_DEF(Crossing,Walk)
	/*{{SME_STATE_DEF(Crossing,Walk)*/
SME_STATE_ENTRY_FUNC(PhaseEntry)
SME_STATE_EXIT_FUNC(NULL)
	SME_ON_EVENT(EV_TIMEOUT,NULL,Flash)
/*}}SME_STATE_DEF*/
SME_END_STATE_DEF

SME_BEGIN_STATE_DEF(Crossing,Flash)
	/*{{SME_STATE_DEF(Crossing,Flash)*/
SME_STATE_ENTRY_FUNC(PhaseEntry)
SME_STATE_EXIT_FUNC(NULL)
	SME_ON_EVENT(EV_TIMEOUT,NULL,Vehicles)
/*}}SME_STATE_DEF*/
SME_END_STATE_DEF

SME_BEGIN_STATE_DEF(Crossing,OutOfOrder)
	/*{{SME_STATE_DEF(Crossing,OutOfOrder)*/
SME_STATE_ENTRY_FUNC(NULL)
SME_STATE_EXIT_FUNC(NULL)
	SME_ON_EVENT(EV_TICK,NULL,SME_INTERNAL_TRAN)
	SME_ON_EVENT(EV_REPAIRED,NULL,Operating)
/*}}SME_STATE_DEF*/
SME_END_STATE_DEF

/*{{SME_STATE_RAMULO_SEPARATOR}}*/

SME_BEGIN_STATE_TREE_DEF(Crossing)
	/*{{SME_STATE_TREE_DEF(Crossing)*/
	SME_STATE(Crossing,Crossing,SME_INVALID_STATE,Operating)
	SME_STATE(Crossing,Operating,0,Vehicles)
	SME_STATE(Crossing,Vehicles,Operating,Green)
	SME_STATE(Crossing,Green,Vehicles,-1)
	SME_STATE(Crossing,Yellow,Vehicles,-1)
	SME_STATE(Crossing,Pedestrians,Operating,Walk)
	SME_STATE(Crossing,Walk,Pedestrians,-1)
	SME_STATE(Crossing,Flash,Pedestrians,-1)
	SME_STATE(Crossing,OutOfOrder,0,-1)
	/*}}SME_STATE_TREE_DEF*/
SME_END_STATE_TREE_DEF

/*{{SME_DEC_IMP_SEPARATOR}}*/

SME_APPLICATION_DEF(Crossing, "Crossing")

/* The controller's own data: seconds spent in the current phase and a waiting request. */
static int g_phaseSeconds;
/* Set by a button press and cleared at the start, on entering Walk and on a fault. Only Green
   handles EV_BUTTON, so a press in another phase is not remembered. */
static int g_requestWaiting;

enum { MIN_GREEN_SECONDS = 5 };

/* How long each timed phase lasts, in seconds. */
static int PhaseLength(SME_STATE_T state)
{
	/* Pedestrians needs no entry of its own because its ticks are counted while Walk or Flash is
	   the current state. The default 0 never ends a phase, since the count is at least 1 when
	   compared. */
	switch (state) {
	case Yellow: return 2;
	case Walk: return 4;
	case Flash: return 2;
	default: return 0;
	}
}

static void PostTimeout(struct SME_APP_T *pApp)
{
	/* The handler only queues the event, addressed to this application; the change of state is
	   left to the tables. */
	SmePostEvent(SmeCreateIntEvent(EV_TIMEOUT, 0, 0, 0, pApp));
}

int CrossingEntry(struct SME_APP_T *pApp, struct SME_EVENT_T *pEvent)
{
	g_requestWaiting = 0;
	return 0;
}

int GreenEntry(struct SME_APP_T *pApp, struct SME_EVENT_T *pEvent)
{
	g_phaseSeconds = 0;
	return 0;
}

/* Not named in the tables: GreenTick and PhaseTick call it first, so their comparisons include the
   current second. */
int CountTick(struct SME_APP_T *pApp, struct SME_EVENT_T *pEvent)
{
	++g_phaseSeconds;
	return 0;
}

int RememberRequest(struct SME_APP_T *pApp, struct SME_EVENT_T *pEvent)
{
	g_requestWaiting = 1;
	/* Once the minimum has passed, GreenTick's equality test can no longer match, so the press has
	   to end Green itself. A press at second 3 waits for the fifth tick, while one at second 8
	   posts the timeout at once. */
	if (g_phaseSeconds >= MIN_GREEN_SECONDS)
		PostTimeout(pApp);
	return 0;
}

int GreenTick(struct SME_APP_T *pApp, struct SME_EVENT_T *pEvent)
{
	CountTick(pApp, pEvent);
	/* Equality instead of >= keeps the following ticks from posting the timeout again. */
	if (g_requestWaiting && g_phaseSeconds == MIN_GREEN_SECONDS)
		PostTimeout(pApp);
	return 0;
}

int PhaseEntry(struct SME_APP_T *pApp, struct SME_EVENT_T *pEvent)
{
	g_phaseSeconds = 0;
	/* Relies on currentState already naming the state being entered. Yellow and Flash share this
	   function but must leave the request alone; it counts as served only when Walk begins. */
	if (pApp->currentState == Walk)
		g_requestWaiting = 0;
	return 0;
}

int PhaseTick(struct SME_APP_T *pApp, struct SME_EVENT_T *pEvent)
{
	CountTick(pApp, pEvent);
	/* Walk and Flash have no EV_TICK entry and get this handler from Pedestrians, so the length
	   must come from the current state. Yellow posts its timeout on the second tick, Walk on the
	   fourth. */
	if (g_phaseSeconds == PhaseLength(pApp->currentState))
		PostTimeout(pApp);
	return 0;
}

/* Without this, a request from before the fault would end the first Green after the repair at its
   fifth second. The phase time needs no reset here, as entering Green does that. */
int ReportFault(struct SME_APP_T *pApp, struct SME_EVENT_T *pEvent)
{
	g_requestWaiting = 0;
	return 0;
}
