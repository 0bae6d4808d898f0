/*
 * Moves single fields between a manager's variables and a GameSave, or sets them to their initial
 * values. Each typed method passes its field to Walk, which acts on the archive's mode. When
 * reading, Walk checks the value with OutOfRange and reports trouble through Reject. A problem
 * does not stop the walk: later fields are still visited, and the caller asks Whole at the end.
 */
#include "framework/core/save/save_archive.h"

#include <fmt/format.h>

#include <cmath>
#include <type_traits>

#include "framework/core/save/game_save.h"

namespace {

// Exactly one branch is compiled for each supported type. Another T would reach the end without a
// return value, so a new field type needs a branch here and in WriteValue.
template <class T>
T ReadValue(GameSave& save, T fallback) {
    if constexpr (std::is_same_v<T, bool>) return save.ReadBool(fallback);
    if constexpr (std::is_same_v<T, int32_t>) return save.ReadInt(fallback);
    if constexpr (std::is_same_v<T, int64_t>) return save.ReadLong(fallback);
    if constexpr (std::is_same_v<T, float>) return save.ReadFloat(fallback);
    if constexpr (std::is_same_v<T, double>) return save.ReadDouble(fallback);
    if constexpr (std::is_same_v<T, std::string>) return save.ReadString(fallback);
}

template <class T>
void WriteValue(GameSave& save, const T& value) {
    if constexpr (std::is_same_v<T, bool>) save.WriteBool(value);
    if constexpr (std::is_same_v<T, int32_t>) save.WriteInt(value);
    if constexpr (std::is_same_v<T, int64_t>) save.WriteLong(value);
    if constexpr (std::is_same_v<T, float>) save.WriteFloat(value);
    if constexpr (std::is_same_v<T, double>) save.WriteDouble(value);
    if constexpr (std::is_same_v<T, std::string>) save.WriteString(value);
}

// Why a loaded value cannot be used, or nothing.
template <class T>
std::string OutOfRange(const T& value, const SaveArchive::Number<T>& field) {
    // NaN compares false with both bounds and would pass the range test below, so it is caught
    // first.
    if constexpr (std::is_floating_point_v<T>)
        if (!std::isfinite(value)) return fmt::format("{} is not a number", value);
    // Both bounds are inclusive.
    if (value < field.min || value > field.max)
        return fmt::format("{} is outside {} to {}", value, field.min, field.max);
    return {};
}
std::string OutOfRange(bool, const SaveArchive::Flag&) {
    return {};
}
std::string OutOfRange(const std::string& value, const SaveArchive::Text& field) {
    if (value.size() > field.maxLength)
        return fmt::format("{} bytes long, more than {}", value.size(), field.maxLength);
    return {};
}

}  // namespace

// A READ takes the stored version because Has compares it with each field's `since` to tell which
// fields the file holds.
SaveArchive::SaveArchive(Mode mode, GameSave* save, int32_t version)
    : mode_(mode),
      save_(save),
      version_(mode == Mode::READ && save ? save->GetVersion() : version) {}

// Keeps the first reason, since later ones may only follow from it. The text must not be empty,
// because Whole judges by the text alone.
void SaveArchive::Reject(std::string why) {
    if (problem_.empty()) problem_ = std::move(why);
}

template <class T, class Field>
void SaveArchive::Walk(std::string_view name, T& value, const Field& field) {
    switch (mode_) {
        case Mode::WRITE:
            WriteValue(*save_, value);
            return;
        case Mode::DEFAULTS:
            value = T(field.initial);
            return;
        case Mode::READ:
            break;
    }
    // An absent field consumes no bytes. With since = 2 and a version 1 record, the value becomes
    // initial and the next field reads from the same position.
    if (!Has(field.since)) {
        value = T(field.initial);
        return;
    }
    // Comparing the state before and after the read blames only the field at which reading first
    // failed, not those after it.
    const bool failedBefore = save_->ReadFailed();
    T read = ReadValue<T>(*save_, T(field.fallback));
    if (save_->ReadFailed() && !failedBefore) {
        // The fallback is stored here without a range test.
        Reject(fmt::format("{} could not be read", name));
    } else if (std::string why = OutOfRange(read, field); !why.empty()) {
        Reject(fmt::format("{} {}", name, why));
        // With min 0 and initial 0, a stored -5 is rejected as outside the range and becomes 0.
        read = T(field.initial);
    }
    value = std::move(read);
}

// Walk is defined in this source file only, so other files reach it through these typed members,
// which also instantiate it for each type.
void SaveArchive::Bool(std::string_view name, bool& value, const Flag& field) {
    Walk(name, value, field);
}
void SaveArchive::Int(std::string_view name, int32_t& value, const Number<int32_t>& field) {
    Walk(name, value, field);
}
void SaveArchive::Long(std::string_view name, int64_t& value, const Number<int64_t>& field) {
    Walk(name, value, field);
}
void SaveArchive::Float(std::string_view name, float& value, const Number<float>& field) {
    Walk(name, value, field);
}
void SaveArchive::Double(std::string_view name, double& value, const Number<double>& field) {
    Walk(name, value, field);
}
void SaveArchive::String(std::string_view name, std::string& value, const Text& field) {
    Walk(name, value, field);
}
