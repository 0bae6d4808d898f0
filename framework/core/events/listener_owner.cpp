#include "framework/core/events/listener_owner.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

#include "engine/core/component.h"
#include "engine/core/node.h"

std::string DemangledTypeName(const std::type_info& type) {
    int status = 0;
    std::unique_ptr<char, decltype(&std::free)> name(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), &std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}

std::string ListenerOwner::ToString() const {
    switch (kind_) {
        case Kind::None: return "null";
        case Kind::Plain: return DemangledTypeName(*plainType_);
        case Kind::SceneObject: break;
    }
    Engine::Object* object = Engine::HandleTable::Resolve(handle_);
    if (!object) return "null";
    if (auto* node = dynamic_cast<Engine::Node*>(object)) return node->name();
    auto* component = dynamic_cast<Engine::Component*>(object);
    const std::string type = DemangledTypeName(typeid(*object));
    if (!component || !component->node()) return type;
    return component->node()->name() + " (" + type + ")";
}
