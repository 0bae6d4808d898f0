/*
 * Turns a parsed JSON tree into one flat list of node entries, each appended after its parent, so
 * a parent's index is below those of its children. Reading goes down the tree recursively; a
 * nested template is copied in with its indices shifted, then overridden in place. Node references
 * are only queued during the walk, since they may name nodes further on, and become links in a
 * last pass. Each step returns false on a fault, which ends the whole load. Methods pass each
 * other node indices, because the list reallocates as it grows.
 */
#include "engine/assets/template_loader.h"

#include <fmt/format.h>

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/assets/resources.h"

namespace Engine {

namespace {
// These are the keys ReadProperties takes. The unknown-key checks in ReadNode and ApplyOverride
// let them through, so a new node property has to be added here as well as in ReadProperties.
bool IsNodeProperty(std::string_view key) {
    return key == "name" || key == "tag" || key == "layer" || key == "active" ||
           key == "position" || key == "rotation" || key == "scale";
}

// Does an override's JSON set the field at this path ("target", "wheel.anchor", "stops[2]")?
// Arrays are replaced whole; a struct only in the members it names.
bool Overrides(const Json& fields, std::string_view path) {
    // Takes one step of the path per call. For "wheel.anchor", end is 5: {"wheel": {"anchor":
    // ...}} recurses and answers true, while {"wheel": {"radius": 2}} answers false and the old
    // link stays.
    const size_t end = path.find_first_of(".[");
    auto it = fields.find(std::string(path.substr(0, end)));
    if (it == fields.end()) return false;
    if (end == std::string_view::npos || path[end] == '[' || !it->is_object()) return true;
    return Overrides(*it, path.substr(end + 1));
}
}  // namespace

// The loader fills the template through a reference, and a false result drops it, so the caller
// gets a complete template or null.
TemplateRef TemplateLoader::Load(const Json& json, std::string path, bool scene) {
    auto result = std::make_shared<Template>();
    result->path_ = path;
    result->name_ = path.substr(path.rfind('/') == std::string::npos ? 0 : path.rfind('/') + 1);
    ReadContext ctx(path + ".json");
    ctx.loadTemplate = [](std::string_view nested, ReadContext&) {
        return Resources::Load(nested);
    };
    TemplateLoader loader(*result, ctx);
    const bool ok = ctx.Guard([&] { return loader.ReadAll(json, scene); });
    return ok ? result : nullptr;
}

bool TemplateLoader::ReadAll(const Json& json, bool scene) {
    if (scene) {
        if (!json.is_array()) return ctx_.Fail("a scene is an array of root nodes");
        for (const Json& root : json)
            if (!ReadNode(root, -1, 0)) return false;
    } else {
        if (!json.is_object()) return ctx_.Fail("a template is a node object");
        if (!ReadNode(json, -1, 0)) return false;
        // An unnamed root is named after its file, as its instances will be.
        if (!json.contains("name")) out_.nodes_[0].name = out_.name_;
    }
    // Comes after the root has its final name, as a path such as "/Brick/Glass" looks the root up
    // by that name.
    return ResolveReferences();
}

bool TemplateLoader::AddNode(Template::NodeEntry entry) {
    if (out_.nodes_.size() >= kMaxNodes)
        return ctx_.Fail(fmt::format("more than {} nodes", kMaxNodes));
    out_.nodes_.push_back(std::move(entry));
    return true;
}

bool TemplateLoader::CountComponents(size_t added) {
    // Adds before comparing, so the total may reach exactly kMaxComponents and the next component
    // fails. Callers count first and create or clone afterwards.
    components_ += added;
    if (components_ > kMaxComponents)
        return ctx_.Fail(fmt::format("more than {} components", kMaxComponents));
    return true;
}

bool TemplateLoader::ReadNode(const Json& j, int parent, int depth) {
    // Roots are at depth 0, so 64 is the deepest level accepted. The limit also bounds this
    // recursion.
    if (depth > kMaxNodeDepth)
        return ctx_.Fail(fmt::format("nodes nested deeper than {}", kMaxNodeDepth));
    if (!j.is_object()) return ctx_.Fail("expected a node object");
    // An instance brings its own root entry, so this must be decided before AddNode makes one.
    if (j.contains("prefab")) return ReadInstance(j, parent, depth);
    Template::NodeEntry entry;
    entry.parent = parent;
    if (!AddNode(std::move(entry))) return false;
    const auto index = static_cast<uint32_t>(out_.nodes_.size() - 1);
    if (!ReadProperties(index, j)) return false;
    // An unknown key fails the load, so a misspelt "activ" is reported instead of being silently
    // ignored.
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& key = it.key();
        if (IsNodeProperty(key) || key == "components" || key == "children") continue;
        return ctx_.Fail(fmt::format("unknown node key \"{}\"", key));
    }
    // The contains test has to come first: operator[] on a const Json needs the key to be there.
    if (j.contains("components") && !ReadComponents(index, j["components"], false)) return false;
    if (j.contains("children") && !ReadChildren(index, j["children"], depth, false)) return false;
    return true;
}

