/*
 * Checks a pool that is filled from JSON templates through the resource loading queue and then
 * hands out, creates and takes back nodes. The fixture writes two templates, creates the managers
 * and the pool, and runs the queue before any test body starts, so the tests begin with three idle
 * gems. They then look at reuse, at a template the pool turns down, at delayed recycling on two
 * clocks and at lookup by index.
 */
#include "framework/core/pool/object_pool.h"

#include <gtest/gtest.h>

#include "engine/assets/assets.h"
#include "framework/core/events/event_manager.h"
#include "framework/core/pool/reusable_object.h"
#include "framework/core/startup/resource_manager.h"
#include "framework/core/time/game_time.h"
#include "tests/support/asset_dir.h"

namespace {

class ObjectPoolTest : public ::testing::Test {
  protected:
    ObjectPoolTest() {
        assets.Write("Props/Gem.json",
                     R"({"name": "Gem", "components": [{"type": "ReusableObject", "id": "gem"}]})");
        assets.Write("Props/Plain.json", R"({"name": "Plain"})");
        Engine::Node* managers = tw.world().CreateNode("Managers");
        managers->AddComponent<EventManager>();
        managers->AddComponent<GameTime>();
        resources = managers->AddComponent<ResourceManager>();
        gem = Engine::Resources::Load("Props/Gem");
        Engine::Node* poolNode = tw.world().CreateNode("Pool");
        // The pool is added while its node is inactive, so the template list is already in place
        // when the node is switched on.
        poolNode->SetActive(false);
        pool = poolNode->AddComponent<ObjectPool>();
        pool->pooledTemplates = {{gem, 3}};
        poolNode->SetActive(true);
        resources->ProcessLoadingQueue();
        tw.Step(3);
    }
    ::Test::AssetDir assets;
    ::Test::TestWorld tw;
    ResourceManager* resources;
    ObjectPool* pool;
    Engine::TemplateRef gem;
};

TEST_F(ObjectPoolTest, LoadingFillsThePoolAndHandingOutReusesThenCreates) {
    ASSERT_TRUE(resources->IsLoadingDone());
    EXPECT_EQ(pool->IdleCount(gem), 3u);
    for (auto& child : pool->node()->children()) EXPECT_FALSE(child->activeSelf());
    Engine::Node* parent = tw.world().CreateNode("Parent");
    parent->SetPosition({5, 0, 0});
    std::vector<Engine::Node*> out;
    // Four requests meet three idle gems: the first three empty the pool and the fourth has to be
    // created.
    for (int i = 0; i < 4; ++i) out.push_back(pool->GetObject(gem, parent));
    EXPECT_EQ(pool->IdleCount(gem), 0u);
    for (Engine::Node* n : out) {
        ASSERT_NE(n, nullptr);
        EXPECT_TRUE(n->activeInHierarchy());
        EXPECT_EQ(n->parent(), parent);
        EXPECT_EQ(n->localPosition(), Engine::Vector3(0, 0, 0));  // local pose kept
    }
    EXPECT_EQ(out[3]->name(), "Gem(Clone)");
    pool->Recycle(out[0]);
    EXPECT_FALSE(out[0]->activeSelf());
    EXPECT_EQ(out[0]->parent(), pool->node());
    // The string is the ReusableObject id from the JSON. Only the node just recycled is idle, so
    // that very node must come back.
    EXPECT_EQ(pool->GetObject("gem", nullptr), out[0]);
}

TEST_F(ObjectPoolTest, TemplateWithoutReusableObjectYieldsNothing) {
    EXPECT_EQ(pool->GetObject(Engine::Resources::Load("Props/Plain"), nullptr), nullptr);
    EXPECT_TRUE(tw.log().Contains(Engine::LogLevel::Error,
                                  "Object \"Plain\" doesn't have a ReusableObject component."));
}

TEST_F(ObjectPoolTest, DelayedRecycleFollowsScaledOrRealTime) {
    Engine::Node* scaled = pool->GetObject(gem, nullptr);
    Engine::Node* real = pool->GetObject(gem, nullptr);
    // At scale 0 only the real-time delay runs down: 0.9 s is short of the 1 s asked for, 0.9 +
    // 0.2 = 1.1 s is past it. The scaled delay stands still even through 5 s more.
    Engine::Time::SetTimeScale(0);
    pool->Recycle(scaled, 1.0f, false);
    pool->Recycle(real, 1.0f, true);
    tw.StepSeconds(0.9);
    EXPECT_TRUE(real->activeSelf());
    tw.StepSeconds(0.2);
    EXPECT_FALSE(real->activeSelf());
    tw.StepSeconds(5);
    EXPECT_TRUE(scaled->activeSelf());
    Engine::Time::SetTimeScale(1);
    tw.StepSeconds(1.1);
    EXPECT_FALSE(scaled->activeSelf());
    EXPECT_EQ(pool->IdleCount(gem), 3u);
}

TEST_F(ObjectPoolTest, PooledTemplateByIndex) {
    EXPECT_EQ(pool->GetPooledTemplate(0)->poolSize, 3);
    // One template is listed, so 0 is the only valid index; those on either side give null.
    EXPECT_EQ(pool->GetPooledTemplate(-1), nullptr);
    EXPECT_EQ(pool->GetPooledTemplate(1), nullptr);
}

}  // namespace
