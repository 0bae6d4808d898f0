// Checks the game's data folder after a crash, changing nothing: every save file and backup
// must hold one whole record by its owner's own description (no empty, short, mixed or
// out-of-range record), and the key-value store and its backup must be whole JSON. Prints
// "progress N" (the common level in progress.bin, 0 when there is none yet) when all are.
//
//   save_check --data-dir D
// Exit status 1 names the first broken file.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/core/core.h"
#include "engine/platform/platform.h"
#include "framework/progression/level_manager.h"
#include "framework/save_file_owners.h"

namespace {

namespace fs = std::filesystem;

bool WholeRecord(PersistentManager& owner, const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
    return !bytes.empty() && owner.LoadRecord(std::move(bytes));
}

// The store reads its file as it is made; a damaged one logs an error.
bool WholeStore(const fs::path& file) {
    Engine::LogCapture log;
    Engine::FileKeyValueStore store(file);
    return log.Count(Engine::LogLevel::Error) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App cli{"Check that every save file, backup and the key-value store is whole"};
    std::string dataDir;
    cli.add_option("--data-dir", dataDir, "The game's data folder")->required();
    CLI11_PARSE(cli, argc, argv);
    Engine::Log::SetConsoleLevel(Engine::LogLevel::Exception);

    const fs::path saves = fs::path(dataDir) / "Saves";
    Engine::World world;
    int32_t progress = 0;
    for (PersistentManager* owner : AddSaveFileOwners(*world.CreateNode("Owners"))) {
        const fs::path file = saves / std::string(owner->GetSaveFileName());
        fs::path backup = file;
        backup += "1";
        // The backup first, so the manager ends up holding the file's record.
        for (const fs::path& path : {backup, file}) {
            if (!fs::exists(path)) continue;
            if (!WholeRecord(*owner, path)) {
                std::printf("%s is not one whole record\n", path.c_str());
                return 1;
            }
        }
        if (auto* levels = dynamic_cast<LevelManager*>(owner); levels && fs::exists(file))
            progress = levels->GetCommonLevelNumber();
    }
    const fs::path store = fs::path(dataDir) / Engine::FileKeyValueStore::FILE_NAME;
    for (fs::path path :
         {store, fs::path(store.string() + Engine::FileKeyValueStore::BACKUP_SUFFIX)}) {
        if (fs::exists(path) && !WholeStore(path)) {
            std::printf("%s is not whole\n", path.c_str());
            return 1;
        }
    }
    std::printf("progress %d\n", progress);
    return 0;
}
