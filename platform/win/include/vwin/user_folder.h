// The per-user folder: $VELMORA_HOME, else $XDG_CONFIG_HOME/velmora, else ~/.config/velmora.
#pragma once

#include <string>

namespace vwin {

// The folder's path, created (mode 0700) when missing. Empty when it cannot be made.
std::string UserFolder();

// The folder's path, whether or not it exists; nothing is created. Empty when no home folder
// is known.
std::string UserFolderPath();

// Makes sure path is a folder of the current user that nobody else may enter: created with
// mode 0700 when missing, tightened to 0700 when it is ours but open to others. FALSE when it
// cannot be made, is no folder (a link does not count) or belongs to someone else.
bool EnsurePrivateFolder(const std::string &path);

} // namespace vwin
