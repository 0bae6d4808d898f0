/*
 * Builds a readable name for a listener's owner, for use in log messages. Scene objects are looked
 * up by handle at the time of the call, so a destroyed one gives "null".
 */
#include "framework/core/events/listener_owner.h"

#include "engine/core/component.h"
#include "engine/core/node.h"
#include "framework/core/utils/type_name.h"

std::string ListenerOwner::ToString() const {
    switch (kind_) {
        case Kind::None:
            return "null";
        case Kind::Plain:
            return Utils::TypeName(*plainType_);
        case Kind::SceneObject:
            break;
    }
    Engine::Object* object = Engine::HandleTable::Resolve(handle_);
    if (!object) return "null";
    if (auto* node = dynamic_cast<Engine::Node*>(object)) return node->name();
    auto* component = dynamic_cast<Engine::Component*>(object);
    const std::string type = Utils::TypeName(typeid(*object));
    if (!component || !component->node()) return type;
    // A component of type Foo on node "Hud" gives "Hud (Foo)".
    return component->node()->name() + " (" + type + ")";
}
