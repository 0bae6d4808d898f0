/*
 * Builds store links and web addresses for the configured target store and hands them to the
 * platform's URI opener. Opening a page first tries the store app's own link, which needs that app
 * on the installed list, and falls back to a web address or an on-screen message when the link
 * does not start. The configuration is read anew at each call and no state is kept here.
 */
#include "framework/core/utils/os.h"

#include <algorithm>
#include <any>
#include <cctype>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/platform/platform.h"
#include "framework/core/config/app.h"
#include "framework/core/ui/ui_manager_base.h"
#include "framework/core/utils/in_app_review.h"

namespace Utils {

// A single pass: wordStart is true where a new word must begin, and words counts the words begun.
// "com.example.game" gives 3 and passes, "game" gives 1 and fails, and "com..game" fails at its
// second dot.
bool OS::IsValidPackageName(std::string_view name) {
    if (name.empty() || name.size() > 255) return false;
    size_t words = 0;
    bool wordStart = true;
    for (char ch : name) {
        // The <cctype> functions are undefined for negative values, which a plain char can hold
        // for bytes above 127.
        const auto c = static_cast<unsigned char>(ch);
        if (ch == '.') {
            if (wordStart) return false;  // an empty word
            wordStart = true;
            continue;
        }
        if (wordStart) {
            if (!std::isalpha(c)) return false;
            ++words;
            wordStart = false;
        } else if (!std::isalnum(c) && ch != '_') {
            return false;
        }
    }
    // wordStart is still true after a trailing dot, so "com.game." is refused although it has two
    // words.
    return !wordStart && words >= 2;
}

bool OS::IsGameInstalled(std::string_view packageName) {
    if (!IsValidPackageName(packageName)) return false;
    const auto& installed = App::GetConfig().installedPackages;
    return std::find(installed.begin(), installed.end(), packageName) != installed.end();
}

bool OS::StartStoreIntent(const std::string& uri, std::string_view storePackage) {
    // The installed check comes first, so without the store app the opener is not called at all.
    return IsGameInstalled(storePackage) && Engine::Platform::uriOpener().Open(uri);
}

std::string OS::GetStoreWebAddress() {
    const AppConfig& c = App::GetConfig();
    switch (c.targetStore) {
        case Store::APP_STORE:
            return c.appStoreWebAddress + c.iOSAppId;
        case Store::CAFE_BAZAAR:
            return c.cafeBazaarWebAddress + "?id=" + c.packageName;
        case Store::MYKET:
            return c.myketWebAddress + c.packageName;
        // Also taken when no store is set, so the caller still gets a Google Play address.
        default:
            return c.googlePlayWebAddress + "/store/apps/details?id=" + c.packageName;
    }
}

void OS::OpenStorePage(std::string_view gameStoreSuffix) {
    if (!IsValidPackageName(gameStoreSuffix)) {
        Engine::Log::Error("OS.OpenStorePage: \"{}\" is not a store id; nothing opens",
                           gameStoreSuffix);
        return;
    }
    const AppConfig& c = App::GetConfig();
    // The check above leaves only letters, digits, '_' and '.', so the id goes into a link without
    // escaping.
    const std::string id(gameStoreSuffix);
    Engine::UriOpener& opener = Engine::Platform::uriOpener();
    switch (c.targetStore) {
        case Store::GOOGLE_PLAY:
            if (!StartStoreIntent("market://details?id=" + id, GOOGLE_PLAY_PACKAGE))
                opener.Open(c.googlePlayWebAddress + "/store/apps/details?id=" + id);
            break;
        case Store::CAFE_BAZAAR:
            if (!StartStoreIntent("bazaar://details?id=" + id, CAFE_BAZAAR_PACKAGE))
                opener.Open(c.cafeBazaarWebAddress + id + "/");
            break;
        case Store::MYKET:
            if (!StartStoreIntent("myket://details?id=" + id, MYKET_PACKAGE))
                opener.Open(c.myketWebAddress + id);
            break;
        default:
            break;  // the App Store and no store: nothing to open
    }
}

void OS::ShowMessage(const std::string& text) {
    // Without a main UI manager the message is dropped.
    if (UiManagerBase* ui = UiManagerBase::main.Get()) ui->Invoke("ShowMessage", {std::any(text)});
}

void OS::OpenRatePage(bool seamless) {
    if (seamless) {
        ShowInAppRateOffer();
        return;
    }
    const AppConfig& c = App::GetConfig();
    const std::string& id = c.packageName;
    Engine::Log::Info("OS.OpenRatePage: the rate page of store {}",
                      static_cast<int32_t>(c.targetStore));
    switch (c.targetStore) {
        case Store::GOOGLE_PLAY:
            if (!StartStoreIntent("market://details?id=" + id, GOOGLE_PLAY_PACKAGE))
                Engine::Platform::uriOpener().Open(GetStoreWebAddress());
            break;
        case Store::CAFE_BAZAAR:
            // Bazaar and Myket have no web fallback here: when the link does not start, the player
            // gets a message instead.
            if (!StartStoreIntent("bazaar://details?id=" + id, CAFE_BAZAAR_PACKAGE))
                ShowMessage("Bazaar is not installed on your device");
            break;
        case Store::MYKET:
            if (!StartStoreIntent("myket://comment?id=" + id, MYKET_PACKAGE))
                ShowMessage("Myket is not installed on your device");
            break;
        default:
            break;
    }
}

void OS::ShowInAppRateOffer() {
    Engine::Node* temp = Engine::World::Current().CreateNode("Temp");
    temp->AddComponent<DInternal::InAppReview>();
}

}  // namespace Utils
