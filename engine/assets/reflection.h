#pragma once
// The reflection table: component types (name -> factory + fields), plain structs (designer
// data, nested field groups), enums by member name, and custom field types. Templates, scenes
// and data assets are read through it.
//
// Register in the component's .cpp, at namespace scope (the program keeps every object file):
//
//   namespace {
//   const auto cameraType = Engine::Reflect::Component<Camera>("Camera")
//       .Field("fieldOfView", &Camera::fieldOfView)      // float        12.5
//       .Field("background", &Camera::background)        // Color        [r,g,b,a] or "#RRGGBBAA"
//       .Field("projection", &Camera::projection)        // enum         "PERSPECTIVE"
//       .Field("target", &Camera::target)                // Ref<Node>    {"ref": "../Player"}
//       .Field("follow", &Camera::follow)                // Ref<Follow>  {"ref": "."}
//       .Field("effect", &Camera::effect);               // TemplateRef  "Effects/Smoke"
//   const auto projectionEnum = Engine::Reflect::Enum<Projection>("Projection",
//       {{"PERSPECTIVE", Projection::PERSPECTIVE}, {"ORTHOGRAPHIC", Projection::ORTHOGRAPHIC}});
//   const auto wheelStruct = Engine::Reflect::Struct<Wheel>("Wheel")   // nested: {"radius": 1}
//       .Field("radius", &Wheel::radius);
//   }
//
// A derived component lists its base's fields with .Base<BaseType>() (the base registered
// with Reflect::Struct or Reflect::Component). Field types: bool, any integer (range checked),
// float, double, std::string, Vector2/3/4 ([x,y,...]), Quaternion ([x,y,z] Euler degrees),
// Color, registered enums, registered structs, TemplateRef, Ref<Node>, Ref<T> (T a component),
// std::vector of any of these, and types given a reader with Reflect::Type<T>(name, reader).
// A single field can take its own reader: .Field("curve", &X::curve, readerFunction).
// A reader is bool(T& out, const Json& j, ReadContext& ctx); on bad input it returns
// ctx.Fail("what was wrong").
//
// Fields are written straight into the members of an unattached component, before Awake; no
// setters run. A clone copies (by assignment) the fields its file set, so field types must be
// copy-assignable. Node references may sit in fields, in vectors of them and in nested
// structs, not inside vectors of structs. Private members: register from a friend.
// Loading a template constructs one prototype of each of its components, never attached:
// constructors must not publish or register anything (do that in Awake).
//
// Designer data: Reflect::Struct<AppConfig>("AppConfig").Field(...), then
// Resources::LoadData("Config/AppConfig", config) (resources.h) or ReadStruct(json, config, ctx).
// A struct may add .Check(bool(const T&, ReadContext&)), run once its fields are read, for the
// ranges and the relations between fields that its readers rely on; CheckRange and
// ctx.FailField name the field at fault.
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/assets/read_context.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/node.h"
#include "engine/core/object.h"

namespace Engine {

// One registered field of a struct or component. `object` points at the most derived type.
struct FieldInfo {
    std::string name;
    std::function<bool(void* object, const Json& j, ReadContext& ctx)> read;
    std::function<void(void* dst, const void* src)> copy;
};

// A struct or component type with its fields.
struct StructInfo {
    std::string name;
    std::type_index type = typeid(void);
    size_t size = 0;
    std::vector<FieldInfo> fields;
    const FieldInfo* FindField(std::string_view fieldName) const;

    struct PendingBase {
        std::type_index type;
        void (*inherit)(StructInfo& derived, const StructInfo& base);
    };
    std::vector<PendingBase> pendingBases;
    // Run after the fields of a struct value are read; null when the type has no checks.
    std::function<bool(const void* object, ReadContext& ctx)> check;
};

// A component type: a struct plus how to make one and reach it from Component*.
struct ComponentType : StructInfo {
    std::unique_ptr<Component> (*create)() = nullptr;
    void* (*toObject)(Component*) = nullptr;
    // A fresh component holding the given fields of `source` (same type).
    std::unique_ptr<Component> Clone(const Component& source,
                                     const std::vector<const FieldInfo*>& fieldsSet) const;
};

struct EnumInfo {
    std::string name;
    std::vector<std::pair<std::string, long long>> members;
};

// A value type read by a hand-written reader (also used for registered structs).
struct ValueTypeInfo {
    std::string name;
    std::function<bool(void* value, const Json& j, ReadContext& ctx)> read;
};

class TypeRegistry {
  public:
    static const ComponentType* FindComponent(std::string_view name);
    static const ComponentType* FindComponent(std::type_index type);
    static const StructInfo* FindStruct(std::type_index type);
    static const EnumInfo* FindEnum(std::type_index type);
    static const ValueTypeInfo* FindValueType(std::type_index type);

