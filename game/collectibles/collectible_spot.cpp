/*
 * Borrows one pooled object for the level and gives it back at End. Start asks the pool for a gem
 * or a key under this node and remembers it; ReturnCollectible recycles it only if it still hangs
 * there.
 */
#include "game/collectibles/collectible_spot.h"

#include "engine/assets/reflection.h"
#include "framework/core/events/event_manager.h"
#include "framework/core/events/events.h"
#include "game/level/level_pool.h"

using namespace Engine;

void CollectibleSpot::Start() {
    EventManager::AddListener<Events::Core::End>(this, [this] { ReturnCollectible(); });
    LevelPool* pool = LevelPool::instance.Get();
    if (!pool) {
        Log::Error("CollectibleSpot \"{}\" found no LevelPool", node()->name());
        return;
    }
    Node* object = kind == Kind::GEM ? pool->GetGem(node()) : pool->GetKey(node());
    // With nothing from the pool the spot stays empty, and End has nothing to return.
    if (!object) return;
    object->SetLocalPosition(Vector3(0));
    collectible = object;
}

void CollectibleSpot::ReturnCollectible() {
    Node* object = collectible.Get();
    // Cleared first, so a second End finds nothing to recycle.
    collectible.Reset();
    // A collected one has gone back to the pool already, or is on its way there from here.
    if (!object || object->parent() != node()) return;
    if (LevelPool* pool = LevelPool::instance.Get()) pool->Recycle(object);
}

void RegisterCollectibleSpotTypes() {
    Reflect::Enum<CollectibleSpot::Kind>(
        "CollectibleSpot.Kind",
        {{"GEM", CollectibleSpot::Kind::GEM}, {"KEY", CollectibleSpot::Kind::KEY}});
    Reflect::Component<CollectibleSpot>("CollectibleSpot").Field("kind", &CollectibleSpot::kind);
}
