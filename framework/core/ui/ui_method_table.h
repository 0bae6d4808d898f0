#pragma once
// Methods of a UI manager reachable by name, so framework screens can drive the game's manager
// without knowing its class. Arguments travel as std::any and are checked against the types
// the method was registered with.
#include <any>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

using UiArguments = std::vector<std::any>;

class UiMethodTable {
  public:
    using Method = std::function<void(const UiArguments&)>;

    // Registers `method` under `name`, taking arguments of the types Args, in order; a later
    // registration of the same name replaces the earlier one.
    template <class... Args, class F>
    void Add(std::string name, F method) {
        std::string label = name;
        methods_[std::move(name)] = [label = std::move(label),
                                     method = std::move(method)](const UiArguments& a) {
            if (!Matches<Args...>(a)) {
                LogWrongArguments(label);
                return;
            }
            [&]<size_t... I>(std::index_sequence<I...>) {
                method(Argument<Args>(a[I])...);
            }
            (std::index_sequence_for<Args...>{});
        };
    }

    // False when no method has that name. A method that throws is logged.
    bool Call(std::string_view name, const UiArguments& arguments) const;

  private:
    // A text may come as std::string or as a literal.
    template <class T>
    static bool Holds(const std::any& a) {
        if constexpr (std::is_same_v<T, std::string>) {
            return a.type() == typeid(std::string) || a.type() == typeid(const char*);
        } else {
            return a.type() == typeid(T);
        }
    }
    template <class T>
    static T Argument(const std::any& a) {
        if constexpr (std::is_same_v<T, std::string>) {
            if (a.type() == typeid(const char*)) return std::string(std::any_cast<const char*>(a));
        }
        return std::any_cast<T>(a);
    }
    template <class... Args>
    static bool Matches(const UiArguments& a) {
        if (a.size() != sizeof...(Args)) return false;
        return [&]<size_t... I>(std::index_sequence<I...>) {
            return (Holds<Args>(a[I]) && ...);
        }
        (std::index_sequence_for<Args...>{});
    }
    static void LogWrongArguments(const std::string& name);

    std::unordered_map<std::string, Method> methods_;
};
