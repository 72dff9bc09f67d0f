// The member names, in DISPID order, as the protocol's table lists them.
#include "ramulo/protocol/member_names.h"

#include "ramulo/protocol/ramulo_ctrl.h"
#include "ramulo/protocol/ramulo_ctrl_events.h"

#include <array>
#include <string>
#include <strings.h>

namespace velmora::ramulo {

namespace {

struct Member {
    com::DISPID id;
    std::string_view name;
};

// Answers must be expanded before notifications, since the position in this array has to equal the
// DISPID minus 1. If the rows were fewer than kCtrlMethodCount, the remaining entries would have
// id 0 and the check below would reject them.
constexpr std::array<Member, kCtrlMethodCount> kCtrlMethods{{
#define RAMULO_ANSWER_NAME(dispid, name, type, slot, params, args) {dispid, #name},
    RAMULO_ANSWERS(RAMULO_ANSWER_NAME)
#undef RAMULO_ANSWER_NAME
#define RAMULO_NOTIFICATION_NAME(dispid, name, params) {dispid, #name},
        RAMULO_NOTIFICATIONS(RAMULO_NOTIFICATION_NAME)
#undef RAMULO_NOTIFICATION_NAME
}};

constexpr std::array<Member, kRequestCount> kRequests{{
#define RAMULO_REQUEST_NAME(dispid, name, result, params, answer) {dispid, #name},
    RAMULO_REQUESTS(RAMULO_REQUEST_NAME)
#undef RAMULO_REQUEST_NAME
}};

// The DISPIDs run from 1 without a gap, so that a DISPID is its row's place.
template <std::size_t N> constexpr bool Consecutive(const std::array<Member, N> &table) {
    for (std::size_t i = 0; i < N; ++i) {
        if (table[i].id != static_cast<com::DISPID>(i + 1)) return false;
    }
    return true;
}
static_assert(Consecutive(kCtrlMethods), "IRamuloCtrl's DISPIDs must run 1, 2, 3, ...");
static_assert(Consecutive(kRequests), "_IRamuloCtrlEvents' DISPIDs must run 1, 2, 3, ...");

// The range test comes before the subtraction, so 0 and negative ids never turn into a huge index.
// With the 27 requests, id 23 reads index 22, while 0 and 28 give an empty view.
template <std::size_t N> std::string_view NameOf(const std::array<Member, N> &table, com::DISPID id) {
    if (id < 1 || static_cast<std::size_t>(id) > N) return {};
    return table[static_cast<std::size_t>(id) - 1].name;
}

// Matches the whole name without regard to case, as Automation clients expect. Comparing the sizes
// first rules out prefixes ("OpenFile" must not find OpenFileAndMoveLineTo) and keeps strncasecmp
// inside both views, which need not end in a null character.
template <std::size_t N>
std::optional<com::DISPID> IdOf(const std::array<Member, N> &table, std::string_view name) {
    for (const Member &m : table) {
        if (m.name.size() == name.size() && strncasecmp(m.name.data(), name.data(), name.size()) == 0)
            return m.id;
    }
    return std::nullopt;
}

} // namespace

std::string_view CtrlMethodName(com::DISPID id) {
    return NameOf(kCtrlMethods, id);
}
std::string_view RequestName(com::DISPID id) {
    return NameOf(kRequests, id);
}
std::optional<com::DISPID> CtrlMethodIdOf(std::string_view name) {
    return IdOf(kCtrlMethods, name);
}
std::optional<com::DISPID> RequestIdOf(std::string_view name) {
    return IdOf(kRequests, name);
}

// Only names[0] is looked up as a member; any further names would be argument names, which the
// tables do not hold. Looking up "OpenFile" and "sFileName" among the requests leaves ids as 25
// and DISPID_UNKNOWN and returns DISP_E_UNKNOWNNAME, so ids[0] is usable even though the call
// reports failure.
com::HRESULT LookUpNames(std::optional<com::DISPID> (*lookUp)(std::string_view), com::OLECHAR **names,
                         std::uint32_t count, com::DISPID *ids) {
    if (names == nullptr || ids == nullptr || count == 0) return com::E_INVALIDARG;
    com::HRESULT hr = com::S_OK;
    // Every id is filled before the lookup, so a caller that ignores the error still finds no
    // stale values.
    for (std::uint32_t i = 0; i < count; ++i)
        ids[i] = com::DISPID_UNKNOWN;
    const std::string member = com::Utf8FromUtf16(names[0] == nullptr ? u"" : names[0]);
    if (auto id = lookUp(member)) {
        ids[0] = *id;
    } else {
        hr = com::DISP_E_UNKNOWNNAME;
    }
    if (count > 1) hr = com::DISP_E_UNKNOWNNAME;
    return hr;
}

} // namespace velmora::ramulo
