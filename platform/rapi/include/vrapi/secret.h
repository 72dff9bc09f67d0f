// The per-user secret that both ends of a remote API connection prove they know.
#pragma once

#include <string>

namespace velmora::rapi {

// Shorter secrets are refused: they can be guessed from one recorded login.
constexpr size_t kMinSecretSize = 16;

// False, with the reason in error, for a secret shorter than kMinSecretSize.
bool CheckSecretStrength(const std::string &secret, std::string &error);

// The secret file's default place: "rapi-secret" in the per-user folder.
std::string DefaultSecretPath();

// Reads the secret from path; when the file is missing, creates it (mode 0600) with a new random
// secret. Refuses a file that anyone but its owner may read, write or run, or whose secret is
// empty or shorter than kMinSecretSize. On failure returns
// false and says why in error.
bool LoadOrCreateSecret(const std::string &path, std::string &secret, std::string &error);

} // namespace velmora::rapi
