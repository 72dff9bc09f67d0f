// The per-user folder every layer keeps its files in: $VELMORA_HOME, else
// $XDG_CONFIG_HOME/velmora, else ~/.config/velmora (HOME, else the password entry's home).
// Empty variables count as unset.
//
// Sockets, shared sections, the class registry and the settings live there, so the folder and
// the private folders in it must belong to the user and be closed to everybody else: another
// user who could write there could plant a socket or a registry entry. Missing folders are made
// with mode 0700; a folder of ours that is open to others is closed (0700) before use; a folder
// that belongs to someone else, is a link or is no folder is refused with the reason.
#pragma once

#include <cstddef>
#include <string>

namespace vbase {

// The folder's path from the environment, trailing "/" removed; nothing is created. Empty when
// no home is known at all.
std::string UserFolderPath();

// The path UserFolderPath gives, written into the caller's buffer without allocating (for paths
// the window layer looks at on every state report); nothing is created. False when no home is
// known or the path does not fit size bytes.
bool WriteUserFolderPath(char *buffer, std::size_t size);

// Makes sure path is a folder of the current user closed to others: missing parents and the
// folder itself are made (0700), an own folder open to others is closed. False, with the
// reason in *why when given, when it cannot be made or used.
bool EnsurePrivateFolder(const std::string &path, std::string *why = nullptr);

// UserFolderPath(), made private by EnsurePrivateFolder. Empty, with the reason in *why when
// given, when there is none or it cannot be used.
std::string UserFolder(std::string *why = nullptr);

} // namespace vbase