bool TemplateLoader::ReadInstance(const Json& j, int parent, int depth) {
    // Named in messages as the instance will be: its own name, else the template's.
    std::string name = "?";
    if (j.contains("name") && j["name"].is_string()) {
        name = j["name"].get<std::string>();
    } else if (j["prefab"].is_string()) {
        name = j["prefab"].get<std::string>();
        name = name.substr(name.rfind('/') == std::string::npos ? 0 : name.rfind('/') + 1);
    }
    ctx_.SetNodePath(parent < 0 ? name : PathOf(parent) + "/" + name);
    ctx_.PushField("prefab");
    if (!j["prefab"].is_string()) return ctx_.Fail("expected a template path");
    const std::string path = j["prefab"].get<std::string>();
    TemplateRef nested = Resources::Load(path);
    if (!nested) return ctx_.Fail(fmt::format("template \"{}\" could not be loaded", path));
    // With a single root, entry 0 is that root, since parents come before their children. The
    // ApplyOverride call at the end relies on this.
    if (nested->rootCount() != 1)
        return ctx_.Fail(fmt::format("template \"{}\" must have a single root", path));
    ctx_.PopField();

    // Copy the nested tree in; its references are already resolved, only shifted.
    const auto base = static_cast<uint32_t>(out_.nodes_.size());
    // base is where nested entry 0 lands: with 12 nodes already read, nested entry 3 becomes 15.
    // The limit is checked for the whole copy at once, before a node is added.
    if (out_.nodes_.size() + nested->nodes_.size() > kMaxNodes)
        return ctx_.Fail(fmt::format("more than {} nodes", kMaxNodes));
    for (const Template::NodeEntry& e : nested->nodes_) {
        if (!CountComponents(e.components.size())) return false;
        // An entry owns its prototypes through unique_ptr, so it cannot be copied whole. A field
        // added to NodeEntry must be copied here too, or instances fall back to its default.
        Template::NodeEntry copy;
        copy.name = e.name;
        copy.tag = e.tag;
        copy.layer = e.layer;
        copy.active = e.active;
        copy.position = e.position;
        copy.rotation = e.rotation;
        copy.scale = e.scale;
        // The nested root hangs from the node that holds the instance, or stays a root when parent
        // is -1.
        copy.parent = e.parent < 0 ? parent : e.parent + static_cast<int>(base);
        // Prototypes are cloned so that overrides change this copy and leave the nested template
        // as it was. Component order is kept, so targetComponent in the copied links needs no
        // shift.
        for (const Template::ComponentEntry& c : e.components)
            copy.components.push_back(
                {c.type, c.type->Clone(*c.prototype, c.fieldsSet), c.fieldsSet});
        out_.nodes_.push_back(std::move(copy));
    }
    for (Template::Link link : nested->links_) {
        link.node += base;
        link.targetNode += base;
        out_.links_.push_back(std::move(link));
    }
    // Overrides go last because they edit the nodes, and drop some of the links, copied above.
    return ApplyOverride(base, j, depth, true);
}

