#pragma once
// Carried by every pooled template: remembers the template an object was made from and hears
// when the pool hands it out or takes it back.
#include <string>

#include "engine/assets/template.h"
#include "engine/core/component.h"

class ReusableObject : public Engine::Component {
  public:
    const std::string& Id() const { return id; }
    const Engine::TemplateRef& GetTemplate() const { return template_; }
    void SetTemplate(Engine::TemplateRef value) { template_ = std::move(value); }

    // Each time the pool hands the object out, its creation included.
    virtual void OnStart() {}
    // Each time it goes back to the pool.
    virtual void OnRecycle() {}

    std::string id;  // optional id under which a pool can be asked for this template

  private:
    Engine::TemplateRef template_;  // set by the pool
};
