#pragma once
// Developer output: log lines built from several values (the editor's only in development
// builds), live on-screen lines re-read every frame, and lines, shapes and labels drawn into
// the world for a time (pooled by the DInternal managers, drawn only while the application
// configuration enables debug drawing). A duration of 0 draws for one frame.
//
//   Utils::DDebug::Log("speed", 12);                          // "speed, 12"
//   Utils::DDebug::DrawSphere(position, 2, Color(0, 1, 0), 0.05f, 1, 3);
//   int line = Utils::DDebug::AddDynamicLog([&] { return fmt::format("{:.1f}", speed); });
#include <fmt/format.h>

#include <functional>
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

    // The desktop's counterpart of running in the editor: a development build.
#ifdef NDEBUG
    static constexpr bool IS_EDITOR = false;
#else
    static constexpr bool IS_EDITOR = true;
#endif
    template <class... Args>
    static void EditorLog(const Args&... args) {
        if constexpr (IS_EDITOR) Log(args...);
    }
    template <class... Args>
    static void EditorLogWarning(const Args&... args) {
        if constexpr (IS_EDITOR) LogWarning(args...);
    }
    template <class... Args>
    static void EditorLogError(const Args&... args) {
        if constexpr (IS_EDITOR) LogError(args...);
    }

    // A live on-screen line showing what `log` answers, re-read every frame; its index, or -1
    // (logged) without a DInternal::DynamicLogManager.
    static int AddDynamicLog(std::function<std::string()> log,
                             const Engine::Color& color = Engine::Color::White());
    // Both ignore an index outside the current lines.
    static void RemoveDynamicLog(int index);
    static void SetDynamicLogColor(int index, const Engine::Color& color);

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

    // A world-space label facing the camera; sizeMultiplier scales the first label's size.
    static void DrawText(const std::string& text, const Engine::Vector3& position,
                         const Engine::Color& color, float sizeMultiplier = 1, float duration = 0,
                         const Engine::Vector3& billboardUp = Engine::Vector3(0, 1, 0));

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
