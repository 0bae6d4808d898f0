#pragma once
// The document of remote values, from the remote-config endpoint or remote_config.json in the
// data folder: one JSON object whose members are the keys. Texts are taken as they stand;
// numbers and booleans as their JSON spelling ("3", "true"); other members are left out.
//
//   {"ad_max": "unlimited", "bonus_every": 4}
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "engine/platform/analytics_service.h"

namespace Engine {

struct RemoteConfigDocument {
    static constexpr size_t MAX_BYTES = 256 * 1024;
    static constexpr size_t MAX_KEYS = 1000;
    static constexpr size_t MAX_KEY_LENGTH = 256;
    static constexpr size_t MAX_VALUE_LENGTH = 8192;

    // The values, or nothing with `error` set for a document that is not such an object.
    // Members left out are named in `warnings`.
    static std::optional<RemoteValues> Parse(std::string_view text, std::string& error,
                                             std::string* warnings = nullptr);
};

}  // namespace Engine
