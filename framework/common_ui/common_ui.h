#pragma once
// Carries the common menus' configuration; the menus read it through CommonUi::instance.
// In a scene:  {"type": "CommonUi", "config": "Config/CommonUiConfig"}
#include <memory>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "framework/common_ui/common_ui_config.h"
#include "framework/core/singleton/singleton.h"

class CommonUi final : public Engine::Component {
  public:
    static inline Singleton::Instance<CommonUi> instance;

    std::shared_ptr<const CommonUiConfig> config;

    // A fresh asset's values while no asset is named.
    const CommonUiConfig& Config() const;

    void Start() override;
};
