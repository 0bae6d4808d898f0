/*
 * Keeps the gem balance and changes it in answer to progression events. The console commands raise
 * the same events instead of touching the balance, so their gems pass the same limits, saves and
 * announcements as those of the game. A separate count of single gems starts over with each level.
 */
#include "framework/progression/gem_manager.h"

#include <algorithm>
#include <cstdlib>
#include <functional>

#include "engine/assets/reflection.h"
#include "engine/core/log.h"
#include "framework/core/console/debug_console.h"
#include "framework/core/console/debug_shortcuts.h"
#include "framework/core/events/event_manager.h"
#include "framework/core/events/progression_events.h"
#include "framework/core/events/ui_events.h"
#include "framework/core/singleton/singleton.h"

namespace {

// Magnitude without overflow: the most negative count spends or adds as much as it can.
int32_t Magnitude(int32_t n) {
    // The positive counterpart of INT32_MIN does not fit in an int32_t, and std::abs would be
    // undefined for it.
    return n == INT32_MIN ? INT32_MAX : std::abs(n);
}

}  // namespace

void GemManager::Awake() {
    Singleton::SetInstance(this, instance);
}

void GemManager::RegisterListeners() {
    using namespace Events::Progression;
    EventManager::AddListener<Events::Progression::AddGems>(
        this, [this](const Events::Progression::AddGems& e) { AddGems(e.count); });
    EventManager::AddListener<Events::Progression::SpendGems>(
        this, [this](const Events::Progression::SpendGems& e) { SpendGems(e.count); });
    // Only the count for the level starts over; the balance carries on.
    EventManager::AddListener<Events::Progression::Start>(
        this, [this] { currentLevelGemsCollected = 0; });
    EventManager::AddListener<Win>(this, [this] { OnLevelEnd(); });
    EventManager::AddListener<Fail>(this, [this] { OnLevelEnd(); });
}

void GemManager::Init() {
    RegisterCommands();
    DInternal::DebugShortcuts::Add(Engine::KeyCode::G, "addgems 1000", "spendgems 1000");
    Load();
}

void GemManager::RegisterCommands() {
    using DInternal::DebugConsole;
    // The registry outlives this manager, so the commands reach it by handle.
    const Engine::Ref<GemManager> self(this);
    DebugConsole::AddCommand("setgems", "Sets the number of gems",
                             std::function<void(int32_t)>([self](int32_t n) {
                                 if (self) self->SetGemsCommand(n);
                             }),
                             "progression");
    // Adding needs no handle, as the command is static and merely raises an event; the other two
    // have to read the balance.
    DebugConsole::AddCommand("addgems", "Adds the desired amount of gems",
                             std::function<void(int32_t)>([](int32_t n) { AddGemsCommand(n); }),
                             "progression");
    DebugConsole::AddCommand("spendgems", "Spends the desired amount of gems",
                             std::function<void(int32_t)>([self](int32_t n) {
                                 if (self) self->SpendGemsCommand(n);
                             }),
                             "progression");
}

void GemManager::SetGemsCommand(int32_t count) {
    // A negative target means 0. With a balance of 30, "setgems 50" adds 20 and "setgems 10"
    // spends 20. Adding never lifts the balance above the target, so the second step does not undo
    // the first.
    const int32_t target = std::max(count, 0);
    if (target > gemCount) AddGemsCommand(target - gemCount);
    if (target < gemCount) SpendGemsCommand(gemCount - target);
}

void GemManager::AddGemsCommand(int32_t count) {
    if (count == 0) return;
    // The sign is dropped: "addgems -5" adds 5.
    const int32_t amount = Magnitude(count);
    EventManager::Call(Events::Progression::AddGems(amount));
    if (amount >= 2)
        EventManager::Call(Events::UI::AddGemParticlesWorld(Engine::Vector3(100, 100, 0), 20));
}

void GemManager::SpendGemsCommand(int32_t count) const {
    // Capped at the balance first, because SpendGems refuses a larger amount outright: with 30
    // gems, "spendgems 1000" spends 30.
    EventManager::Call(Events::Progression::SpendGems(Magnitude(std::min(count, gemCount))));
}

void GemManager::AddGems(int32_t count) {
    // A balance cannot grow past what it can hold, nor shrink through a negative reward; an
    // empty reward is no gem picked up.
    if (count <= 0) {
        if (count < 0) Engine::Log::Warning("GemManager: {} gems cannot be added", count);
        return;
    }
    // Compares with the room left, since the sum itself could overflow: at 2147483600 there is
    // room for 47, so adding 100 stops at INT32_MAX.
    gemCount = count > INT32_MAX - gemCount ? INT32_MAX : gemCount + count;
    // The amount tells a reward from a pickup. A reward of 5 is saved at once and stays out of the
    // level's count; a single gem raises that count and waits for OnLevelEnd, which spares a file
    // write per pickup.
    if (count >= 2) {
        Save();
    } else {
        ++currentLevelGemsCollected;
    }
    EventManager::Call(Events::Progression::GemCountChanged(gemCount));
}

void GemManager::SpendGems(int32_t count) {
    // An amount the balance does not cover is refused silently, with no save and no announcement,
    // so a caller has to check the balance beforehand. Nothing is spent in part.
    if (gemCount < count || count < 0) return;
    gemCount -= count;
    Save();
    EventManager::Call(Events::Progression::GemCountChanged(gemCount));
}

// Runs on a fail as well as a win, so gems picked up in a lost level are kept.
void GemManager::OnLevelEnd() {
    Save();
    EventManager::Call(Events::Progression::GemCountChanged(gemCount));
}

void GemManager::Serialize(SaveArchive& archive) {
    // The count for the level is not stored; it means nothing after a restart of the game.
    archive.Int("gemCount", gemCount, {.fallback = 0, .initial = 0, .min = 0});
}

void RegisterGemManagerTypes() {
    Engine::Reflect::Component<GemManager>("GemManager");
}
