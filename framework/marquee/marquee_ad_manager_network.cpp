// The catalogue refresh and the download loop of MarqueeAdManager.
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/platform/application.h"
#include "engine/platform/platform_services.h"
#include "engine/video/video.h"
#include "framework/core/analytics/analytics.h"
#include "framework/core/config/app.h"
#include "framework/marquee/marquee_ad_manager.h"
#include "framework/marquee/marquee_catalogue.h"
#include "framework/marquee/marquee_store.h"

namespace {

// These names go into the catalogue address as they stand, so a change here changes what the
// endpoint is asked for. With no default case, compilers that check enum switches can point out a
// Store value added later; the last return covers a value outside the enum.
std::string_view PlatformName(Store store) {
    switch (store) {
        case Store::UNDEFINED:
            return "Undefined";
        case Store::APP_STORE:
            return "AppStore";
        case Store::GOOGLE_PLAY:
            return "GooglePlay";
        case Store::CAFE_BAZAAR:
            return "CafeBazaar";
        case Store::MYKET:
            return "Myket";
    }
    return "Undefined";
}

// Query values are this game's own settings, but an '&' or a space in one would still bend the
// address: everything outside the unreserved characters is percent-encoded.
std::string QueryValue(std::string_view text) {
    static constexpr char HEX[] = "0123456789ABCDEF";
    std::string out;
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (std::isalnum(u) || c == '-' || c == '_' || c == '.' || c == '~') {
            out += c;
        } else {
            // Two hex digits, high half first: a space, 0x20, becomes "%20", and '&', 0x26,
            // becomes "%26".
            out += '%';
            out += HEX[u >> 4];
            out += HEX[u & 15];
        }
    }
    return out;
}

}  // namespace

std::string MarqueeAdManager::GetCatalogueUrl() const {
    const Store store = App::GetTargetStore();
    // An override wins over both configured endpoints; without one, Cafe Bazaar and Myket use the
    // endpoint for local stores and the other stores use the general one.
    const bool local = store == Store::CAFE_BAZAAR || store == Store::MYKET;
    const std::string& endpoint = !catalogueEndpointOverride.empty() ? catalogueEndpointOverride
                                  : local ? Config().localStoresCatalogueEndpoint
                                          : Config().catalogueEndpoint;
    if (endpoint.empty()) return {};
    return endpoint + "/configs?app=" + QueryValue(Config().applicationId) +
           "&ver=" + QueryValue(Config().applicationVersion) +
           "&plt=" + std::string(PlatformName(store));
}

Engine::HttpRequest MarqueeAdManager::MakeRequest(std::string url) const {
    Engine::HttpRequest request;
    request.url = std::move(url);
    request.timeoutSeconds = Config().requestTimeoutSeconds;
    // Lowers the request's own connect limit when the whole request has less time, and never
    // raises it: a limit of 10 with 5 configured gives 5, with 30 configured it stays 10.
    request.connectTimeoutSeconds =
        std::min(request.connectTimeoutSeconds, Config().requestTimeoutSeconds);
    request.stallSeconds = Config().stallSeconds;
    return request;
}

std::string MarqueeAdManager::ErrorText(std::string_view step,
                                        const Engine::HttpResponse& response) {
    const std::string_view body = std::string_view(response.body).substr(0, MAX_ERROR_BODY_BYTES);
    return std::string(step) + "\n" + std::to_string(response.status) + " \n " + std::string(body) +
           "\n" + response.errorText;
}

// --- Catalogue refresh, once per run ---

Engine::Routine MarqueeAdManager::RefreshData() {
    const std::string url = GetCatalogueUrl();
    if (url.empty()) co_return;
    if (!Engine::IsHttpsUrl(url)) {
        Engine::Log::Error("MarqueeAdManager: the catalogue address \"{}\" is not https", url);
        co_return;
    }
    refreshing = true;
    // An answer with any status ends the loop, a server error included, so only a request that got
    // no answer is repeated, with no limit on the tries.
    for (;;) {
        Engine::HttpRequest request = MakeRequest(url);
        request.maxBodyBytes = MarqueeCatalogue::MAX_BODY_BYTES;
        // The tag belongs to the catalogue already held; if that is unchanged, the server can
        // answer 304 without sending it again.
        if (!eTag.empty()) request.headers.push_back({"If-None-Match", eTag});
        catalogueRequest = Engine::Platform::http().Send(std::move(request));
        co_await Engine::Until([this] { return catalogueRequest.done(); });
        const Engine::HttpResponse& response = catalogueRequest.response();
        // Retrying a body over the limit would fetch the same again.
        if (response.answered() || response.error == Engine::HttpError::TooLarge) break;
        co_await Engine::Seconds(REFRESH_DATA_INTERVAL);
    }
    refreshing = false;
    OnCatalogueReceived(catalogueRequest.response());
    // Ends any pause the download loop is in after a failure, so that it tries again at the end of
    // the next frame.
    downloadHandlerRemainingTimeForLoop = -1.0f;
}

