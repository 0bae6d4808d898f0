#pragma once
// What cross-promotion asks of the device about other games. The desktop has no package
// manager and no store app: no other game counts as installed (tests and other platforms set
// `isGameInstalled`), and a store page is the store prefix followed by the game's store id,
// opened through the platform's URI opener only when the whole address is https.
#include <functional>
#include <string>
#include <string_view>

class MarqueeStore final {
  public:
    static inline std::function<bool(const std::string& packageName)> isGameInstalled;

    static bool IsGameInstalled(const std::string& packageName);
    // False when the address was refused or could not be handed on.
    static bool OpenStorePage(std::string_view storePath, std::string_view gameStoreSuffix);
};
