// The desktop's notification schedule file from any text: a schedule is either refused with
// a reason or decoded into one that encodes and decodes back to itself.
#include <cstdlib>
#include <string>

#include "engine/platform/notification_schedule.h"
#include "fuzz/support/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    const auto schedule = Engine::NotificationSchedule::Decode(Fuzz::Text(data, size), error);
    if (!schedule) {
        if (error.empty()) std::abort();
        return 0;
    }
    std::string again;
    const auto decoded = Engine::NotificationSchedule::Decode(schedule->Encode(), again);
    if (!decoded || !(*decoded == *schedule)) std::abort();
    return 0;
}
