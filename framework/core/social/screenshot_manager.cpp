/*
 * Captures the screen to a numbered file and publishes the path once that file exists. Capture
 * makes the folder and starts a routine, which picks a free name, hands the full path to the
 * renderer and checks once a frame for the file. Callers poll IsCapturing, then read the last
 * path; a failed capture clears the flag but leaves the old path in place.
 */
#include "framework/core/social/screenshot_manager.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "engine/assets/reflection.h"
#include "engine/core/log.h"
#include "engine/render/render_system.h"
#include "framework/core/console/debug_shortcuts.h"
#include "framework/core/save/d_file.h"
#include "framework/core/singleton/singleton.h"

namespace {

std::string FileName(int n) {
    return std::string(ScreenshotManager::SCREENSHOT_FILE_NAME_PREFIX) + std::to_string(n) +
           std::string(ScreenshotManager::SCREENSHOT_FILE_EXTENSION);
}

}  // namespace

void ScreenshotManager::Awake() {
    Singleton::SetInstance(this, instance);
}

void ScreenshotManager::Start() {
    DInternal::DebugShortcuts::Add(Engine::KeyCode::P, "Take screenshot", [] {
        // Looks the instance up at each key press, so the shortcut does nothing once the manager
        // is destroyed.
        if (instance) instance->Capture();
    });
}

std::string ScreenshotManager::GetOutputFileName(std::string_view directory) {
    const auto exists = [&](int n) {
        return Utils::DFile::PersistentDataExists(std::string(directory) + "/" + FileName(n));
    };
    int n = OUTPUT_FILE_NAME_START_INDEX;
    while (exists(n)) n += OUTPUT_FILE_CHECK_EXISTING_CHUNK_SIZE;
    // With files 1 to 13 present, the probes hit 1 and 11 and stop at 21; k starts at 21 - 9 = 12
    // and walks up to 14. With no files n stays 1, and max lifts -8 to 1.
    int k = std::max(n - (OUTPUT_FILE_CHECK_EXISTING_CHUNK_SIZE - 1), 1);
    while (exists(k)) ++k;
    return FileName(k);
}

void ScreenshotManager::Capture() {
    std::error_code ec;
    std::filesystem::create_directories(
        Utils::DFile::GetPersistentDataPath(SCREENSHOT_DIRECTORY_NAME), ec);
    if (ec) Engine::Log::Error("ScreenshotManager: no folder for screenshots: {}", ec.message());
    StartRoutine(CaptureRoutine());
}

Engine::Routine ScreenshotManager::CaptureRoutine() {
    // Every exit below has to clear this flag, because ShareScreenshotRoutine waits for as long as
    // it is set.
    capturing = true;
    const std::string relative =
        std::string(SCREENSHOT_DIRECTORY_NAME) + "/" + GetOutputFileName(SCREENSHOT_DIRECTORY_NAME);
    // The wait below takes the file's existence as the sign of success, so a leftover file here
    // would end it too early.
    if (Utils::DFile::PersistentDataExists(relative)) Utils::DFile::DeletePersistentData(relative);
    const std::string full = Utils::DFile::GetPersistentDataPath(relative);
    if (!Engine::ScreenCapture::CaptureScreenshot(full)) {
        capturing = false;
        co_return;
    }
    // The renderer drops the shot once its write is over, so a file still missing then will
    // never come; until then, a slow disk only makes the wait longer.
    while (!Utils::DFile::PersistentDataExists(relative)) {
        if (!Engine::ScreenCapture::IsWriting(full)) {
            Engine::Log::Error("ScreenshotManager: the screenshot {} was not written", relative);
            capturing = false;
            co_return;
        }
        co_await Engine::EndOfFrame();
    }
    co_await Engine::RealSeconds(SETTLE_DELAY);
    currentScreenshotPath = full;
    capturing = false;
}

void RegisterScreenshotManagerTypes() {
    Engine::Reflect::Component<ScreenshotManager>("ScreenshotManager");
}
