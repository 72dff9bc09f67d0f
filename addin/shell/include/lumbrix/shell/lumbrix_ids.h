// The add-in's fixed identities: its type library, its class "Connect" and the ProgIDs the IDE
// creates it by, and the place of its tool window.
#pragma once

#include <string_view>

#include "com/guid.h"

namespace velmora::lumbrix {

constexpr com::GUID LIBID_LumbrixLib{
    0x3D9E2B47, 0x81A6, 0x4C5F, {0xB2, 0x0E, 0x6F, 0x41, 0xD8, 0x93, 0x27, 0xC5}};
constexpr com::CLSID CLSID_Connect{
    0x9F4B6C13, 0x2E57, 0x4A8D, {0x93, 0xC1, 0x0B, 0x7E, 0x55, 0xA2, 0xD4, 0x68}};

inline constexpr std::string_view kConnectProgId = "Lumbrix.Connect.1";
inline constexpr std::string_view kConnectVersionIndependentProgId = "Lumbrix.Connect";

// The tool window's position identity, under which the IDE keeps where it is docked.
inline constexpr std::string_view kToolWindowPositionGuid = "{5B8E3A41-6C2F-4D97-A0E3-71C4B9D25F86}";
inline constexpr std::string_view kToolWindowCaption = "Velmora";

} // namespace velmora::lumbrix
