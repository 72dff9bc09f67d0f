// The per-user folder that holds the add-in's settings file and registration: $VELMORA_HOME,
// else $XDG_CONFIG_HOME/velmora, else ~/.config/velmora. Empty variables count as unset.
#pragma once

#include <string>

namespace velmora::lumbrix {

// The folder's path, created (private to the user) when missing; empty when no variable names
// one or it cannot be created.
std::string userFolder();

}  // namespace velmora::lumbrix
