/*
 * Swaps the global asset root for a temporary folder and puts the saved one back, so overlapping
 * objects must end in reverse order of creation.
 */
#include "tests/support/asset_dir.h"

#include <fstream>

#include "engine/assets/asset_folder.h"

namespace Test {

AssetDir::AssetDir() : previous_(Engine::AssetFolder::root()) {
    Engine::AssetFolder::SetRoot(dir_.path());
}

AssetDir::~AssetDir() {
    Engine::AssetFolder::SetRoot(previous_);
}

void AssetDir::Write(const std::string& path, const std::string& text) const {
    const std::filesystem::path file = dir_.path() / path;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

}  // namespace Test
