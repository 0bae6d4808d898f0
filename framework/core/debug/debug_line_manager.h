#pragma once
// The pooled world lines behind DDebug's line and shape drawing (see debug_pool.h for their
// lifetimes and reuse).
#include <cstdint>
#include <vector>

#include "engine/assets/template.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/render/line_renderer.h"
#include "framework/core/debug/debug_pool.h"
#include "framework/core/singleton/singleton.h"

namespace DInternal {

class DebugLineManager final : public Engine::Component {
  public:
    struct LineTime {
        Engine::Ref<Engine::LineRenderer> line;
        int32_t startFrame = 0;
        float duration = 0;
        float startTime = 0;
    };

    class LineUpdater final
        : public DebugPoolUpdater<LineUpdater, Engine::LineRenderer, LineTime, &LineTime::line> {
      public:
        std::vector<LineTime> lines;
        std::vector<Engine::Ref<Engine::LineRenderer>> linePool;

        std::vector<LineTime>& Entries() { return lines; }
        std::vector<Engine::Ref<Engine::LineRenderer>>& Pool() { return linePool; }
    };

    static inline Singleton::Instance<DebugLineManager> instance;

    // A template with a LineRenderer; without one, lines are bare LineRenderer nodes.
    Engine::TemplateRef lineTemplate;
    Engine::Ref<Engine::Node> debugParent;
    Engine::Ref<LineUpdater> lineUpdater;

    void Awake() override;
    void Start() override;

    void DrawLine(const Engine::Vector3& start, const Engine::Vector3& end,
                  const Engine::Color& color, float thickness, float duration);
};

}  // namespace DInternal
