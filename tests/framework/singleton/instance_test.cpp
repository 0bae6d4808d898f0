// A component's instance slot belongs to the world it was made in: another world starts with
// it empty, and the first one finds its own again when the other is gone.
#include <gtest/gtest.h>

#include "framework/core/singleton/singleton.h"
#include "tests/support/test_world.h"

namespace {

struct Solo final : Engine::Component {
    static inline Singleton::Instance<Solo> instance;
    void Awake() override { Singleton::SetInstance(this, instance); }
};

Solo* MakeSolo(Engine::World& world) {
    return world.CreateNode("Solo")->AddComponent<Solo>();
}

}  // namespace

TEST(SingletonInstance, BelongsToTheWorldItWasMadeIn) {
    EXPECT_FALSE(Solo::instance);  // no world: nothing to find
    ::Test::TestWorld outer;
    EXPECT_FALSE(Solo::instance);
    Solo* first = MakeSolo(outer.world());
    EXPECT_EQ(Solo::instance.Get(), first);
    {
        Engine::World inner;
        EXPECT_FALSE(Solo::instance) << "a new world starts with the slot empty";
        Solo* second = MakeSolo(inner);
        EXPECT_EQ(Solo::instance.Get(), second);
    }
    EXPECT_EQ(Solo::instance.Get(), first);
    Solo::instance = nullptr;
    EXPECT_FALSE(Solo::instance);
}

TEST(SingletonInstance, ADestroyedInstanceReadsAsNull) {
    ::Test::TestWorld world;
    Solo* solo = MakeSolo(world.world());
    world.world().Destroy(solo->node());
    world.Step();
    EXPECT_FALSE(Solo::instance);
}
