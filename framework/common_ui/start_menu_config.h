#pragma once
// The start menu's bottom-button templates, one per kind of button, in the kinds' order.
// Read from assets/Config/StartMenuConfig.json.
#include "engine/assets/template.h"
#include "framework/common_ui/common_ui_config.h"

struct StartMenuConfig {
    Engine::TemplateRef rateButtonTemplate;
    Engine::TemplateRef challengesButtonTemplate;
    Engine::TemplateRef skinsButtonTemplate;
    Engine::TemplateRef idleButtonTemplate;
    Engine::TemplateRef rouletteButtonTemplate;
    Engine::TemplateRef rewardButtonTemplate;

    // None for a kind without a template.
    const Engine::TemplateRef& TemplateFor(BottomButton type) const;
};