void MarqueeAdManager::OnCatalogueReceived(const Engine::HttpResponse& response) {
    // On a 304 the loaded list, paths and tag stay as they are, and Init has already tried to
    // start the download loop for them.
    if (response.status == 304 && response.answered()) return;
    if (response.status != 200 || !response.answered())
        return Analytics::OnError(ErrorText("RefreshData", response));
    std::string error;
    auto catalogue = MarqueeCatalogue::Parse(response.body, error);
    if (!catalogue) {
        // The tag is kept only with a catalogue that was taken, or a 304 would hold on to this.
        Analytics::OnError("RefreshData\n" + error);
        return;
    }
    if (const std::string* tag = response.header("ETag")) eTag = *tag;
    ApplyCatalogue(std::move(*catalogue));
}

void MarqueeAdManager::ApplyCatalogue(MarqueeCatalogue catalogue) {
    for (const std::string& why : catalogue.rejected)
        Analytics::OnError("RefreshData\nDropped " + why);
    // Each part of the catalogue is optional; an absent one leaves the current value in place.
    if (catalogue.storePath) storePath = std::move(*catalogue.storePath);
    if (catalogue.downloadPath) downloadPath = std::move(*catalogue.downloadPath);
    if (catalogue.ads) {
        for (MarqueeAdData& fresh : *catalogue.ads) {
            // Matched by game id, not advert id, so a game keeps its record when its video
            // changes: with 4 shows and a new file name it still has 4, and a tapped game stays
            // out.
            const auto old =
                std::find_if(marqueeAdDataList.begin(), marqueeAdDataList.end(),
                             [&](const MarqueeAdData& d) { return d.gameId == fresh.gameId; });
            if (old != marqueeAdDataList.end()) {
                fresh.clicked = old->clicked;
                fresh.showCount = old->showCount;
            }
            UpdatePresence(fresh);
        }
        // Adverts missing from the new catalogue go here, along with their counts; indexes and
        // pointers into the old list are void from this point.
        marqueeAdDataList = std::move(*catalogue.ads);
    }
    hasReceivedConfigFromServer = true;
    Save();
    // Does nothing while the loop is running; that loop picks up the new list and address itself,
    // as it chooses afresh each round.
    StartDownloadLoop();
}

// --- Downloads ---

void MarqueeAdManager::StartDownloadLoop() {
    if (!hasReceivedConfigFromServer || downloadPath.empty() || isDownloadHandlerActive) return;
    if (!Engine::IsHttpsUrl(downloadPath)) {
        Engine::Log::Error("MarqueeAdManager: the download address \"{}\" is not https",
                           downloadPath);
        return;
    }
    // Keeps a second loop from starting. ShowDecision also reads it, and goes on waiting for a
    // video only while it is true.
    isDownloadHandlerActive = true;
    downloadHandlerRemainingTimeForLoop = -1.0f;
    StartRoutine(DownloadAds());
}

// A video arrives under a staging name and takes its own name only once it opened and decoded
// as a video, so the panel never meets a broken or foreign file.
std::filesystem::path MarqueeAdManager::StagedVideoPath(const std::string& adId) {
    return Engine::Application::persistentDataPath() / std::string(AD_FOLDER) /
           ("." + adId + ".download");
}

