// The remote values document (remote_config.json or the endpoint's answer) from any text:
// either an error or values within the document's limits.
#include <cstdlib>

#include "engine/platform/remote_config_document.h"
#include "fuzz/support/fuzz_input.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using Engine::RemoteConfigDocument;
    std::string error;
    std::string warnings;
    const auto values = RemoteConfigDocument::Parse(Fuzz::Text(data, size), error, &warnings);
    if (values.has_value() == !error.empty()) std::abort();
    if (!values) return 0;
    if (values->size() > RemoteConfigDocument::MAX_KEYS) std::abort();
    for (const auto& [key, value] : *values)
        if (key.empty() || key.size() > RemoteConfigDocument::MAX_KEY_LENGTH ||
            value.size() > RemoteConfigDocument::MAX_VALUE_LENGTH)
            std::abort();
    return 0;
}
