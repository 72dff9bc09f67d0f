// SHA-256 and HMAC-SHA-256, for the remote API's challenge-response login.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace velmora::rapi {

using Digest = std::array<uint8_t, 32>;

class Sha256 {
  public:
    Sha256();
    void Update(const void *data, size_t size);
    Digest Finish();

  private:
    void Block(const uint8_t *block);

    uint32_t state_[8];
    uint8_t buffer_[64];
    size_t buffered_ = 0;
    uint64_t totalBytes_ = 0;
};

Digest HmacSha256(std::string_view key, const void *message, size_t size);

// Compares two digests in time that does not depend on where they differ.
bool DigestsEqual(const Digest &a, const Digest &b);

} // namespace velmora::rapi
