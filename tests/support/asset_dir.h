#pragma once
// A temporary asset folder for tests: files are written into it and it is the asset root
// while the object lives (the cache of templates is emptied both ways).
#include <filesystem>
#include <string>

#include "tests/support/test_world.h"

namespace Test {

class AssetDir {
  public:
    AssetDir();
    ~AssetDir();
    // Writes <root>/<path> (folders made as needed).
    void Write(const std::string& path, const std::string& text) const;
    const std::filesystem::path& path() const { return dir_.path(); }

  private:
    TempDir dir_;
    std::filesystem::path previous_;
};

}  // namespace Test
