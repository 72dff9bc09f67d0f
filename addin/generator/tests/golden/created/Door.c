/*
FILE: Door.c/cpp
NOTE: The Velmora will add mapping macros between /*{{ and /*}}. Do NOT modify manually.
*/

#include "sme.h"
#include "Door.h"

SME_BEGIN_STATE_DEF(Door,Door)
	/*{{SME_STATE_DEF(Door,Door)*/
	SME_STATE_ENTRY_FUNC(NULL)
	SME_STATE_EXIT_FUNC(NULL)
	/*}}SME_STATE_DEF*/
SME_END_STATE_DEF

/*{{SME_STATE_RAMULO_SEPARATOR}}*/

SME_BEGIN_STATE_TREE_DEF(Door)
	/*{{SME_STATE_TREE_DEF(Door)*/
	SME_STATE(Door,Door,SME_INVALID_STATE,-1)
	/*}}SME_STATE_TREE_DEF*/
SME_END_STATE_TREE_DEF

/*{{SME_DEC_IMP_SEPARATOR}}*/

SME_APPLICATION_DEF(Door, "Door")

