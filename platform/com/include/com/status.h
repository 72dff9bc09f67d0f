// The outcome of a registry or creation operation: its HRESULT and, on failure, a message that
// tells the user what went wrong and where.
#pragma once

#include "com/hresult.h"

#include <string>
#include <utility>

namespace velmora::com {

struct Status {
    HRESULT hr = S_OK;
    std::string message;

    static Status Ok() { return {}; }
    static Status Error(HRESULT hr, std::string message) { return {hr, std::move(message)}; }
    bool IsOk() const { return Succeeded(hr); }
};

} // namespace velmora::com
