// Each persisting manager's record reader over any bytes: the first byte picks the manager,
// the rest is its save file, read through the manager's own Serialize as a load reads it.
// Whatever it reads, the record the manager would then write must read back whole and write
// the same bytes again. Dates go through a local clock east of Greenwich, so that dates near
// the calendar's start wrap.
#include <cstdlib>
#include <filesystem>
#include <utility>
#include <vector>

#include "engine/core/world.h"
#include "engine/platform/local_clock.h"
#include "engine/platform/platform.h"
#include "framework/save_file_owners.h"
#include "fuzz/support/fuzz_input.h"

namespace {

// The managers live in one world for the whole run; none of them is started. The world is
// never torn down: the run ends in exit, when the handle table its nodes use may already be
// gone.
std::vector<PersistentManager*>& Managers() {
    static Engine::World* world = new Engine::World;
    static std::vector<PersistentManager*> managers =
        AddSaveFileOwners(*world->CreateNode("Managers"));
    return managers;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Fuzz::RegisterTypes();
    Fuzz::QuietLog();
    // Loading looks for the saves folder; keep it out of the user's data.
    const auto folder = std::filesystem::temp_directory_path() / "racer-fuzz-save-records";
    std::filesystem::create_directories(folder);
    Engine::Application::SetPersistentDataPath(folder);
    static Engine::FakeLocalClock clock(Engine::LocalDateTime::FromCivil(2026, 12, 24, 18),
                                        std::chrono::minutes(210));
    Engine::Platform::SetLocalClock(&clock);
    Managers();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    auto& managers = Managers();
    PersistentManager* manager = managers[data[0] % managers.size()];
    manager->LoadRecord(std::vector<uint8_t>(data + 1, data + size));
    std::vector<uint8_t> written = manager->BuildRecord();
    if (!manager->LoadRecord(written)) std::abort();
    if (manager->BuildRecord() != written) std::abort();
    return 0;
}
