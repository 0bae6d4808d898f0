#pragma once
// The application as the game sees it: where its files live, which platform it runs on,
// pause and resume, sending it to the background and quitting.
#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace Engine {

class Application {
  public:
    // The folder for files kept between runs: set by the app (--data-dir), else
    // $XDG_DATA_HOME/racer, else ~/.local/share/racer, else a private folder of this user in
    // the temporary folder. Empty when that one cannot be made private (logged).
    static const std::filesystem::path& persistentDataPath();
    // Switching folders also switches the key-value store to the one in the new folder.
    static void SetPersistentDataPath(std::filesystem::path path);
    static std::filesystem::path DefaultPersistentDataPath();

    // The read-only asset folder (kept by AssetFolder: $RACER_ASSETS, else the build's).
    static const std::filesystem::path& assetPath();

    static std::string platform();

    // Pause and resume, as the window backend reports them: components hear
    // OnApplicationPause, services hear their pause listeners.
    using PauseListener = std::function<void(bool paused)>;
    static size_t AddPauseListener(PauseListener listener);
    static void RemovePauseListener(size_t id);
    static void SetPaused(bool paused);
    static bool isPaused();

    static void SendToBackground();
    static void Quit();
    // Ends the run because the game cannot go on (its scene or a level cannot be loaded): the
    // reason is logged as an error and the program stops with a failure exit code.
    static void QuitWithError(std::string_view reason);
};

}  // namespace Engine
