#pragma once
// Publishes the build's AppConfig to its world when created (before start-up runs) and is the
// static face every other part reads it through. Until an App exists in the current world the
// answers are a fresh asset's.
// Creating it also gives the platform's URI opener the schemes the build may open.
#include <memory>
#include <string_view>

#include "engine/core/component.h"
#include "framework/core/config/app_config.h"

class App final : public Engine::Component {
  public:
    using Store = ::Store;
    static constexpr std::string_view DEFAULT_LANGUAGE = "English";

    void Awake() override;

    static std::string_view GetDefaultLanguage() { return DEFAULT_LANGUAGE; }
    static Store GetTargetStore() { return Current().TargetStore(); }
    static bool AreAdsEnabled() { return Current().Ads(); }
    static bool AreBannerAdsEnabled() { return Current().Ads() && Current().BannerAds(); }
    static bool IsCrossPromotionEnabled() { return Current().CrossPromotion(); }
    static int32_t GetCrossPromotionLevelIncrement() {
        return Current().CrossPromotionLevelIncrement();
    }
    static const std::string& GetIOSAppId() { return Current().IOSAppId(); }
    static bool RequireInternetConnection() { return Current().RequireInternetConnection(); }
    static Engine::Color GetTransitionColor() { return Current().TransitionColor(); }
    static Engine::Color GetSignatureColor() { return Current().SignatureColor(); }
    static const Engine::AnimationCurve& GetUiElasticEase() { return Current().UiElasticEase(); }
    static const std::string& GetInstagramId() { return Current().InstagramId(); }
    static const std::string& GetInstagramWebProfileAddress() {
        return Current().InstagramWebProfileAddress();
    }
    static const std::vector<ShaderVariantCollection>& GetAdditionalShaderVariantCollections() {
        return Current().AdditionalShaderVariantCollections();
    }
    static const std::string& GetProductName() { return Current().ProductName(); }
    static const std::string& GetPackageName() { return Current().PackageName(); }
    // The whole configuration, for the store and share links built from several of its fields.
    static const AppConfig& GetConfig() { return Current(); }
    static bool IsRecordMode() { return false; }
    static bool IsDebugDrawEnabled() { return Current().DebugDraw(); }

    // The configuration read from the asset this App names ("Config/AppConfig" in the scene).
    std::shared_ptr<const AppConfig> config;
    // The current world's published configuration (null before its App wakes); tests publish
    // their own with SetCurrentConfig.
    static std::shared_ptr<const AppConfig> CurrentConfig();
    static void SetCurrentConfig(std::shared_ptr<const AppConfig> published);

  private:
    static const AppConfig& Current();
};
