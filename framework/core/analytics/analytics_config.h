#pragma once
// Designer data: where analytics goes beyond the data folder. The shipped configuration names
// no address, so nothing leaves the device.
#include <cstdint>
#include <string>

struct AnalyticsConfig {
    // HTTPS address that takes batches of events; empty uploads nothing.
    std::string collectorUrl;
    // HTTPS address of the remote values; empty reads remote_config.json of the data folder.
    std::string remoteConfigUrl;
    int32_t uploadBatchSize = 50;
    float uploadIntervalSeconds = 20.0f;
    int32_t logRotateKilobytes = 1024;
    int32_t logFilesKept = 3;
};
