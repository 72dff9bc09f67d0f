// The per-user secret that both ends of a remote API connection prove they know.
#pragma once

#include <string>

namespace velmora::rapi {

// The secret file's default place: "rapi-secret" in the per-user folder.
std::string DefaultSecretPath();

// Reads the secret from path; when the file is missing, creates it (mode 0600) with a new random
// secret. Refuses a file that others may read or write, or that is empty. On failure returns
// false and says why in error.
bool LoadOrCreateSecret(const std::string &path, std::string &secret, std::string &error);

} // namespace velmora::rapi
