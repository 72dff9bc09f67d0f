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
