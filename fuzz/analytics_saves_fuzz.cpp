// The records of "test.bin", "session.bin" and "retention.bin" read through the save format
// from any bytes: the first byte picks the record, the rest is the file. Every read ends with
// a bounded result whatever the count fields claim.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/platform/application.h"
#include "framework/core/remote_config/ab_test.h"
#include "framework/core/save/game_save.h"
#include "framework/core/sessions/retention_manager.h"
#include "framework/core/sessions/session_manager.h"
#include "fuzz/support/fuzz_input.h"

namespace {

constexpr std::string_view FILE_NAME = "fuzz.bin";

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Fuzz::RegisterTypes();
    Fuzz::QuietLog();
    const auto folder = std::filesystem::temp_directory_path() /
                        ("racer_fuzz_analytics_saves_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder / "Saves");
    Engine::Application::SetPersistentDataPath(folder);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    {
        std::ofstream out(GameSave::GetSaveFilePath(FILE_NAME), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data + 1), static_cast<std::streamsize>(size - 1));
    }
    GameSave save(GameSave::Type::READ, -1);
    save.Load(FILE_NAME);
    switch (data[0] % 3) {
        case 0: {
            const auto values = AbTest::ReadRecord(save);
            if (values.size() > 256) std::abort();
            for (const auto& [key, value] : values)
                if (key.empty() || key.size() > 3 * size || value.variant.size() > 3 * size)
                    std::abort();
            break;
        }
        case 1:
            if (SessionManager::ReadRecord(save) < 0) std::abort();
            break;
        case 2:
            if (RetentionManager::ReadRecord(save).consecutiveDayCount < 1) std::abort();
            break;
    }
    return 0;
}
