/*
 * Holds the process-wide tables of registered components, structs, enums and value types, and
 * fills objects from JSON with their help. ReadFields matches each JSON key to a field and calls
 * that field's reader; ReadRegistered sends nested structs back through ReadFields, so reading
 * recurses as the data does. Registration only marks base links as pending, and the next component
 * or struct lookup merges the inherited fields. Readers report faults through ReadContext and
 * return false, and fields read before the fault keep their new values.
 */
#include "engine/assets/reflection.h"

#include <fmt/format.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <map>
#include <nlohmann/json.hpp>

namespace Engine {

namespace {

// Component and struct infos sit behind unique_ptr, so their addresses hold while the maps grow;
// byType only points at them and owns nothing.
struct Registry {
    std::map<std::string, std::unique_ptr<ComponentType>, std::less<>> componentsByName;
    std::unordered_map<std::type_index, std::unique_ptr<StructInfo>> structs;
    std::unordered_map<std::type_index, StructInfo*> byType;  // structs and components
    std::unordered_map<std::type_index, EnumInfo> enums;
    std::unordered_map<std::type_index, ValueTypeInfo> valueTypes;
    bool linksPending = false;
};

Registry& Reg() {
    static Registry registry;
    return registry;
}

// Pulls base fields into derived types; a base is linked before those deriving from it.
void Link(StructInfo& info, int depth = 0) {
    if (info.pendingBases.empty() || depth > 32) return;
    // Taken out and cleared before the recursion, so each base is merged once even when several
    // derived types lead here, and a chain that led back to this type would end.
    auto pending = std::move(info.pendingBases);
    info.pendingBases.clear();
    // Inherit in reverse so the first listed base ends up first.
    for (auto it = pending.rbegin(); it != pending.rend(); ++it) {
        auto found = Reg().byType.find(it->type);
        // An unregistered base is skipped and not tried again, so bases must be registered before
        // the first lookup that links their derived types.
        if (found == Reg().byType.end()) continue;
        Link(*found->second, depth + 1);
        it->inherit(info, *found->second);
    }
}

// Runs at the start of component and struct lookups and returns at once when nothing was
// registered since the last run. A lookup may therefore change the registry.
void LinkAll() {
    Registry& r = Reg();
    if (!r.linksPending) return;
    r.linksPending = false;
    for (auto& [type, info] : r.byType) Link(*info);
}

}  // namespace

// The first match wins, so the order in which base fields were merged decides between equal names.
const FieldInfo* StructInfo::FindField(std::string_view fieldName) const {
    for (const FieldInfo& f : fields)
        if (f.name == fieldName) return &f;
    return nullptr;
}

// Starts from a newly created component and copies only the listed fields; the others keep what
// create gave them. Field functions work on the address from toObject, not on the Component
// pointer itself.
std::unique_ptr<Component> ComponentType::Clone(
    const Component& source, const std::vector<const FieldInfo*>& fieldsSet) const {
    std::unique_ptr<Component> copy = create();
    void* dst = toObject(copy.get());
    const void* src = toObject(const_cast<Component*>(&source));
    for (const FieldInfo* f : fieldsSet) f->copy(dst, src);
    if (!source.enabled()) copy->SetEnabled(false);
    return copy;
}

const ComponentType* TypeRegistry::FindComponent(std::string_view name) {
    LinkAll();
    auto& map = Reg().componentsByName;
    auto it = map.find(name);
    return it == map.end() ? nullptr : it->second.get();
}

// Searches the components one by one, since byType also holds plain structs and does not tell the
// two apart.
const ComponentType* TypeRegistry::FindComponent(std::type_index type) {
    LinkAll();
    for (auto& [name, info] : Reg().componentsByName)
        if (info->type == type) return info.get();
    return nullptr;
}

// Finds components too, because AddComponent also enters them in byType.
const StructInfo* TypeRegistry::FindStruct(std::type_index type) {
    LinkAll();
    auto it = Reg().byType.find(type);
    return it == Reg().byType.end() ? nullptr : it->second;
}

const EnumInfo* TypeRegistry::FindEnum(std::type_index type) {
    auto it = Reg().enums.find(type);
    return it == Reg().enums.end() ? nullptr : &it->second;
}

const ValueTypeInfo* TypeRegistry::FindValueType(std::type_index type) {
    auto it = Reg().valueTypes.find(type);
    return it == Reg().valueTypes.end() ? nullptr : &it->second;
}

// Returns the new entry for the caller to fill in. Linking waits for the next lookup, so finish
// adding fields and bases before making one.
ComponentType& TypeRegistry::AddComponent(std::string name, std::type_index type) {
    Registry& r = Reg();
    auto info = std::make_unique<ComponentType>();
    info->name = name;
    info->type = type;
    // Taken now, because the move below leaves `info` empty.
    ComponentType* raw = info.get();
    // Registering a name again replaces the earlier entry.
    r.componentsByName[std::move(name)] = std::move(info);
    r.byType[type] = raw;
    r.linksPending = true;
    return *raw;
}

// Registering a type again frees its earlier StructInfo, so pointers from older lookups of it must
// not be used afterwards.
StructInfo& TypeRegistry::AddStruct(std::string name, std::type_index type) {
    Registry& r = Reg();
    auto info = std::make_unique<StructInfo>();
    info->name = std::move(name);
    info->type = type;
    StructInfo* raw = info.get();
    r.structs[type] = std::move(info);
    r.byType[type] = raw;
    r.linksPending = true;
    return *raw;
}

void TypeRegistry::AddEnum(std::type_index type, EnumInfo info) {
    Reg().enums[type] = std::move(info);
}

void TypeRegistry::AddValueType(std::type_index type, ValueTypeInfo info) {
    Reg().valueTypes[type] = std::move(info);
}

// The JSON drives the loop: fields it does not mention keep their values, and an unknown key is an
// error, so a misspelt name cannot pass unnoticed. Keys in `skip` are passed over without a
// lookup. After a failure the field stays on the context's path.
bool ReadFields(const StructInfo& info, void* object, const Json& j, ReadContext& ctx,
                std::vector<const FieldInfo*>* fieldsSet,
                const std::vector<std::string_view>& skip) {
    if (!j.is_object()) return ctx.Fail(fmt::format("expected an object of {} fields", info.name));
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& key = it.key();
        if (std::find(skip.begin(), skip.end(), key) != skip.end()) continue;
        ctx.PushField(key);
        const FieldInfo* field = info.FindField(key);
        if (!field) return ctx.Fail(fmt::format("{} has no field \"{}\"", info.name, key));
        if (!field->read(object, it.value(), ctx)) return false;
        ctx.PopField();
        // The list may arrive with entries from an earlier read; the search keeps each field in it
        // once.
        if (fieldsSet && std::find(fieldsSet->begin(), fieldsSet->end(), field) == fieldsSet->end())
            fieldsSet->push_back(field);
    }
    return true;
}

