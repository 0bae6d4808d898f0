/*
 * Drives the advert panel: Init loads an advert into it, Show plays the video and starts the
 * impression countdown, and a tap hands the advert over to the manager. Init comes before Show,
 * which uses the data and video address that Init stored. Both call Bind first, since they can run
 * before Awake on an inactive panel.
 */
#include "framework/marquee/marquee_ad.h"

#include "engine/assets/reflection.h"
#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/render/texture.h"
#include "engine/ui/button.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/text.h"
#include "engine/video/video.h"
#include "framework/marquee/marquee_ad_manager.h"

void MarqueeAd::Bind() {
    if (bound) return;
    bound = true;
    Engine::Node* name = node()->Find("Name");
    nameText = name ? name->GetComponent<Engine::Text>() : nullptr;
    Engine::Node* video = node()->Find("VideoParent/Video");
    player = video ? video->GetComponent<Engine::VideoPlayer>() : nullptr;
    if (!nameText) Engine::Log::Error("MarqueeAd: no Text on \"Name\"");
    if (!player) Engine::Log::Error("MarqueeAd: no VideoPlayer on \"VideoParent/Video\"");
    // Made even without a player, because Init fills it unconditionally. The player and the raw
    // image share it, so decoded frames appear on the panel.
    renderTexture =
        std::make_shared<Engine::Texture>(VIDEO_WIDTH, VIDEO_HEIGHT, std::vector<uint8_t>{});
    if (player) player->targetTexture = renderTexture;
    if (auto* screen = video ? video->GetComponent<Engine::RawImage>() : nullptr)
        screen->texture = renderTexture;
    if (auto* button = node()->GetComponent<Engine::Button>())
        button->onClick.AddListener([this] { OnClick(); }, this);
    else
        Engine::Log::Error("MarqueeAd: no Button to take taps");
}

Engine::VideoPlayer* MarqueeAd::videoPlayer() const {
    return player.Get();
}

void MarqueeAd::Init(const MarqueeAdData& data) {
    Bind();
    marqueeAdData = data;
    const auto location = MarqueeAdManager::GetAdFileLocation(data.adId);
    if (player) {
        player->Stop();
        player->url = location.value_or(std::string());
    }
    // No frame of the previous advert may show while the new one opens.
    renderTexture->Fill(255, 255, 255, 255);
}

void MarqueeAd::Show() {
    Bind();
    // A countdown left from an earlier Show would otherwise count an impression for the new
    // advert.
    StopRoutine(presentation);
    presentation = StartRoutine(Presentation());
}

Engine::Routine MarqueeAd::Presentation() {
    impressionComplete = false;
    if (nameText && marqueeAdData) nameText->text = marqueeAdData->gameName;
    if (player) player->Play();
    co_await Engine::RealSeconds(IMPRESSION_DELAY);
    CountImpression();
}

void MarqueeAd::CountImpression() {
    // The tap and the countdown both come here; the flag lets only the first one count.
    if (impressionComplete || !marqueeAdData) return;
    MarqueeAdManager::OnImpression(*marqueeAdData);
    impressionComplete = true;
}

void MarqueeAd::OnClick() {
    if (!marqueeAdData) return;
    CountImpression();
    const MarqueeAdData tapped = std::move(*marqueeAdData);
    // Moving the data out leaves the optional engaged, so it is reset; a second tap then returns
    // at the first check.
    marqueeAdData.reset();
    if (MarqueeAdManager::instance) MarqueeAdManager::instance->OnClick(tapped);
}

void RegisterMarqueeAdTypes() {
    Engine::Reflect::Component<MarqueeAd>("MarqueeAd");
}
