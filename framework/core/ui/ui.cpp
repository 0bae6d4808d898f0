#include "framework/core/ui/ui.h"

#include <cstdint>
#include <vector>

#include "engine/core/input.h"
#include "engine/core/layers.h"
#include "engine/tween/tween.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "framework/core/config/app.h"
#include "framework/core/ui/animated_ui_element.h"

namespace {

void SetLayerRecursively(Engine::Node* node, int layer) {
    node->SetLayer(layer);
    for (auto& child : node->children()) SetLayerRecursively(child.get(), layer);
}

// Out-elastic sampled into keys with slopes from neighbouring samples.
Engine::AnimationCurve SampledOutElastic() {
    constexpr int samples = 40;
    constexpr float step = 1.0f / samples;
    std::vector<Engine::Keyframe> keys;
    for (int i = 0; i <= samples; ++i) {
        const float t = i * step;
        const float before = Engine::EaseValue(Engine::Ease::OutElastic, i > 0 ? t - step : t);
        const float after = Engine::EaseValue(Engine::Ease::OutElastic, i < samples ? t + step : t);
        const float slope = (after - before) / ((i > 0 && i < samples) ? 2 * step : step);
        keys.push_back({t, Engine::EaseValue(Engine::Ease::OutElastic, t), slope, slope});
    }
    return Engine::AnimationCurve(std::move(keys));
}

// An animated element below a screen, with the canvas nearest it.
struct AnimatedBelow {
    Engine::Ref<AnimatedUiElement> element;
    Engine::Ref<Engine::Canvas> canvas;
    bool underCanvas = false;
};

// The animated elements at or below a node, active or not, found again only when the node
// tree changed shape: showing or hiding a screen would otherwise read every component below
// it, most of them cold in the cache, to find its few animated ones, and climb from each to
// its canvas.
const std::vector<AnimatedBelow>& AnimatedElementsBelow(Engine::Node* parent) {
    struct Found {
        Engine::Ref<Engine::Node> parent;
        uint64_t version = 0;
        std::vector<AnimatedBelow> elements;
    };
    static std::vector<Found> found;  // one per screen, a slot whose node is gone used again
    const uint64_t version = Engine::Node::structureVersion();
    Found* slot = nullptr;
    for (Found& f : found)
        if (f.parent == parent) {
            slot = &f;
            break;
        }
    for (size_t i = 0; !slot && i < found.size(); ++i)
        if (!found[i].parent) slot = &found[i];
    if (!slot) slot = &found.emplace_back();
    if (slot->parent != parent || slot->version != version) {
        slot->parent = Engine::Ref<Engine::Node>(parent);
        slot->version = version;
        slot->elements.clear();
        parent->ForEachComponentInChildren<AnimatedUiElement>(
            [slot](AnimatedUiElement* e) {
                auto* canvas = e->GetComponentInParent<Engine::Canvas>();
                slot->elements.push_back({Engine::Ref<AnimatedUiElement>(e),
                                          Engine::Ref<Engine::Canvas>(canvas), canvas != nullptr});
            },
            true);
    }
    return slot->elements;
}

}  // namespace

void Ui::Show(Engine::CanvasGroup* group, bool fade, bool animated, float fadeSpeed) {
    if (!group) return;
    if (fade) {
        FadeIn(group, fadeSpeed, false);
    } else {
        MakeVisible(group);
    }
    if (animated) PlayAppearAnimation(group->node());
}

void Ui::Hide(Engine::CanvasGroup* group, bool fade, bool animated, float fadeSpeed) {
    if (!group) return;
    if (!fade && !animated) {
        MakeInvisible(group);
        return;
    }
    FadeOut(group, fadeSpeed);
    if (animated) PlayDisappearAnimation(group->node());
}

