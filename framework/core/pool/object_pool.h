#pragma once
// Reuse of instantiated templates (gems, keys, effects) instead of creating and destroying
// them. The pool fills itself from its loading item, so what the race needs exists before
// play; objects go back at once or after a delay of game (or real) time.
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/assets/template.h"
#include "engine/core/component.h"
#include "engine/core/node.h"

class ReusableObject;

struct PooledTemplate {
    Engine::TemplateRef template_;  // "template" in the asset
    int32_t poolSize = 0;           // how many to create during loading
};

class ObjectPool : public Engine::Component {
  public:
    struct DelayedRecycle {
        Engine::Ref<Engine::Node> target;
        float timer = 0;
        bool realtime = false;
    };

    // An object of `original` placed under `parent` (its local pose kept).
    Engine::Node* GetObject(const Engine::TemplateRef& original, Engine::Node* parent);
    // The same for the template registered under `id`.
    Engine::Node* GetObject(std::string_view id, Engine::Node* parent);
    void Recycle(Engine::Node* usedObject);
    void Recycle(Engine::Node* target, float delay, bool realtime = false);
    const PooledTemplate* GetPooledTemplate(int index) const;

    size_t IdleCount(const Engine::TemplateRef& original) const;

    void OnEnable() override;
    void Update() override;

    std::vector<PooledTemplate> pooledTemplates;  // designer setting: what to pre-fill

  protected:
    // The derived pool's own set-up, run first in the loading item.
    virtual void Init() {}

  private:
    using IdleList = std::vector<Engine::Ref<Engine::Node>>;

    void Fill();
    std::shared_ptr<IdleList> ListOf(const Engine::TemplateRef& original);
    void RegisterId(const std::string& id, const Engine::TemplateRef& original);
    Engine::Node* HandOut(IdleList* idle, const Engine::TemplateRef& original,
                          Engine::Node* parent);
    Engine::Node* Create(const Engine::TemplateRef& original);

    bool queued = false;
    std::unordered_map<const Engine::Template*, std::shared_ptr<IdleList>> poolByObject;
    std::unordered_map<std::string, std::shared_ptr<IdleList>> poolById;
    std::unordered_map<std::string, Engine::TemplateRef> idToTemplate;
    std::vector<DelayedRecycle> delayedRecycles;
};
