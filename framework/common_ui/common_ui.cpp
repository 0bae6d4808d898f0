/*
 * Holds the shared settings of the common menus and makes them readable by name through
 * reflection. Config() can be called whether or not a config asset was assigned, and Start()
 * publishes the component as the shared instance.
 */
#include "framework/common_ui/common_ui.h"

#include "engine/assets/reflection.h"
#include "framework/core/config/data_asset_field.h"
#include "framework/core/singleton/singleton.h"

const CommonUiConfig& CommonUi::Config() const {
    // Stands in when no asset is set, so callers get the struct's default values. Being static, it
    // outlives the call, which keeps the returned reference valid.
    static const CommonUiConfig fresh;
    return config ? *config : fresh;
}

void CommonUi::Start() {
    Singleton::SetInstance(this, instance);
}

void RegisterCommonUiTypes() {
    // The strings are the names data is matched against, so renaming one breaks data that uses it.
    Engine::Reflect::Enum<BottomButton>("BottomButton", {{"RATE", BottomButton::RATE},
                                                         {"CHALLENGE", BottomButton::CHALLENGE},
                                                         {"SKINS", BottomButton::SKINS},
                                                         {"IDLE", BottomButton::IDLE},
                                                         {"ROULETTE", BottomButton::ROULETTE},
                                                         {"REWARD", BottomButton::REWARD}});
    Engine::Reflect::Struct<BottomButtonData>("BottomButtonData")
        .Field("type", &BottomButtonData::type)
        .Field("lockLevel", &BottomButtonData::lockLevel);
    Engine::Reflect::Struct<CommonUiConfig>("CommonUiConfig")
        .Field("startMenuMinLevel", &CommonUiConfig::startMenuMinLevel)
        .Field("startMenuBottomButtons", &CommonUiConfig::startMenuBottomButtons)
        .Field("hasStartOverlay", &CommonUiConfig::hasStartOverlay)
        .Field("showRestartButton", &CommonUiConfig::showRestartButton)
        .Field("showSkipLevelButton", &CommonUiConfig::showSkipLevelButton);
    // The config field goes through ReadDataAsset, unlike the plain fields above.
    Engine::Reflect::Component<CommonUi>("CommonUi")
        .Field("config", &CommonUi::config, ReadDataAsset<CommonUiConfig>);
}
