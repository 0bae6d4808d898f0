/*
 * Points the game's saves at a new temporary folder while the object lives.
 */
#include "bench/support/bench_data_dir.h"

#include <stdlib.h>

#include <cerrno>
#include <string>
#include <system_error>

#include "engine/platform/platform.h"

namespace Bench {

BenchDataDir::BenchDataDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "racer-bench-XXXXXX").string();
    // mkdtemp overwrites the X's in place, so pattern then holds the real name.
    if (!::mkdtemp(pattern.data()))
        throw std::system_error(errno, std::generic_category(), "mkdtemp " + pattern);
    path_ = pattern;
    Engine::Application::SetPersistentDataPath(path_);
}

BenchDataDir::~BenchDataDir() {
    Engine::Platform::fileWriter().WaitIdle();
    // With an error code, a failed removal does not throw from the destructor.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

}  // namespace Bench
