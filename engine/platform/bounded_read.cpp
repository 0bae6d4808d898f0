/*
 * Reads a whole file into memory only if it fits a byte limit, and otherwise returns nothing, with
 * the reason in why.
 */
#include "engine/platform/bounded_read.h"

#include <fmt/format.h>

#include <fstream>

namespace Engine {

std::optional<std::vector<uint8_t>> ReadFileAtMost(const std::filesystem::path& path,
                                                   size_t maxBytes, std::string& why) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    std::ifstream in(path, std::ios::binary);
    if (ec || !in) {
        why = "the file cannot be read";
        return std::nullopt;
    }
    // Checked before the buffer is made, so an oversized file costs no memory; exactly maxBytes
    // passes.
    if (size > maxBytes) {
        why = fmt::format("{} bytes is larger than the limit of {}", size, maxBytes);
        return std::nullopt;
    }
    // One byte more than measured tells a file that grew meanwhile.
    std::vector<uint8_t> bytes(static_cast<size_t>(size) + 1);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // For a measured 10 bytes the buffer has 11: reading 11 means growth and fails, while reading
    // 8 means the file shrank and those 8 are returned.
    if (static_cast<size_t>(in.gcount()) > size) {
        why = "the file changed while it was read";
        return std::nullopt;
    }
    bytes.resize(static_cast<size_t>(in.gcount()));
    return bytes;
}

}  // namespace Engine
