/*
FILE:Events.h
NOTE: The Velmora will add mapping macros between /*{{ and /*}}. Do NOT modify manually.
*/

#ifndef EVENTS_H
#define EVENTS_H

#include "sme.h"

#ifdef __cplusplus
extern "C" {
#endif

enum
{
	/*{{SME_EVENT_ID_LIST_DECLARE*/
	EV_COLD = 1,
	EV_WARM,
	EV_TICK,
	EV_FAULT,
	EV_RESET,
	/*}}SME_EVENT_ID_LIST_DECLARE*/
};

#ifdef __cplusplus
}
#endif

#endif

