#pragma once
// What the game tells the analytics facility when it starts it.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace Engine {

struct AnalyticsSettings {
    static constexpr int CUSTOM_DIMENSION_COUNT = 3;

    // The values each custom dimension may take; any other value is refused.
    std::array<std::vector<std::string>, CUSTOM_DIMENSION_COUNT> customDimensionValues;
    // Resource events in another currency or item type are refused.
    std::vector<std::string> resourceCurrencies;
    std::vector<std::string> resourceItemTypes;

    // HTTPS address that takes batches of events; empty sends nothing anywhere.
    std::string collectorUrl;
    // HTTPS address of the remote values; empty reads the optional remote_config.json of the
    // data folder instead.
    std::string remoteConfigUrl;
    // A batch goes out once this many events wait, or the oldest has waited uploadInterval.
    int32_t uploadBatchSize = 50;
    float uploadIntervalSeconds = 20.0f;
    // After a failed upload the next try waits this long, doubling up to the maximum.
    float uploadRetrySeconds = 30.0f;
    float uploadRetryMaxSeconds = 600.0f;
    // Events not yet accepted by the collector are kept across runs, at most this many
    // (the oldest go first).
    int32_t uploadQueueLimit = 10'000;

    // The event log moves aside at this size; this many older logs are kept beside it.
    uint64_t logRotateBytes = 1 << 20;
    int32_t logFilesKept = 3;
};

}  // namespace Engine
