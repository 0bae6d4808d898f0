#pragma once
// Who registered a listener: nothing, a scene object (node or component), or a plain object.
// A scene-object owner is held by handle, so the bus can tell when it was destroyed; a plain
// object is only ever compared by address and never counts as gone.
#include <cstddef>
#include <string>
#include <type_traits>
#include <typeinfo>

#include "engine/core/object.h"

class ListenerOwner {
  public:
    ListenerOwner() = default;
    ListenerOwner(std::nullptr_t) {}
    template <class O>
    ListenerOwner(O* owner) {
        if (!owner) return;
        if constexpr (std::is_base_of_v<Engine::Object, O>) {
            kind_ = Kind::SceneObject;
            handle_ = static_cast<const Engine::Object*>(owner)->handle();
        } else {
            kind_ = Kind::Plain;
            plain_ = owner;
            if constexpr (std::is_void_v<O>) {
                plainType_ = &typeid(void);
            } else {
                plainType_ = &typeid(*owner);
            }
        }
    }

    // Empty, or a scene object that has been destroyed.
    bool IsGone() const {
        return kind_ == Kind::None ||
               (kind_ == Kind::SceneObject && !Engine::HandleTable::Resolve(handle_));
    }
    bool IsSameAs(const ListenerOwner& other) const {
        if (kind_ != other.kind_) return false;
        return kind_ == Kind::SceneObject ? handle_ == other.handle_ : plain_ == other.plain_;
    }
    // "Player (Vehicle)" for a component, the name for a node, the type for a plain object.
    std::string ToString() const;

  private:
    enum class Kind : unsigned char { None, SceneObject, Plain };
    Kind kind_ = Kind::None;
    Engine::Handle handle_{};
    const volatile void* plain_ = nullptr;
    const std::type_info* plainType_ = nullptr;
};
