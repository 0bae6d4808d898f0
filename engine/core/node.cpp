#include "engine/core/node.h"

#include <algorithm>
#include <cstdint>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"

namespace Engine {

namespace {

// a * (p, 1) for a node matrix: the sums of glm's product, in its order, with the last column
// taken once rather than times one.
Vector4 AffineTransform(const Matrix4x4& a, const Vector3& p) {
    return a[0] * p.x + a[1] * p.y + a[2] * p.z + a[3];
}

// a * b for node matrices, whose last rows are 0 0 0 1: the sums of glm's product, in its order,
// less the terms that only add b's zero last row (they could only change a zero's sign).
Matrix4x4 AffineProduct(const Matrix4x4& a, const Matrix4x4& b) {
    Matrix4x4 r;
    for (int c = 0; c < 3; ++c) r[c] = a[0] * b[c].x + a[1] * b[c].y + a[2] * b[c].z;
    r[3] = AffineTransform(a, Vector3(b[3]));
    return r;
}

// Whether an object a callback may have destroyed still lives. Its slot in the handle table is
// read only when some object died since the check was made: waking a menu's cold subtree, the
// slots were a cache miss per node and component, and nearly always nothing had died.
class AliveCheck {
  public:
    explicit AliveCheck(const Object* object)
        : handle_(object->handle()), released_(HandleTable::ReleaseCount()) {}
    bool Alive() const {
        return HandleTable::ReleaseCount() == released_ || HandleTable::Resolve(handle_);
    }

  private:
    Handle handle_;
    uint64_t released_;
};

}  // namespace

Node::Node(std::string name) : name_(std::move(name)) {}

Node::~Node() {
    // Children first, then components, so no component outlives a child that refers to it.
    children_.clear();
    components_.clear();
}

Node* Node::root() {
    Node* n = this;
    while (n->parent_) n = n->parent_;
    return n;
}

Node* Node::GetChild(size_t index) const {
    if (index >= children_.size()) {
        Log::Error("Transform child out of bounds: {} has {} children, asked for {}", name_,
                   children_.size(), index);
        return nullptr;
    }
    return children_[index].get();
}

int Node::GetSiblingIndex() const {
    const auto& list = parent_ ? parent_->children_ : (scene_ ? scene_->roots_ : children_);
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == this) return static_cast<int>(i);
    return 0;
}

void Node::SetSiblingIndex(int index) {
    auto* list = parent_ ? &parent_->children_ : (scene_ ? &scene_->roots_ : nullptr);
    if (!list) return;
    auto it = std::find_if(list->begin(), list->end(), [&](auto& p) { return p.get() == this; });
    if (it == list->end()) return;
    auto self = std::move(*it);
    list->erase(it);
    ++structureVersion_;
    const size_t at = std::clamp<size_t>(static_cast<size_t>(std::max(index, 0)), 0, list->size());
    list->insert(list->begin() + static_cast<long>(at), std::move(self));
}

bool Node::IsChildOf(const Node* other) const {
    for (const Node* n = this; n; n = n->parent_)
        if (n == other) return true;
    return false;
}

std::unique_ptr<Node> Node::DetachFromOwner() {
    ++structureVersion_;
    if (parent_) {
        auto& list = parent_->children_;
        auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == this; });
        auto self = std::move(*it);
        list.erase(it);
        parent_ = nullptr;
        return self;
    }
    if (scene_) return scene_->TakeRoot(this);
    return nullptr;
}

void Node::SetParent(Node* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    if (destroying_ || (newParent && newParent->destroying_)) {
        Log::Error("Cannot move {}: it or its new parent is being destroyed", name_);
        return;
    }
    if (newParent && newParent->IsChildOf(this)) {
        Log::Error("Cannot make {} a child of its own descendant {}", name_, newParent->name_);
        return;
    }
    Scene* targetScene = newParent ? newParent->scene_ : scene_;
    if (!newParent && !targetScene) return;  // a detached root stays detached
    const Vector3 worldPos = position();
    const Quaternion worldRot = rotation();
    const Vector3 worldScale = lossyScale();
    std::unique_ptr<Node> self = DetachFromOwner();
    if (!self) return;  // not owned by anything we know
    if (newParent) {
        parent_ = newParent;
        newParent->children_.push_back(std::move(self));
    } else {
        targetScene->roots_.push_back(std::move(self));
    }
    SetSceneRecursive(targetScene);
    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        const Vector3 parentScale = newParent ? newParent->lossyScale() : Vector3(1);
        SetLocalScale(worldScale / glm::max(parentScale, Vector3(1e-6f)));
    }
    worldDirty_ = false;
    MarkTransformDirty();
    RefreshActiveInHierarchy();
}

Node* Node::AddChild(std::unique_ptr<Node> child, bool worldPositionStays) {
    Node* raw = child.get();
    const Vector3 worldPos = raw->position();
    const Quaternion worldRot = raw->rotation();
    raw->parent_ = this;
    children_.push_back(std::move(child));
    ++structureVersion_;
    raw->SetSceneRecursive(scene_);
    if (worldPositionStays) {
        raw->SetPosition(worldPos);
        raw->SetRotation(worldRot);
    }
    raw->worldDirty_ = false;
    raw->MarkTransformDirty();
    raw->RefreshActiveInHierarchy();
    return raw;
}

