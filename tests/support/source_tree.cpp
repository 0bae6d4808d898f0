/*
 * Joins paths onto the compiled-in root; an absolute argument would replace that root, as
 * operator/ does.
 */
#include "tests/support/source_tree.h"

namespace Test {

std::filesystem::path SourcePath(const std::filesystem::path& relative) {
    return std::filesystem::path(RACER_SOURCE_DIR) / relative;
}

std::filesystem::path TestDataPath(const std::filesystem::path& relative) {
    return SourcePath("tests/data") / relative;
}

}  // namespace Test
