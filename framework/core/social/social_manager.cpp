/*
 * Runs share and account requests as routines, one at a time. Each public request claims the
 * inProgress flag through Begin, reports to analytics and starts its routine, which clears the
 * flag when it ends. The icon routine copies the picture into the data folder before sharing it,
 * and the screenshot routine waits for ScreenshotManager to finish. The Instagram routine relies
 * on OnApplicationPause to learn whether another app came to the front.
 */
#include "framework/core/social/social_manager.h"

#include <algorithm>

#include "engine/assets/reflection.h"
#include "engine/core/log.h"
#include "engine/platform/platform.h"
#include "framework/core/analytics/analytics.h"
#include "framework/core/config/app.h"
#include "framework/core/save/d_file.h"
#include "framework/core/singleton/singleton.h"
#include "framework/core/social/screenshot_manager.h"
#include "framework/core/utils/d_social.h"
#include "framework/core/utils/os.h"

void SocialManager::Awake() {
    Singleton::SetInstance(this, instance);
}

void SocialManager::OnApplicationPause(bool pause) {
    // Set here and not cleared on resume, so a pause that is already over still counts when
    // InstagramRoutine looks.
    if (pause) gameLostFocus = true;
}

std::string SocialManager::GetShareTitle() {
    return "Share " + App::GetProductName();
}

std::string SocialManager::GetShareSubject() {
    return App::GetProductName();
}

std::string SocialManager::GetShareText() {
    const std::string& product = App::GetProductName();
    // The tail is joined straight onto the store address, so it holds both the end of the address
    // and the blank line before the hashtag.
    std::string tail;
    switch (App::GetTargetStore()) {
        case Store::CAFE_BAZAAR:
            tail = "&ref=share\n\n";
            break;
        case Store::MYKET:
            tail = "/\n\n";
            break;
        default:
            tail = "\n\n";
            break;
    }
    // A space would end the hashtag early, so a product called "My Game" is tagged #MyGame.
    std::string tag = product;
    std::erase(tag, ' ');
    return "Have you ever played " + product + "?\nDownload it for free from here:" + "\n" +
           Utils::OS::GetStoreWebAddress() + tail + "#" + tag;
}

bool SocialManager::Begin() {
    if (inProgress) return false;
    // A routine that ended without clearing this would leave all later requests ignored.
    inProgress = true;
    return true;
}

void SocialManager::Share(const std::string& path) {
    Utils::DSocial::ShareImage(path, GetShareTitle(), GetShareSubject(), GetShareText());
}

void SocialManager::ShareSimple() {
    if (!Begin()) return;
    Analytics::OnShare();
    StartRoutine(ShareIconRoutine());
}

void SocialManager::ShareScreenshot() {
    if (!Begin()) return;
    Analytics::OnShare();
    StartRoutine(ShareScreenshotRoutine());
}

void SocialManager::OpenInstagram(std::function<void()> callback) {
    if (!Begin()) return;
    Analytics::OnInstagram();
    StartRoutine(InstagramRoutine(std::move(callback)));
}

Engine::Routine SocialManager::ShareIconRoutine() {
    if (Utils::DFile::StreamingAssetExists(ICON_FILE_NAME)) {
        const std::string copy = std::string(SHARE_PICTURES_DIRECTORY_NAME) + "/" + ICON_FILE_NAME;
        const Engine::WriteTicket copied =
            Utils::DFile::CopyFromStreamingToPersistent(ICON_FILE_NAME, copy);
        // An invalid ticket also ends the wait, and its result is not read below. The ticket lives
        // in the coroutine's frame, so the captured reference holds while the routine is
        // suspended.
        co_await Engine::Until([&] { return !copied.valid() || copied.done(); });
        if (copied.valid() && !copied.result().ok)
            Engine::Log::Error("SocialManager: {}", copied.result().error);
        co_await Engine::Seconds(ICON_COPY_DELAY);
        Share(Utils::DFile::GetPersistentDataPath(copy));
    }
    inProgress = false;
}

Engine::Routine SocialManager::ShareScreenshotRoutine() {
    co_await Engine::EndOfFrame();
    ScreenshotManager* screenshots = ScreenshotManager::instance.Get();
    if (!screenshots) {
        Engine::Log::Error("SocialManager: no ScreenshotManager to take the screenshot");
        inProgress = false;
        co_return;
    }
    // This has to be a copy: the getter returns a reference to the string that a successful
    // capture overwrites, and the two are compared below.
    const std::string before = screenshots->GetLastScreenshotPath();
    screenshots->Capture();
    // The manager may be destroyed while this routine is suspended, so it is looked up again on
    // each pass instead of reusing the pointer from above.
    while (ScreenshotManager::instance && ScreenshotManager::instance->IsCapturing())
        co_await Engine::EndOfFrame();
    // A refused capture leaves the last path as it was: nothing new to share.
    if (ScreenshotManager::instance &&
        ScreenshotManager::instance->GetLastScreenshotPath() != before)
        Share(ScreenshotManager::instance->GetLastScreenshotPath());
    inProgress = false;
}

Engine::Routine SocialManager::InstagramRoutine(std::function<void()> callback) {
    // Clears any earlier pause, so only one that follows the Open call below counts as the app
    // opening.
    gameLostFocus = false;
    Engine::UriOpener& opener = Engine::Platform::uriOpener();
    opener.Open("instagram://user?username=" + App::GetInstagramId());
    co_await Engine::RealSeconds(INSTAGRAM_APP_WAIT);
    if (gameLostFocus) {
        co_await Engine::RealSeconds(AFTER_APP_DELAY);
    } else {
        opener.Open(App::GetInstagramWebProfileAddress() + App::GetInstagramId() + "/");
        co_await Engine::RealSeconds(AFTER_WEB_DELAY);
        co_await Engine::RealSeconds(AFTER_APP_DELAY);
    }
    // The flag is still set while the callback runs, so a share or open request made from inside
    // it is ignored.
    if (callback) callback();
    inProgress = false;
}

void RegisterSocialManagerTypes() {
    Engine::Reflect::Component<SocialManager>("SocialManager");
}
