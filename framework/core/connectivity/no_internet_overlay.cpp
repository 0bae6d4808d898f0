/*
 * Runs a repeating probe cycle and covers or uncovers the screen from its result. Monitor() sends
 * a batch of requests, waits until CountAnswers() has seen one success or all the answers, and
 * then sets connected. OnGameSceneInit() reads that flag when a game scene starts; if it is false,
 * the overlay goes up and WaitForConnection() takes it down once the flag turns true.
 */
#include "framework/core/connectivity/no_internet_overlay.h"

#include "engine/assets/reflection.h"
#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/platform/platform_services.h"
#include "engine/tween/tweens.h"
#include "engine/ui/canvas_group.h"
#include "framework/core/config/app.h"
#include "framework/core/events/core_events.h"
#include "framework/core/events/event_manager.h"
#include "framework/core/singleton/singleton.h"
#include "framework/core/ui/ui_manager_base.h"

void NoInternetOverlay::Awake() {
    Singleton::SetInstance(this, instance);
    // Looks the instance up at each call and captures nothing; without an instance the gate is
    // open.
    UiManagerBase::ConnectivityGate() = [] { return !instance || instance->CanStartGame(); };
}

void NoInternetOverlay::OnDestroy() {
    StopProbes();
}

void NoInternetOverlay::Start() {
    // Stays true until the first cycle ends, so a scene that starts before then is not covered.
    connected = true;
    Engine::Node* elements = node()->Find("NoInternetCanvas/Elements");
    overlay = elements ? elements->GetComponent<Engine::CanvasGroup>() : nullptr;
    if (overlay) {
        overlay->alpha = 0;
        overlay->blocksRaycasts = false;
    } else {
        Engine::Log::Error("NoInternetOverlay: no CanvasGroup on \"NoInternetCanvas/Elements\"");
    }
    if (!App::RequireInternetConnection()) return;
    if (WEBSITES.empty()) {
        Engine::Log::Info(
            "NoInternetOverlay: no probe addresses are set; the connection is not checked");
        return;
    }
    EventManager::AddListener<Events::Core::Init>(this, [this] { OnGameSceneInit(); });
    StartRoutine(Monitor());
}

bool NoInternetOverlay::CanStartGame() const {
    // Refuses only while the overlay is blocking. A connection lost in mid-scene, with no overlay
    // up, does not stop a start.
    return !(App::RequireInternetConnection() && !connected && overlay && overlay->blocksRaycasts);
}

size_t NoInternetOverlay::runningProbeCount() const {
    size_t n = 0;
    for (const Probe& p : probes) n += !p.ticket.done();
    return n;
}

Engine::Routine NoInternetOverlay::Monitor() {
    for (;;) {
        StartCycle();
        co_await Engine::Until([this] {
            CountAnswers();
            // One success ends the wait early; otherwise all probes must have answered. With two
            // probes, one failed and one pending, resultCount is 1 and the wait goes on.
            return successCount > 0 || resultCount >= static_cast<int32_t>(probes.size());
        });
        connected = successCount > 0;
        // Drops the slower probes once the result is known.
        StopProbes();
        co_await Engine::RealSeconds(connected ? CONNECTED_MONITOR_INTERVAL
                                               : DISCONNECTED_RETRY_INTERVAL);
    }
}

void NoInternetOverlay::StartCycle() {
    resultCount = successCount = failCount = 0;
    probes.clear();
    for (const std::string& site : WEBSITES) {
        if (!Engine::IsHttpsUrl(site)) {
            // Counted as an answer, as a cycle that cannot start is: a bad setting must never
            // lock the player out.
            Engine::Log::Error("NoInternetOverlay: probe address \"{}\" is not https", site);
            ++resultCount;
            ++successCount;
            continue;
        }
        Engine::HttpRequest request;
        request.url = site;
        request.timeoutSeconds = PROBE_TIMEOUT;
        probes.push_back({Engine::Platform::http().Send(std::move(request))});
    }
}

void NoInternetOverlay::CountAnswers() {
    for (Probe& p : probes) {
        // This runs again at each check of the wait, so counted keeps a finished probe from being
        // added twice.
        if (p.counted || !p.ticket.done()) continue;
        p.counted = true;
        ++resultCount;
        // Any answer, even a large one, means the network is there.
        const Engine::HttpError e = p.ticket.response().error;
        if (e == Engine::HttpError::None || e == Engine::HttpError::TooLarge)
            ++successCount;
        else
            ++failCount;
    }
}

void NoInternetOverlay::StopProbes() {
    for (Probe& p : probes) p.ticket.Cancel();
    probes.clear();
}

void NoInternetOverlay::OnGameSceneInit() {
    if (connected) return;
    ShowOverlay();
    // An earlier wait may still be running if another scene starts while offline; stopping it
    // leaves a single waiter.
    StopRoutine(waiting);
    waiting = StartRoutine(WaitForConnection());
}

Engine::Routine NoInternetOverlay::WaitForConnection() {
    // Checked from this frame on: a connection found in the same frame hides it at once.
    while (!connected) co_await Engine::NextFrame();
    HideOverlay();
}

void NoInternetOverlay::ShowOverlay() {
    if (!overlay) return;
    overlay->blocksRaycasts = true;
    Fade(1);
}

void NoInternetOverlay::HideOverlay() {
    if (!overlay) return;
    // Input gets through at once, while the picture takes another 0.25 seconds to fade.
    overlay->blocksRaycasts = false;
    Fade(0);
}

void NoInternetOverlay::Fade(float to) {
    // A hide can follow a show within the fade time; without this, two tweens would write alpha at
    // once.
    Engine::Tweens::Kill(overlay.Get());
    Engine::Tweens::ToField<&Engine::CanvasGroup::alpha>(overlay.Get(), to, FADE_DURATION)
        .SetEase(Engine::Ease::Linear)
        .SetRealTime();
}

void RegisterNoInternetOverlayTypes() {
    Engine::Reflect::Component<NoInternetOverlay>("NoInternetOverlay")
        .Field("WEBSITES", &NoInternetOverlay::WEBSITES);
}
