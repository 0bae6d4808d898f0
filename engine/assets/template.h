#pragma once
// A loaded template (prefab) or scene: a flat description of its node tree, with each
// component kept as an unattached prototype holding the fields the file set. Building a copy
// makes the nodes, clones the prototypes' set fields and wires node references by index, so
// nothing is parsed or looked up by name at instantiation.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/reflection.h"
#include "engine/core/node.h"

namespace Engine {

class Template {
  public:
    struct ComponentEntry {
        const ComponentType* type = nullptr;
        std::unique_ptr<Component> prototype;
        std::vector<const FieldInfo*> fieldsSet;
    };
    struct NodeEntry {
        std::string name = "Node";  // a template's root: the template's name
        std::string tag = "Untagged";
        int layer = 0;
        bool active = true;
        Vector3 position{0, 0, 0};
        Quaternion rotation{1, 0, 0, 0};
        Vector3 scale{1, 1, 1};
        int parent = -1;  // earlier entry; -1 for a root
        std::vector<ComponentEntry> components;
    };
    // A node reference field, resolved at load time to entry indices.
    struct Link {
        uint32_t node = 0;
        uint32_t component = 0;
        size_t offset = 0;
        int index = -1;
        const NodeRefKind* kind = nullptr;
        uint32_t targetNode = 0;
        int targetComponent = -1;  // -1: the node itself
        std::string field;         // field path, so an override can replace it
    };

    // Builds detached copies step by step (a scene load spreads this over frames).
    class Builder {
      public:
        Builder(const Template& source, bool cloneNames);
        // Builds up to maxNodes more nodes; true once every node exists.
        bool Step(size_t maxNodes);
        size_t built() const { return nodes_.size(); }
        // Wires node references and hands over the roots. Call once Step returned true.
        std::vector<std::unique_ptr<Node>> Finish();

      private:
        const Template& source_;
        bool cloneNames_;
        std::vector<Node*> nodes_;
        std::vector<std::unique_ptr<Node>> roots_;
    };

    const std::string& path() const { return path_; }
    // The last part of the path: "Level3" for "Levels/Level3".
    const std::string& name() const { return name_; }
    const std::vector<NodeEntry>& nodes() const { return nodes_; }
    const std::vector<Link>& links() const { return links_; }
    size_t rootCount() const;

    // One detached copy of a single-rooted template; the root is named "<name>(Clone)" after
    // the template, whatever its root node is called.
    std::unique_ptr<Node> BuildClone() const;

  private:
    friend class TemplateLoader;
    std::string path_;
    std::string name_;
    std::vector<NodeEntry> nodes_;
    std::vector<Link> links_;
};

// Clones a template into the active scene, or under `parent`, at a world position and
// rotation; Awake and OnEnable run as the clone joins the scene. Null when the template is.
Node* Instantiate(const TemplateRef& original, const Vector3& position, const Quaternion& rotation,
                  Node* parent = nullptr);
// Keeps the template root's own transform, relative to `parent`.
Node* Instantiate(const TemplateRef& original, Node* parent = nullptr);
// A copy of a live node and its subtree under `parent` (the active scene when null), keeping
// the original's local transform. Components are copied field by field through the reflection
// table; a type it does not know is left out with a warning. References are copied as they
// stand, so a copy's references still name the original's objects.
Node* Instantiate(const Node* original, Node* parent = nullptr);

}  // namespace Engine
