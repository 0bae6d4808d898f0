#pragma once
// For builds that need a network connection: keeps probing a few addresses in the background
// and, when a game scene starts while none answered, covers the screen with a blocking overlay
// until one does. The UI framework asks CanStartGame() before a tap may start a level.
// Without probe addresses nothing is ever sent and the game counts as connected.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/platform/http_client.h"
#include "framework/core/singleton/singleton.h"

namespace Engine {
class CanvasGroup;
}

class NoInternetOverlay final : public Engine::Component {
  public:
    static constexpr float DISCONNECTED_RETRY_INTERVAL = 1.0f;
    static constexpr float CONNECTED_MONITOR_INTERVAL = 20.0f;
    static constexpr float FADE_DURATION = 0.25f;
    static constexpr double PROBE_TIMEOUT = 10.0;

    static inline Singleton::Instance<NoInternetOverlay> instance;

    // The probe addresses (https only); empty in the shipped scene, so nothing is sent.
    std::vector<std::string> WEBSITES;

    bool connected = true;
    int32_t resultCount = 0;
    int32_t successCount = 0;
    int32_t failCount = 0;

    bool CanStartGame() const;
    // Probes of the current cycle still under way.
    size_t runningProbeCount() const;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    struct Probe {
        Engine::HttpTicket ticket;
        bool counted = false;
    };

    Engine::Routine Monitor();
    Engine::Routine WaitForConnection();
    void StartCycle();
    void CountAnswers();
    void StopProbes();
    void OnGameSceneInit();
    void ShowOverlay();
    void HideOverlay();
    void Fade(float to);

    Engine::Ref<Engine::CanvasGroup> overlay;
    std::vector<Probe> probes;
    Engine::RoutineHandle waiting;
};
