// "marquee.bin" as the game loads it: any bytes in the saves folder, read through GameSave and
// MarqueeRecord. The adverts kept must have plain file names, and no more than the cap.
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/platform/application.h"
#include "framework/core/save/game_save.h"
#include "framework/marquee/marquee_ad_manager.h"
#include "framework/marquee/marquee_record.h"
#include "fuzz/support/fuzz_input.h"

namespace {
char folder[] = "/tmp/fuzz_marquee_XXXXXX";
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Fuzz::QuietLog();
    if (!mkdtemp(folder)) std::abort();
    std::atexit([] {
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    });
    Engine::Application::SetPersistentDataPath(folder);
    std::filesystem::create_directories(GameSave::GetSavesDirectory());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    {
        std::ofstream out(GameSave::GetSaveFilePath(MarqueeAdManager::SAVE_FILE_NAME),
                          std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    GameSave save(GameSave::Type::READ, -1);
    save.Load(MarqueeAdManager::SAVE_FILE_NAME);
    std::vector<std::string> dropped;
    const auto record = MarqueeRecord::Read(save, dropped);
    if (!record) return 0;
    if (record->ads.size() > static_cast<size_t>(MarqueeRecord::MAX_AD_COUNT)) std::abort();
    for (const MarqueeAdData& ad : record->ads)
        if (!IsPlainAdFileName(ad.adId) || ad.showCount < 0) std::abort();
    return 0;
}
