// The analytics upload queue (analytics_upload.jsonl, left by an earlier run) from any bytes:
// only whole JSON object lines within the limits come out.
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "engine/platform/analytics_uploader.h"
#include "fuzz/support/fuzz_input.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using Engine::AnalyticsUploader;
    // The first byte picks the queue's limit, so trimming to it is reached too.
    if (size == 0) return 0;
    const size_t limit = data[0] % 8 + 1;
    size_t dropped = 0;
    const auto lines = AnalyticsUploader::ReadQueue(Fuzz::Text(data + 1, size - 1), limit, dropped);
    if (lines.size() > limit) std::abort();
    for (const std::string& line : lines) {
        if (line.size() > AnalyticsUploader::MAX_LINE_BYTES + 1 || line.back() != '\n' ||
            line.front() != '{')
            std::abort();
        if (!nlohmann::json::parse(line, nullptr, false).is_object()) std::abort();
    }
    return 0;
}