// Both ends are allowed: with 0 to 10, 10 passes and 11 is reported.
bool CheckRange(ReadContext& ctx, std::string_view field, long long value, long long min,
                long long max) {
    if (value >= min && value <= max) return true;
    return ctx.FailField(field,
                         fmt::format("{} is out of range; expected {} to {}", value, min, max));
}

namespace Detail {

bool ReadBool(bool& out, const Json& j, ReadContext& ctx) {
    if (!j.is_boolean()) return ctx.Fail("expected true or false");
    out = j.get<bool>();
    return true;
}

// The unsigned case comes first because the library also answers true to is_number_integer for
// unsigned numbers. A value above the long long range is stored in `out` as the same 64 bits, so
// the largest unsigned value comes out as -1.
bool ReadInteger(long long& out, long long min, unsigned long long max, const Json& j,
                 ReadContext& ctx) {
    if (j.is_number_unsigned()) {
        const auto v = j.get<unsigned long long>();
        if (v > max) return ctx.Fail(fmt::format("{} is out of range", v));
        out = static_cast<long long>(v);
        return true;
    }
    if (j.is_number_integer()) {
        const auto v = j.get<long long>();
        // The sign is tested before the cast; otherwise -1 would turn into a huge unsigned number
        // and fail against max.
        if (v < min || (v > 0 && static_cast<unsigned long long>(v) > max))
            return ctx.Fail(fmt::format("{} is out of range", v));
        out = v;
        return true;
    }
    if (j.is_number_float()) {
        // 3.0 is an integer as far as a designer is concerned.
        const double d = j.get<double>();
        // 3.5 stops here, while 1e3, which JSON also stores as a float, goes on as 1000.
        if (std::floor(d) != d) return ctx.Fail(fmt::format("expected an integer, got {}", d));
        if (d < static_cast<double>(min) || d > static_cast<double>(max))
            return ctx.Fail(fmt::format("{} is out of range", d));
        out = static_cast<long long>(d);
        return true;
    }
    return ctx.Fail("expected an integer");
}

// Accepts integers as well, so 2 reads as 2.0.
bool ReadDouble(double& out, const Json& j, ReadContext& ctx) {
    if (!j.is_number()) return ctx.Fail("expected a number");
    out = j.get<double>();
    return true;
}

bool ReadFloat(float& out, const Json& j, ReadContext& ctx) {
    double d = 0;
    if (!ReadDouble(d, j, ctx)) return false;
    // Checked before narrowing, since converting a double such as 1e39 that float cannot hold is
    // undefined.
    if (std::fabs(d) > FLT_MAX) return ctx.Fail(fmt::format("{} is out of range", d));
    out = static_cast<float>(d);
    return true;
}

bool ReadString(std::string& out, const Json& j, ReadContext& ctx) {
    if (!j.is_string()) return ctx.Fail("expected a string");
    out = j.get<std::string>();
    return true;
}

bool ReadFloats(float* out, int count, const Json& j, ReadContext& ctx) {
    if (!j.is_array() || j.size() != static_cast<size_t>(count))
        return ctx.Fail(fmt::format("expected an array of {} numbers", count));
    // Checks all elements before writing any, so a wrong type leaves `out` untouched and the
    // message describes the whole array. An out-of-range number in the second loop can still leave
    // earlier elements written.
    for (int i = 0; i < count; ++i)
        if (!j[static_cast<size_t>(i)].is_number())
            return ctx.Fail(fmt::format("expected an array of {} numbers", count));
    for (int i = 0; i < count; ++i)
        if (!ReadFloat(out[i], j[static_cast<size_t>(i)], ctx)) return false;
    return true;
}

bool ReadQuaternion(Quaternion& out, const Json& j, ReadContext& ctx) {
    Vector3 euler{0, 0, 0};
    // ReadFloats checks the size too, but its message would not mention angles or degrees.
    if (!j.is_array() || j.size() != 3)
        return ctx.Fail("expected Euler angles [x, y, z] in degrees");
    if (!ReadFloats(&euler[0], 3, j, ctx)) return false;
    out = QuaternionFromEuler(euler);
    return true;
}

namespace {
// Gives -1 for anything but a hex digit, which ReadColor uses to refuse the string.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
}  // namespace

bool ReadColor(Color& out, const Json& j, ReadContext& ctx) {
    static constexpr const char* kExpected =
        R"(expected a colour [r, g, b] or [r, g, b, a] from 0 to 1, or "#RRGGBB" or "#RRGGBBAA")";
    if (j.is_array()) {
        if (j.size() != 3 && j.size() != 4) return ctx.Fail(kExpected);
        // Alpha starts at 1, so a colour with three components is opaque.
        float c[4] = {0, 0, 0, 1};
        for (size_t i = 0; i < j.size(); ++i)
            if (!j[i].is_number()) return ctx.Fail(kExpected);
        for (size_t i = 0; i < j.size(); ++i)
            if (!ReadFloat(c[i], j[i], ctx)) return false;
        out = {c[0], c[1], c[2], c[3]};
        return true;
    }
    if (j.is_string()) {
        const std::string& s = j.get_ref<const std::string&>();
        if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return ctx.Fail(kExpected);
        float c[4] = {0, 0, 0, 1};
        // Here i counts digits after the '#', two per channel: "#FF8000" gives 255, 128 and 0,
        // stored as 1, about 0.502 and 0. The length check above, 7 or 9, keeps i + 2 inside the
        // string.
        for (size_t i = 0; i + 1 < s.size(); i += 2) {
            const int hi = HexDigit(s[i + 1]);
            const int lo = HexDigit(s[i + 2]);
            if (hi < 0 || lo < 0) return ctx.Fail(kExpected);
            c[i / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
        }
        out = {c[0], c[1], c[2], c[3]};
        return true;
    }
    return ctx.Fail(kExpected);
}

// Only exact, case-sensitive member names are accepted, so a file keeps its meaning when the
// members' numbers change.
bool ReadEnum(long long& out, std::type_index type, const Json& j, ReadContext& ctx) {
    const EnumInfo* info = TypeRegistry::FindEnum(type);
    if (!info) return ctx.Fail("this enum type is not registered");
    if (!j.is_string()) return ctx.Fail(fmt::format("expected a {} member name", info->name));
    const std::string& name = j.get_ref<const std::string&>();
    for (auto& [memberName, value] : info->members)
        if (memberName == name) {
            out = value;
            return true;
        }
    return ctx.Fail(fmt::format("{} has no member \"{}\"", info->name, name));
}

bool ReadTemplateRef(TemplateRef& out, const Json& j, ReadContext& ctx) {
    // Null clears the reference, whereas ReadContext::ReadNodeRef leaves its field alone.
    if (j.is_null()) {
        out = nullptr;
        return true;
    }
    if (!j.is_string()) return ctx.Fail("expected a template path");
    const std::string& path = j.get_ref<const std::string&>();
    if (!ctx.loadTemplate) return ctx.Fail("template references cannot be read here");
    out = ctx.loadTemplate(path, ctx);
    // If the loader has already failed this same context, its more precise message was the one
    // logged and this one stays silent.
    if (!out) return ctx.Fail(fmt::format("template \"{}\" could not be loaded", path));
    return true;
}

// Structs are looked up before value types, so a type registered as both is read field by field.
bool ReadRegistered(void* out, std::type_index type, const Json& j, ReadContext& ctx) {
    if (const StructInfo* info = TypeRegistry::FindStruct(type)) {
        // A struct holding a vector of itself recurses as deep as the file does.
        if (ctx.nesting >= ReadContext::kMaxNesting) return ctx.Fail("values nested too deeply");
        ++ctx.nesting;
        // The check runs only once all fields are read, so it can compare them with each other. It
        // sees the finished struct, including fields the JSON left out.
        const bool ok = ReadFields(*info, out, j, ctx) && (!info->check || info->check(out, ctx));
        --ctx.nesting;
        return ok;
    }
    if (const ValueTypeInfo* info = TypeRegistry::FindValueType(type))
        return info->read(out, j, ctx);
    return ctx.Fail("this field's type is not registered");
}

// With ArraySize and ArrayElement, lets code that has only the forward declaration of Json walk an
// array.
bool ExpectArray(const Json& j, ReadContext& ctx) {
    if (!j.is_array()) return ctx.Fail("expected an array");
    return true;
}

// Call ExpectArray first: the library also gives a size for other values, such as 0 for null and 1
// for a number.
size_t ArraySize(const Json& j) {
    return j.size();
}

// The library does not check the index here, so keep it below ArraySize. The reference is valid
// only as long as `j` is.
const Json& ArrayElement(const Json& j, size_t index) {
    return j[index];
}

}  // namespace Detail
}  // namespace Engine
