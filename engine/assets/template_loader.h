#pragma once
// Reads a template or scene file into a Template: nodes, components through the reflection
// table, nested template instances with their overrides, and node references resolved to
// indices once the whole tree is known. Any fault logs one error naming file, node path and
// field, and the load yields nothing.
//
// Node:   {"name": "Brick", "tag": "Wall", "layer": 2, "active": true,
//          "position": [0, 1, 0], "rotation": [0, 90, 0], "scale": [1, 1, 1],
//          "components": [{"type": "Wall", "enabled": true, "health": 3}],
//          "children": [ nodes ]}
// Nested: {"prefab": "Props/Brick", ...the same keys as overrides of the instance's root...,
//          "components": [{"type": "Wall", "health": 5}]     (fields of the root's first Wall;
//                                                            a type it lacks is added)
//          "children": [{"path": "Model/Glass", "active": false, ...}   (override by path)
//                       { a new node }]}                                (added child)
// Scene:  [ root nodes ]
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/template.h"

namespace Engine {

class TemplateLoader {
  public:
    // The largest level builds some 1,400 nodes and 5,300 components; a template far past that
    // is refused rather than built, so a hostile one cannot stall a frame or crowd the physics
    // world (colliders piled in one place cost each physics step in their square).
    static constexpr int kMaxNodeDepth = 64;
    static constexpr size_t kMaxNodes = 10000;
    static constexpr size_t kMaxComponents = 16000;

    // `json` is a node object (template) or an array of root nodes (scene).
    static TemplateRef Load(const Json& json, std::string path, bool scene);

  private:
    struct PendingRef {
        uint32_t node;
        uint32_t component;
        PendingNodeRef ref;
    };

    TemplateLoader(Template& out, ReadContext& ctx) : out_(out), ctx_(ctx) {}
    bool ReadAll(const Json& json, bool scene);
    bool ReadNode(const Json& j, int parent, int depth);
    bool ReadInstance(const Json& j, int parent, int depth);
    bool ApplyOverride(uint32_t index, const Json& j, int depth, bool instanceRoot);
    bool ReadProperties(uint32_t index, const Json& j);
    bool ReadComponents(uint32_t index, const Json& list, bool override);
    bool ReadChildren(uint32_t index, const Json& list, int depth, bool overrides);
    bool ResolveReferences();
    bool AddNode(Template::NodeEntry entry);
    bool CountComponents(size_t added);
    void DropLinks(uint32_t node, uint32_t component, const Json& fields);
    int FindChild(int parent, std::string_view name) const;
    int FindDescendant(uint32_t from, std::string_view path) const;
    std::string PathOf(int index) const;
    void At(int index) { ctx_.SetNodePath(PathOf(index)); }

    Template& out_;
    ReadContext& ctx_;
    std::vector<PendingRef> pending_;
    size_t components_ = 0;  // in the whole tree, nested templates' included
};

}  // namespace Engine
