// A machine that holds every transition shape the dispatcher must get right:
//
//   Rich (0, default A)
//   +- A (1, default B)
//   |  +- B (2)
//   |     +- C (3)
//   |     +- D (4)
//   +- E (5, default F)
//   |  +- F (6, default G; no handlers)
//   |     +- G (7)
//   +- H (8; no entry or exit function)
#pragma once

#include "sme.h"

enum RichEvent {
    EV_INTERNAL = 10,
    EV_SELF,
    EV_SELF_DEFAULT,
    EV_TO_PARENT,
    EV_TO_CHILD,
    EV_SIBLING,
    EV_TO_TOP,
    EV_TO_ROOT,
    EV_FROM_ANCESTOR,
    EV_FROM_ROOT,
    EV_DUPLICATE,
    EV_UNHANDLED,
    EV_NULL_ACTION,
    EV_POST_TWO,
};

// clang-format off
SME_BEGIN_STATE_DECLARE(Rich)
    SME_STATE_DECLARE(Rich)
    SME_STATE_DECLARE(A)
    SME_STATE_DECLARE(B)
    SME_STATE_DECLARE(C)
    SME_STATE_DECLARE(D)
    SME_STATE_DECLARE(E)
    SME_STATE_DECLARE(F)
    SME_STATE_DECLARE(G)
    SME_STATE_DECLARE(H)
    SME_MAX_STATE(Rich)
SME_END_STATE_DECLARE
// clang-format on

SME_APP_DEC(Rich);
