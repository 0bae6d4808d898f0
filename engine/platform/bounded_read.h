#pragma once
// A whole file that comes from outside, read without going past a limit: one larger than the
// limit is refused before a byte is read, and one that grows while it is read is refused too.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace Engine {

// The file's bytes; nothing, with the reason in `why`, when it cannot be read or is too large.
std::optional<std::vector<uint8_t>> ReadFileAtMost(const std::filesystem::path& path,
                                                   size_t maxBytes, std::string& why);

}  // namespace Engine
