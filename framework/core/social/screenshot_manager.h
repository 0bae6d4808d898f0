#pragma once
// Screenshots of the game into "Screenshots/Screenshot-N.png" in the data folder: the renderer
// writes the frame at its end, and the capture is over once the file is there (plus a short
// settling wait). Numbers are found with few probes: 1, 11, 21, ... until one is free, then
// upwards from nine below it, so a number freed well below the newest is not reused. Without a
// renderer, or when the file's write fails, the capture is refused with an error and ends. The
// P key takes one.
#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "framework/core/singleton/singleton.h"

class ScreenshotManager final : public Engine::Component {
  public:
    static constexpr std::string_view SCREENSHOT_DIRECTORY_NAME = "Screenshots";
    static constexpr std::string_view SCREENSHOT_FILE_NAME_PREFIX = "Screenshot-";
    static constexpr std::string_view SCREENSHOT_FILE_EXTENSION = ".png";
    static constexpr int OUTPUT_FILE_NAME_START_INDEX = 1;
    static constexpr int OUTPUT_FILE_CHECK_EXISTING_CHUNK_SIZE = 10;
    static constexpr double SETTLE_DELAY = 0.3;

    static inline Singleton::Instance<ScreenshotManager> instance;

    void Awake() override;
    void Start() override;

    void Capture();
    bool IsCapturing() const { return capturing; }
    const std::string& GetLastScreenshotPath() const { return currentScreenshotPath; }

    // The next free file name in the data folder's `directory`, such as "Screenshot-14.png".
    static std::string GetOutputFileName(std::string_view directory);

    std::string currentScreenshotPath;
    bool capturing = false;

  private:
    Engine::Routine CaptureRoutine();
};
