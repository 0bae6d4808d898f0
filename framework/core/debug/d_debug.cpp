/*
 * Forwards debug output to the managers that show it: live log lines, world-space texts and
 * world-space lines. Each call looks its manager up through the singleton instance, and without
 * one the request is dropped, with an error logged only when adding a live line. Points, circles,
 * spheres and boxes have no drawing of their own; they are broken into segments that all go
 * through DrawLine, so every segment takes one pooled line.
 */
#include "framework/core/debug/d_debug.h"

#include <algorithm>
#include <cmath>
#include <glm/gtx/quaternion.hpp>
#include <numbers>
#include <vector>

#include "framework/core/debug/debug_line_manager.h"
#include "framework/core/debug/debug_text_manager.h"
#include "framework/core/debug/dynamic_log_manager.h"

namespace Utils {

using Engine::Color;
using Engine::Vector3;

int DDebug::AddDynamicLog(std::function<std::string()> log, const Color& color) {
    DInternal::DynamicLogManager* logs = DInternal::DynamicLogManager::instance.Get();
    if (!logs) {
        Engine::Log::Error("DDebug: no DynamicLogManager to show the line");
        return -1;
    }
    return logs->AddLog(std::move(log), color);
}

void DDebug::RemoveDynamicLog(int index) {
    if (DInternal::DynamicLogManager* logs = DInternal::DynamicLogManager::instance.Get())
        logs->RemoveLog(index);
}

void DDebug::SetDynamicLogColor(int index, const Color& color) {
    if (DInternal::DynamicLogManager* logs = DInternal::DynamicLogManager::instance.Get())
        logs->SetColor(index, color);
}

void DDebug::DrawText(const std::string& text, const Vector3& position, const Color& color,
                      float sizeMultiplier, float duration, const Vector3& billboardUp) {
    if (DInternal::DebugTextManager* texts = DInternal::DebugTextManager::instance.Get())
        texts->DrawText(text, position, color, sizeMultiplier, duration, billboardUp);
}

void DDebug::DrawLine(const Vector3& start, const Vector3& end, const Color& color, float thickness,
                      float duration) {
    if (DInternal::DebugLineManager* lines = DInternal::DebugLineManager::instance.Get())
        lines->DrawLine(start, end, color, thickness, duration);
}

void DDebug::DrawPoint(const Vector3& position, const Color& color, float thickness,
                       float axisLength, float duration) {
    // The lines are centred on the point: the default length of 0.3 reaches 0.15 to each side.
    const float h = axisLength / 2;
    for (const Vector3& axis : {Vector3(0, 1, 0), Vector3(1, 0, 0), Vector3(0, 0, 1)})
        DrawLine(position - axis * h, position + axis * h, color, thickness, duration);
}

void DDebug::DrawCircle(const Vector3& position, float radius, const Color& color, float thickness,
                        float resolution, float duration, Vector3 centerAxis) {
    // At least 4 segments, with fractions cut off: resolution 1 gives 16, 0.5 gives 8, and 0.1
    // would give 1.6 and is raised to 4.
    const int n = static_cast<int>(std::max(4.0f, resolution * 16));
    const Vector3 up(0, 1, 0);
    // A near-zero axis can't be normalized and the up axis needs no turning; both leave the circle
    // in the horizontal plane.
    const bool turned = glm::length(centerAxis) > 1e-6f && glm::normalize(centerAxis) != up;
    const Engine::Quaternion toAxis =
        turned ? glm::rotation(up, glm::normalize(centerAxis)) : Engine::Quaternion(1, 0, 0, 0);
    // Vertex n is a full turn and meets vertex 0, which closes the ring.
    const auto vertex = [&](int k) {
        const float a = 2 * std::numbers::pi_v<float> * static_cast<float>(k) / float(n);
        const Vector3 v(std::cos(a) * radius, 0, std::sin(a) * radius);
        return position + (turned ? toAxis * v : v);
    };
    for (int k = 0; k < n; ++k) DrawLine(vertex(k), vertex(k + 1), color, thickness, duration);
}

void DDebug::DrawSphere(const Vector3& position, float radius, const Color& color, float thickness,
                        float resolution, float duration) {
    const int sectors = static_cast<int>(std::max(4.0f, resolution * 16));
    const int stacks = static_cast<int>(std::max(2.0f, resolution * 8));
    const float pi = std::numbers::pi_v<float>;
    const auto vertex = [&](int i, int j) {
        // Latitude runs from the top pole at i = 0 to the bottom one at i = stacks; with 8 stacks,
        // i = 4 gives 0, the equator at full radius.
        const float phi = pi / 2 - pi * static_cast<float>(i) / float(stacks);
        const float theta = 2 * pi * static_cast<float>(j) / float(sectors);
        return position + Vector3(radius * std::cos(phi) * std::cos(theta), radius * std::sin(phi),
                                  radius * std::cos(phi) * std::sin(theta));
    };
    for (int i = 0; i < stacks; ++i) {
        for (int j = 0; j <= sectors; ++j) {
            DrawLine(vertex(i, j), vertex(i + 1, j), color, thickness, duration);
            // Row 0 is the pole, where a ring would shrink to a point, so rings start at row 1. At
            // resolution 1 the loops draw 8 * 17 meridian pieces and 7 * 17 ring pieces, 255 lines
            // in all, and the count grows with the square of the resolution.
            if (i > 0) DrawLine(vertex(i, j), vertex(i, j + 1), color, thickness, duration);
        }
    }
}

void DDebug::DrawBounds(const Bounds& bounds, const Color& color, float duration) {
    const Vector3& c = bounds.center;
    const Vector3& e = bounds.extents;
    // Each of the low three bits of k picks a side on one axis: corner 5 (binary 101) is +x, -y,
    // +z.
    const auto corner = [&](int k) {
        return c + Vector3((k & 1) ? e.x : -e.x, (k & 2) ? e.y : -e.y, (k & 4) ? e.z : -e.z);
    };
    // The pool never expires an entry with a negative duration, so the default of -1 has to become
    // 0, one frame, before it gets there.
    const float lasting = duration > 0 ? duration : 0;
    // Corners that differ in one axis bit share an edge.
    for (int a = 0; a < 8; ++a)
        for (int bit : {1, 2, 4})
            if (!(a & bit))
                DrawLine(corner(a), corner(a | bit), color, DEFAULT_LINE_THICKNESS, lasting);
}

}  // namespace Utils
