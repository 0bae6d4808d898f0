/*
 * Answers the installed question through an optional hook, and joins prefix and suffix into a
 * store address that is checked before it is opened.
 */
#include "framework/marquee/marquee_store.h"

#include "engine/core/log.h"
#include "engine/platform/platform_services.h"

bool MarqueeStore::IsGameInstalled(const std::string& packageName) {
    // Calling an empty std::function throws, so an unset hook is tested first.
    return isGameInstalled && isGameInstalled(packageName);
}

bool MarqueeStore::OpenStorePage(std::string_view storePath, std::string_view gameStoreSuffix) {
    if (storePath.empty()) {
        Engine::Log::Info("MarqueeAdManager: no store address is set; no store page opens");
        return false;
    }
    const std::string address = std::string(storePath) + std::string(gameStoreSuffix);
    if (gameStoreSuffix.empty() || !Engine::IsHttpsUrl(address)) {
        Engine::Log::Error("MarqueeAdManager: store page \"{}\" is not an https address", address);
        return false;
    }
    return Engine::Platform::uriOpener().Open(address);
}