    // Registration (through Reflect below).
    static ComponentType& AddComponent(std::string name, std::type_index type);
    static StructInfo& AddStruct(std::string name, std::type_index type);
    static void AddEnum(std::type_index type, EnumInfo info);
    static void AddValueType(std::type_index type, ValueTypeInfo info);
};

// Reads every member of a JSON object into the registered fields of `object`; an unknown
// field is an error. Fields the JSON leaves out keep their values.
bool ReadFields(const StructInfo& info, void* object, const Json& j, ReadContext& ctx,
                std::vector<const FieldInfo*>* fieldsSet = nullptr,
                const std::vector<std::string_view>& skip = {});

// For checks: fails naming `field` unless min <= value <= max.
bool CheckRange(ReadContext& ctx, std::string_view field, long long value, long long min,
                long long max);

// ---- value readers ---------------------------------------------------------------------------

namespace Detail {
bool ReadBool(bool& out, const Json& j, ReadContext& ctx);
bool ReadInteger(long long& out, long long min, unsigned long long max, const Json& j,
                 ReadContext& ctx);
bool ReadDouble(double& out, const Json& j, ReadContext& ctx);
bool ReadFloat(float& out, const Json& j, ReadContext& ctx);
bool ReadString(std::string& out, const Json& j, ReadContext& ctx);
bool ReadFloats(float* out, int count, const Json& j, ReadContext& ctx);
bool ReadQuaternion(Quaternion& out, const Json& j, ReadContext& ctx);
bool ReadColor(Color& out, const Json& j, ReadContext& ctx);
bool ReadEnum(long long& out, std::type_index type, const Json& j, ReadContext& ctx);
bool ReadTemplateRef(TemplateRef& out, const Json& j, ReadContext& ctx);
bool ReadRegistered(void* out, std::type_index type, const Json& j, ReadContext& ctx);
bool ExpectArray(const Json& j, ReadContext& ctx);
size_t ArraySize(const Json& j);
const Json& ArrayElement(const Json& j, size_t index);

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {
    using Element = T;
};
template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {
    using Target = T;
};

template <class T>
bool AcceptsComponent(const Component* c) {
    if constexpr (std::is_same_v<T, Node>) {
        return false;
    } else {
        return dynamic_cast<const T*>(c) != nullptr;
    }
}
template <class T>
void AssignRef(void* field, int index, Object* target) {
    if (index < 0) {
        *static_cast<Ref<T>*>(field) = dynamic_cast<T*>(target);
        return;
    }
    auto& list = *static_cast<std::vector<Ref<T>>*>(field);
    if (static_cast<size_t>(index) < list.size())
        list[static_cast<size_t>(index)] = dynamic_cast<T*>(target);
}
template <class T>
const NodeRefKind kNodeRefKind{&typeid(T), !std::is_same_v<T, Node>, &AcceptsComponent<T>,
                               &AssignRef<T>};
}  // namespace Detail

template <class T>
bool ReadValue(T& out, const Json& j, ReadContext& ctx) {
    using namespace Detail;
    if constexpr (std::is_same_v<T, bool>) {
        return ReadBool(out, j, ctx);
    } else if constexpr (std::is_integral_v<T>) {
        long long v = 0;
        if (!ReadInteger(v, static_cast<long long>(std::numeric_limits<T>::min()),
                         static_cast<unsigned long long>(std::numeric_limits<T>::max()), j, ctx))
            return false;
        out = static_cast<T>(v);
        return true;
    } else if constexpr (std::is_same_v<T, float>) {
        return ReadFloat(out, j, ctx);
    } else if constexpr (std::is_floating_point_v<T>) {
        double v = 0;
        if (!ReadDouble(v, j, ctx)) return false;
        out = static_cast<T>(v);
        return true;
    } else if constexpr (std::is_same_v<T, std::string>) {
        return ReadString(out, j, ctx);
    } else if constexpr (std::is_same_v<T, Vector2> || std::is_same_v<T, Vector3> ||
                         std::is_same_v<T, Vector4>) {
        return ReadFloats(&out[0], T::length(), j, ctx);
    } else if constexpr (std::is_same_v<T, Quaternion>) {
        return ReadQuaternion(out, j, ctx);
    } else if constexpr (std::is_same_v<T, Color>) {
        return ReadColor(out, j, ctx);
    } else if constexpr (std::is_enum_v<T>) {
        long long v = 0;
        if (!ReadEnum(v, typeid(T), j, ctx)) return false;
        out = static_cast<T>(v);
        return true;
    } else if constexpr (std::is_same_v<T, TemplateRef>) {
        return ReadTemplateRef(out, j, ctx);
    } else if constexpr (IsRef<T>::value) {
        return ctx.ReadNodeRef(&out, -1, kNodeRefKind<typename IsRef<T>::Target>, j);
    } else if constexpr (IsVector<T>::value) {
        using E = typename IsVector<T>::Element;
        if (!ExpectArray(j, ctx)) return false;
        const size_t size = ArraySize(j);
        out.clear();
        out.resize(size);
        for (size_t i = 0; i < size; ++i) {
            ctx.PushIndex(i);
            const Json& element = ArrayElement(j, i);
            bool ok;
            if constexpr (IsRef<E>::value) {
                // Elements live on the heap; the reference is kept as (vector, index).
                ok = ctx.ReadNodeRef(&out, static_cast<int>(i),
                                     kNodeRefKind<typename IsRef<E>::Target>, element);
            } else if constexpr (std::is_same_v<E, bool>) {
                bool b = false;
                ok = ReadBool(b, element, ctx);
                out[i] = b;
            } else {
                ok = ReadValue(out[i], element, ctx);
            }
            ctx.PopField();
            if (!ok) return false;
        }
        return true;
    } else {
        return ReadRegistered(&out, typeid(T), j, ctx);
    }
}

// Reads a registered struct from a JSON object.
template <class T>
bool ReadStruct(const Json& j, T& out, ReadContext& ctx) {
    return Detail::ReadRegistered(&out, typeid(T), j, ctx);
}

// ---- registration ----------------------------------------------------------------------------

namespace Reflect {

template <class T, class Info>
class FieldList {
  public:
    explicit FieldList(Info& info) : info_(&info) {}