void Node::SetSceneRecursive(Scene* scene) {
    scene_ = scene;
    for (auto& c : children_) c->SetSceneRecursive(scene);
}

Node* Node::Find(std::string_view path) const {
    const Node* current = this;
    while (!path.empty() && current) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const Node* next = nullptr;
        for (auto& c : current->children_)
            if (c->name_ == part) {
                next = c.get();
                break;
            }
        current = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Node*>(current == this ? nullptr : current);
}

void Node::SetActive(bool value) {
    if (activeSelf_ == value) return;
    activeSelf_ = value;
    RefreshActiveInHierarchy();
}

void Node::RefreshActiveInHierarchy() {
    const bool parentActive = parent_ ? parent_->activeInHierarchy_ : (scene_ && scene_->loaded_);
    // A node on its way out never wakes again, whatever its callbacks ask for.
    const bool now = activeSelf_ && parentActive && !destroying_;
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    const AliveCheck self(this);
    // A subtree waking up or going to sleep (a menu opening or closing) is often cold in the
    // cache: ask for its components and children together rather than meet each miss in turn.
    // Components with nothing to do are not read at all.
    const bool callComponents = !inertComponents_;
    if (callComponents)
        for (const auto& c : components_) __builtin_prefetch(c.get());
    for (const auto& child : children_) __builtin_prefetch(child.get());
    if (callComponents) {
        if (now) {
            ActivateComponents();
        } else {
            DeactivateComponents();
        }
    }
    // Callbacks may have destroyed this node, or flipped it again (the nested call then did the
    // children already).
    if (!self.Alive() || activeInHierarchy_ != now) return;
    // The children asked for above have come in meanwhile: ask for their lists in turn, so
    // the walk down waits on one level of the tree at a time rather than on each list.
    for (const auto& child : children_) {
        if (!child->inertComponents_) __builtin_prefetch(child->components_.data());
        __builtin_prefetch(child->children_.data());
    }
    // Children see the change after their parent, as an engine walks the tree. One switched off
    // itself (a lock, a badge) was asleep and stays so: nothing to call.
    for (size_t i = 0; i < children_.size(); ++i) {
        Node* child = children_[i].get();
        if (!child->activeSelf_ && !child->activeInHierarchy_) continue;
        child->RefreshActiveInHierarchy();
        if (!self.Alive() || activeInHierarchy_ != now) return;
    }
}

bool Node::WakeComponent(Component* c) {
    World& world = World::Current();
    const AliveCheck self(this), comp(c);
    if (c->destroyCalled_) return true;
    if (!c->awoken_) {
        c->awoken_ = true;
        c->InvokeHook("Awake", [c] { c->Awake(); });
        if (!self.Alive() || !activeInHierarchy_) return false;
        if (!comp.Alive()) return true;
    }
    if (c->enabled_ && !c->enableCalled_ && !c->destroyCalled_) {
        c->enableCalled_ = true;
        world.RegisterBehaviour(c);
        if (!c->started_) world.QueueStart(c);
        c->InvokeHook("OnEnable", [c] { c->OnEnable(); });
        if (!self.Alive() || !activeInHierarchy_) return false;
    }
    return true;
}

void Node::ActivateComponents() {
    bool inert = true;
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        inert = inert && c->inert();
        if (c->destroyCalled_ || (c->awoken_ && (c->enableCalled_ || !c->enabled_))) continue;
        // Awoken, with no hook to call, started and outside the frame passes: nothing can run.
        if (c->awoken_ && !c->enableHooks_ && c->started_ && !c->inFramePasses_) {
            c->enableCalled_ = true;
            continue;
        }
        if (!WakeComponent(c)) return;
        // A callback removed a component: walk again, the woken ones are skipped.
        if (i >= components_.size() || components_[i].get() != c) i = static_cast<size_t>(-1);
    }
    // No callback ran if all were inert: the list is the one walked.
    inertComponents_ = inert;
}

void Node::DeactivateComponents() {
    World& world = World::Current();
    const AliveCheck self(this);
    bool inert = true;
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        inert = inert && c->inert();
        // Most of a menu going to sleep has no routine, no place in the frame passes and no
        // hook: it is asked three flags, without a call.
        if (c->startedRoutine_) world.StopRoutinesOf(c);
        if (!c->enableCalled_) continue;
        c->enableCalled_ = false;
        if (c->updateIndex_ >= 0) world.UnregisterBehaviour(c);
        if (!c->enableHooks_) continue;
        c->InvokeHook("OnDisable", [c] { c->OnDisable(); });
        if (!self.Alive() || activeInHierarchy_) return;
        if (i >= components_.size() || components_[i].get() != c) i = static_cast<size_t>(-1);
    }
    inertComponents_ = inert;
}

