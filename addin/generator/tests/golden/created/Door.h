/*
FILE:Door.h
NOTE: The Velmora will add mapping macros between /*{{ and /*}}. Do NOT modify manually.
*/

#ifndef DOOR_H
#define DOOR_H

#include "sme.h"

#ifdef __cplusplus
extern "C" {
#endif

SME_BEGIN_STATE_DECLARE(Door)
	/*{{SME_STATE_DECLARE(Door)*/
	SME_STATE_DECLARE(Door)
	SME_MAX_STATE(Door)
	/*}}SME_STATE_DECLARE*/
SME_END_STATE_DECLARE

/*{{SME_BEGIN_EVENT_HANDLER(Door)*/
/*}}SME_END_EVENT_HANDLER*/

#ifdef __cplusplus
}
#endif

#endif

