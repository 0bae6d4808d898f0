#pragma once
// Developer output: log lines built from several values, and lines and shapes drawn into the
// world for a time (pooled by DInternal::DebugLineManager, drawn only while the application
// configuration enables debug drawing). A duration of 0 draws for one frame.
//
//   Utils::DDebug::Log("speed", 12);                          // "speed, 12"
//   Utils::DDebug::DrawSphere(position, 2, Color(0, 1, 0), 0.05f, 1, 3);
#include <fmt/format.h>

#include <string>

#include "engine/core/log.h"
#include "engine/core/math.h"

namespace Utils {

class DDebug {
  public:
    static constexpr float DEFAULT_LINE_THICKNESS = 0.05f;

    struct Bounds {
        Engine::Vector3 center{0, 0, 0};
        Engine::Vector3 extents{0.5f, 0.5f, 0.5f};
    };

    template <class... Args>
    static void Log(const Args&... args) {
        Engine::Log::Info(Join(args...));
    }
    template <class... Args>
    static void LogWarning(const Args&... args) {
        Engine::Log::Warning(Join(args...));
    }
    template <class... Args>
    static void LogError(const Args&... args) {
        Engine::Log::Error(Join(args...));
    }

    static void DrawLine(const Engine::Vector3& start, const Engine::Vector3& end,
                         const Engine::Color& color, float thickness = DEFAULT_LINE_THICKNESS,
                         float duration = 0);
    // Three lines of `axisLength` through the point, along up, left-right and forward-back.
    static void DrawPoint(const Engine::Vector3& position, const Engine::Color& color,
                          float thickness = DEFAULT_LINE_THICKNESS, float axisLength = 0.3f,
                          float duration = 0);
    static void DrawCircle(const Engine::Vector3& position, float radius,
                           const Engine::Color& color, float thickness = DEFAULT_LINE_THICKNESS,
                           float resolution = 1, float duration = 0,
                           Engine::Vector3 centerAxis = Engine::Vector3(0, 1, 0));
    // A latitude-longitude wire sphere: 16 sectors and 8 stacks per unit of resolution.
    static void DrawSphere(const Engine::Vector3& position, float radius,
                           const Engine::Color& color, float thickness = DEFAULT_LINE_THICKNESS,
                           float resolution = 1, float duration = 0);
    // The box's 12 edges; a duration of 0 or less draws for one frame.
    static void DrawBounds(const Bounds& bounds, const Engine::Color& color, float duration = -1);

    // Every value's text form, joined with ", ".
    template <class... Args>
    static std::string Join(const Args&... args) {
        std::string text;
        bool first = true;
        ((text += (first ? "" : ", ") + ToText(args), first = false), ...);
        return text;
    }

  private:
    template <class T>
    static std::string ToText(const T& value) {
        return fmt::format("{}", value);
    }
};

}  // namespace Utils
