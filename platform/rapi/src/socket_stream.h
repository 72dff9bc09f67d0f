// An IRAPIStream over a connected socket: the desktop's end and the device's end alike.
#pragma once

#include "vrapi/rapi.h"

namespace velmora::rapi {

// Takes ownership of fd; Release closes it.
IRAPIStream *NewSocketStream(int fd);

} // namespace velmora::rapi
