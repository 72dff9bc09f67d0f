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
	EV_TICK = 1,   /* one second of the controller's clock */
	EV_BUTTON,     /* a pedestrian pressed the request button */
	EV_FAULT,      /* a lamp failed */
	EV_REPAIRED,   /* the technician closed the cabinet */
	EV_TIMEOUT,    /* posted by the controller when a phase has run its time */
	/*}}SME_EVENT_ID_LIST_DECLARE*/
};

#ifdef __cplusplus
}
#endif

#endif

