#pragma once
// The pooled world lines behind DDebug's drawing. Lines live under the root object "Debug"
// (kept across scene changes) and are never destroyed: a line whose time is up is disabled and
// goes back to the pool, and a draw call that finds the pool empty first reclaims a dead line
// itself, resuming its search where the last call of the same frame stopped.
//
// A line with duration 0 lasts one frame, one above 0 that many seconds of real time, and a
// negative one until it is reclaimed by hand (never, here).
#include <cstdint>
#include <vector>

#include "engine/assets/template.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/render/line_renderer.h"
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

    class LineUpdater final : public Engine::Component {
      public:
        std::vector<LineTime> lines;
        std::vector<Engine::Ref<Engine::LineRenderer>> linePool;
        int32_t frameCounter = 0;
        int32_t lastCheckedAliveIndex = -1;

        void Start() override;
        void Update() override;
        bool IsDead(const LineTime& t) const;
        // Moves one dead line to the pool, searching on from where this frame's last search
        // stopped; false when every line from there on is alive.
        bool ReclaimDeadLine();

      private:
        void Release(size_t index);
        Engine::Routine CountFrames();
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

  private:
    LineUpdater& Updater();
    Engine::LineRenderer* TakeLine(LineUpdater& updater);
};

}  // namespace DInternal
