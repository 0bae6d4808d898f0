#pragma once
// A component that writes each lifecycle hook it hears into a shared journal, and runs an
// optional action inside any hook, so tests can check order and reentrancy.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/core.h"

namespace Test {

using Journal = std::vector<std::string>;

class Recorder : public Engine::Component {
  public:
    Recorder(Journal& journal, std::string label) : journal_(&journal), label_(std::move(label)) {}

    // Runs once, inside the named hook ("Update", "OnDestroy", ...), after it is journaled.
    void On(const std::string& hook, std::function<void(Recorder&)> action) {
        actions_[hook] = std::move(action);
    }

    void Awake() override { Hear("Awake"); }
    void OnEnable() override { Hear("OnEnable"); }
    void Start() override { Hear("Start"); }
    void FixedUpdate() override { Hear("FixedUpdate"); }
    void Update() override { Hear("Update"); }
    void LateUpdate() override { Hear("LateUpdate"); }
    void OnDisable() override { Hear("OnDisable"); }
    void OnDestroy() override { Hear("OnDestroy"); }

  private:
    void Hear(const std::string& hook) {
        journal_->push_back(label_ + "." + hook);
        auto it = actions_.find(hook);
        if (it == actions_.end()) return;
        auto action = std::move(it->second);
        actions_.erase(it);
        action(*this);  // may destroy this component: nothing of it is touched afterwards
    }

    Journal* journal_;
    std::string label_;
    std::map<std::string, std::function<void(Recorder&)>> actions_;
};

// The entries of a journal that end with one of the given hooks, in order.
inline Journal Only(const Journal& journal, const std::vector<std::string>& hooks) {
    Journal out;
    for (const auto& e : journal)
        for (const auto& h : hooks)
            if (e.size() > h.size() && e.compare(e.size() - h.size(), h.size(), h) == 0 &&
                e[e.size() - h.size() - 1] == '.')
                out.push_back(e);
    return out;
}

}  // namespace Test
