#pragma once
// The cross-promotion panel under the game's "Canvas": the advertised game's name ("Name"), its
// video ("VideoParent/Video", a video player drawing into the raw image beside it), a canvas
// group for MarqueeAdManager's show and hide, and a button that hands a tap to the manager.
// One impression counts a second after the panel is shown, or at a tap, whichever is first.
#include <memory>
#include <optional>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "framework/marquee/marquee_ad_data.h"

namespace Engine {
class RawImage;
class Text;
class Texture;
class VideoPlayer;
}  // namespace Engine

class MarqueeAd final : public Engine::Component {
  public:
    static constexpr float IMPRESSION_DELAY = 1.0f;
    // The size videos are scaled to; the studio's adverts are made at it.
    static constexpr int VIDEO_WIDTH = 320;
    static constexpr int VIDEO_HEIGHT = 180;

    std::optional<MarqueeAdData> marqueeAdData;
    bool impressionComplete = false;

    void Init(const MarqueeAdData& data);
    void Show();
    void OnClick();

    Engine::VideoPlayer* videoPlayer() const;

    void Awake() override { Bind(); }

  private:
    // The panel starts inactive, so its parts are found when first needed.
    void Bind();
    Engine::Routine Presentation();
    void CountImpression();

    bool bound = false;
    Engine::Ref<Engine::Text> nameText;
    Engine::Ref<Engine::VideoPlayer> player;
    std::shared_ptr<Engine::Texture> renderTexture;
    Engine::RoutineHandle presentation;
};
