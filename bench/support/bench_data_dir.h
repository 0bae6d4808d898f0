// A data folder of the benchmark's own in the temporary folder, made fresh and unique (so two
// runs side by side never share saves) and removed with everything in it at the end.
#pragma once

#include <filesystem>

namespace Bench {

class BenchDataDir {
  public:
    // Makes the folder and sets it as the game's persistent data path.
    BenchDataDir();
    // Waits for the background writes, then removes the folder.
    ~BenchDataDir();
    BenchDataDir(const BenchDataDir&) = delete;
    BenchDataDir& operator=(const BenchDataDir&) = delete;

    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

}  // namespace Bench
