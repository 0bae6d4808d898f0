#pragma once
// Synchronous questions between components that must not know each other: a query string
// maps to its one answering function, of one of four kinds by what it answers.
//
//   MessageManager::Listen("IsPlaying", [this] { return state == State::PLAYING; });
//   if (MessageManager::AskBool("IsPlaying")) ...
//
// A second answer for a query is refused and logged; a question without an answer is logged
// and yields the neutral value (nothing, false, 0, no object).
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>

#include "engine/core/component.h"
#include "engine/core/log.h"
#include "engine/core/node.h"
#include "framework/core/singleton/singleton.h"

class MessageManager final : public Engine::Component {
  public:
    static inline Singleton::Instance<MessageManager> instance;

    // The kind follows what `listener` returns: nothing, bool, an integer, or a node.
    template <class F>
    static void Listen(std::string_view query, F&& listener) {
        MessageManager* registry = instance.Get();
        if (!registry) {
            Engine::Log::Error("MessageManager has no instance; query \"{}\" is not registered",
                               query);
            return;
        }
        using R = std::invoke_result_t<F&>;
        if constexpr (std::is_void_v<R>) {
            AddListener(registry->voidListeners, query,
                        std::function<void()>(std::forward<F>(listener)));
        } else if constexpr (std::is_same_v<R, bool>) {
            AddListener(registry->boolListeners, query,
                        std::function<bool()>(std::forward<F>(listener)));
        } else if constexpr (std::is_integral_v<R>) {
            AddListener(registry->intListeners, query,
                        std::function<int32_t()>(std::forward<F>(listener)));
        } else {
            static_assert(std::is_convertible_v<R, Engine::Node*>,
                          "a query answers nothing, a bool, an int or a scene object");
            AddListener(registry->sceneObjectListeners, query,
                        std::function<Engine::Node*()>(std::forward<F>(listener)));
        }
    }

    static void AskVoid(std::string_view query);
    static bool AskBool(std::string_view query);
    static int32_t AskInt(std::string_view query);
    static Engine::Node* AskSceneObject(std::string_view query);

    void Awake() override;

  private:
    template <class R>
    using Answers = std::unordered_map<std::string, std::function<R()>>;

    template <class R>
    static void AddListener(Answers<R>& dictionary, std::string_view query,
                            std::function<R()> listener) {
        auto [it, added] = dictionary.try_emplace(std::string(query), std::move(listener));
        if (!added) Engine::Log::Error("There is already a listener for query \"{}\"", query);
    }

    Answers<void> voidListeners;
    Answers<bool> boolListeners;
    Answers<int32_t> intListeners;
    Answers<Engine::Node*> sceneObjectListeners;
};
