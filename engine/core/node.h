#pragma once
// A scene object: transform, name, tag, layer, active flag, children and components.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace Engine {

class Scene;

enum class Space { Self, World };

class Node final : public Object {
  public:
    explicit Node(std::string name = "Node");
    ~Node() override;

    // A node outside any scene: inactive in the hierarchy until attached.
    static std::unique_ptr<Node> NewDetached(std::string name = "Node") {
        return std::make_unique<Node>(std::move(name));
    }

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag);
    // How many times a node in play (active in its hierarchy) took a new tag, in this process:
    // what keeps colliders by tag looks again when it moves.
    static uint64_t tagChangesInPlay() { return tagChangesInPlay_; }
    // Grows whenever any node gains, loses or reorders children or components, or a component's
    // teardown begins: what remembers what lies below a node still holds while this does.
    static uint64_t structureVersion() { return structureVersion_; }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }

    // Activity.
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool value);

    // Hierarchy.
    Node* parent() const { return parent_; }
    Scene* scene() const { return scene_; }
    Node* root();
    size_t childCount() const { return children_.size(); }
    Node* GetChild(size_t index) const;
    const std::vector<std::unique_ptr<Node>>& children() const { return children_; }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling() { SetSiblingIndex(1 << 30); }
    bool IsChildOf(const Node* other) const;
    // Moves this node under a new parent (or to the root of its scene when null).
    void SetParent(Node* newParent, bool worldPositionStays = true);
    // Takes ownership of a detached node and makes it the last child.
    Node* AddChild(std::unique_ptr<Node> child, bool worldPositionStays = false);
    // Descendant by a slash-separated path of names; inactive nodes included.
    Node* Find(std::string_view path) const;

    // Local transform.
    const Vector3& localPosition() const { return localPosition_; }
    const Quaternion& localRotation() const { return localRotation_; }
    const Vector3& localScale() const { return localScale_; }
    Vector3 localEulerAngles() const { return EulerFromQuaternion(localRotation_); }
    void SetLocalPosition(const Vector3& v);
    void SetLocalRotation(const Quaternion& q);
    void SetLocalScale(const Vector3& v);
    void SetLocalEulerAngles(const Vector3& degrees) {
        SetLocalRotation(QuaternionFromEuler(degrees));
    }

    // World transform.
    Vector3 position() const;
    Quaternion rotation() const;
    Vector3 eulerAngles() const { return EulerFromQuaternion(rotation()); }
    Vector3 lossyScale() const;
    void SetPosition(const Vector3& v);
    void SetRotation(const Quaternion& q);
    void SetEulerAngles(const Vector3& degrees) { SetRotation(QuaternionFromEuler(degrees)); }
    void SetPositionAndRotation(const Vector3& p, const Quaternion& q);
    // Both cached until this node's or an ancestor's local transform changes.
    const Matrix4x4& localToWorldMatrix() const {
        if (worldDirty_) UpdateWorldMatrix();
        return worldMatrix_;
    }
    const Matrix4x4& worldToLocalMatrix() const;
    // Counts the times the cached world matrix was worked out; while the count read after
    // localToWorldMatrix() still holds, that matrix is unchanged, and no one need compare it.
    uint64_t worldMatrixVersion() const { return worldVersion_; }
    bool HoldsWorldMatrixVersion(uint64_t version) const {
        return !worldDirty_ && worldVersion_ == version;
    }
    Vector3 forward() const { return rotation() * kForward; }
    Vector3 right() const { return rotation() * kRight; }
    Vector3 up() const { return rotation() * kUp; }
    Vector3 TransformPoint(const Vector3& p) const;
    Vector3 InverseTransformPoint(const Vector3& p) const;
    Vector3 TransformDirection(const Vector3& d) const { return rotation() * d; }
    Vector3 InverseTransformDirection(const Vector3& d) const {
        return glm::inverse(rotation()) * d;
    }
    void Translate(const Vector3& delta, Space space = Space::Self);
    void Rotate(const Vector3& eulerDegrees, Space space = Space::Self);
    // The same turn given as a rotation, for a caller turning several nodes alike.
    void Rotate(const Quaternion& rotation, Space space = Space::Self);
    void LookAt(const Vector3& target, const Vector3& worldUp = kUp);

    // Components.
    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        return static_cast<T*>(AttachComponent(Component::Make<T>(std::forward<Args>(args)...)));
    }
    // Adds a component built elsewhere (templates build them through the reflection table).
    // Null when the component's own Awake destroyed it at once.
    Component* AttachComponent(std::unique_ptr<Component> component);
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = ComponentAs<T>(c.get()); t && !c->destroyCalled_) return t;
        return nullptr;
    }
    template <class T>
    void GetComponents(std::vector<T*>& out) const {
        ForEachComponent<T>([&](T* t) { out.push_back(t); });
    }
    // f(T*) for each T here, without building a list.
    template <class T, class F>
    void ForEachComponent(F&& f) const {
        for (auto& c : components_)
            if (auto* t = ComponentAs<T>(c.get()); t && !c->destroyCalled_) f(t);
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (auto& child : children_)
            if (auto* t = child->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        ForEachComponentInChildren<T>([&](T* t) { out.push_back(t); }, includeInactive);
        return out;
    }
    // f(T*) for each T here and below, without building a list.
    template <class T, class F>
    void ForEachComponentInChildren(F&& f, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return;
        ForEachComponent<T>(f);
        for (auto& child : children_) child->ForEachComponentInChildren<T>(f, includeInactive);
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const Node* n = this; n; n = n->parent_)
            if (auto* t = n->GetComponent<T>()) return t;
        return nullptr;
    }

  private:
    friend class Scene;
    friend class World;
    friend class Component;

    std::unique_ptr<Node> DetachFromOwner();
    void SetSceneRecursive(Scene* scene);
    void RefreshActiveInHierarchy();
    void MarkTransformDirty();
    // A world position or rotation in the parent's axes.
    Vector3 LocalPositionOf(const Vector3& world) const;
    Quaternion LocalRotationOf(const Quaternion& world) const;
    void UpdateWorldMatrix() const;
    // Stores a local transform field; nothing is marked when it held that already.
    template <class T>
    void Assign(T& field, const T& value);
    void ActivateComponents();
    void DeactivateComponents();
    // Awake (once) then OnEnable for a component of this active node. False when a callback
    // destroyed or deactivated this node, which ends the walk over its components.
    bool WakeComponent(Component* c);

    // What the frame's walks read of every node (activity, hierarchy, components, the cached
    // world matrix) comes first and together, in two or three cache lines: a menu waking up
    // walks hundreds of nodes no frame touched for a while. Names and the rest come after.
    // The flags, the parent and the children lie closest, often in one line: all a walk reads
    // of a node whose components it skips.
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool destroying_ = false;  // its teardown has begun; it goes when that ends
    mutable bool worldDirty_ = true;
    mutable bool inverseDirty_ = true;  // set whenever worldMatrix_ is recomputed
    // Every component was inert when the last walk over them ended (most nodes of a menu: a
    // rectangle and an image or a text), so waking or putting this node to sleep need not read
    // them. Cleared when a component is added or starts a routine; nothing else ends inertness.
    bool inertComponents_ = false;
    Node* parent_ = nullptr;
    std::vector<std::unique_ptr<Node>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    Scene* scene_ = nullptr;
    int layer_ = 0;
    mutable uint64_t worldVersion_ = 0;
    mutable Matrix4x4 worldMatrix_{1.0f};

    Vector3 localPosition_{0, 0, 0};
    Quaternion localRotation_{1, 0, 0, 0};
    Vector3 localScale_{1, 1, 1};
    mutable Matrix4x4 worldInverse_{1.0f};
    std::string name_;
    std::string tag_ = "Untagged";
    static inline uint64_t tagChangesInPlay_ = 0;
    static inline uint64_t structureVersion_ = 0;
};

template <class T>
T* Component::GetComponent() const {
    return node_ ? node_->GetComponent<T>() : nullptr;
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return node_ ? node_->GetComponentInChildren<T>(includeInactive) : nullptr;
}
template <class T>
T* Component::GetComponentInParent() const {
    return node_ ? node_->GetComponentInParent<T>() : nullptr;
}

}  // namespace Engine
