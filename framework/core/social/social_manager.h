#pragma once
// Sharing the game (its icon picture, or a fresh screenshot, with the share text) and opening
// the maker's social account, one request at a time: a request made while another runs is
// ignored. The account opens in its app when the system has one (the game loses focus within
// a second), else as its web page.
#include <functional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "framework/core/singleton/singleton.h"

class SocialManager final : public Engine::Component {
  public:
    static constexpr const char* ICON_FILE_NAME = "Icon.jpg";
    static constexpr const char* SHARE_PICTURES_DIRECTORY_NAME = "SharePictures";
    static constexpr double ICON_COPY_DELAY = 0.2;
    static constexpr double INSTAGRAM_APP_WAIT = 1.0;
    static constexpr double AFTER_APP_DELAY = 0.3;
    static constexpr double AFTER_WEB_DELAY = 0.5;

    static inline Singleton::Instance<SocialManager> instance;

    void Awake() override;
    void OnApplicationPause(bool pause) override;

    void ShareSimple();
    void ShareScreenshot();
    void OpenInstagram(std::function<void()> callback = nullptr);

    static std::string GetShareTitle();
    static std::string GetShareSubject();
    static std::string GetShareText();

    bool inProgress = false;
    bool gameLostFocus = false;

  private:
    // False when a request is already running; else marks this one as running.
    bool Begin();
    static void Share(const std::string& path);
    Engine::Routine ShareIconRoutine();
    Engine::Routine ShareScreenshotRoutine();
    Engine::Routine InstagramRoutine(std::function<void()> callback);
};
