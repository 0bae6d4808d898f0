#pragma once
// Store and device operations. The desktop has no store apps and no package manager: the apps
// it counts as installed are the configuration's list, a store link (market:, bazaar:, myket:)
// opens only when that store's app is on it, and otherwise the store's web page opens instead.
// The in-app review sheet is played by the game's own star prompt, which the main UI manager
// shows when asked for "ShowRateOffer"; without one the review is not available.
//
// Every store id is checked as a package name before a link is built from it.
#include <string>
#include <string_view>

namespace Utils {

class OS {
  public:
    static constexpr std::string_view GOOGLE_PLAY_PACKAGE = "com.android.vending";
    static constexpr std::string_view CAFE_BAZAAR_PACKAGE = "com.farsitel.bazaar";
    static constexpr std::string_view MYKET_PACKAGE = "ir.mservices.market";

    static bool IsGameInstalled(std::string_view packageName);
    // The store page of the game whose store id (package name) is given.
    static void OpenStorePage(std::string_view gameStoreSuffix);
    // `seamless` asks for the store's in-app review sheet rather than its rate page.
    static void OpenRatePage(bool seamless = false);
    static void ShowInAppRateOffer();

    // Dot-separated words of letters, digits and '_', each starting with a letter; two or more.
    static bool IsValidPackageName(std::string_view name);
    // This app's public page in the target store (the share text's link).
    static std::string GetStoreWebAddress();

  private:
    // An Android intent limited to one store app: here, the link opens when that app is
    // counted as installed. False when it could not start.
    static bool StartStoreIntent(const std::string& uri, std::string_view storePackage);
    static void ShowMessage(const std::string& text);
};

}  // namespace Utils
