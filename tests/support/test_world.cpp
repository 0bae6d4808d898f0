/*
 * Drives a world through queued input and frames of fixed length, keeping its files in a throwaway
 * folder. DataDir points the application at that folder and puts the previous path back at the
 * end. Tap and PressKey queue press and release together and then step two frames, while Drag
 * steps after each event.
 */
#include "tests/support/test_world.h"

#include <unistd.h>

#include <atomic>
#include <random>

#include "engine/platform/platform.h"

namespace Test {

TempDir::TempDir() {
    static std::atomic<int> counter{0};
    std::random_device rd;
    path_ = std::filesystem::temp_directory_path() /
            ("racer-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + "-" +
             std::to_string(rd()));
    std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

TestWorld::DataDir::DataDir() : previous(Engine::Application::persistentDataPath()) {
    Engine::Application::SetPersistentDataPath(folder.path());
}

TestWorld::DataDir::~DataDir() {
    // Writes still in flight land before the folder goes, the default analytics' last lines
    // too (sent as the world was torn down, they would make the folder again later).
    Engine::Platform::fileWriter().WaitIdle();
    if (auto* analytics = dynamic_cast<Engine::AnalyticsFacility*>(&Engine::Platform::analytics()))
        analytics->FinishWrites();
    Engine::Application::SetPersistentDataPath(previous);
}

TestWorld::TestWorld(float frameTime) : frameTime_(frameTime) {
    Engine::Log::SetConsoleLevel(Engine::LogLevel::Error);
}

void TestWorld::Tap(const Engine::Vector2& at) {
    world_.input().QueuePointerDown(at);
    world_.input().QueuePointerUp(at);
    Step(2);
}

void TestWorld::Drag(const Engine::Vector2& from, const Engine::Vector2& to, int frames) {
    world_.input().QueuePointerDown(from);
    Step();
    for (int i = 1; i <= frames; ++i) {
        // With 10 frames, i = 1 moves a tenth of the way and i = 10 reaches `to`; with zero frames
        // the pointer goes straight from press to release.
        world_.input().QueuePointerMove(from + (to - from) * (static_cast<float>(i) / frames));
        Step();
    }
    world_.input().QueuePointerUp(to);
    Step();
}

void TestWorld::PressKey(Engine::KeyCode key) {
    world_.input().QueueKeyDown(key);
    world_.input().QueueKeyUp(key);
    Step(2);
}

}  // namespace Test
