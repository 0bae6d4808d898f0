/*
 * Hands out pooled objects by template index, passing on the parent the caller chooses.
 */
#include "game/level/level_pool.h"

#include "engine/assets/reflection.h"
#include "engine/core/log.h"
#include "framework/core/singleton/singleton.h"

using namespace Engine;

void LevelPool::Awake() {
    Singleton::SetInstance(this, instance);
}

Node* LevelPool::GetPooled(int index, Node* parent) {
    const PooledTemplate* pooled = GetPooledTemplate(index);
    // An index with no template logs an error and gives null, so callers must check the result.
    if (!pooled) {
        Log::Error("LevelPool has no pooled template {}", index);
        return nullptr;
    }
    return GetObject(pooled->template_, parent);
}

void RegisterLevelPoolTypes() {
    Reflect::Component<LevelPool>("LevelPool").Base<ObjectPool>();
}
