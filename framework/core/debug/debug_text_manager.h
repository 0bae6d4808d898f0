#pragma once
// The pooled world-space labels behind DDebug::DrawText (see debug_pool.h for their lifetimes
// and reuse). Each label carries a billboard that keeps it facing the main camera.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/assets/template.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/render/text_mesh.h"
#include "framework/core/debug/debug_pool.h"
#include "framework/core/singleton/singleton.h"

// Turns its node to look along the line from the main camera through it, with `up` as its up,
// so a label on it reads the right way round from the camera.
class DebugBillboard final : public Engine::Component {
  public:
    Engine::Vector3 up{0, 1, 0};

    void LateUpdate() override;
};

namespace DInternal {

class DebugTextManager final : public Engine::Component {
  public:
    struct TextTime {
        Engine::Ref<Engine::TextMesh> text;
        int32_t startFrame = 0;
        float duration = 0;
        float startTime = 0;
    };

    class TextUpdater final
        : public DebugPoolUpdater<TextUpdater, Engine::TextMesh, TextTime, &TextTime::text> {
      public:
        std::vector<TextTime> texts;
        std::vector<Engine::Ref<Engine::TextMesh>> textPool;

        std::vector<TextTime>& Entries() { return texts; }
        std::vector<Engine::Ref<Engine::TextMesh>>& Pool() { return textPool; }
    };

    static inline Singleton::Instance<DebugTextManager> instance;

    // A template with a TextMesh (and a DebugBillboard); without one, labels are bare nodes.
    Engine::TemplateRef textTemplate;
    Engine::Ref<Engine::Node> debugParent;
    Engine::Ref<TextUpdater> textUpdater;
    // The first label's own font size, which sizeMultiplier scales; 0 until then.
    float defaultFontSize = 0;

    void Awake() override;

    void DrawText(const std::string& text, const Engine::Vector3& position,
                  const Engine::Color& color, float sizeMultiplier, float duration,
                  const Engine::Vector3& billboardUp);
};

}  // namespace DInternal
