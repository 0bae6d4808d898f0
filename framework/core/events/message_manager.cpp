/*
 * Answers a query by finding the one function registered for its string in the map of the wanted
 * kind and calling it at once, on the caller's stack. Each Ask method hands Find a picker for its
 * own map, so the same string can be registered once per kind, and an int question does not see a
 * bool answer.
 */
#include "framework/core/events/message_manager.h"

#include "engine/assets/reflection.h"
#include "framework/core/singleton/singleton.h"

namespace {

// The answer registered for `query` in the map chosen by `pick`, or null (logged).
template <class R, class Pick>
const std::function<R()>* Find(std::string_view query, std::string_view kind, Pick pick) {
    // A missing instance falls through to the same error and null as an unknown query.
    if (MessageManager* registry = MessageManager::instance.Get()) {
        auto& answers = pick(*registry);
        // The pointer leads into the map's node. A rehash does not move it, so the answer may
        // itself register further queries while it runs.
        if (auto it = answers.find(std::string(query)); it != answers.end()) return &it->second;
    }
    Engine::Log::Error("No listeners for {} query \"{}\"", kind, query);
    return nullptr;
}

}  // namespace

void MessageManager::Awake() {
    Singleton::SetInstance(this, instance);
}

void MessageManager::AskVoid(std::string_view query) {
    if (auto* answer = Find<void>(
            query, "void", [](MessageManager & m) -> auto& { return m.voidListeners; }))
        (*answer)();
}

bool MessageManager::AskBool(std::string_view query) {
    auto* answer = Find<bool>(
        query, "bool", [](MessageManager & m) -> auto& { return m.boolListeners; });
    // A false can also mean that nobody answered; only the log tells the two apart.
    return answer ? (*answer)() : false;
}

int32_t MessageManager::AskInt(std::string_view query) {
    auto* answer = Find<int32_t>(
        query, "int", [](MessageManager & m) -> auto& { return m.intListeners; });
    return answer ? (*answer)() : 0;
}

Engine::Node* MessageManager::AskSceneObject(std::string_view query) {
    auto* answer = Find<Engine::Node*>(
        query, "scene object", [](MessageManager & m) -> auto& { return m.sceneObjectListeners; });
    return answer ? (*answer)() : nullptr;
}

void RegisterMessageManagerTypes() {
    Engine::Reflect::Component<MessageManager>("MessageManager");
}