Component* Node::AttachComponent(std::unique_ptr<Component> component) {
    Component* c = component.get();
    const Handle h = c->handle();
    c->node_ = this;
    components_.push_back(std::move(component));
    inertComponents_ = false;
    ++structureVersion_;
    if (activeInHierarchy_) WakeComponent(c);
    // Its own Awake may have destroyed it.
    return static_cast<Component*>(HandleTable::Resolve(h));
}

void Node::SetTag(std::string tag) {
    if (tag_ == tag) return;
    tag_ = std::move(tag);
    if (activeInHierarchy_) ++tagChangesInPlay_;
}

void Node::MarkTransformDirty() {
    // A dirty node's descendants are dirty already: a child is cleaned only through its parent.
    if (worldDirty_) return;
    worldDirty_ = true;
    for (auto& c : children_) c->MarkTransformDirty();
}

// Setting a local transform to what it holds already (a vehicle going straight sets its
// heading every frame) leaves the cached world matrices of its subtree alone. Bits, not values,
// are compared, so a zero never changes its sign unseen.
template <class T>
void Node::Assign(T& field, const T& value) {
    if (SameBits(field, value)) return;
    field = value;
    MarkTransformDirty();
}

void Node::SetLocalPosition(const Vector3& v) {
    Assign(localPosition_, v);
}
void Node::SetLocalRotation(const Quaternion& q) {
    Assign(localRotation_, glm::normalize(q));
}
void Node::SetLocalScale(const Vector3& v) {
    Assign(localScale_, v);
}

void Node::UpdateWorldMatrix() const {
    // Rotation columns scaled, then the translation: what T * R * S gives, without the two
    // full matrix products.
    Matrix4x4 local = glm::mat4_cast(localRotation_);
    local[0] *= localScale_.x;
    local[1] *= localScale_.y;
    local[2] *= localScale_.z;
    local[3] = Vector4(localPosition_, 1.0f);
    worldMatrix_ = parent_ ? AffineProduct(parent_->localToWorldMatrix(), local) : local;
    worldDirty_ = false;
    inverseDirty_ = true;
    ++worldVersion_;
}

const Matrix4x4& Node::worldToLocalMatrix() const {
    const Matrix4x4& world = localToWorldMatrix();
    if (inverseDirty_) {
        worldInverse_ = glm::inverse(world);
        inverseDirty_ = false;
    }
    return worldInverse_;
}

Vector3 Node::position() const {
    // The translation column alone, when the rest of this node's matrix is not wanted yet.
    if (!worldDirty_ || !parent_) return worldDirty_ ? localPosition_ : Vector3(worldMatrix_[3]);
    return Vector3(AffineTransform(parent_->localToWorldMatrix(), localPosition_));
}

Quaternion Node::rotation() const {
    Quaternion q = localRotation_;
    for (const Node* p = parent_; p; p = p->parent_) q = p->localRotation_ * q;
    return q;
}

Vector3 Node::lossyScale() const {
    Vector3 s = localScale_;
    for (const Node* p = parent_; p; p = p->parent_) s *= p->localScale_;
    return s;
}

Vector3 Node::LocalPositionOf(const Vector3& world) const {
    return parent_ ? Vector3(parent_->worldToLocalMatrix() * Vector4(world, 1.0f)) : world;
}

Quaternion Node::LocalRotationOf(const Quaternion& world) const {
    return parent_ ? glm::inverse(parent_->rotation()) * world : world;
}

void Node::SetPosition(const Vector3& v) {
    SetLocalPosition(LocalPositionOf(v));
}

void Node::SetRotation(const Quaternion& q) {
    SetLocalRotation(LocalRotationOf(q));
}

void Node::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
    // What SetPosition and SetRotation make, with one look at the fields and one dirty mark.
    const Vector3 position = LocalPositionOf(p);
    const Quaternion rotation = glm::normalize(LocalRotationOf(q));
    if (SameBits(localPosition_, position) && SameBits(localRotation_, rotation)) return;
    localPosition_ = position;
    localRotation_ = rotation;
    MarkTransformDirty();
}

Vector3 Node::TransformPoint(const Vector3& p) const {
    return Vector3(localToWorldMatrix() * Vector4(p, 1.0f));
}

Vector3 Node::InverseTransformPoint(const Vector3& p) const {
    return Vector3(worldToLocalMatrix() * Vector4(p, 1.0f));
}

void Node::Translate(const Vector3& delta, Space space) {
    SetPosition(position() + (space == Space::Self ? rotation() * delta : delta));
}

void Node::Rotate(const Vector3& eulerDegrees, Space space) {
    Rotate(QuaternionFromEuler(eulerDegrees), space);
}

void Node::Rotate(const Quaternion& r, Space space) {
    if (space == Space::Self) {
        SetLocalRotation(localRotation_ * r);
    } else {
        SetRotation(r * rotation());
    }
}

void Node::LookAt(const Vector3& target, const Vector3& worldUp) {
    SetRotation(QuaternionLookRotation(target - position(), worldUp));
}

}  // namespace Engine
