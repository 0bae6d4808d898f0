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

// The step from an object of concrete type `type` to its T, or kNotConvertible.
template <class T, class From>
std::ptrdiff_t CastOffset(uint32_t type, From* from) {
    static std::vector<std::ptrdiff_t> offsets;
    if (type >= offsets.size()) offsets.resize(type + 1, kNotWorkedOut);
    std::ptrdiff_t& offset = offsets[type];
    if (offset == kNotWorkedOut) {
        T* to = dynamic_cast<T*>(from);
        offset = to ? reinterpret_cast<const char*>(to) - reinterpret_cast<const char*>(from)
                    : kNotConvertible;
    }
    return offset;
}

// Which of Ts an object of concrete type `type` converts to: bit i for the i-th of them. A
// frame asks this of every component it walks past, so the answer costs one table lookup.
template <class... Ts, class From>
uint32_t KindBits(uint32_t type, From* from) {
    static_assert(sizeof...(Ts) < 32);
    static std::vector<int32_t> bits;  // by concrete type; -1 until worked out
    if (type >= bits.size()) bits.resize(type + 1, -1);
    if (bits[type] < 0) {
        uint32_t found = 0, bit = 1;
        ((found |= CastOffset<Ts>(type, from) != kNotConvertible ? bit : 0, bit <<= 1), ...);
        bits[type] = static_cast<int32_t>(found);
    }
    return static_cast<uint32_t>(bits[type]);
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
