/*
FILE: Player.c/cpp
NOTE: The Velmora will add mapping macros between /*{{ and /*}}. Do NOT modify manually.
*/

#include "sme.h"
#include "Player.h"

SME_BEGIN_STATE_DEF(Player,Player)
	/*{{SME_STATE_DEF(Player,Player)*/
	SME_STATE_ENTRY_FUNC(PlayerEntry)
	SME_STATE_EXIT_FUNC(PlayerExit)
	/*}}SME_STATE_DEF*/
SME_END_STATE_DEF

/*{{SME_STATE_RAMULO_SEPARATOR}}*/

SME_BEGIN_STATE_TREE_DEF(Player)
	/*{{SME_STATE_TREE_DEF(Player)*/
	SME_STATE(Player,Player,SME_INVALID_STATE,-1)
	/*}}SME_STATE_TREE_DEF*/
SME_END_STATE_TREE_DEF

/*{{SME_DEC_IMP_SEPARATOR}}*/

SME_APPLICATION_DEF(Player, "Player")

int PlayerEntry(struct SME_APP_T *pApp, struct SME_EVENT_T *pEvent)
{
	return 0;
}

int PlayerExit(struct SME_APP_T *pApp, struct SME_EVENT_T *pEvent)
{
	return 0;
}

