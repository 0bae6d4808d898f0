/*
 * Loads the advert catalogue, decides at each game-scene start whether the panel shows an advert,
 * and records shows and taps. A scene start launches ShowDecision, which finds the panel, waits
 * for an advert whose video is on disk and passes a copy to ShowAdvert; a race start stops it and
 * hides the panel. marqueeAdDataList is shared with the catalogue refresh, which may replace it
 * while a routine waits, so code that waits keeps a copy and looks the entry up again by advert
 * id.
 */
#include "framework/marquee/marquee_ad_manager.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <utility>

#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/platform/application.h"
#include "engine/platform/platform_services.h"
#include "engine/ui/canvas_group.h"
#include "framework/core/ads/ad_manager.h"
#include "framework/core/config/app.h"
#include "framework/core/config/data_asset_field.h"
#include "framework/core/events/core_events.h"
#include "framework/core/events/event_manager.h"
#include "framework/core/events/progression_events.h"
#include "framework/core/save/d_file.h"
#include "framework/core/singleton/singleton.h"
#include "framework/core/utils/d_random.h"
#include "framework/marquee/marquee_ad.h"
#include "framework/marquee/marquee_analytics.h"
#include "framework/marquee/marquee_store.h"

namespace {

bool IsFile(const std::filesystem::path& path) {
    // With an error_code, a path that cannot be examined counts as no file instead of throwing.
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

}  // namespace

std::string MarqueeAdManager::AdPath(std::string_view adId) {
    return std::string(AD_FOLDER) + "/" + std::string(adId);
}

MarqueeAdManager::MarqueeAdManager()
    : PersistentManager("MarqueeAdManager", SAVE_FILE_NAME, SAVE_FILE_VERSION, ANY_SIZE) {
    // What the player did with this device's adverts is not part of a cloud save.
    reloadsOnCloudSave = false;
}

void MarqueeAdManager::Awake() {
    Singleton::SetInstance(this, instance);
}

const MarqueeConfig& MarqueeAdManager::Config() const {
    // Used while no config is assigned, so callers need no null check.
    static const MarqueeConfig fresh;
    return config ? *config : fresh;
}

void MarqueeAdManager::Start() {
    // The mask keeps the low 31 bits of the clock's count, so the seed is never negative and fits
    // int32_t.
    adRandom = Utils::DRandom::Generator(static_cast<int32_t>(
        std::chrono::system_clock::now().time_since_epoch().count() & INT32_MAX));
    isEnabled = Config().enable;
    isOnline = Config().online;
    initCount = 0;
    if (isEnabled) PersistentManager::Start();
}

void MarqueeAdManager::OnDestroy() {
    catalogueRequest.Cancel();
    downloadRequest.Cancel();
}

void MarqueeAdManager::Init() {
    EventManager::AddListener<Events::Core::Init>(this, [this] { OnGameSceneInit(); });
    EventManager::AddListener<Events::Progression::Start>(this, [this] { OnRaceStart(); });
    Load();
    if (!isOnline) return;
    std::error_code ec;
    const auto folder = Engine::Application::persistentDataPath() / std::string(AD_FOLDER);
    // create_directories also returns false when the folder is already there, so only a false with
    // an error code set is a failure.
    if (!std::filesystem::create_directories(folder, ec) && ec)
        Engine::Log::Error("MarqueeAdManager: could not create \"{}\": {}", folder.string(),
                           ec.message());
    StartRoutine(RefreshData());
    // Started without waiting for the refresh, so downloads for a catalogue saved by an earlier
    // run can begin before the server answers.
    StartDownloadLoop();
}

// --- The catalogue on disk ---

void MarqueeAdManager::Serialize(SaveArchive& archive) {
    archive.String(
        "storePath", storePath,
        {.fallback = {}, .initial = Config().defaultStorePath, .maxLength = ANY_TEXT.maxLength});
    archive.String(
        "downloadPath", downloadPath,
        {.fallback = {}, .initial = Config().defaultDownloadPath, .maxLength = ANY_TEXT.maxLength});
    archive.String("eTag", eTag, ANY_TEXT);
    archive.Bool("hasReceivedConfigFromServer", hasReceivedConfigFromServer);
    archive.List("advert count", marqueeAdDataList,
                 [&](MarqueeAdData& ad) {
                     archive.String("adId", ad.adId, ANY_TEXT);
                     archive.Int("probability", ad.probability, {.fallback = 1, .initial = 1});
                     archive.String("gameName", ad.gameName, ANY_TEXT);
                     archive.String("gameId", ad.gameId, ANY_TEXT);
                     archive.String("gameStoreSuffix", ad.gameStoreSuffix, ANY_TEXT);
                     archive.Bool("clicked", ad.clicked);
                     archive.Int("showCount", ad.showCount, {.min = 0});
                     // The id becomes a file name.
                     if (!archive.IsReading() || IsPlainAdFileName(ad.adId)) return true;
                     Engine::Log::Error("MarqueeAdManager: dropped a saved advert with id \"{}\"",
                                        ad.adId.substr(0, 160));
                     return false;
                 },
                 {.fallback = 0, .initial = 0, .min = 0, .max = MAX_SAVED_ADS});
    if (archive.mode() != SaveArchive::Mode::DEFAULTS) return;
    for (const MarqueeAdData& data : Config().defaultAdData)
        if (IsPlainAdFileName(data.adId)) {  // the config's check names it
            marqueeAdDataList.push_back(data);
            // The configured entry may carry other values, but the player's record starts empty.
            marqueeAdDataList.back().clicked = false;
            marqueeAdDataList.back().showCount = 0;
        }
    // Only a flag here: OnLoaded does the copying and clears it, so a later load does not copy
    // again.
    setUpFirstTime = true;
}

void MarqueeAdManager::OnLoaded() {
    if (std::exchange(setUpFirstTime, false)) CopyShippedVideos();
    for (MarqueeAdData& data : marqueeAdDataList) UpdatePresence(data);
}

void MarqueeAdManager::CopyShippedVideos() const {
    for (const MarqueeAdData& data : marqueeAdDataList) {
        const std::string path = AdPath(data.adId);
        const auto target = Engine::Application::persistentDataPath() / path;
        if (IsFile(target)) continue;
        if (auto bytes = Utils::DFile::ReadStreamingAsset(path))
            Engine::Platform::fileWriter().Submit({target, std::move(*bytes), {}, false});
    }
}

void MarqueeAdManager::UpdatePresence(MarqueeAdData& data) const {
    data.installed = MarqueeStore::IsGameInstalled(data.gameId);
    data.adFileExisted = GetAdFileLocation(data.adId).has_value();
}

std::optional<std::string> MarqueeAdManager::GetAdFileLocation(std::string_view adId) {
    // The check comes before any path is built, since adId is joined to a folder as it stands; a
    // refused id gives the same empty result as a missing file.
    if (!IsPlainAdFileName(adId)) return {};
    const std::string relative = "/" + AdPath(adId);
    for (const std::filesystem::path* root :
         {&Engine::Application::assetPath(), &Engine::Application::persistentDataPath()}) {
        const std::string path = root->string() + relative;
        if (IsFile(path)) return path;
    }
    return {};
}

MarqueeAdManager::MarqueeAdData* MarqueeAdManager::Find(std::string_view adId) {
    const auto it = std::find_if(marqueeAdDataList.begin(), marqueeAdDataList.end(),
                                 [&](const MarqueeAdData& d) { return d.adId == adId; });
    // The pointer leads into the vector and is good only until the list is replaced, so it must
    // not be held across a co_await.
    return it == marqueeAdDataList.end() ? nullptr : &*it;
}

// --- Choosing ---

bool MarqueeAdManager::IsOfferable(const MarqueeAdData& data) const {
    // Shared by both choosers. Besides tapped, used-up and installed adverts, it leaves out an
    // entry that advertises this game itself.
    return !data.clicked && data.showCount < MAX_AD_SHOW_COUNT && !data.installed &&
           data.gameId != Config().applicationId;
}

int MarqueeAdManager::ChooseAdToDownload() const {
    int best = -1;
    for (size_t i = 0; i < marqueeAdDataList.size(); ++i) {
        const MarqueeAdData& d = marqueeAdDataList[i];
        if (!IsOfferable(d) || d.adFileExisted || d.probability <= 0 ||
            refusedDownloads.contains(d.adId))
            continue;
        // The strict comparison keeps the first of equals: probabilities 2, 5, 5 give index 1.
        if (best < 0 || d.probability > marqueeAdDataList[best].probability)
            best = static_cast<int>(i);
    }
    return best;
}

int MarqueeAdManager::ChooseAdToShow() {
    std::vector<int32_t> weights;
    bool any = false;
    for (const MarqueeAdData& d : marqueeAdDataList) {
        const bool ok = IsOfferable(d) && d.adFileExisted && d.probability > 0;
        // Adverts that cannot be shown keep a weight of 0 so that positions still match
        // marqueeAdDataList: with the second of three ruled out, probabilities 3, 4, 1 become 3,
        // 0, 1.
        weights.push_back(ok ? d.probability : 0);
        any = any || ok;
    }
    return any ? Utils::DRandom::Index(std::span<const int32_t>(weights), adRandom.NextRaw()) : -1;
}

// --- Showing ---

void MarqueeAdManager::OnGameSceneInit() {
    // Counted before the decision reads it, so the first scene is 1; with an increment of 3,
    // scenes 3, 6 and 9 are due.
    ++initCount;
    // An unfinished decision from the scene before could otherwise show the panel as well.
    StopRoutine(showDecision);
    showDecision = StartRoutine(ShowDecision());
}

// On Google Play with banners the panel takes the banner's scenes: every increment-th one
// (0: none, -1: all).
bool MarqueeAdManager::IsSceneDue() const {
    if (App::GetTargetStore() != Store::GOOGLE_PLAY || !App::AreBannerAdsEnabled()) return true;
    const int32_t increment = App::GetCrossPromotionLevelIncrement();
    // The zero test comes first because a remainder by 0 is undefined; with -1 the remainder is
    // always 0, so every scene is due.
    return increment != 0 && initCount % increment == 0;
}

bool MarqueeAdManager::FindPanel() {
    if (ad) return true;
    Engine::Node* canvas = Engine::World::Current().FindNode("Canvas");
    ad = canvas ? canvas->GetComponentInChildren<MarqueeAd>(true) : nullptr;
    return ad.Get() != nullptr;
}

void MarqueeAdManager::DeactivatePanel() {
    if (ad) ad->node()->SetActive(false);
}

Engine::Routine MarqueeAdManager::ShowDecision() {
    while (!FindPanel()) co_await Engine::NextFrame();
    // Hidden before the checks, so each early return below leaves the panel hidden.
    DeactivatePanel();
    if (!App::IsCrossPromotionEnabled() || !IsSceneDue()) co_return;
    timePassedFromInit = 0;
    int index;
    while ((index = ChooseAdToShow()) < 0) {
        // Waiting makes sense only while the download loop runs, as it is what brings missing
        // videos; otherwise this scene goes without an advert.
        if (!isDownloadHandlerActive) co_return;
        co_await Engine::RealSeconds(CHECK_ADS_EXIST_INTERVAL);
        // Polling time counts toward AD_DELAY: after one poll of 0.2 s ShowAdvert waits about 0.05
        // s more, after two it adds nothing.
        timePassedFromInit += CHECK_ADS_EXIST_INTERVAL;
    }
    MarqueeAdData chosen = marqueeAdDataList[index];
    while (AdManager::instance && !AdManager::instance->IsLessAggressiveAdsDelayOver())
        co_await Engine::NextFrame();
    co_await ShowAdvert(std::move(chosen));
}

Engine::Routine MarqueeAdManager::ShowAdvert(MarqueeAdData chosen) {
    MarqueeAnalytics::OnMarqueeAdReady(chosen.gameId, chosen.adId);
    if (!ad) co_return;
    ad->Init(chosen);
    co_await Engine::NextFrame();
    while (timePassedFromInit < AD_DELAY) {
        timePassedFromInit += Engine::Time::unscaledDeltaTime();
        co_await Engine::EndOfFrame();
    }
    // Looked up again since the catalogue may have changed during the waits. The limit test also
    // keeps the count from overflowing at INT32_MAX.
    if (MarqueeAdData* entry = Find(chosen.adId); entry && entry->showCount < MAX_AD_SHOW_COUNT)
        ++entry->showCount;
    Save();
    if (!ad) co_return;
    ad->node()->SetActive(true);
    ad->Show();
    if (AdManager::instance) AdManager::instance->HideBannerForCrossPromotion();
}

void MarqueeAdManager::OnRaceStart() {
    // Stopping the decision matters as much as hiding: left running, it could show the panel
    // during the race.
    StopRoutine(showDecision);
    DeactivatePanel();
}

void MarqueeAdManager::ShowAd() {
    if (!isEnabled || !ad) return;
    if (auto* group = ad->node()->GetComponent<Engine::CanvasGroup>()) {
        group->alpha = 1;
        group->blocksRaycasts = true;
    }
}

void MarqueeAdManager::HideAd() {
    if (!isEnabled || !ad) return;
    if (auto* group = ad->node()->GetComponent<Engine::CanvasGroup>()) {
        // Only the canvas group changes and the node stays active, so ShowAd can bring the panel
        // back without a new decision.
        group->alpha = 0;
        group->blocksRaycasts = false;  // an unseen panel must not open a store page
    }
}

void MarqueeAdManager::OnImpression(const MarqueeAdData& marqueeAdData) {
    MarqueeAnalytics::OnMarqueeAdImpression(marqueeAdData.gameId, marqueeAdData.adId);
}

void MarqueeAdManager::OnClick(const MarqueeAdData& marqueeAdData) {
    // The argument is the panel's copy, so the mark goes on the list's own entry, which
    // IsOfferable then refuses in later scenes.
    if (MarqueeAdData* entry = Find(marqueeAdData.adId)) entry->clicked = true;
    Save();
    MarqueeAnalytics::OnMarqueeAdClick(marqueeAdData.gameId, marqueeAdData.adId);
    DeactivatePanel();
    MarqueeStore::OpenStorePage(storePath, marqueeAdData.gameStoreSuffix);
}

void RegisterMarqueeAdManagerTypes() {
    Engine::Reflect::Component<MarqueeAdManager>("MarqueeAdManager")
        .Field("config", &MarqueeAdManager::config, ReadDataAsset<MarqueeConfig>);
}