Engine::Routine MarqueeAdManager::DownloadAds() {
    for (;;) {
        co_await Engine::EndOfFrame();
        // The time left is negative when a download is due: set to 7 after a failed try, it runs
        // down by unscaled frame time, while -1 lets the next try go at once.
        downloadHandlerRemainingTimeForLoop -= Engine::Time::unscaledDeltaTime();
        if (downloadHandlerRemainingTimeForLoop >= 0) continue;
        const int index = ChooseAdToDownload();
        if (index < 0) break;
        // Copied, because a refresh during the waits below may replace the list.
        const std::string adId = marqueeAdDataList[index].adId;
        Engine::HttpRequest request = MakeRequest(downloadPath + adId);
        // A negative limit cast to unsigned would become huge, -1 turning into
        // 18446744073709551615 bytes, so it is raised to 0 first.
        request.maxBodyBytes = static_cast<uint64_t>(std::max(Config().maxVideoBytes, 0));
        request.bodyFile = StagedVideoPath(adId);
        downloadRequest = Engine::Platform::http().Send(std::move(request));
        co_await Engine::Until([this] { return downloadRequest.done(); });
        const Engine::HttpResponse response = downloadRequest.response();
        if (response.answered() && response.status == 200) {
            Engine::VideoDecoderOptions check;
            check.decodeAll = false;
            check.loop = false;
            const auto decoder =
                std::make_unique<Engine::VideoDecoder>(StagedVideoPath(adId), check);
            co_await Engine::Until(
                [&decoder] { return decoder->state() != Engine::VideoDecoder::State::Opening; });
            if (decoder->state() == Engine::VideoDecoder::State::Failed) {
                // A copy that carries the decoder's reason; the status stays 200, which shows in
                // the report that the transfer itself succeeded.
                Engine::HttpResponse refused = response;
                refused.errorText = decoder->error();
                RefuseDownload(adId, ErrorText("DownloadAds", refused));
                continue;
            }
            // Renamed and its folder flushed off the main thread, so a power cut cannot take
            // back a video the record already counts as present.
            const Engine::WriteTicket kept = Engine::Platform::fileWriter().Submit(
                {.target = Engine::Application::persistentDataPath() / AdPath(adId),
                 .renameFrom = StagedVideoPath(adId)});
            co_await Engine::Until([&kept] { return kept.done(); });
            OnVideoKept(adId, kept.result());
            continue;
        }
        OnDownloadAnswered(adId, response);
    }
    // Reached when no advert is left to download. Clearing the flag lets a later catalogue start
    // the loop again and ends the polling in ShowDecision.
    isDownloadHandlerActive = false;
}

// Fetching it again would bring the same again: not asked for again in this run.
void MarqueeAdManager::RefuseDownload(const std::string& adId, const std::string& error) {
    std::error_code ec;
    std::filesystem::remove(StagedVideoPath(adId), ec);
    // Without this entry ChooseAdToDownload could pick the same advert in the next round, since
    // its file is still absent.
    refusedDownloads.insert(adId);
    Analytics::OnError(error);
    downloadHandlerRemainingTimeForLoop = -1.0f;
}

void MarqueeAdManager::OnDownloadAnswered(const std::string& adId,
                                          const Engine::HttpResponse& response) {
    // Tested before answered(), so a body over the limit is refused for the run instead of being
    // retried.
    if (response.error == Engine::HttpError::TooLarge)
        return RefuseDownload(adId, ErrorText("DownloadAds", response));
    if (!response.answered()) {
        // The advert stays eligible and can be tried again after 7 seconds, or sooner if the
        // catalogue refresh ends meanwhile.
        downloadHandlerRemainingTimeForLoop = DOWNLOAD_ADS_INTERVAL;
        return;
    }
    downloadHandlerRemainingTimeForLoop = -1.0f;
    // Another 2xx answer also went to the file, but only a 200 is the whole video.
    std::error_code ec;
    std::filesystem::remove(StagedVideoPath(adId), ec);
    Analytics::OnError(ErrorText("DownloadAds", response));
}

void MarqueeAdManager::OnVideoKept(const std::string& adId, const Engine::FileWriteResult& kept) {
    if (!kept.ok) {
        Engine::Log::Error("MarqueeAdManager: could not keep the video \"{}\": {}", adId,
                           kept.error);
        // The video is still marked absent, so it can be chosen and downloaded again after the
        // pause.
        downloadHandlerRemainingTimeForLoop = DOWNLOAD_ADS_INTERVAL;
        return;
    }
    downloadHandlerRemainingTimeForLoop = -1.0f;
    // A refresh may have dropped the advert meanwhile, and Find then gives null. Otherwise the
    // flag stops further downloads of it and makes it available to ChooseAdToShow.
    if (MarqueeAdData* data = Find(adId)) data->adFileExisted = true;
    Save();
}
