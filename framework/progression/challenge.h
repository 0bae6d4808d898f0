#pragma once
// One challenge: its progress in the current try and whether it was ever finished or unlocked
// by a video. Listeners it adds run only while it is active; they are owned by the component
// that owns the challenge, so the bus drops them together with it.
#include <cstdint>
#include <functional>

#include "framework/core/events/event_manager.h"
#include "framework/core/events/listener_owner.h"

class Challenge {
  public:
    explicit Challenge(ListenerOwner owner);
    virtual ~Challenge() = default;
    Challenge(const Challenge&) = delete;
    Challenge& operator=(const Challenge&) = delete;

    bool IsFinishedOnce() const { return finished; }
    void SetFinished(bool value) { finished = value; }
    bool IsActive() const { return active; }
    void SetActive(bool value);
    int32_t GetProgress() const { return progress; }
    void SetProgress(int32_t value);
    bool IsTryOver() const { return tryOver; }
    void SetTryOver() { tryOver = true; }
    bool IsSpecialUnlockConditionComplete() const { return specialUnlockConditionComplete; }
    void SetSpecialUnlockConditionComplete(bool complete) {
        specialUnlockConditionComplete = complete;
    }
    virtual int32_t GetTargetProgress() const = 0;

    template <Events::GameEvent T>
    void AddEventListener(std::function<void()> callback) {
        EventManager::AddListener<T>(owner, [this, callback = std::move(callback)] {
            if (active) callback();
        });
    }
    template <Events::GameEvent T>
    void AddEventListener(std::function<void(const T&)> callback) {
        EventManager::AddListener<T>(owner, [this, callback = std::move(callback)](const T& e) {
            if (active) callback(e);
        });
    }

  private:
    ListenerOwner owner;
    int32_t progress = 0;
    bool finished = false;
    bool active = false;
    bool tryOver = true;
    bool specialUnlockConditionComplete = false;
};
