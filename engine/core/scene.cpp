/*
 * Owns a list of root nodes, in the order they were added, and keeps each new root's scene pointer
 * and active state in step with it. A node is put in the list before its subtree learns its scene
 * and its active state is worked out.
 */
#include "engine/core/scene.h"

#include <algorithm>

namespace Engine {

Scene::~Scene() {
    roots_.clear();
}

Node* Scene::AddRoot(std::unique_ptr<Node> node) {
    Node* raw = node.get();
    raw->parent_ = nullptr;
    roots_.push_back(std::move(node));
    raw->SetSceneRecursive(this);
    raw->worldDirty_ = false;
    raw->MarkTransformDirty();
    raw->RefreshActiveInHierarchy();
    return raw;
}

// Ownership passes to the caller, but the node's scene pointer still names this scene until the
// caller changes it.
std::unique_ptr<Node> Scene::TakeRoot(Node* node) {
    auto it = std::find_if(roots_.begin(), roots_.end(), [&](auto& p) { return p.get() == node; });
    if (it == roots_.end()) return nullptr;
    auto self = std::move(*it);
    roots_.erase(it);
    return self;
}

Node* Scene::Find(std::string_view path) const {
    const size_t slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    for (auto& r : roots_) {
        if (r->name() != first) continue;
        if (slash == std::string_view::npos) return r.get();
        if (Node* n = r->Find(path.substr(slash + 1))) return n;
    }
    return nullptr;
}

void Scene::SetLoaded(bool loaded) {
    if (loaded_ == loaded) return;
    loaded_ = loaded;
    // A root may leave during this walk (marked to survive scene loads by its own OnEnable):
    // walk the roots as they were.
    std::vector<Handle> roots;
    roots.reserve(roots_.size());
    for (auto& root : roots_) roots.push_back(root->handle());
    // A handle resolves to null if an earlier root's callbacks freed that root.
    for (Handle h : roots)
        if (auto* root = static_cast<Node*>(HandleTable::Resolve(h)))
            root->RefreshActiveInHierarchy();
}

}  // namespace Engine
