/*
 * Holds the data folder and the pause listeners in one process-wide State, and passes pause,
 * background and quit requests to the current World, skipping that step when no world exists. The
 * data folder is chosen on first request unless SetPersistentDataPath came before. A pause change
 * reaches the world first, then the listeners.
 */
#include "engine/platform/application.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include "engine/assets/asset_folder.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/platform/platform_services.h"

namespace Engine {

namespace {

struct State {
    std::filesystem::path dataPath;
    std::vector<std::pair<size_t, Application::PauseListener>> pauseListeners;
    size_t nextListenerId = 1;
};

State& state() {
    static State s;
    return s;
}

// A variable set to an empty string counts as unset, or the data folder would become the relative
// path "racer".
const char* NonEmptyEnv(const char* name) {
    const char* value = std::getenv(name);
    return value && *value ? value : nullptr;
}

// The user's own folder in the shared temporary folder: made private, or refused (empty)
// when someone else could have made it or can look inside.
std::filesystem::path PrivateTempFolder() {
    std::error_code ec;
    const std::filesystem::path temp = std::filesystem::temp_directory_path(ec);
    const std::filesystem::path folder =
        (ec ? std::filesystem::path("/tmp") : temp) / ("racer-" + std::to_string(::geteuid()));
    // EEXIST is the normal case once an earlier run has made the folder; the checks below then
    // decide whether the one found may be used.
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
        Log::Error("Could not make the data folder \"{}\": {}", folder.string(),
                   std::strerror(errno));
        return {};
    }
    struct stat info {};
    // lstat does not follow links, so a symbolic link under this name fails S_ISDIR. Mode 0700 &
    // 077 is 0 and passes; 0755 & 077 is 055 and is refused.
    if (::lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) ||
        info.st_uid != ::geteuid() || (info.st_mode & 077) != 0) {
        Log::Error(
            "The data folder \"{}\" is not a private folder of this user; set HOME, "
            "XDG_DATA_HOME or --data-dir",
            folder.string());
        return {};
    }
    return folder;
}

}  // namespace

std::filesystem::path Application::DefaultPersistentDataPath() {
    if (const char* xdg = NonEmptyEnv("XDG_DATA_HOME")) return std::filesystem::path(xdg) / "racer";
    if (const char* home = NonEmptyEnv("HOME"))
        return std::filesystem::path(home) / ".local" / "share" / "racer";
    return PrivateTempFolder();
}

const std::filesystem::path& Application::persistentDataPath() {
    State& s = state();
    // Empty means not chosen yet, so a refused temporary folder is tried, and logged, again on the
    // next call.
    if (s.dataPath.empty()) s.dataPath = DefaultPersistentDataPath();
    return s.dataPath;
}

void Application::SetPersistentDataPath(std::filesystem::path path) {
    state().dataPath = std::move(path);
    Platform::ForgetDefaultKeyValueStore();
    Platform::ForgetDefaultLocalNotifications();
}

const std::filesystem::path& Application::assetPath() {
    return AssetFolder::root();
}

std::string Application::platform() {
    return "Linux";
}

size_t Application::AddPauseListener(PauseListener listener) {
    State& s = state();
    s.pauseListeners.emplace_back(s.nextListenerId, std::move(listener));
    // Ids only count up, so the id of a removed listener is not given to a later one.
    return s.nextListenerId++;
}

void Application::RemovePauseListener(size_t id) {
    std::erase_if(state().pauseListeners, [id](const auto& entry) { return entry.first == id; });
}

void Application::SetPaused(bool paused) {
    // The world keeps the state, so a new world starts unpaused.
    World* world = World::CurrentOrNull();
    if (!world || world->applicationPaused() == paused) return;
    world->SetApplicationPaused(paused);
    // A listener may remove itself while being told.
    auto listeners = state().pauseListeners;
    // The loop runs over the copy: a listener removed by an earlier one is still told this once,
    // and one added meanwhile waits for the next change.
    for (auto& [id, listener] : listeners) listener(paused);
}

bool Application::isPaused() {
    const World* world = World::CurrentOrNull();
    return world && world->applicationPaused();
}

void Application::SendToBackground() {
    if (World* world = World::CurrentOrNull()) world->SendToBackground();
}

void Application::Quit() {
    if (World* world = World::CurrentOrNull()) world->RequestQuit();
}

void Application::QuitWithError(std::string_view reason) {
    Log::Error("{}; the game cannot go on", reason);
    // Without a world the log line above is the only effect.
    if (World* world = World::CurrentOrNull()) world->RequestQuit(1);
}

}  // namespace Engine
