// The per-user settings folder: $VELMORA_HOME, else $XDG_CONFIG_HOME/velmora, else
// ~/.config/velmora. Empty variables count as unset.
#pragma once

#include "com/status.h"

#include <string>

namespace velmora::com {

// The folder's path; empty when none of the variables (not even HOME) is set.
std::string UserFolder();

// Creates the folder and its missing parents; the folder itself is private to the user (0700).
Status EnsureFolder(const std::string &path);

} // namespace velmora::com