// Works on an entry that already exists: keys present in the JSON replace its values, and the
// others keep what the nested template gave.
bool TemplateLoader::ApplyOverride(uint32_t index, const Json& j, int depth, bool instanceRoot) {
    if (!j.is_object()) return ctx_.Fail("expected a node override object");
    if (!ReadProperties(index, j)) return false;
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& key = it.key();
        if (IsNodeProperty(key) || key == "components" || key == "children") continue;
        // Lets through only the key that led here: "prefab" for an instance's root, "path" for a
        // node below it.
        if (instanceRoot ? key == "prefab" : key == "path") continue;
        return ctx_.Fail(fmt::format("unknown key \"{}\" in an override", key));
    }
    if (j.contains("components") && !ReadComponents(index, j["components"], true)) return false;
    if (j.contains("children") && !ReadChildren(index, j["children"], depth, true)) return false;
    return true;
}

bool TemplateLoader::ReadChildren(uint32_t index, const Json& list, int depth, bool overrides) {
    At(static_cast<int>(index));
    if (!list.is_array()) {
        ctx_.PushField("children");
        return ctx_.Fail("expected an array of nodes");
    }
    for (const Json& child : list) {
        // Only inside an override can "path" pick an existing node. In a plain list the entry goes
        // to ReadNode, which rejects the key as unknown; a child that is not an object is reported
        // there too.
        if (overrides && child.is_object() && child.contains("path")) {
            At(static_cast<int>(index));
            ctx_.PushField("children");
            const Json& path = child["path"];
            if (!path.is_string()) return ctx_.Fail("an override's path must be a string");
            // The search uses names as they are now. If an earlier entry in this list renamed
            // "Model" to "Body", later paths must say "Body".
            const int target = FindDescendant(index, path.get<std::string>());
            if (target < 0)
                return ctx_.Fail(
                    fmt::format("no node \"{}\" to override", path.get<std::string>()));
            if (child.contains("prefab"))
                return ctx_.Fail("an override cannot turn a node into a template instance");
            ctx_.PopField();
            if (depth + 1 > kMaxNodeDepth) return ctx_.Fail("overrides nested too deeply");
            if (!ApplyOverride(static_cast<uint32_t>(target), child, depth + 1, false))
                return false;
        } else if (!ReadNode(child, static_cast<int>(index), depth + 1)) {
            return false;
        }
    }
    return true;
}

bool TemplateLoader::ReadProperties(uint32_t index, const Json& j) {
    // This reference stays valid because nothing in this method adds to nodes_.
    Template::NodeEntry& e = out_.nodes_[index];
    At(static_cast<int>(index));
    // An absent key counts as success and leaves the value alone: the default for a new node, the
    // nested value for an override. On failure the field stays pushed and the && chain below stops
    // there.
    auto read = [&](const char* key, auto& value) {
        auto it = j.find(key);
        if (it == j.end()) return true;
        ctx_.PushField(key);
        if (!ReadValue(value, *it, ctx_)) return false;
        ctx_.PopField();
        return true;
    };
    if (!read("name", e.name)) return false;
    At(static_cast<int>(index));  // the path now ends in the node's own name
    return read("tag", e.tag) && read("layer", e.layer) && read("active", e.active) &&
           read("position", e.position) && read("rotation", e.rotation) && read("scale", e.scale);
}

