// Reads arbitrary text as the class registry file. Whatever reads must write back to a text that
// reads to the same registry and writes the same text again, since every registration rewrites
// the file: a rewrite may lose or change nothing. Text that does not read must say why.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "com/registry_store.h"

using velmora::com::RegistryStore;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char *>(data), size);
    std::string error;
    const auto store = RegistryStore::Parse(text, &error);
    if (!store) {
        if (error.empty()) std::abort();
        return 0;
    }
    const std::string written = store->Format();
    const auto again = RegistryStore::Parse(written, &error);
    if (!again || !(*again == *store) || again->Format() != written) std::abort();
    return 0;
}