void Ui::FadeIn(Engine::CanvasGroup* group, float speed, bool nonInteractableTillFullyActive) {
    if (!group) return;
    Engine::Tweens::Kill(group);
    if (!IsActive(group->node())) {
        group->alpha = 0;
        SetActive(group->node(), true);
    }
    group->blocksRaycasts = true;
    if (!nonInteractableTillFullyActive) group->SetInteractable(true);
    auto tween = Engine::Tweens::ToField<&Engine::CanvasGroup::alpha>(
                     group, 1.0f, (1 - group->alpha) * ELEMENT_FADE_DURATION / speed)
                     .SetEase(Engine::Ease::Linear)
                     .SetRealTime();
    if (nonInteractableTillFullyActive) {
        Engine::Ref<Engine::CanvasGroup> ref(group);
        tween.OnComplete([ref] {
            if (ref) ref->SetInteractable(true);
        });
    }
}

void Ui::FadeOut(Engine::CanvasGroup* group, float speed) {
    if (!group) return;
    Engine::Tweens::Kill(group);
    group->blocksRaycasts = false;
    Engine::Ref<Engine::Node> node(group->node());
    Engine::Tweens::ToField<&Engine::CanvasGroup::alpha>(
        group, 0.0f, group->alpha * ELEMENT_FADE_DURATION / speed)
        .SetEase(Engine::Ease::Linear)
        .SetRealTime()
        .OnComplete([node] {
            if (node) SetActive(node.Get(), false);
        });
}

void Ui::MakeVisible(Engine::CanvasGroup* group) {
    if (!group) return;
    Engine::Tweens::Kill(group);
    SetActive(group->node(), true);
    group->alpha = 1;
    group->blocksRaycasts = true;
}

void Ui::MakeInvisible(Engine::CanvasGroup* group) {
    if (!group) return;
    Engine::Tweens::Kill(group);
    SetActive(group->node(), false);
    group->alpha = 0;
    group->blocksRaycasts = false;
}

void Ui::PlayAnimations(Engine::Node* parent, bool appear) {
    if (!parent) return;
    // Refs: an animation's first step may run code that destroys another element. One list
    // serves every call, so showing a screen allocates nothing; it is used as a stack, so that
    // a call made from an animation's step works on top of the call that made it.
    static std::vector<AnimatedBelow> elements;
    const std::vector<AnimatedBelow>& below = AnimatedElementsBelow(parent);
    const size_t first = elements.size();
    elements.insert(elements.end(), below.begin(), below.end());
    for (size_t i = first; i < elements.size(); ++i) {
        AnimatedUiElement* e = elements[i].element.Get();
        if (!e || !e->enabled() || !e->node()->activeInHierarchy()) continue;
        // What IsActive asks of the nearest canvas, without climbing to it again.
        if (elements[i].underCanvas) {
            const Engine::Canvas* canvas = elements[i].canvas.Get();
            if (!canvas || !canvas->enabled()) continue;
        }
        if (appear) {
            e->Appear(false);
        } else {
            e->Disappear(false);
        }
    }
    elements.resize(first);
}

bool Ui::IsActive(const Engine::Node* element) {
    if (!element || !element->activeInHierarchy()) return false;
    const Engine::Canvas* canvas = element->GetComponentInParent<Engine::Canvas>();
    return !canvas || canvas->enabled();
}

void Ui::SetActive(Engine::Node* element, bool active) {
    if (!element) return;
    if (active && !element->activeSelf()) element->SetActive(true);
    if (auto* canvas = element->GetComponent<Engine::Canvas>()) {
        if (canvas->enabled() != active) {
            canvas->SetEnabled(active);
            SetLayerRecursively(element, Engine::LayerMask::NameToLayer(active ? "UI" : "Default"));
        }
        return;
    }
    if (!active && element->activeSelf()) element->SetActive(false);
}

bool Ui::IsPointerOverUIObject() {
    if (!Engine::World::CurrentOrNull()) return false;
    static std::vector<Engine::Graphic*> hits;  // kept, so asking every frame allocates nothing
    hits.clear();
    Engine::EventSystem::RaycastAll(Engine::Input::mousePosition(), hits);
    return !hits.empty();
}

const Engine::AnimationCurve& Ui::GetElasticEase() {
    const Engine::AnimationCurve& configured = App::GetUiElasticEase();
    if (!configured.empty()) return configured;
    static const Engine::AnimationCurve fallback = SampledOutElastic();
    return fallback;
}
