/*
 * Follows gems and keys from the level pool to a spot on the road, into the player's hands and
 * back to the pool. The fixture loads the pool before a test begins and counts the gem and key
 * events. Tests place spots, step once so that they take their collectibles, and then let vehicles
 * drive over them. A collectible's parent tells where it is: under its spot while on the road,
 * under the pool's node once returned. The last test checks the key's movement on its own.
 */
#include <gtest/gtest.h>

#include "engine/render/render.h"
#include "engine/tween/tween.h"
#include "framework/core/save/game_save_manager.h"
#include "framework/core/startup/resource_manager.h"
#include "framework/progression/gem_manager.h"
#include "game/collectibles/collectible_spot.h"
#include "game/collectibles/gem_controller.h"
#include "game/collectibles/key_controller.h"
#include "game/level/level_pool.h"
#include "tests/game/race_fixture.h"

using namespace Engine;

namespace {

// A straight road with the level pool and the gem manager running; the player drives along
// x = 0 and a computer vehicle along x = 10.
class Collectibles : public ::testing::Test {
  protected:
    // The order matters: the pool needs its templates before the step that follows, and its
    // objects are there only once the loading queue has been worked off. The listeners come last,
    // so nothing from the loading is counted.
    void SetUp() override {
        resources = race.managers->AddComponent<ResourceManager>();
        race.managers->AddComponent<Internal::GameSaveManager>();
        gems = race.managers->AddComponent<GemManager>();
        Node* poolNode = race.world().CreateNode("LevelPool");
        pool = poolNode->AddComponent<LevelPool>();
        // The order is relied on below: IdleGems reads template 0 and IdleKeys template 1.
        pool->pooledTemplates = {{Resources::Load("Props/Gem"), 2},
                                 {Resources::Load("Props/Key"), 1}};
        race.tw.Step();
        resources->ProcessLoadingQueue();
        ASSERT_TRUE(race.tw.StepUntil([this] { return resources->IsLoadingDone(); }));
        race.AddGround("Road", -20, 3000);
        EventManager::AddListener<Events::Progression::AddGems>(
            race.managers,
            [this](const Events::Progression::AddGems& e) { added.push_back(e.count); });
        EventManager::AddListener<Events::Progression::GemCountChanged>(race.managers,
                                                                        [this] { ++countChanges; });
        EventManager::AddListener<Events::Game::KeyCollected>(race.managers, [this] { ++keys; });
    }

    // The spot is still empty on return, as its kind is set after the component is added. It takes
    // its collectible in the next step.
    CollectibleSpot* AddSpot(CollectibleSpot::Kind kind, float x, float z) {
        Node* n =
            race.world().CreateNode(kind == CollectibleSpot::Kind::GEM ? "GemSpot" : "KeySpot");
        n->SetPosition(Vector3(x, 1.5f, z));
        auto* spot = n->AddComponent<CollectibleSpot>();
        spot->kind = kind;
        return spot;
    }
    size_t IdleGems() const { return pool->IdleCount(pool->GetPooledTemplate(0)->template_); }
    size_t IdleKeys() const { return pool->IdleCount(pool->GetPooledTemplate(1)->template_); }

