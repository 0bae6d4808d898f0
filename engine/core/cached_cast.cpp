#include "engine/core/cached_cast.h"

#include <unordered_map>

namespace Engine::Detail {

uint32_t ConcreteTypeNumber(const std::type_info& type) {
    // Keyed by the descriptor's address, which hashes cheaply; a type seen through two
    // descriptors merely gets two numbers.
    static std::unordered_map<const std::type_info*, uint32_t> numbers;
    const auto [it, added] = numbers.try_emplace(&type, static_cast<uint32_t>(numbers.size()));
    return it->second;
}

}  // namespace Engine::Detail