bool TemplateLoader::ReadComponents(uint32_t index, const Json& list, bool override) {
    At(static_cast<int>(index));
    if (!list.is_array()) {
        ctx_.PushField("components");
        return ctx_.Fail("expected an array of components");
    }
    for (size_t i = 0; i < list.size(); ++i) {
        const Json& cj = list[i];
        At(static_cast<int>(index));
        ctx_.PushField("components");
        ctx_.PushIndex(i);
        if (!cj.is_object()) return ctx_.Fail("expected a component object");
        auto typeIt = cj.find("type");
        if (typeIt == cj.end() || !typeIt->is_string())
            return ctx_.Fail(R"(a component needs its "type")");
        const std::string& typeName = typeIt->get_ref<const std::string&>();
        const ComponentType* type = TypeRegistry::FindComponent(typeName);
        if (!type) return ctx_.Fail(fmt::format("unknown component type \"{}\"", typeName));
        ctx_.PopField();
        ctx_.PopField();

        // In an override the first component of the type is edited; otherwise each entry adds one,
        // even of a type already present. If an override names a missing type twice, the first
        // entry adds it and the second edits it.
        auto& components = out_.nodes_[index].components;
        auto found = components.end();
        if (override)
            found = std::find_if(components.begin(), components.end(),
                                 [&](const Template::ComponentEntry& c) { return c.type == type; });
        if (found == components.end()) {
            if (!CountComponents(1)) return false;
            components.push_back({type, type->create(), {}});
            // push_back may move the storage, so found is taken again.
            found = components.end() - 1;
        }
        const auto componentIndex = static_cast<uint32_t>(found - components.begin());
        Template::ComponentEntry& entry = *found;
        // Must run before the fields are read, or it would also erase the references this entry is
        // about to queue.
        if (override) DropLinks(index, componentIndex, cj);

        ctx_.PushField(typeName);
        // "enabled" is set through SetEnabled instead of the field table, which is why ReadFields
        // below is told to skip it along with "type".
        if (auto enabled = cj.find("enabled"); enabled != cj.end()) {
            ctx_.PushField("enabled");
            bool value = true;
            if (!ReadValue(value, *enabled, ctx_)) return false;
            entry.prototype->SetEnabled(value);
            ctx_.PopField();
        }
        std::vector<PendingNodeRef> refs;
        void* object = type->toObject(entry.prototype.get());
        // Node references met between BeginObject and EndObject are collected in refs. EndObject
        // runs before ok is tested, so the pair stays balanced on failure too.
        ctx_.BeginObject(object, type->size, &refs);
        // Field paths in messages read "Type.field".
        const bool ok = ReadFields(*type, object, cj, ctx_, &entry.fieldsSet, {"type", "enabled"});
        ctx_.EndObject();
        if (!ok) return false;
        ctx_.PopField();
        for (PendingNodeRef& r : refs) {
            // "Wall.target" loses its first 5 characters and becomes "target", the form Overrides
            // compares with the JSON keys.
            r.field = r.field.substr(typeName.size() + 1);  // stored without the type
            pending_.push_back({index, componentIndex, std::move(r)});
        }
    }
    return true;
}

void TemplateLoader::DropLinks(uint32_t node, uint32_t component, const Json& fields) {
    // An override of a reference field replaces what the nested template wired.
    std::erase_if(out_.links_, [&](const Template::Link& l) {
        return l.node == node && l.component == component && Overrides(fields, l.field);
    });
    // Links from nested templates are already in links_; references read from this file are still
    // in pending_, for instance when one component is overridden twice.
    std::erase_if(pending_, [&](const PendingRef& p) {
        return p.node == node && p.component == component && Overrides(fields, p.ref.field);
    });
}

int TemplateLoader::FindChild(int parent, std::string_view name) const {
    // Children are stored after their parent, so the scan starts just past it; -1 starts at 0 and
    // matches roots. Among siblings with the same name, the first in the list wins.
    for (size_t i = static_cast<size_t>(std::max(parent, -1) + 1); i < out_.nodes_.size(); ++i)
        if (out_.nodes_[i].parent == parent && out_.nodes_[i].name == name)
            return static_cast<int>(i);
    return -1;
}

