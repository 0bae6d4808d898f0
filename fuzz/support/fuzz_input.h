#pragma once
// Shared set-up of the fuzz targets: every layer's types registered, a quiet log (every bad
// input logs an error, and printing them would cost more than the parse) and the input as text.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/core/log.h"
#include "engine/engine_types.h"
#include "framework/framework_types.h"
#include "game/game_types.h"

namespace Fuzz {

inline void RegisterTypes() {
    Engine::RegisterEngineTypes();
    RegisterFrameworkTypes();
    RegisterGameTypes();
}

inline void QuietLog() {
    Engine::Log::SetConsoleLevel(Engine::LogLevel::Exception);
}

inline std::string_view Text(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

}  // namespace Fuzz
