#pragma once
// The colliders of the nodes carrying one tag, in a bounding-volume tree of their own: a ray cast
// for that tag alone (the vehicles' ground probes, several a frame) walks only them, not the
// bricks, gems, vehicles and triggers around them in the world's broadphase.
//
// A leaf holds the bounds Bullet's broadphase holds for the collider, so the shapes a ray is
// tested against are the ones the world's own cast would test: the physics world refreshes a
// leaf after each step in which Bullet moved those bounds.
#include <btBulletCollisionCommon.h>

#include <string>
#include <string_view>

namespace Engine {

class Collider;

class TagIndex {
  public:
    explicit TagIndex(std::string tag) : tag_(std::move(tag)) {}
    TagIndex(const TagIndex&) = delete;
    TagIndex& operator=(const TagIndex&) = delete;

    const std::string& tag() const { return tag_; }
    bool empty() const { return tree_.empty(); }

    // The collider must have a Bullet body and be in no index.
    void Insert(Collider& c);
    void Remove(Collider& c);
    void Refresh(Collider& c);

    // Tests the ray from `from` to `to` against every member whose bounds it crosses, as the
    // world's ray test does with the candidates its broadphase finds.
    void RayTest(const btVector3& from, const btVector3& to,
                 btCollisionWorld::RayResultCallback& callback) const;

  private:
    std::string tag_;
    btDbvt tree_;
    mutable btAlignedObjectArray<const btDbvtNode*> stack_;  // kept, so a cast allocates nothing
};

}  // namespace Engine