    ::Test::RaceFixture race;
    ResourceManager* resources = nullptr;
    GemManager* gems = nullptr;
    LevelPool* pool = nullptr;
    // One entry for each AddGems event, so a gem collected twice would show as two entries.
    std::vector<int32_t> added;
    int countChanges = 0;
    int keys = 0;
};

// Three gem spots against two pooled gems make the pool create one more. At the end of the scene
// it keeps that one too, so the idle count rises to 3 instead of going back to 2.
TEST_F(Collectibles, SpotsTakeFromThePoolAndGiveBackAtTheEndOfTheScene) {
    EXPECT_EQ(IdleGems(), 2u);
    CollectibleSpot* a = AddSpot(CollectibleSpot::Kind::GEM, 0, 50);
    CollectibleSpot* b = AddSpot(CollectibleSpot::Kind::GEM, 0, 60);
    CollectibleSpot* c = AddSpot(CollectibleSpot::Kind::GEM, 0, 70);
    CollectibleSpot* k = AddSpot(CollectibleSpot::Kind::KEY, 0, 80);
    race.tw.Step();
    for (CollectibleSpot* spot : {a, b, c, k}) {
        ASSERT_NE(spot->Collectible(), nullptr);
        EXPECT_EQ(spot->Collectible()->parent(), spot->node());
        EXPECT_TRUE(spot->Collectible()->activeInHierarchy());
        EXPECT_EQ(spot->Collectible()->position(), spot->node()->position());
    }
    EXPECT_NE(a->Collectible()->GetComponent<GemController>(), nullptr);
    EXPECT_NE(k->Collectible()->GetComponent<KeyController>(), nullptr);
    EXPECT_EQ(IdleGems(), 0u);  // two from the pool, the third made anew
    EXPECT_EQ(IdleKeys(), 0u);

    // Kept before the end is raised, since the spot gives its collectible up then.
    Node* gem = a->Collectible();
    race.Raise<Events::Core::End>();
    EXPECT_EQ(IdleGems(), 3u);
    EXPECT_EQ(IdleKeys(), 1u);
    EXPECT_EQ(gem->parent(), pool->node());
    EXPECT_FALSE(gem->activeSelf());
    race.Raise<Events::Core::End>();  // nothing is given back twice
    EXPECT_EQ(IdleGems(), 3u);
}

TEST_F(Collectibles, OnlyThePlayerCollectsAGemAndOnlyOnce) {
    race.AddPlayer("R");
    Vehicle* rival = race.AddComputer(10, 0);
    CollectibleSpot* mine = AddSpot(CollectibleSpot::Kind::GEM, 0, 40);
    CollectibleSpot* rivals = AddSpot(CollectibleSpot::Kind::GEM, 10, 40);
    race.tw.Step();
    Node* gem = mine->Collectible();
    Node* rivalGem = rivals->Collectible();
    auto* controller = gem->GetComponent<GemController>();
    race.StartRace();
    // The flag is set at the moment of collecting, before the gem goes back to the pool, so the
    // effect can still be looked at below.
    ASSERT_TRUE(race.tw.StepUntil([&] { return controller->destroyed; }, 10));
    EXPECT_EQ(added, std::vector<int32_t>{1});
    EXPECT_EQ(gems->GetGemCount(), 1);
    EXPECT_EQ(gems->GetCurrentLevelCollectedGemCount(), 1);
    EXPECT_EQ(countChanges, 1);
    // Only the model is hidden at first. The gem itself stays active because its collect effect
    // plays beneath it.
    EXPECT_FALSE(controller->model->activeSelf());
    EXPECT_TRUE(controller->collectEffect->activeSelf());
    EXPECT_TRUE(controller->collectEffect->GetComponent<ParticleSystem>()->IsAlive());

    // The extra 0.2 s leaves room for the frame in which the gem is returned.
    race.StepSeconds(GemController::COLLECT_EFFECT_DURATION + 0.2);
    EXPECT_EQ(gem->parent(), pool->node());  // gone back to the pool
    EXPECT_FALSE(gem->activeSelf());
    EXPECT_EQ(added, std::vector<int32_t>{1});

    // The computer vehicle drove through its gem without taking it.
    race.StepSeconds(4);
    // The rival's gem lies at z = 40, so being past 60 proves that the vehicle went through it and
    // did not merely fall short.
    EXPECT_GT(rival->node()->position().z, 60.0f);
    EXPECT_EQ(added, std::vector<int32_t>{1});
    EXPECT_EQ(rivalGem->parent(), rivals->node());
    EXPECT_TRUE(rivalGem->activeInHierarchy());
    EXPECT_FALSE(rivalGem->GetComponent<GemController>()->destroyed);
}

TEST_F(Collectibles, ACollectedGemComesBackWhole) {
    race.AddPlayer("R");
    CollectibleSpot* spot = AddSpot(CollectibleSpot::Kind::GEM, 0, 40);
    race.tw.Step();
    Node* gem = spot->Collectible();
    race.StartRace();
    // Waits for the return to the pool, not for the collecting, which comes earlier.
    ASSERT_TRUE(race.tw.StepUntil([&] { return gem->parent() == pool->node(); }, 10));

    Node* elsewhere = race.world().CreateNode("Elsewhere");
    // This call also takes the other gem out of the pool. Without it the next call would not get
    // the collected one.
    EXPECT_NE(pool->GetGem(elsewhere), gem);  // the other one made during loading waits first
    Node* again = pool->GetGem(elsewhere);
    ASSERT_EQ(again, gem);
    auto* controller = again->GetComponent<GemController>();
    // A gem handed out again must have lost all traces of being collected, or it would be
    // invisible and could not be taken a second time.
    EXPECT_FALSE(controller->destroyed);
    EXPECT_TRUE(controller->model->activeSelf());
    EXPECT_FALSE(controller->collectEffect->activeSelf());
}

TEST_F(Collectibles, ThePlayerCollectsAKeyOnceAndTheRivalNone) {
    race.AddPlayer("R");
    Vehicle* rival = race.AddComputer(10, 0);
    CollectibleSpot* mine = AddSpot(CollectibleSpot::Kind::KEY, 0, 40);
    CollectibleSpot* rivals = AddSpot(CollectibleSpot::Kind::KEY, 10, 40);
    race.tw.Step();
    Node* key = mine->Collectible();
    Node* rivalKey = rivals->Collectible();
    race.StartRace();
    ASSERT_TRUE(race.tw.StepUntil([&] { return keys > 0; }, 10));
    // Unlike a gem, a key is back in the pool as soon as its event has been seen, with no effect
    // to wait for.
    EXPECT_EQ(key->parent(), pool->node());
    EXPECT_FALSE(key->activeSelf());
    race.StepSeconds(5);
    EXPECT_GT(rival->node()->position().z, 60.0f);
    EXPECT_EQ(keys, 1);
    EXPECT_TRUE(added.empty());  // a key is no gem
    EXPECT_EQ(rivalKey->parent(), rivals->node());
    EXPECT_TRUE(rivalKey->activeInHierarchy());
}

TEST_F(Collectibles, AKeyBobsAndRocksAndRestsWhenPutAway) {
    Node* key = pool->GetKey(race.world().CreateNode("Spot"));
    ASSERT_NE(key, nullptr);
    auto* controller = key->GetComponent<KeyController>();
    Node* model = controller->model.Get();
    ASSERT_NE(model, nullptr);
    const Vector3 rest = controller->initialModelPosition;
    // The key starts half its swing behind the rest angle, so adding that half gives the angle to
    // measure from.
    const float restZ =
        model->localEulerAngles().z + KeyController::ANGLE_CHANGE / 2;  // turned back at the start
    // Brings the difference into -180 to 180. If the start reads 345, rest is 360; a later reading
    // of 15 gives -345, which becomes 15.
    auto zOffset = [&] {
        float d = model->localEulerAngles().z - restZ;
        while (d > 180) d -= 360;
        while (d < -180) d += 360;
        return d;
    };
    EXPECT_NEAR(zOffset(), -15.0f, 1e-3f);

    race.StepSeconds(KeyController::ROTATE_DURATION);
    EXPECT_NEAR(zOffset(), 15.0f, 0.5f);
    // Steps only the remainder, so that one full MOVE_DURATION has passed since the start and the
    // key is at the top of its rise.
    race.StepSeconds(KeyController::MOVE_DURATION - KeyController::ROTATE_DURATION);
    EXPECT_NEAR(model->localPosition().y, rest.y + 0.25f, 0.01f);
    race.StepSeconds(KeyController::MOVE_DURATION);
    EXPECT_NEAR(model->localPosition().y, rest.y, 0.01f);  // and back again, for ever

    // Stops the key partway through its movement, so that being at rest afterwards is the work of
    // Recycle and not of good timing.
    race.StepSeconds(0.7);
    pool->Recycle(key);
    EXPECT_FALSE(Tweens::IsTweening(model));
    // Compared exactly: the position is put back, not eased towards rest.
    EXPECT_EQ(model->localPosition(), rest);
    EXPECT_NEAR(zOffset(), 0.0f, 1e-3f);

    // Handed out again, it swings about the same rest, not about where it stopped.
    ASSERT_EQ(pool->GetKey(race.world().CreateNode("Spot2")), key);
    EXPECT_NEAR(zOffset(), -15.0f, 1e-3f);
    race.StepSeconds(KeyController::ROTATE_DURATION);
    EXPECT_NEAR(zOffset(), 15.0f, 0.5f);
}

}  // namespace
