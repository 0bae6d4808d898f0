// "marquee.bin" as the game loads it: any bytes, read through MarqueeAdManager's own record.
// The adverts kept must have plain file names, no negative show count, and no more than the cap.
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "engine/core/world.h"
#include "engine/platform/application.h"
#include "framework/marquee/marquee_ad_manager.h"
#include "fuzz/support/fuzz_input.h"

namespace {

// Lives for the whole run and is never started (see save_records_fuzz.cpp for why the world is
// never torn down).
MarqueeAdManager& Manager() {
    static Engine::World* world = new Engine::World;
    static MarqueeAdManager* manager =
        world->CreateNode("Managers")->AddComponent<MarqueeAdManager>();
    return *manager;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Fuzz::RegisterTypes();
    Fuzz::QuietLog();
    const auto folder = std::filesystem::temp_directory_path() / "racer-fuzz-marquee-record";
    std::filesystem::create_directories(folder);
    Engine::Application::SetPersistentDataPath(folder);
    Manager();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    MarqueeAdManager& manager = Manager();
    manager.marqueeAdDataList.clear();
    manager.LoadRecord(std::vector<uint8_t>(data, data + size));
    const auto& ads = manager.marqueeAdDataList;
    if (ads.size() > static_cast<size_t>(MarqueeAdManager::MAX_SAVED_ADS)) std::abort();
    for (const MarqueeAdData& ad : ads)
        if (!IsPlainAdFileName(ad.adId) || ad.showCount < 0) std::abort();
    return 0;
}
