// "notifications.bin" as the notification manager reads it, from any bytes: what it reads is
// sane (known types, non-negative ids, dates inside the calendar) and survives being written
// back and read again unchanged.
#include <cstdlib>
#include <vector>

#include "engine/platform/local_clock.h"
#include "framework/core/notifications/notification_manager.h"
#include "framework/core/save/game_save.h"
#include "fuzz/support/fuzz_input.h"

namespace {

using Save = NotificationManager::NotificationSave;

Save ReadBytes(std::vector<uint8_t> bytes, const Engine::LocalClock& clock) {
    GameSave load(GameSave::Type::READ, -1);
    load.LoadBytes(std::move(bytes));
    return Save::Read(load, clock);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = (Fuzz::QuietLog(), true);
    (void)ready;
    // East of Greenwich, so dates near the calendar's start wrap.
    static const Engine::FakeLocalClock clock(Engine::LocalDateTime::FromCivil(2026, 12, 24, 18),
                                              std::chrono::minutes(210));
    const Save read = ReadBytes(std::vector<uint8_t>(data, data + size), clock);
    for (const auto& n : read.notifications) {
        const auto type = static_cast<int32_t>(n.type);
        if (type < 0 || type > 1 || n.id < 0) std::abort();
        if (n.dateTime.ticks().count() < 0 ||
            n.dateTime.ticks().count() > Engine::LocalDateTime::MAX_TICKS)
            std::abort();
    }
    if (read.contentIndex < 0) std::abort();

    GameSave out(GameSave::Type::WRITE, NotificationManager::SAVE_FILE_VERSION);
    read.Write(out, clock);
    if (!(ReadBytes(out.bytes(), clock) == read)) std::abort();
    return 0;
}