    template <class M>
    FieldList& Field(std::string name, M T::*member) {
        info_->fields.push_back({std::move(name),
                                 [member](void* o, const Json& j, ReadContext& ctx) {
                                     return ReadValue(static_cast<T*>(o)->*member, j, ctx);
                                 },
                                 [member](void* dst, const void* src) {
                                     static_cast<T*>(dst)->*member =
                                         static_cast<const T*>(src)->*member;
                                 }});
        return *this;
    }
    template <class M, class Reader>
    FieldList& Field(std::string name, M T::*member, Reader reader) {
        info_->fields.push_back(
            {std::move(name),
             [member, reader](void* o, const Json& j, ReadContext& ctx) -> bool {
                 return reader(static_cast<T*>(o)->*member, j, ctx);
             },
             [member](void* dst, const void* src) {
                 static_cast<T*>(dst)->*member = static_cast<const T*>(src)->*member;
             }});
        return *this;
    }
    // Checks of a whole value once its fields are read: bool(const T& value, ReadContext& ctx).
    template <class F>
    FieldList& Check(F check) {
        info_->check = [check](const void* o, ReadContext& ctx) -> bool {
            return check(*static_cast<const T*>(o), ctx);
        };
        return *this;
    }
    // Lists the fields of a registered base type as this type's own (first, in its order).
    // Linked on first lookup, so the base may be registered in any file.
    template <class B>
    FieldList& Base() {
        static_assert(std::is_base_of_v<B, T>);
        info_->pendingBases.push_back(
            {typeid(B), [](StructInfo& derived, const StructInfo& base) {
                 std::vector<FieldInfo> inherited;
                 for (const FieldInfo& f : base.fields) {
                     inherited.push_back(
                         {f.name,
                          [read = f.read](void* o, const Json& j, ReadContext& ctx) {
                              return read(static_cast<B*>(static_cast<T*>(o)), j, ctx);
                          },
                          [copy = f.copy](void* dst, const void* src) {
                              copy(static_cast<B*>(static_cast<T*>(dst)),
                                   static_cast<const B*>(static_cast<const T*>(src)));
                          }});
                 }
                 derived.fields.insert(derived.fields.begin(), inherited.begin(), inherited.end());
             }});
        return *this;
    }

  private:
    Info* info_;
};

template <class T>
FieldList<T, ComponentType> Component(std::string name) {
    static_assert(std::is_base_of_v<Engine::Component, T>,
                  "register components derived from Component");
    ComponentType& type = TypeRegistry::AddComponent(std::move(name), typeid(T));
    type.size = sizeof(T);
    type.create = [] { return std::unique_ptr<Engine::Component>(Engine::Component::Make<T>()); };
    type.toObject = [](Engine::Component* c) -> void* { return static_cast<T*>(c); };
    return FieldList<T, ComponentType>(type);
}

template <class T>
FieldList<T, StructInfo> Struct(std::string name) {
    StructInfo& info = TypeRegistry::AddStruct(std::move(name), typeid(T));
    info.size = sizeof(T);
    return FieldList<T, StructInfo>(info);
}

template <class E>
bool Enum(std::string name, std::initializer_list<std::pair<const char*, E>> members) {
    static_assert(std::is_enum_v<E>);
    EnumInfo info{std::move(name), {}};
    for (auto& [memberName, value] : members)
        info.members.emplace_back(memberName, static_cast<long long>(value));
    TypeRegistry::AddEnum(typeid(E), std::move(info));
    return true;
}

// A field type with a hand-written reader: bool(T& out, const Json& j, ReadContext& ctx).
template <class T, class Reader>
bool Type(std::string name, Reader reader) {
    TypeRegistry::AddValueType(
        typeid(T), {std::move(name), [reader](void* v, const Json& j, ReadContext& ctx) -> bool {
                        return reader(*static_cast<T*>(v), j, ctx);
                    }});
    return true;
}

}  // namespace Reflect
}  // namespace Engine
