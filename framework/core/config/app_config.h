#pragma once
// The designer data asset that fixes what one build is: target store, feature switches,
// colours, the UI pop-in curve, the social account, the URI schemes the game may open and
// extra shader variants.
// Read from assets/Config/AppConfig.json.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/tween/animation_curve.h"
#include "framework/core/config/shader_variant_collection.h"

// The store a build is published in.
enum class Store : int32_t {
    UNDEFINED = 0,
    APP_STORE = 1,
    GOOGLE_PLAY = 2,
    CAFE_BAZAAR = 3,
    MYKET = 4
};

struct AppConfig {
    Store targetStore = Store::UNDEFINED;
    std::string iOSAppId;
    bool ads = true;
    bool bannerAds = true;
    bool crossPromotion = true;
    int32_t crossPromotionLevelIncrement = 2;
    bool requireInternetConnection = true;
    Engine::Color transitionColor{0, 0, 0, 0};
    Engine::Color signatureColor{0, 0, 1, 1};
    Engine::AnimationCurve elasticEase;
    std::string instagramId = "tessel_games";
    // The account's public web page is this address followed by the account name.
    std::string instagramWebProfileAddress = "https://www.instagram.com/";
    // What the game may hand to the system to open: web pages, the social network's app and
    // the stores' apps.
    std::vector<std::string> allowedUriSchemes{"https", "instagram", "market", "bazaar", "myket"};
    // The product as the share texts name it, and this app's id in the Android stores.
    std::string productName = "Parts Race";
    std::string packageName = "com.tessel.partsrace";
    // The stores' public web pages: Google Play's site (the details path follows), the App
    // Store's app page (the numeric id follows), CafeBazaar's and Myket's app pages (the
    // package name follows).
    std::string googlePlayWebAddress = "https://play.google.com";
    std::string appStoreWebAddress = "https://apps.apple.com/app/id";
    std::string cafeBazaarWebAddress = "https://cafebazaar.ir/app/";
    std::string myketWebAddress = "https://myket.ir/app/";
    // The desktop has no package manager: the apps it counts as installed (store apps among
    // them, which then take the store links).
    std::vector<std::string> installedPackages;
    std::vector<ShaderVariantCollection> additionalShaderVariantCollections;
    bool recordMode = false;  // kept for designers; nothing consults it
    bool debugDraw = true;

    Store TargetStore() const { return targetStore; }
    const std::string& IOSAppId() const { return iOSAppId; }
    bool Ads() const { return ads; }
    bool BannerAds() const { return bannerAds; }
    bool CrossPromotion() const { return crossPromotion; }
    int32_t CrossPromotionLevelIncrement() const { return crossPromotionLevelIncrement; }
    // A build without a target store never requires a connection.
    bool RequireInternetConnection() const {
        return requireInternetConnection && targetStore != Store::UNDEFINED;
    }
    const Engine::Color& TransitionColor() const { return transitionColor; }
    const Engine::Color& SignatureColor() const { return signatureColor; }
    const Engine::AnimationCurve& UiElasticEase() const { return elasticEase; }
    const std::string& InstagramId() const { return instagramId; }
    const std::string& InstagramWebProfileAddress() const { return instagramWebProfileAddress; }
    const std::vector<std::string>& AllowedUriSchemes() const { return allowedUriSchemes; }
    const std::string& ProductName() const { return productName; }
    const std::string& PackageName() const { return packageName; }
    const std::vector<ShaderVariantCollection>& AdditionalShaderVariantCollections() const {
        return additionalShaderVariantCollections;
    }
    bool RecordMode() const { return false; }
    bool DebugDraw() const { return debugDraw; }
};
