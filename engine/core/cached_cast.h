#pragma once
// dynamic_cast<T*> remembered per concrete type. Lookups by type run every frame (a node's
// components, the UI's event handlers), and a plain dynamic_cast walks the type's bases
// comparing their names. What is remembered are facts about the program's types, the same in
// every world, so the tables are shared rather than kept per world.
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace Engine {

namespace Detail {
// A small dense number for each concrete type, handed out the first time it is asked for.
uint32_t ConcreteTypeNumber(const std::type_info& type);

inline constexpr std::ptrdiff_t kNotConvertible = PTRDIFF_MIN;
inline constexpr std::ptrdiff_t kNotWorkedOut = PTRDIFF_MIN + 1;

// Tables by concrete type, constant-initialized so that reading them needs no guard: the
// look-ups below are inline, and only a type met for the first time calls out.
template <class T>
constinit inline std::vector<std::ptrdiff_t> castOffsets{};
template <class... Ts>
constinit inline std::vector<int32_t> kindBits{};  // -1 until worked out

template <class T, class From>
[[gnu::noinline]] std::ptrdiff_t WorkOutCastOffset(uint32_t type, From* from) {
    auto& offsets = castOffsets<T>;
    if (type >= offsets.size()) offsets.resize(type + 1, kNotWorkedOut);
    T* to = dynamic_cast<T*>(from);
    offsets[type] = to ? reinterpret_cast<const char*>(to) - reinterpret_cast<const char*>(from)
                       : kNotConvertible;
    return offsets[type];
}

// The step from an object of concrete type `type` to its T, or kNotConvertible.
template <class T, class From>
std::ptrdiff_t CastOffset(uint32_t type, From* from) {
    const auto& offsets = castOffsets<T>;
    if (type < offsets.size() && offsets[type] != kNotWorkedOut) return offsets[type];
    return WorkOutCastOffset<T>(type, from);
}

template <class... Ts, class From>
[[gnu::noinline]] uint32_t WorkOutKindBits(uint32_t type, From* from) {
    auto& bits = kindBits<Ts...>;
    if (type >= bits.size()) bits.resize(type + 1, -1);
    uint32_t found = 0, bit = 1;
    ((found |= CastOffset<Ts>(type, from) != kNotConvertible ? bit : 0, bit <<= 1), ...);
    bits[type] = static_cast<int32_t>(found);
    return found;
}

// Which of Ts an object of concrete type `type` converts to: bit i for the i-th of them. A
// frame asks this of every component it walks past, so the answer costs one table lookup.
template <class... Ts, class From>
uint32_t KindBits(uint32_t type, From* from) {
    static_assert(sizeof...(Ts) < 32);
    const auto& bits = kindBits<Ts...>;
    if (type < bits.size() && bits[type] >= 0) return static_cast<uint32_t>(bits[type]);
    return WorkOutKindBits<Ts...>(type, from);
}
}  // namespace Detail

// `from`'s concrete type number is passed in, so objects that keep theirs (components) skip
// even the type lookup.
template <class T, class From>
T* CachedCast(From* from, [[maybe_unused]] uint32_t concreteType) {
    // To a base of what is held (every component as a Component), no table is needed.
    if constexpr (std::is_base_of_v<std::remove_cv_t<T>, std::remove_cv_t<From>>) {
        return from;
    } else {
        if (!from) return nullptr;
        const std::ptrdiff_t offset = Detail::CastOffset<T>(concreteType, from);
        if (offset == Detail::kNotConvertible) return nullptr;
        using Byte = std::conditional_t<std::is_const_v<From>, const char, char>;
        return reinterpret_cast<T*>(reinterpret_cast<Byte*>(from) + offset);
    }
}

}  // namespace Engine
