/* The event identifiers of the scripted series, as the user keeps them. */
#ifndef EVENTS_H
#define EVENTS_H

enum
{
	/*{{SME_EVENT_ID_LIST_DECLARE*/
	EV_POWER = 1,
	EV_FOUND,
	EV_TIMER,
	/*}}SME_EVENT_ID_LIST_DECLARE*/
};

#endif
