// Raising the control's requests. The arguments are built by the request's parameter types (narrow
// strings become new BSTRs, bool goes as VT_I4, std::uint16_t and std::uint32_t as VT_UI2 and
// VT_UI4, the control's NameLists and counters in the address-carrying form) and the DISPID is
// raised on every advised sink (DISPATCH_METHOD, locale 1024, no named arguments). A slot is not
// cleared before a request: a request without a listening add-in, or a project-scoped request for a
// missing project, leaves the slot as it was.
#include "ramulo/protocol/ramulo_requests.h"

namespace velmora::ramulo {

void RamuloRequests::Fire(com::DISPID request, com::DISPPARAMS *params) {
    struct Counting {
        int &count;
        explicit Counting(int &c) : count(c) { ++count; }
        ~Counting() { --count; }
    } counting(outstanding_);
    // The result is the last sink's; a request learns its outcome from its answer slot only.
    events_.Fire(request, params);
}

} // namespace velmora::ramulo
