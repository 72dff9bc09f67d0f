// The add-in's request worker as the control event sink sees it: one operation per row of the
// protocol's request table, on narrow (UTF-8) strings, returning what the answer carries. The
// add-in implements it; the sink converts the wire arguments, calls and answers.
//
// GetProjectFileList, AddSrcHdrFilesToPrj and DelSrcHdrFilesFromPrj give nullopt when no
// project has that name: the sink then sends no answer. The lists are the worker's own copies
// of the control's lists; ParseCommentState's `CountResultArray` is the caller's
// LineCounterArray, or null for strip mode, and `pFuncPosLine` may be null too: both are
// updated in place.
#pragma once

#include "ramulo/protocol/answer_slots.h"
#include "ramulo/protocol/name_list.h"
#include "ramulo/protocol/request_table.h"

#include <cstdint>
#include <optional>
#include <string>

namespace velmora::lumbrix {

using velmora::ramulo::EventIdListAnswer;
using velmora::ramulo::NameList;
using velmora::ramulo::ParseCommentStateAnswer;

class RequestWorker {
  public:
    virtual ~RequestWorker() = default;

#define RAMULO_WORKER_METHOD(dispid, name, result, params, answer) virtual result name params = 0;
    RAMULO_REQUESTS(RAMULO_WORKER_METHOD)
#undef RAMULO_WORKER_METHOD
};

} // namespace velmora::lumbrix
