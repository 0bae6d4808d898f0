#pragma once
// Cross-promotion: short video adverts for the studio's other games, shown in the editor phase.
// Keeps the catalogue (the designer default, replaced by one fetched once per run from the
// catalogue endpoint), downloads each advert's video into "Marquee/" in the data folder,
// remembers in "marquee.bin" which adverts were tapped and how often each was shown, and on each
// game-scene start decides whether the panel (MarqueeAd) shows one and which.
//
// Without a catalogue endpoint nothing is ever sent: the default catalogue and its shipped
// videos are all there is.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/platform/file_writer.h"
#include "engine/platform/http_client.h"
#include "framework/core/save/persistent_manager.h"
#include "framework/core/singleton/singleton.h"
#include "framework/core/utils/d_random.h"
#include "framework/marquee/marquee_ad_data.h"
#include "framework/marquee/marquee_config.h"

class MarqueeAd;
struct MarqueeCatalogue;

class MarqueeAdManager final : public PersistentManager {
  public:
    using MarqueeAdData = ::MarqueeAdData;

    // An advert shown this often is never shown again.
    static constexpr int32_t MAX_AD_SHOW_COUNT = 2147483647;
    static constexpr float AD_DELAY = 0.25f;
    static constexpr float REFRESH_DATA_INTERVAL = 5.0f;
    static constexpr float DOWNLOAD_ADS_INTERVAL = 7.0f;
    static constexpr float CHECK_ADS_EXIST_INTERVAL = 0.2f;
    static constexpr int32_t SAVE_FILE_VERSION = 2;
    static constexpr std::string_view SAVE_FILE_NAME = "marquee.bin";
    // Older files are ignored and replaced as on a first start.
    static constexpr int32_t MIN_SAVE_FILE_VERSION = 2;
    // A longer list in a file is damage, not a catalogue.
    static constexpr int32_t MAX_SAVED_ADS = 256;
    static constexpr std::string_view AD_FOLDER = "Marquee";
    // Error events carry no more of a response body than this.
    static constexpr size_t MAX_ERROR_BODY_BYTES = 1024;

    static inline Singleton::Instance<MarqueeAdManager> instance;
    // Set from the command line for a run: the catalogue is asked for here, whatever the store.
    static inline std::string catalogueEndpointOverride;

    std::shared_ptr<const MarqueeConfig> config;
    bool isEnabled = false;
    bool isOnline = false;
    std::vector<MarqueeAdData> marqueeAdDataList;
    std::string storePath;
    std::string downloadPath;
    std::string eTag;
    bool hasReceivedConfigFromServer = false;
    Engine::Ref<MarqueeAd> ad;
    float downloadHandlerRemainingTimeForLoop = -1.0f;
    bool isDownloadHandlerActive = false;
    float timePassedFromInit = 0.0f;
    int32_t initCount = 0;

    // The panel's opacity (and whether it takes taps): hidden while the settings menu is open.
    void ShowAd();
    void HideAd();
    // The player tapped the advert on the panel.
    void OnClick(const MarqueeAdData& marqueeAdData);
    static void OnImpression(const MarqueeAdData& marqueeAdData);
    // The video's path: the asset folder's copy, else the data folder's, else nothing.
    static std::optional<std::string> GetAdFileLocation(std::string_view adId);

    // "<endpoint>/configs?app=..&ver=..&plt=.." for this build's store; empty without endpoint.
    std::string GetCatalogueUrl() const;
    // The catalogue request has not had its answer yet.
    bool IsRefreshing() const { return refreshing; }

    MarqueeAdManager();

    void Awake() override;
    // The module stays idle for the run when the config disables it.
    void Start() override;
    void OnDestroy() override;

  private:
    const MarqueeConfig& Config() const;
    void Init() override;
    // "marquee.bin" after its version number; defaults are the first start's set-up.
    void Serialize(SaveArchive& archive) override;
    int32_t OldestReadableVersion() const override { return MIN_SAVE_FILE_VERSION; }
    void OnLoaded() override;
    void CopyShippedVideos() const;
    void UpdatePresence(MarqueeAdData& data) const;
    MarqueeAdData* Find(std::string_view adId);
    bool IsOfferable(const MarqueeAdData& data) const;
    int ChooseAdToDownload() const;
    int ChooseAdToShow();
    Engine::HttpRequest MakeRequest(std::string url) const;
    // "<step>\n<status> \n <body, at most 1 KiB>\n<transport error>"
    static std::string ErrorText(std::string_view step, const Engine::HttpResponse& response);
    static std::string AdPath(std::string_view adId);
    static std::filesystem::path StagedVideoPath(const std::string& adId);

    Engine::Routine RefreshData();
    void OnCatalogueReceived(const Engine::HttpResponse& response);
    void ApplyCatalogue(MarqueeCatalogue catalogue);
    void StartDownloadLoop();
    Engine::Routine DownloadAds();
    // Any answer but a 200 that proved to be a video.
    void OnDownloadAnswered(const std::string& adId, const Engine::HttpResponse& response);
    void OnVideoKept(const std::string& adId, const Engine::FileWriteResult& kept);
    void RefuseDownload(const std::string& adId, const std::string& error);

    void OnGameSceneInit();
    bool IsSceneDue() const;
    Engine::Routine ShowDecision();
    Engine::Routine ShowAdvert(MarqueeAdData chosen);
    bool FindPanel();
    void DeactivatePanel();
    void OnRaceStart();

    Engine::RoutineHandle showDecision;
    Engine::HttpTicket catalogueRequest;
    Engine::HttpTicket downloadRequest;
    bool refreshing = false;
    // Draws of its own, so an advert shown never shifts the game's seeded draws.
    Utils::DRandom::Generator adRandom{0};
    // Videos the server offered above the size limit: not asked for again in this run.
    std::set<std::string> refusedDownloads;
    // The last load found no record to keep: the shipped videos go to the data folder.
    bool setUpFirstTime = false;
};
