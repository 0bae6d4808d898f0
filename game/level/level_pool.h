/*
 * Gives gems and keys their own calls on top of an object pool that finds templates by index.
 */
#pragma once
// The game's pool of gems (template 0) and keys (template 1).
#include "framework/core/pool/object_pool.h"
#include "framework/core/singleton/singleton.h"

class LevelPool final : public ObjectPool {
  public:
    static inline Singleton::Instance<LevelPool> instance;

    void Awake() override;
    // The indices here depend on the order of the pool's templates; reordering them would swap
    // gems and keys.
    Engine::Node* GetGem(Engine::Node* parent) { return GetPooled(0, parent); }
    Engine::Node* GetKey(Engine::Node* parent) { return GetPooled(1, parent); }

  private:
    Engine::Node* GetPooled(int index, Engine::Node* parent);
};