// Goes down one name at a time: "Model/Glass" finds Model under from, then Glass under Model. An
// empty path gives -1, so an override cannot name its own node this way. Unlike in references, "."
// and ".." have no special meaning.
int TemplateLoader::FindDescendant(uint32_t from, std::string_view path) const {
    int current = static_cast<int>(from);
    while (!path.empty() && current >= 0) {
        const size_t slash = path.find('/');
        current = FindChild(current, path.substr(0, slash));
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return current == static_cast<int>(from) ? -1 : current;
}

std::string TemplateLoader::PathOf(int index) const {
    std::string path;
    // Walks up to the root, putting each name in front. An index of -1 gives an empty path.
    for (int i = index; i >= 0; i = out_.nodes_[static_cast<size_t>(i)].parent)
        path = path.empty() ? out_.nodes_[static_cast<size_t>(i)].name
                            : out_.nodes_[static_cast<size_t>(i)].name + "/" + path;
    return path;
}

bool TemplateLoader::ResolveReferences() {
    for (PendingRef& p : pending_) {
        At(static_cast<int>(p.node));
        const Template::ComponentEntry& owner = out_.nodes_[p.node].components[p.component];
        ctx_.PushField(owner.type->name + "." + p.ref.field);
        // "." is the node itself, ".." its parent, "/" the top of the file; names go down.
        std::string_view path = p.ref.path;
        // current is the node reached so far, and -1 stands for the top, above all roots. From
        // "Car/Body", "../Wheel" goes up to Car and then down to its child Wheel.
        int current = static_cast<int>(p.node);
        if (!path.empty() && path.front() == '/') {
            current = -1;
            path.remove_prefix(1);
        }
        bool found = true;
        while (!path.empty()) {
            const size_t slash = path.find('/');
            const std::string_view part = path.substr(0, slash);
            path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
            if (part.empty() || part == ".") continue;
            if (part == "..") {
                if (current < 0) {
                    found = false;
                    break;
                }
                // Going up from a root gives -1, from where the next name is looked up among the
                // roots; a second ".." fails.
                current = out_.nodes_[static_cast<size_t>(current)].parent;
                continue;
            }
            current = FindChild(current, part);
            if (current < 0) {
                found = false;
                break;
            }
        }
        // A path such as "/" is walked without a fault but ends at the top, which is no node, so
        // current is tested as well.
        if (!found || current < 0)
            return ctx_.Fail(fmt::format("reference \"{}\" names no node", p.ref.path));
        Template::Link link;
        link.node = p.node;
        link.component = p.component;
        link.offset = p.ref.offset;
        link.index = p.ref.index;
        link.kind = p.ref.kind;
        link.targetNode = static_cast<uint32_t>(current);
        link.field = p.ref.field;
        if (p.ref.kind->wantsComponent) {
            // The first component the kind accepts is taken, in list order. When a reference wants
            // the node itself, targetComponent keeps its -1.
            const auto& candidates = out_.nodes_[static_cast<size_t>(current)].components;
            auto it = std::find_if(candidates.begin(), candidates.end(), [&](const auto& c) {
                return p.ref.kind->accepts(c.prototype.get());
            });
            if (it == candidates.end()) {
                // Only for the message: a type missing from the registry is shown by its C++ type
                // name.
                const ComponentType* wanted = TypeRegistry::FindComponent(*p.ref.kind->type);
                return ctx_.Fail(fmt::format("node \"{}\" has no {} component", PathOf(current),
                                             wanted ? wanted->name : p.ref.kind->type->name()));
            }
            link.targetComponent = static_cast<int>(it - candidates.begin());
        }
        out_.links_.push_back(std::move(link));
        ctx_.PopField();
    }
    pending_.clear();
    return true;
}

}  // namespace Engine
