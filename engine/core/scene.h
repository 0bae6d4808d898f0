#pragma once
// A scene: an ordered set of root nodes.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/node.h"

namespace Engine {

class Scene {
  public:
    explicit Scene(std::string name) : name_(std::move(name)) {}
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    bool isLoaded() const { return loaded_; }
    const std::vector<std::unique_ptr<Node>>& roots() const { return roots_; }
    size_t rootCount() const { return roots_.size(); }

    // Takes ownership of a detached node as the last root.
    Node* AddRoot(std::unique_ptr<Node> node);
    Node* CreateNode(std::string name) { return AddRoot(Node::NewDetached(std::move(name))); }
    // Root or descendant by path, "Root/Child"; inactive nodes included.
    Node* Find(std::string_view path) const;

  private:
    friend class Node;
    friend class World;
    void SetLoaded(bool loaded);
    std::unique_ptr<Node> TakeRoot(Node* node);

    std::string name_;
    bool loaded_ = false;
    std::vector<std::unique_ptr<Node>> roots_;
};

}  // namespace Engine
