// The control's answer slots: the last value each IRamuloCtrl answer method stored, one member
// per row of RAMULO_ANSWERS. All start 0, empty or null; an answer overwrites its slot and
// nothing else; the control reads a slot right after the request it belongs to has returned.
// Also the two answers that carry more than one value.
#pragma once

#include "com/dispatch.h"
#include "ramulo/protocol/name_list.h"
#include "ramulo/protocol/request_table.h"

#include <cstdint>
#include <string>

namespace velmora::ramulo {

using com::BSTR;

// SetParseCommentState's three values: the flag and the two addresses it hands back.
struct ParseCommentStateAnswer {
    std::int32_t isOk = 0;
    std::uint32_t *countResultArray = nullptr;
    std::uint32_t *funcPosLine = nullptr;

    friend bool operator==(const ParseCommentStateAnswer &, const ParseCommentStateAnswer &) = default;
};

// GetEventIdList's two answers: SetGetEventIdListOk(isOk), then, when isOk is not 0,
// SetEventIdList(ids).
struct EventIdListAnswer {
    std::int32_t isOk = 0;
    NameList ids;
};

struct AnswerSlots {
#define RAMULO_SLOT(dispid, name, type, slot, params, args) type slot{};
    RAMULO_ANSWERS(RAMULO_SLOT)
#undef RAMULO_SLOT

    friend bool operator==(const AnswerSlots &, const AnswerSlots &) = default;
};

} // namespace velmora::ramulo
