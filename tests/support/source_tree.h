#pragma once
// Files of the checkout that tests read (fuzz seeds, test videos). The checkout's path is
// compiled into source_tree.cpp alone, so other test files stay alike in every checkout.
#include <filesystem>

namespace Test {

// <checkout>/<relative>
std::filesystem::path SourcePath(const std::filesystem::path& relative);
// <checkout>/tests/data/<relative>
std::filesystem::path TestDataPath(const std::filesystem::path& relative);

}  // namespace Test
