/*
 * Builds live nodes from a template's flat entry list and copies existing nodes. The builder
 * creates nodes in batches, then resolves references in a final pass, because a link may point to
 * a node built later. Step must therefore have returned true before Finish is called. The
 * Instantiate overloads build the whole tree detached and then place it under a parent or as a
 * root of the active scene.
 */
#include "engine/assets/template.h"

#include "engine/core/log.h"
#include "engine/core/world.h"

namespace Engine {

size_t Template::rootCount() const {
    size_t n = 0;
    for (const NodeEntry& e : nodes_) n += e.parent < 0;
    return n;
}

Template::Builder::Builder(const Template& source, bool cloneNames)
    : source_(source), cloneNames_(cloneNames) {
    nodes_.reserve(source.nodes_.size());
}

// The number of nodes built so far doubles as the cursor into the entries, so each call resumes
// where the last one stopped. Returns true once all entries are built.
bool Template::Builder::Step(size_t maxNodes) {
    const auto& entries = source_.nodes_;
    for (size_t done = 0; done < maxNodes && nodes_.size() < entries.size(); ++done) {
        const NodeEntry& e = entries[nodes_.size()];
        auto node = std::make_unique<Node>(e.parent < 0 && cloneNames_ ? source_.name_ + "(Clone)"
                                                                       : e.name);
        if (e.tag != "Untagged") node->SetTag(e.tag);
        node->SetLayer(e.layer);
        node->SetLocalPosition(e.position);
        node->SetLocalRotation(e.rotation);
        node->SetLocalScale(e.scale);
        if (!e.active) node->SetActive(false);
        // Components are attached in entry order, because Finish uses the same index for an
        // entry's component and for the live one.
        for (const ComponentEntry& c : e.components)
            node->AttachComponent(c.type->Clone(*c.prototype, c.fieldsSet));
        // The raw pointer is taken before ownership moves to roots_ or to the parent; nodes_ only
        // observes.
        Node* raw = node.get();
        if (e.parent < 0) {
            roots_.push_back(std::move(node));
        } else {
            // Works only if a parent comes before its children in the entries: an entry with
            // parent 2 needs nodes_[2] to exist already.
            nodes_[static_cast<size_t>(e.parent)]->AddChild(std::move(node));
        }
        nodes_.push_back(raw);
    }
    return nodes_.size() == entries.size();
}

std::vector<std::unique_ptr<Node>> Template::Builder::Finish() {
    // Links were checked at load time; a component could only be missing here if a
    // constructor refused to be built, so a null reference is the honest result.
    for (const Link& link : source_.links_) {
        if (link.node >= nodes_.size() || link.targetNode >= nodes_.size()) continue;
        const auto& components = nodes_[link.node]->components();
        if (link.component >= components.size()) continue;
        const Template::ComponentEntry& entry =
            source_.nodes_[link.node].components[link.component];
        // The byte offset counts from the start of the most derived type, which may differ from
        // the Component address, so toObject converts the pointer first.
        char* object = static_cast<char*>(entry.type->toObject(components[link.component].get()));
        Node* targetNode = nodes_[link.targetNode];
        Object* target = targetNode;
        // A negative targetComponent means the link refers to the node itself.
        if (link.targetComponent >= 0) {
            const auto& targets = targetNode->components();
            const auto at = static_cast<size_t>(link.targetComponent);
            target = at < targets.size() ? targets[at].get() : nullptr;
        }
        // An index of -1 assigns a plain reference field; 0 or more picks that element of the
        // vector found at the offset. The assignment casts dynamically, so a target of the wrong
        // type gives null.
        link.kind->assign(object + link.offset, link.index, target);
    }
    // Hands the roots over to the caller, so a builder is finished only once.
    return std::move(roots_);
}

std::unique_ptr<Node> Template::BuildClone() const {
    if (rootCount() != 1) {
        Log::Error("Template \"{}\" has {} roots; only a single-rooted template can be cloned",
                   path_, rootCount());
        return nullptr;
    }
    Builder builder(*this, true);
    // The limit equals the node count, so this single call builds the whole tree.
    builder.Step(nodes_.size());
    auto roots = builder.Finish();
    return std::move(roots.front());
}

Node* Instantiate(const TemplateRef& original, const Vector3& position, const Quaternion& rotation,
                  Node* parent) {
    if (!original) {
        Log::Error("The Object you want to instantiate is null.");
        return nullptr;
    }
    std::unique_ptr<Node> clone = original->BuildClone();
    if (!clone) return nullptr;
    // Detached, local is world until it is placed.
    clone->SetLocalPosition(position);
    clone->SetLocalRotation(rotation);
    // Position and rotation are meant as world values, hence true here where the other overloads
    // pass false.
    if (parent) return parent->AddChild(std::move(clone), true);
    return World::Current().activeScene().AddRoot(std::move(clone));
}

namespace {

// Copies a live node and its children recursively. Only the top node takes the given name;
// children keep theirs.
std::unique_ptr<Node> CopyNode(const Node& original, std::string name) {
    auto node = std::make_unique<Node>(std::move(name));
    if (original.tag() != "Untagged") node->SetTag(original.tag());
    node->SetLayer(original.layer());
    node->SetLocalPosition(original.localPosition());
    node->SetLocalRotation(original.localRotation());
    node->SetLocalScale(original.localScale());
    if (!original.activeSelf()) node->SetActive(false);
    for (const auto& component : original.components()) {
        const Component& c = *component;
        // typeid on a reference to a polymorphic object yields its runtime type, so the lookup
        // finds the derived component.
        const ComponentType* type = TypeRegistry::FindComponent(typeid(c));
        if (!type) {
            Log::Warning(
                "A copy of \"{}\" leaves out a component the reflection table does not know",
                original.name());
            continue;
        }
        // A live component has no record of which fields a file set, so all its registered fields
        // are copied, unlike a template clone, which copies just the recorded ones.
        std::vector<const FieldInfo*> fields;
        fields.reserve(type->fields.size());
        for (const FieldInfo& f : type->fields) fields.push_back(&f);
        node->AttachComponent(type->Clone(*component, fields));
    }
    for (const auto& child : original.children()) node->AddChild(CopyNode(*child, child->name()));
    return node;
}

}  // namespace

Node* Instantiate(const Node* original, Node* parent) {
    if (!original) {
        Log::Error("The Object you want to instantiate is null.");
        return nullptr;
    }
    std::unique_ptr<Node> copy = CopyNode(*original, original->name() + "(Clone)");
    if (parent) return parent->AddChild(std::move(copy), false);
    return World::Current().activeScene().AddRoot(std::move(copy));
}

// Without a position or rotation argument, the clone keeps the local transform stored for the
// template's root.
Node* Instantiate(const TemplateRef& original, Node* parent) {
    if (!original) {
        Log::Error("The Object you want to instantiate is null.");
        return nullptr;
    }
    std::unique_ptr<Node> clone = original->BuildClone();
    if (!clone) return nullptr;
    if (parent) return parent->AddChild(std::move(clone), false);
    return World::Current().activeScene().AddRoot(std::move(clone));
}

}  // namespace Engine
